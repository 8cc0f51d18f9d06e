// The report element pages: the catalogue of their rows and the page of
// each element kind as a list of catalogue keys.

#include "property_grid/pages/report_element_rows.h"

#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/data_pick_lists.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "property_grid/pages/report_dialogs.h"
#include "model/block_io.h"
#include "model/db_connection.h"
#include "model/kinds/database.h"
#include "model/kinds/report_elements.h"
#include "platform/dialogs.h"
#include "platform/rtf.h"
#include "platform/sql_names.h"
#include "player/page_window.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QTextEdit>

namespace {
// The fields of the shown element that the catalogue rows edit; null for a
// field the element does not have.
struct TElementFields {
    // Each pointer aims into the block that fieldsOf was given, so it is valid only while that
    // block lives. elementField rebuilds the whole set on every access instead of keeping it.
    QString* Caption = nullptr;
    QString* DataSetName = nullptr;
    QString* DataField = nullptr;
    TFont* Font = nullptr;
    uint8_t* Alignment = nullptr;
    bool* AlignToBand = nullptr;
    bool* WordWrap = nullptr;
    TColor* Color = nullptr;
    TReportFrame* Frame = nullptr;
    bool* Transparent = nullptr;
};

// The text-style fields come from the TReportTextFields base when the block has one, and the
// kind-specific fields follow. The kind chain takes the first dynamic_cast that matches. The DB
// rich text, rich text, DB image and shape branches set Color or Frame from their own members.
TElementFields fieldsOf(TKindBlock& block) {
    TElementFields f;
    if (auto* t = dynamic_cast<TReportTextFields*>(&block)) {
        f.Font = &t->Font;
        f.Alignment = &t->Alignment;
        f.AlignToBand = &t->AlignToBand;
        f.WordWrap = &t->WordWrap;
        f.Color = &t->Color;
        f.Frame = &t->Frame;
        f.Transparent = &t->Transparent;
    }
    if (auto* b = dynamic_cast<TZxRepLabelBlock*>(&block)) {
        f.Caption = &b->Caption;
    } else if (auto* b = dynamic_cast<TZxRepDBTextBlock*>(&block)) {
        f.Caption = &b->Caption;
        f.DataSetName = &b->DataSetName;
        f.DataField = &b->DataField;
    } else if (auto* b = dynamic_cast<TZxRepExprBlock*>(&block)) {
        f.DataSetName = &b->DataSetName;
        f.DataField = &b->DataFieldName;
    } else if (auto* b = dynamic_cast<TZxRepDBRichTextBlock*>(&block)) {
        f.DataSetName = &b->DataSetName;
        f.DataField = &b->DataField;
        f.Color = &b->Color;
        f.Frame = &b->Frame;
    } else if (auto* b = dynamic_cast<TZxRepRichTextBlock*>(&block)) {
        f.Color = &b->Color;
        f.Frame = &b->Frame;
    } else if (auto* b = dynamic_cast<TZxRepDBImageBlock*>(&block)) {
        f.DataSetName = &b->DataSetName;
        f.DataField = &b->DataField;
        f.Frame = &b->Frame;
    } else if (auto* b = dynamic_cast<TZxRepShapeBlock*>(&block)) {
        f.Frame = &b->Frame;
    }
    return f;
}

// The field of the shown element that a member of TElementFields points to.
template <auto Member> auto& elementField(TKindBlock& b) { return *(fieldsOf(b).*Member); }

using B = TKindBlock;

// Shows an information box; the callers return an empty list right after it.
void inform(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }

// Holds the report alignment constants as bytes, matching the uint8_t field in TElementFields,
// which is why the shared AlignmentWords list does not fit here.
const TWords<uint8_t>& alignmentWords() {
    static const TWords<uint8_t> words = {
        {QStringLiteral("Left"), raLeftJustify}, {QStringLiteral("Right"), raRightJustify}, {QStringLiteral("Center"), raCenter}};
    return words;
}

// The field names of the table or query object named in a "DataSet" row,
// connecting its database first when asked to; empty after a message when
// there is no such object or no usable connection.
QStringList dataSetFieldNames(const TPageFormBase& form, const QString& dataSetName) {
    // The lookup uses the name typed in the DataSet row. A missing object, or one whose block is
    // not a data set block, gives an empty list with no message.
    TZxObject* object = FindNamedDataSet(form, dataSetName, QStringLiteral("DataSet"));
    auto* block = object ? dynamic_cast<TZxDataSetBlock*>(object->Properties.get()) : nullptr;
    if (!block) return {};
    const QString database = block->DatabaseName;
    if (database.isEmpty()) {
        inform(QStringLiteral("The Database property of DataSet is missing."));
        return {};
    }
    TZxDBConnection* connection = FindDBConnection(database);
    if (!connection) {
        inform(QStringLiteral("The database connection \"%1\" (Database property of the DataSet) can not be found.")
                   .arg(database));
        return {};
    }
    // When the connection is closed, the user is asked first. Answering No, a failed open (its
    // exception message is shown) or a connection still closed after DoOpen each give an empty
    // list.
    if (!connection->Connected()) {
        if (MessageDlg(QStringLiteral("Information"),
                       QStringLiteral("The database connection \"%1\" (Database property of the DataSet) is not "
                                      "connected. Open it?")
                           .arg(database),
                       mtInformation, mbYesNo) != mrYes)
            return {};
        try {
            connection->DoOpen(2);
        } catch (const Exception& e) {
            MessageDlg(QStringLiteral("Error"), e.Message, mtError);
            return {};
        }
        if (!connection->Connected()) return {};
    }
    const TSqlDataSet& set = block->DataSet();
    // Fields the data set already has win. Otherwise only an ADO table falls back to its table's
    // column names in the database, and any other data set returns an empty list without a
    // message.
    if (set.FieldCount() > 0) return set.FieldNames();
    // a closed table without persistent fields: the columns of its table
    QStringList names;
    if (auto* table = dynamic_cast<const TADOTable*>(&set)) {
        names = SqlTableColumnNames(connection->Database(), table->TableName);
    }
    return names;
}

// Turns a text row into a pick-list row offering the given names, and keeps the row's getter and
// setter as they are.
TPropertyRow listOrTyped(TPropertyRow row, const QStringList& list) {
    row.EditStyle = TEditStyle::PickList;
    row.PickList = list;
    return row;
}

// The image kind stores three flags and offers AutoSize, while the DB image stores only Stretch
// and Center. The shown word tests Stretch, then Center, then AutoSize, so a block with both
// Stretch and Center set shows Stretch.
TPropertyRow imageStyleRow(TKindPage& page) {
    const bool image = page.Object.ObjectType == otRepImage;
    bool stretch = false, center = false, autoSize = false;
    if (image) {
        const auto& b = page.Block<TZxRepImageBlock>();
        stretch = b.Stretch, center = b.Center, autoSize = b.AutoSize;
    } else {
        const auto& b = page.Block<TZxRepDBImageBlock>();
        stretch = b.Stretch, center = b.Center;
    }
    const QString shown = stretch    ? QStringLiteral("Stretch")
                          : center   ? QStringLiteral("Center")
                          : autoSize ? QStringLiteral("AutoSize")
                                     : QStringLiteral("Normal");
    QStringList words = {QStringLiteral("Normal"), QStringLiteral("Center"), QStringLiteral("Stretch")};
    if (image) words << QStringLiteral("AutoSize");
    return PickRow(QStringLiteral("ImageStyle"), words, shown, [&page, image](int i) {
        if (i >= 0) {
            // Indexes follow the words list: 0 Normal clears the flags, 1 sets Center, 2 sets
            // Stretch and 3 sets AutoSize on the image only. Each pick writes every flag its kind
            // has, so stored flags that conflict are cleared on the next pick.
            const bool stretch = i == 2, center = i == 1;
            if (image)
                page.Edit<TZxRepImageBlock>([&](TZxRepImageBlock& b) {
                    b.Stretch = stretch;
                    b.Center = center;
                    b.AutoSize = i == 3;
                });
            else
                page.Edit<TZxRepDBImageBlock>([&](TZxRepDBImageBlock& b) {
                    b.Stretch = stretch;
                    b.Center = center;
                });
        }
        page.Changed(TRepaint::Yes);
    });
}

// The rich text row: the element's RTF goes into a hidden rich edit, the
// rich text editor runs on it, and only a reported change writes the
// edit's document back as RTF.
TPropertyRow richTextRow(TKindPage& page) {
    using R = TZxRepRichTextBlock;
    // Decodes the RTF into a scratch document only to learn whether it is empty, which picks the
    // filled or empty marker for the cell.
    auto marker = [&page] {
        QTextDocument doc;
        LoadRichTextBytes(page.Block<R>().Rtf, doc);
        return CollectionRowText(!doc.isEmpty(), QStringLiteral("RichText"));
    };
    return ButtonRow(QStringLiteral("RichText"), marker(), [&page, marker](QString& cell) {
        // The live control stores its properties into the block first, so the RTF read next is the
        // current one.
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        QTextEdit edit;
        edit.hide();
        LoadRichTextBytes(page.Block<R>().Rtf, *edit.document());
        edit.document()->setModified(false);
        // A cancelled editor returns here without touching the block, the cell or the surface.
        if (!Editors().EditRichText(&edit)) return false;
        const QByteArray rtf = DocumentToRtf(*edit.document());
        page.Edit<R>([&rtf](R& b) { b.Rtf = rtf; });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

TPropertyRow textRow(TKindPage& page) {
    using M = TZxRepMemoBlock;
    auto marker = [&page] { return CollectionRowText(!page.Block<M>().Lines.isEmpty(), QStringLiteral("Text")); };
    return ButtonRow(QStringLiteral("Text"), marker(), [&page, marker](QString& cell) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        // The stored lines are joined into one text for the editor and split again on OK, so the
        // whole line list is rebuilt.
        QString text = JoinStoredLines(page.Block<M>().Lines);
        if (!Editors().EditText(text)) return false;
        page.Edit<M>([&text](M& b) { b.Lines = SplitStoredLines(text); });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

TPropertyRow penRow(TKindPage& page) {
    using S = TZxRepShapeBlock;
    return ButtonRow(QStringLiteral("Pen"), QStringLiteral("[Pen]"), [&page](QString&) {
        const auto& edit = ReportPageDialogs().EditChartPen;
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        const S& b = page.Block<S>();
        TColor color = b.PenColor;
        uint8_t style = b.PenStyle;
        int32_t width = b.PenWidth;
        // An unset hook counts as Cancel, so without an installed pen dialog the button changes
        // nothing.
        if (!edit || !edit(color, style, width, QStringLiteral("Pen"))) return false;
        page.Edit<S>([&](S& s) {
            s.PenColor = color;
            s.PenStyle = style;
            s.PenWidth = width;
        });
        page.Changed(TRepaint::Yes);
        return true;
    });
}

TPropertyRow brushRow(TKindPage& page) {
    using S = TZxRepShapeBlock;
    return ButtonRow(QStringLiteral("Brush"), QStringLiteral("[Brush]"), [&page](QString&) {
        const auto& edit = ReportPageDialogs().EditChartBrush;
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        const S& b = page.Block<S>();
        uint8_t style = b.BrushStyle;
        TColor color = b.BrushColor;
        // The brush hook takes style before colour, the reverse of the pen hook, as
        // TReportPageDialogs declares it.
        if (!edit || !edit(style, color, QStringLiteral("Brush"))) return false;
        page.Edit<S>([&](S& s) {
            s.BrushStyle = style;
            s.BrushColor = color;
        });
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// Matches the key against each known key in turn. Any unmatched key, not only "ContainObject",
// falls through to the container row at the end.
TPropertyRow catalogueRow(TKindPage& page, const QString& key) {
    TZentrixForm& form = page.Main().ZentrixForm();
    if (key == QLatin1String("Caption")) return page.Text<B>(key, &elementField<&TElementFields::Caption>);
    if (key == QLatin1String("DataSet")) {
        QStringList names;
        // The data set names are collected once, when the page is built.
        form.GetDataSetObjectNames(names);
        return listOrTyped(page.Text<B>(key, &elementField<&TElementFields::DataSetName>), names);
    }
    if (key == QLatin1String("DataField")) {
        TPropertyRow row = page.Text<B>(key, &elementField<&TElementFields::DataField>);
        row.EditStyle = TEditStyle::PickList;
        // The field list is fetched only when the list is opened, and it reads DataSetName again
        // at that moment. A data set changed after the page was built is therefore the one whose
        // fields appear.
        row.OnDemandList = [&page, &form] {
            return dataSetFieldNames(form, *fieldsOf(*page.Object.Properties).DataSetName);
        };
        return row;
    }
    if (key == QLatin1String("Font")) return page.Font<B>(key, &elementField<&TElementFields::Font>);
    if (key == QLatin1String("FontColor")) return page.FontColor<B>(key, &elementField<&TElementFields::Font>);
    if (key == QLatin1String("Alignment")) return page.Pick<B>(key, alignmentWords(), &elementField<&TElementFields::Alignment>);
    if (key == QLatin1String("AlignToBand")) return page.Bool<B>(key, &elementField<&TElementFields::AlignToBand>);
    if (key == QLatin1String("WordWrap")) return page.Bool<B>(key, &elementField<&TElementFields::WordWrap>);
    if (key == QLatin1String("BackColor")) return page.Color<B>(key, &elementField<&TElementFields::Color>);
    if (key == QLatin1String("Frame")) return ReportFrameRow(page, &elementField<&TElementFields::Frame>);
    if (key == QLatin1String("Transparent")) return page.Bool<B>(key, &elementField<&TElementFields::Transparent>);
    // ReportTitle is passed in the separate last list rather than among the offered words, so it
    // is not one of the choices.
    if (key == QLatin1String("DataType"))
        return page.Pick<TZxRepSysDataBlock>(key,
                                             TWords<uint8_t>{{QStringLiteral("PageNumber"), rsPageNumber},
                                                             {QStringLiteral("DataTime"), rsDateTime},
                                                             {QStringLiteral("Data"), rsDate},
                                                             {QStringLiteral("Time"), rsTime},
                                                             {QStringLiteral("DetailCount"), rsDetailCount},
                                                             {QStringLiteral("DetailNo"), rsDetailNo}},
                                             &TZxRepSysDataBlock::Data, TRepaint::Yes,
                                             TWords<uint8_t>{{QStringLiteral("ReportTitle"), rsReportTitle}});
    if (key == QLatin1String("Shape"))
        return page.Pick<TZxRepShapeBlock>(key,
                                           TWords<uint8_t>{{QStringLiteral("Rectangle"), rsRectangle},
                                                           {QStringLiteral("Circle"), rsCircle},
                                                           {QStringLiteral("HorLine"), rsHorLine},
                                                           {QStringLiteral("VertLine"), rsVertLine},
                                                           {QStringLiteral("RightAndLeft"), rsRightAndLeft},
                                                           {QStringLiteral("TopAndBottom"), rsTopAndBottom}},
                                           &TZxRepShapeBlock::Shape);
    if (key == QLatin1String("Pen")) return penRow(page);
    if (key == QLatin1String("Brush")) return brushRow(page);
    if (key == QLatin1String("Text")) return textRow(page);
    if (key == QLatin1String("RichText")) return richTextRow(page);
    if (key == QLatin1String("Image")) return page.Picture<TZxRepImageBlock>(key, &TZxRepImageBlock::Picture);
    if (key == QLatin1String("ImageStyle")) return imageStyleRow(page);
    // "ContainObject"
    QStringList names;
    form.GetRepContainerObjectNames(names);
    // TRepaint::No: unlike the other rows, setting the contained object's name does not repaint
    // the surface.
    return listOrTyped(page.Text<TZxRepContainerBlock>(key, &TZxRepContainerBlock::ContainedObject, TRepaint::No),
                       names);
}
} // namespace

// Edits a copy of the frame taken after the control stores its state. frameOf both reads the frame
// and, inside Edit, writes it, so it must return a reference into the block it is given.
TPropertyRow ReportFrameRow(TKindPage& page, TReportFrame& (*frameOf)(TKindBlock&)) {
    return ButtonRow(QStringLiteral("Frame"), QStringLiteral("[Frame]"), [&page, frameOf](QString&) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        TReportFrame frame = frameOf(*page.Object.Properties);
        if (!Editors().EditReportFrame(frame)) return false;
        page.Edit<TKindBlock>([&](TKindBlock& b) { frameOf(b) = frame; });
        page.Changed(TRepaint::Yes);
        return true;
    });
}

void AddReportElementRows(TKindPage& page, std::initializer_list<const char*> keys) {
    // Each key is turned into a row once, when the page is built, and rows are added in the order
    // of the keys.
    for (const char* key : keys) page.Add(catalogueRow(page, QString::fromLatin1(key)));
}

// Only DB text elements that have a block react. The control stores its properties before the
// caption is written, and ApplyProperties then pushes the block, now holding the new caption, back
// to the control. Without a control only the block changes.
void ReportElementRenamed(TZxObject& object) {
    if (object.ObjectType != otRepDBText || !object.Properties) return;
    TObjectControl* control = ObjectControlOf(object);
    if (control) control->StoreProperties();
    // The ObjectType test above is what makes this cast match the block.
    static_cast<TZxRepDBTextBlock&>(*object.Properties).Caption = object.ObjectName;
    if (control) control->ApplyProperties();
}

void ShowRepLabelProperties(TKindPage& page) {
    AddReportElementRows(page, {"Caption", "Font", "FontColor", "Alignment", "AlignToBand", "BackColor", "Frame",
                                "Transparent"});
}
// There is no Caption row here even though fieldsOf maps one; the caption follows the object's
// name through ReportElementRenamed.
void ShowRepDBTextProperties(TKindPage& page) {
    AddReportElementRows(page, {"DataSet", "DataField", "Font", "FontColor", "Alignment", "AlignToBand", "BackColor",
                                "Frame", "Transparent"});
}
void ShowRepSysDataProperties(TKindPage& page) {
    AddReportElementRows(page, {"DataType", "Font", "FontColor", "Alignment", "AlignToBand", "BackColor", "Frame",
                                "Transparent"});
}
void ShowRepShapeProperties(TKindPage& page) { AddReportElementRows(page, {"Shape", "Pen", "Brush"}); }
// Uses the same keys as the DB text page, but its DataField row edits DataFieldName.
void ShowRepExprProperties(TKindPage& page) {
    AddReportElementRows(page, {"DataSet", "DataField", "Font", "FontColor", "Alignment", "AlignToBand", "BackColor",
                                "Frame", "Transparent"});
}
void ShowRepMemoProperties(TKindPage& page) {
    AddReportElementRows(page, {"Text", "Font", "FontColor", "Alignment", "WordWrap", "BackColor", "Frame",
                                "Transparent"});
}
// Only BackColor and Frame of the text style apply here, which fieldsOf maps directly for this
// kind.
void ShowRepDBRichTextProperties(TKindPage& page) {
    AddReportElementRows(page, {"DataSet", "DataField", "BackColor", "Frame"});
}
void ShowRepRichTextProperties(TKindPage& page) { AddReportElementRows(page, {"RichText", "BackColor", "Frame"}); }
void ShowRepDBImageProperties(TKindPage& page) {
    AddReportElementRows(page, {"DataSet", "DataField", "ImageStyle", "Frame"});
}
void ShowRepImageProperties(TKindPage& page) { AddReportElementRows(page, {"Image", "ImageStyle"}); }
void ShowRepContainerProperties(TKindPage& page) { AddReportElementRows(page, {"ContainObject"}); }
