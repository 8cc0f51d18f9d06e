// The pages of the report, its bands and its elements: their rows, the words
// they show and offer, the margins, the frame, pen, brush and rich-text
// rows, and the layout wizards that make columns of elements from fields.

#include "property_grid/pages/report_dialogs.h"
#include "property_grid/pages/report_wizard.h"
#include "model/db_connection.h"
#include "model/globals.h"
#include "model/kinds/database.h"
#include "model/kinds/report_elements.h"
#include "platform/rtf.h"
#include "platform/streams.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidgetItem>

namespace {
// Styles as the tables give them: "typed", "list" (typed with a list),
// "number" (typed, applied when left), "pick", "button".
QString styleOf(const TPropertyRow& row) {
    // the name row checks a typed name when the cell is left
    if (row.Validate && row.Key != QLatin1String("Name")) return QStringLiteral("number");
    // Rows are classed by the first test that matches, in order: validated non-name rows, then
    // ellipsis rows, then pick lists, else "typed".
    if (row.EditStyle == TEditStyle::Ellipsis) return QStringLiteral("button");
    // A read-only pick list takes only its listed words ("pick"); an editable one also accepts
    // typed text ("list").
    if (row.EditStyle == TEditStyle::PickList) return row.ReadOnly ? QStringLiteral("pick") : QStringLiteral("list");
    return QStringLiteral("typed");
}

// Serialises the object's property block, cast to B, and returns the bytes. Tests compare the
// bytes before and after an action to show nothing was rewritten. B must be the block type the
// object really holds, since static_cast does not check it.
template <typename B> QByteArray blockBytes(const TZxObject& object) {
    TMemoryStream stream;
    static_cast<const B&>(*object.Properties).SaveToStream(stream);
    return stream.Bytes();
}

// Answers the frame and rich-text editors: the frame dialog sets the top
// line when drawTop is set; the rich-text editor makes the text bold when
// bold is set, else reports no change.
class TReportEditors final : public TDefaultEditorService {
public:
    // Records "frame" on every call, so a test can count the dialogs opened. It reports no change
    // unless drawTop is set.
    bool EditReportFrame(TReportFrame& frame) override {
        opened << QStringLiteral("frame");
        if (!drawTop) return false;
        frame.DrawTop = true;
        return true;
    }
    bool EditRichText(QTextEdit* control) override {
        opened << QStringLiteral("rich text");
        // Keeps the plain text the editor was given, which is what the page decoded from the
        // stored RTF.
        seenText = control->toPlainText();
        if (!bold) return false;
        // Selects the whole document and merges in bold weight, so the characters stay the same
        // and only their format changes.
        QTextCursor cursor(control->document());
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(format);
        return true;
    }
    // Adds nothing to opened; seenMemo keeps the text exactly as the page passed it in, and memo,
    // when set, is the answer.
    bool EditText(QString& text) override {
        seenMemo = text;
        if (!memo) return false;
        text = *memo;
        return true;
    }
    std::optional<QString> memo;
    QString seenMemo;
    QStringList opened;
    QString seenText;
    bool drawTop = false;
    bool bold = false;
};
} // namespace

// Every test starts on a new non-web script project with the page selected. The report editors
// here replace the service the base fixture installed.
class ReportPages : public KindPageTest {
protected:
    void SetUp() override {
        KindPageTest::SetUp();
        auto editors = std::make_unique<TReportEditors>();
        editors_ = editors.get();
        SetEditorService(std::move(editors));
        // SnapToGrid is a global, so it is saved here and restored in TearDown to keep it from
        // leaking into other tests.
        snapToGrid_ = SnapToGrid;
        SnapToGrid = false;
        NewKind(false, apstScript);
        SelectPage();
    }
    void TearDown() override {
        // Removes the dialogs a test installed, and closes and drops every connection a test
        // opened, so the next test starts without them.
        SetReportPageDialogs({});
        for (const auto& c : GeneralForm->DBConnections) c->DoClose();
        GeneralForm->DBConnections.clear();
        SnapToGrid = snapToGrid_;
        KindPageTest::TearDown();
    }
    TZentrixForm& Form() { return main->ZentrixForm(); }
    // A new object under parent, its node shown in the tree.
    TZxObject& AddUnder(TZxObject& parent, TObjectType kind, int x = 0, int y = 0) {
        TZxObject* object = AddNewZxObject(&parent, kind, x, y, Form());
        // The panel's whole subtree is shown again under the page node, so the new object has a
        // tree node that Select can use.
        main->ShowZxObjectSubTreeNode(main->PageNode(0), *Form().PanelObject);
        return *object;
    }
    // Adds a band of the given type and size. When the band has a control, its widget gets the
    // same width and height at the band's Top.
    TZxObject& Band(TZxObject& report, uint8_t type, int width, int height) {
        TZxObject& band = AddUnder(report, otRepBand);
        static_cast<TZxRepBandBlock&>(*band.Properties).BandType = type;
        band.Width = width;
        band.Height = height;
        if (TObjectControl* c = ObjectControlOf(band)) c->Widget()->setGeometry(0, band.Top, width, height);
        return band;
    }
    QStringList Styles() {
        QStringList styles;
        for (int n = 1; n <= Rows().RowCount(); ++n) styles << styleOf(Rows().Row(n));
        return styles;
    }
    // A table object "Orders" on a closed connection to a file holding the
    // table Orders (Id, Customer, Total) with one record.
    TZxObject& OrdersTable() {
        AddShopFile(QStringLiteral("orders.db"), {"CREATE TABLE Orders (Id INTEGER, Customer TEXT, Total REAL)",
                                                  "INSERT INTO Orders VALUES (1, 'Ann', 9.5)"});
        TZxObject& table = AddUnder(*Form().PanelObject, otDBTable);
        table.ObjectName = QStringLiteral("Orders");
        // The database name "Shop" is the connection name that appears in the connection questions
        // the tests expect.
        auto& b = BlockOf<TZxDBTableBlock>(table);
        b.DatabaseName = QStringLiteral("Shop");
        b.Table.TableName = QStringLiteral("Orders");
        return table;
    }
    // Opening the table asks to connect its closed connection first.
    void ExpectConnectionQuestion() {
        // Answered Yes, so opening goes on and the connection is opened.
        TestDialogs().Expect(QStringLiteral("Information"),
                             QStringLiteral("The database connection \"Shop\" is not connected. Open it?"), mrYes);
    }
    // The field chooser answers with fields (cancelled without), recording
    // whether the data set it was given was open.
    void ChooseFields(std::optional<QStringList> fields) {
        // Installs only the field chooser; the pen and brush slots stay empty. fields is captured
        // by value, so the lambda stays valid after this returns. chooserRuns counts calls, which
        // lets tests show the chooser was never reached.
        SetReportPageDialogs({[this, fields](const TDataSet* set, QStringList& chosen) {
                                  chooserSawOpen = set && set->Active();
                                  ++chooserRuns;
                                  if (!fields) return false;
                                  chosen = *fields;
                                  return true;
                              },
                              {},
                              {}});
    }
    // Non-owning pointer to the installed report editors, kept to set their answers and read what
    // they saw.
    TReportEditors* editors_ = nullptr;
    bool snapToGrid_ = true;
    bool chooserSawOpen = false;
    int chooserRuns = 0;
};

// Each kind's own rows come first in the listed order, followed by its group rows: the report adds
// Align, Enabled, Visible and Locked before the location rows, while the other kinds show only the
// location rows. Styles are compared only over the kind's own rows, and no row is greyed.
TEST_F(ReportPages, EachReportKindShowsItsRowsThenItsGroups) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);
    TZxObject& sub = AddUnder(report, otRepSubDetailBand);
    const QStringList location = {"Left", "Top", "Width", "Height"};
    struct Case {
        TObjectType kind;
        TZxObject* parent;
        QStringList keys;
        QStringList styles;
        QStringList groups;
    };
    // Rows shared by label, DB text, system data and expression, appended after each kind's own
    // rows; textStyles gives their styles in the same order.
    const QStringList text = {"Font", "FontColor", "Alignment", "AlignToBand", "BackColor", "Frame", "Transparent"};
    const QStringList textStyles = {"button", "button", "pick", "pick", "button", "button", "pick"};
    const Case cases[] = {
        {otReport, nullptr,
         {"Name", "DetailDataSet", "AddDetailColumns", "PaperSize", "LeftMargin (mm)", "RightMargin (mm)",
          "TopMargin (mm)", "BottomMargin (mm)", "Frame"},
         {"typed", "list", "button", "pick", "number", "number", "number", "number", "button"},
         QStringList{"Align", "Enabled", "Visible", "Locked"} + location},
        {otRepBand, nullptr, {"Name", "BandType", "BackColor", "Frame"}, {"typed", "pick", "button", "button"}, location},
        {otRepSubDetailBand, nullptr,
         {"Name", "DataSet", "AddColumns", "Master", "BackColor", "Frame"},
         {"typed", "list", "button", "list", "button", "button"}, location},
        {otRepLabel, &band, QStringList{"Name", "Caption"} + text, QStringList{"typed", "typed"} + textStyles, location},
        {otRepDBText, &band, QStringList{"Name", "DataSet", "DataField"} + text,
         QStringList{"typed", "list", "list"} + textStyles, location},
        {otRepSysData, &band, QStringList{"Name", "DataType"} + text, QStringList{"typed", "pick"} + textStyles, location},
        {otRepShape, &band, {"Name", "Shape", "Pen", "Brush"}, {"typed", "pick", "button", "button"}, location},
        {otRepExpr, &band, QStringList{"Name", "DataSet", "DataField"} + text,
         QStringList{"typed", "list", "list"} + textStyles, location},
        {otRepMemo, &band,
         {"Name", "Text", "Font", "FontColor", "Alignment", "WordWrap", "BackColor", "Frame", "Transparent"},
         {"typed", "button", "button", "button", "pick", "pick", "button", "button", "pick"}, location},
        {otRepDBRichText, &sub, {"Name", "DataSet", "DataField", "BackColor", "Frame"},
         {"typed", "list", "list", "button", "button"}, location},
        {otRepRichText, &band, {"Name", "RichText", "BackColor", "Frame"}, {"typed", "button", "button", "button"}, location},
        {otRepDBImage, &band, {"Name", "DataSet", "DataField", "ImageStyle", "Frame"},
         {"typed", "list", "list", "pick", "button"}, location},
        {otRepImage, &band, {"Name", "Image", "ImageStyle"}, {"typed", "button", "pick"}, location},
        {otRepContainer, &band, {"Name", "ContainObject"}, {"typed", "list"}, location},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ObjectTypeName(c.kind).toStdString());
        // The report and both bands are reused. Other kinds are created under the case's parent:
        // the DB rich text under the sub-detail band, the rest under the plain band.
        TZxObject& object = c.kind == otReport ? report : c.kind == otRepBand ? band
                           : c.kind == otRepSubDetailBand ? sub
                                                         : AddUnder(*c.parent, c.kind);
        Select(object);
        EXPECT_EQ(Keys(), c.keys + c.groups);
        EXPECT_EQ(Styles().mid(0, c.styles.size()), c.styles);
        EXPECT_TRUE(Greyed().isEmpty());
    }
}

// For each stored byte, the pick list offers the same fixed subset of words. The cell names any
// stored value that has a name, even one not offered (paper size 1 shows "Letter", 69 shows
// "Custom"). Values without a name (paper 27 or 255, band 10 or 12) show an empty cell.
TEST_F(ReportPages, PickRowsOfferSomeWordsAndShowAllOthersOrAnEmptyCell) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);
    TZxObject& sysData = AddUnder(band, otRepSysData);
    TZxObject& shape = AddUnder(band, otRepShape);
    struct Case {
        TZxObject* object;
        QString key;
        // Returns a reference into the object's block, so the loop can both set the value and read
        // it back.
        std::function<uint8_t&()> field;
        QStringList offered;
        std::vector<std::pair<int, QString>> shown;  // stored value, cell
    };
    const Case cases[] = {
        {&report, "PaperSize", [&]() -> uint8_t& { return BlockOf<TZxReportBlock>(report).Page.PaperSize; },
         {"A3", "A4", "A4Small", "A5", "B4", "B5"},
         {{0, "Default"}, {1, "Letter"}, {16, "qr10X14"}, {17, "qr11X17"}, {26, "ESheet"}, {27, ""}, {69, "Custom"},
          {255, ""}}},
        {&band, "BandType", [&]() -> uint8_t& { return BlockOf<TZxRepBandBlock>(band).BandType; },
         {"PageHeader", "Title", "ColumnHeader", "Detail", "Summary", "PageFooter"},
         {{0, "Title"}, {5, "GroupHeader"}, {7, "SubDetail"}, {9, "Overlay"}, {10, ""}, {11, "Child"}, {12, ""}}},
        {&sysData, "DataType", [&]() -> uint8_t& { return BlockOf<TZxRepSysDataBlock>(sysData).Data; },
         {"PageNumber", "DataTime", "Data", "Time", "DetailCount", "DetailNo"},
         {{1, "Data"}, {2, "DataTime"}, {4, "ReportTitle"}, {7, ""}}},
        {&shape, "Shape", [&]() -> uint8_t& { return BlockOf<TZxRepShapeBlock>(shape).Shape; },
         {"Rectangle", "Circle", "HorLine", "VertLine", "RightAndLeft", "TopAndBottom"},
         {{2, "VertLine"}, {5, "RightAndLeft"}, {6, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        for (const auto& [stored, cell] : c.shown) {
            // Writes the value directly, bypassing the inspector. The object is then reselected
            // and ShowProperties forced so the rows are rebuilt from the new value.
            c.field() = uint8_t(stored);
            Select(*c.object);
            inspector->ShowProperties();
            EXPECT_EQ(Rows().Row(RowOf(c.key)).PickList, c.offered);
            EXPECT_EQ(Cell(c.key), cell) << stored;
            EXPECT_EQ(c.field(), stored) << "showing rewrites nothing";
        }
    }
    Select(report);
    // Picking an offered word stores that word's constant in the block.
    Pick("PaperSize", "B5");
    EXPECT_EQ(BlockOf<TZxReportBlock>(report).Page.PaperSize, rpB5);
    Select(band);
    Pick("BandType", "ColumnHeader");
    EXPECT_EQ(BlockOf<TZxRepBandBlock>(band).BandType, rbColumnHeader);
    Select(sysData);
    Pick("DataType", "DetailNo");
    EXPECT_EQ(BlockOf<TZxRepSysDataBlock>(sysData).Data, rsDetailNo);
}

// Margins are clamped per row: left to plus or minus 1000, right and bottom to plus or minus
// 10000, while right 5000 is kept. Leading space is accepted. A decimal comma, "nan" and "inf" are
// refused with a message, and the cell keeps 12.5.
TEST_F(ReportPages, MarginsAreFloatsClampedToTheirRowsBounds) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    Select(report);
    const auto& page = BlockOf<TZxReportBlock>(report).Page;
    struct Case {
        QString key;
        QString typed;
        QString cell;
        bool refused;
    };
    const Case cases[] = {
        {"LeftMargin (mm)", "5000", "1000", false},
        {"LeftMargin (mm)", "-5000", "-1000", false},
        {"RightMargin (mm)", "5000", "5000", false},
        {"RightMargin (mm)", "20000", "10000", false},
        {"TopMargin (mm)", " 12.5", "12.5", false},
        {"BottomMargin (mm)", "-20000", "-10000", false},
        {"TopMargin (mm)", "2,5", "12.5", true},
        {"TopMargin (mm)", "nan", "12.5", true},
        {"TopMargin (mm)", "inf", "12.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.key + " " + c.typed).toStdString());
        // The refusal message is expected before Enter, with the typed text quoted in it.
        if (c.refused)
            TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"%1\" is not a float value.").arg(c.typed));
        EXPECT_EQ(Enter(c.key, c.typed), !c.refused);
        EXPECT_EQ(Cell(c.key), c.cell);
    }
    // The final values come from the last accepted entry for each row: left -1000, right 10000,
    // and top 12.5, since the later top entries were refused.
    EXPECT_EQ(page.LeftMargin.Value(), -1000);
    EXPECT_EQ(page.RightMargin.Value(), 10000);
    EXPECT_EQ(page.TopMargin.Value(), 12.5);
    // an equal number leaves the stored bytes and the changed flag alone
    Form().DataChanged = false;
    const QByteArray before = blockBytes<TZxReportBlock>(report);
    // "12.50" is equal to the stored 12.5, so the entry is accepted but nothing is written or
    // marked.
    EXPECT_TRUE(Enter("TopMargin (mm)", "12.50"));
    EXPECT_FALSE(Changed());
    EXPECT_EQ(blockBytes<TZxReportBlock>(report), before);
}

TEST_F(ReportPages, FrameRowWritesTheRecordOnlyOnAChange) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);
    TZxObject& label = AddUnder(band, otRepLabel);
    Select(label);
    const QByteArray before = blockBytes<TZxRepLabelBlock>(label);
    Form().DataChanged = false;
    // With drawTop unset the dialog reports no change, so the label's block bytes and the changed
    // flag must stay as they were.
    Press("Frame");
    EXPECT_EQ(blockBytes<TZxRepLabelBlock>(label), before);
    EXPECT_FALSE(Changed());
    editors_->drawTop = true;
    Press("Frame");
    EXPECT_TRUE(BlockOf<TZxRepLabelBlock>(label).Frame.DrawTop);
    EXPECT_TRUE(Changed());
    EXPECT_EQ(Cell("Frame"), "[Frame]");
    // The same dialog also sets DrawTop on the report and the band. Together with the two label
    // presses, that makes four recorded opens.
    for (TZxObject* object : {&report, &band}) {
        Select(*object);
        Press("Frame");
    }
    EXPECT_TRUE(BlockOf<TZxReportBlock>(report).Frame.DrawTop);
    EXPECT_TRUE(BlockOf<TZxRepBandBlock>(band).Frame.DrawTop);
    EXPECT_EQ(editors_->opened.size(), 4);
}

// The editor gets the plain text decoded from the stored RTF, and a cancelled edit leaves the RTF
// bytes identical. A bold edit stores new RTF that decodes to the same text with bold weight.
// Clearing the text makes the cell show [None].
TEST_F(ReportPages, RichTextRoundTripsThroughRtfAndKeepsItsBytesUntouched) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);
    TZxObject& rich = AddUnder(band, otRepRichText);
    BlockOf<TZxRepRichTextBlock>(rich).SetPlainText(QStringLiteral("Total"));
    Select(rich);
    EXPECT_EQ(Cell("RichText"), "[RichText]");
    const QByteArray before = BlockOf<TZxRepRichTextBlock>(rich).Rtf;
    Press("RichText");
    EXPECT_EQ(editors_->seenText, "Total");
    EXPECT_EQ(BlockOf<TZxRepRichTextBlock>(rich).Rtf, before);

    editors_->bold = true;
    Press("RichText");
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(BlockOf<TZxRepRichTextBlock>(rich).Rtf, doc));
    EXPECT_EQ(doc.toPlainText(), "Total");
    // The cursor at the first block checks the format of the text saved by the bold edit.
    EXPECT_EQ(QTextCursor(doc.findBlock(0)).charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(Cell("RichText"), "[RichText]");

    BlockOf<TZxRepRichTextBlock>(rich).SetPlainText({});
    // The block was changed directly, so the rows must be rebuilt before the cell is read.
    inspector->ShowProperties();
    EXPECT_EQ(Cell("RichText"), "[None]");
}

TEST_F(ReportPages, ElementRowsApplyToTheirOwnFields) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);

    // a renamed data field takes its new name as its caption; a label does not
    TZxObject& dbText = AddUnder(band, otRepDBText);
    TZxObject& label = AddUnder(band, otRepLabel);
    // The caption is saved before the rename, so it can be compared afterwards.
    const QString labelCaption = BlockOf<TZxRepLabelBlock>(label).Caption;
    Select(dbText);
    Enter("Name", "Amount");
    EXPECT_EQ(dbText.ObjectName, "Amount");
    EXPECT_EQ(BlockOf<TZxRepDBTextBlock>(dbText).Caption, "Amount");
    Select(label);
    Enter("Name", "Heading");
    EXPECT_EQ(BlockOf<TZxRepLabelBlock>(label).Caption, labelCaption);

    // image styles, "AutoSize" on the image only
    TZxObject& image = AddUnder(band, otRepImage);
    BlockOf<TZxRepImageBlock>(image).Stretch = true;
    Select(image);
    EXPECT_EQ(Cell("Image"), "[None]");
    EXPECT_EQ(Cell("ImageStyle"), "Stretch");
    Pick("ImageStyle", "AutoSize");
    const auto& ib = BlockOf<TZxRepImageBlock>(image);
    // The style pick sets exactly one of the three flags: choosing AutoSize cleared the stored
    // Stretch, and Center clears AutoSize.
    EXPECT_TRUE(ib.AutoSize && !ib.Stretch && !ib.Center);
    Pick("ImageStyle", "Center");
    EXPECT_TRUE(!ib.AutoSize && !ib.Stretch && ib.Center);
    TZxObject& dbImage = AddUnder(band, otRepDBImage);
    Select(dbImage);
    // A DB image offers only three styles, without AutoSize, and a new one shows Center before any
    // pick.
    EXPECT_EQ(Rows().Row(RowOf("ImageStyle")).PickList, QStringList({"Normal", "Center", "Stretch"}));
    EXPECT_EQ(Cell("ImageStyle"), "Center");
    Pick("ImageStyle", "Stretch");
    EXPECT_TRUE(BlockOf<TZxRepDBImageBlock>(dbImage).Stretch && !BlockOf<TZxRepDBImageBlock>(dbImage).Center);

    // an expression's data set is a name only, kept whatever it names
    TZxObject& expr = AddUnder(band, otRepExpr);
    Select(expr);
    // The name needn't match any object; it is stored as typed.
    Enter("DataSet", "Nowhere");
    EXPECT_EQ(BlockOf<TZxRepExprBlock>(expr).DataSetName, "Nowhere");
    Enter("DataField", "Total");
    EXPECT_EQ(BlockOf<TZxRepExprBlock>(expr).DataFieldName, "Total");

    // memo lines through the text editor
    TZxObject& memo = AddUnder(band, otRepMemo);
    BlockOf<TZxRepMemoBlock>(memo).Lines = QStringList{"a", "b"};
    Select(memo);
    EXPECT_EQ(Cell("Text"), "[Text]");
    // The editor answers with CRLF-separated text, which is stored as the two lines "x" and "y".
    editors_->memo = QStringLiteral("x\r\ny");
    Press("Text");
    // The editor received the lines joined with CRLF, each line ending in one: {"a","b"} became
    // "a\r\nb\r\n".
    EXPECT_EQ(editors_->seenMemo, "a\r\nb\r\n");
    EXPECT_EQ(BlockOf<TZxRepMemoBlock>(memo).Lines, QStringList({"x", "y"}));
    // An empty answer empties the lines, and the cell then shows [None].
    editors_->memo = QString();
    Press("Text");
    EXPECT_TRUE(BlockOf<TZxRepMemoBlock>(memo).Lines.isEmpty());
    EXPECT_EQ(Cell("Text"), "[None]");

    // pen and brush through their dialogs, with their captions
    QStringList captions;
    // The second and third slots are the pen and brush dialogs. Each records its caption in call
    // order and answers with fixed values.
    SetReportPageDialogs({{},
                          [&](TColor& color, uint8_t& style, int32_t& width, const QString& caption) {
                              captions << caption;
                              color = clRed;
                              style = rpsDot;
                              width = 3;
                              return true;
                          },
                          [&](uint8_t& style, TColor& color, const QString& caption) {
                              captions << caption;
                              style = rbsCross;
                              color = clBlue;
                              return true;
                          }});
    TZxObject& shape = AddUnder(band, otRepShape);
    Select(shape);
    Press("Pen");
    Press("Brush");
    const auto& sb = BlockOf<TZxRepShapeBlock>(shape);
    EXPECT_EQ(captions, QStringList({"Pen", "Brush"}));
    EXPECT_TRUE(sb.PenColor == clRed && sb.PenStyle == rpsDot && sb.PenWidth == 3);
    EXPECT_TRUE(sb.BrushStyle == rbsCross && sb.BrushColor == clBlue);
    EXPECT_EQ(Cell("Pen"), "[Pen]");
}

// A sub-detail band's Master list offers the other sub-detail bands but never the selected one,
// and not the plain band. With two sub-detail bands, each offers only the other.
TEST_F(ReportPages, MasterNeverOffersTheBandItself) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& first = AddUnder(report, otRepSubDetailBand);
    TZxObject& second = AddUnder(report, otRepSubDetailBand);
    AddUnder(report, otRepBand);
    Select(second);
    EXPECT_EQ(Rows().Row(RowOf("Master")).PickList, QStringList{first.ObjectName});
    Enter("Master", first.ObjectName);
    EXPECT_EQ(BlockOf<TZxRepSubDetailBandBlock>(second).MasterBandName, first.ObjectName);
    Select(first);
    EXPECT_EQ(Rows().Row(RowOf("Master")).PickList, QStringList{second.ObjectName});
}

// The cases fit a column pitch of width divided by n, truncated and capped at 100. Columns start
// at 2 plus pitch times i, with element width pitch minus 2 but at least 1. Tops are (band height
// minus 17) divided by 2, truncated toward zero. For example, 718 over 5 gives pitch 100 and width
// 98; 3 over 5 gives pitch 0 and width 1; (0 minus 17) over 2 gives -8; (16 minus 17) over 2 gives
// 0.
TEST(ReportColumnLayout, ColumnsAreCappedTruncatedAndNeverEmpty) {
    struct Case {
        int width, n, heading, detail;
        std::vector<int> x;
        int elementWidth, labelTop, fieldTop;
    };
    const Case cases[] = {
        {718, 5, 24, 20, {2, 102, 202, 302, 402}, 98, 3, 1},
        {300, 4, 17, 17, {2, 77, 152, 227}, 73, 0, 0},
        {100, 3, 0, 16, {2, 35, 68}, 31, -8, 0},
        {3, 5, 20, 20, {2, 2, 2, 2, 2}, 1, 1, 1},
        {10, 4, 20, 20, {2, 4, 6, 8}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const TColumnLayout layout = ReportColumnLayout(c.width, c.n, c.heading, c.detail, 17, 17);
        EXPECT_EQ(layout.X, c.x);
        EXPECT_EQ(layout.Width, c.elementWidth);
        EXPECT_EQ(layout.LabelTop, c.labelTop);
        EXPECT_EQ(layout.FieldTop, c.fieldTop);
    }
}

// The checks come in order: a missing DetailDataSet; a name that is not a data set; neither band
// present; then only a column header band, with No to continue. The chooser never runs.
TEST_F(ReportPages, WizardRefusesWithoutADataSetOrBands) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& button = AddUnder(*Form().PanelObject, otStandardButton);
    ChooseFields(QStringList{"Id"});
    Select(report);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DetailDataSet property is missing."));
    Press("AddDetailColumns");
    // The button's name names a real object that is not a data set.
    Enter("DetailDataSet", button.ObjectName);
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The DataSet \"%1\" can not be found.").arg(button.ObjectName));
    Press("AddDetailColumns");
    OrdersTable();
    Select(report);
    Enter("DetailDataSet", "Orders");
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The ColumnHeader band and Detail band are missing."));
    Press("AddDetailColumns");
    Band(report, rbColumnHeader, 400, 20);
    // Answering No to the missing detail band stops before the data set is touched.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The Detail band is missing. Continue?"), mrNo);
    Press("AddDetailColumns");
    EXPECT_EQ(chooserRuns, 0);
}

// Five chosen fields, duplicates included, make five label and data-field pairs. In 718-wide bands
// they sit at 2 plus 100i with width 98, centred vertically in their bands. Labels get a bottom
// frame, and the pairs' tree nodes follow in the same order.
TEST_F(ReportPages, WizardMakesAColumnPerChosenField) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& table = OrdersTable();
    TZxObject& heading = Band(report, rbColumnHeader, 718, 24);
    TZxObject& detail = Band(report, rbDetail, 718, 20);
    Select(report);
    Enter("DetailDataSet", "Orders");

    // a closed data set is opened after asking; the chooser sees it open
    ChooseFields(QStringList{"Id", "Customer", "Total", "Id", "Customer"});
    Form().DataChanged = false;
    // The data set question comes first, then the question about its closed connection.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet is not active. Open it?"), mrYes);
    ExpectConnectionQuestion();
    Press("AddDetailColumns");
    EXPECT_TRUE(chooserSawOpen);
    EXPECT_TRUE(BlockOf<TZxDBTableBlock>(table).DataSet().Active());
    EXPECT_TRUE(Changed());
    ASSERT_EQ(heading.Objects.size(), 5u);
    ASSERT_EQ(detail.Objects.size(), 5u);
    // Duplicates are kept: each chosen entry makes its own pair.
    const QStringList fields = {"Id", "Customer", "Total", "Id", "Customer"};
    auto* headingNode = static_cast<QTreeWidgetItem*>(const_cast<void*>(heading.TreeNode));
    auto* detailNode = static_cast<QTreeWidgetItem*>(const_cast<void*>(detail.TreeNode));
    ASSERT_TRUE(headingNode && detailNode);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TZxObject& label = *heading.Objects[size_t(i)];
        TZxObject& text = *detail.Objects[size_t(i)];
        EXPECT_EQ(label.ObjectType, otRepLabel);
        EXPECT_EQ(text.ObjectType, otRepDBText);
        EXPECT_EQ(label.Left, 2 + 100 * i);
        EXPECT_EQ(text.Left, 2 + 100 * i);
        EXPECT_EQ(label.Width, 98);
        EXPECT_EQ(text.Width, 98);
        EXPECT_EQ(label.Top, (24 - label.Height) / 2);
        EXPECT_EQ(text.Top, (20 - text.Height) / 2);
        EXPECT_EQ(BlockOf<TZxRepLabelBlock>(label).Caption, fields[i]);
        EXPECT_TRUE(BlockOf<TZxRepLabelBlock>(label).Frame.DrawBottom);
        const auto& tb = BlockOf<TZxRepDBTextBlock>(text);
        EXPECT_EQ(tb.Caption, fields[i]);
        EXPECT_EQ(tb.DataField, fields[i]);
        EXPECT_EQ(tb.DataSetName, "Orders");
        EXPECT_EQ(headingNode->child(i)->text(0), label.ObjectName);
        EXPECT_EQ(detailNode->child(i)->text(0), text.ObjectName);
        // The label's TreeNode is the very child node at that index, not a copy.
        EXPECT_EQ(label.TreeNode, headingNode->child(i));
    }

    // open now: no question; a cancelled chooser still marks the page changed
    ChooseFields(std::nullopt);
    Form().DataChanged = false;
    Press("AddDetailColumns");
    EXPECT_TRUE(Changed());
    // confirmed without a field: nothing marked
    ChooseFields(QStringList{});
    Form().DataChanged = false;
    Press("AddDetailColumns");
    EXPECT_FALSE(Changed());
    EXPECT_EQ(heading.Objects.size(), 5u);
    // The data set is closed here, since TearDown closes only the connections.
    BlockOf<TZxDBTableBlock>(table).DataSet().Close();
}

// With only a detail band, continuing but refusing to open the data set stops before the chooser.
// Opening it makes two fields in width 150: pitch 75 and width 73, so the second starts at 77.
TEST_F(ReportPages, WizardWithOnlyADetailBandOrOnASubDetailBandMakesDataFields) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& table = OrdersTable();
    TZxObject& detail = Band(report, rbDetail, 150, 20);
    Select(report);
    Enter("DetailDataSet", "Orders");
    ChooseFields(QStringList{"Id", "Total"});
    // No leaves the data set closed and makes nothing
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The ColumnHeader band is missing. Continue?"), mrYes);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet is not active. Open it?"), mrNo);
    Press("AddDetailColumns");
    EXPECT_EQ(chooserRuns, 0);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The ColumnHeader band is missing. Continue?"), mrYes);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet is not active. Open it?"), mrYes);
    ExpectConnectionQuestion();
    Press("AddDetailColumns");
    ASSERT_EQ(detail.Objects.size(), 2u);
    EXPECT_EQ(detail.Objects[1]->Left, 2 + 75);
    EXPECT_EQ(detail.Objects[1]->Width, 73);

    TZxObject& sub = AddUnder(report, otRepSubDetailBand);
    // The sub-detail band is made 30 high, and its widget 300 wide, so three fields give pitch 100
    // and are centred in 30.
    sub.Height = 30;
    if (TObjectControl* c = ObjectControlOf(sub)) c->Widget()->setGeometry(0, sub.Top, 300, 30);
    Select(sub);
    // A sub-detail band's wizard checks its DataSet row rather than DetailDataSet.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet property is missing."));
    Press("AddColumns");
    Enter("DataSet", "Orders");
    ChooseFields(QStringList{"Customer", "Total", "Id"});
    // The data set is already open from the earlier run, so no question is expected.
    Press("AddColumns");
    ASSERT_EQ(sub.Objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TZxObject& text = *sub.Objects[size_t(i)];
        EXPECT_EQ(text.ObjectType, otRepDBText);
        EXPECT_EQ(text.Left, 2 + 100 * i);
        EXPECT_EQ(text.Top, (30 - text.Height) / 2);
        EXPECT_EQ(static_cast<const TZxRepDBTextBlock&>(*text.Properties).DataSetName, "Orders");
    }
    BlockOf<TZxDBTableBlock>(table).DataSet().Close();
}

// The DataSet list offers only data set objects. Without a DataSet, asking for the DataField list
// shows a message each time and returns an empty list. Once Orders is named, the list asks to open
// the connection and then gives the table's columns in order.
TEST_F(ReportPages, DataFieldListsTheNamedDataSetsFields) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& band = AddUnder(report, otRepBand);
    TZxObject& text = AddUnder(band, otRepDBText);
    OrdersTable();
    Select(text);
    EXPECT_EQ(Rows().Row(RowOf("DataSet")).PickList, QStringList{"Orders"});
    for (int i = 0; i < 2; ++i) {
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet propery is missing."));
        EXPECT_TRUE(Rows().PickListOf(RowOf("DataField")).isEmpty());
    }
    Enter("DataSet", "Orders");
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The database connection \"Shop\" (Database property of the DataSet) is not "
                                        "connected. Open it?"),
                         mrYes);
    EXPECT_EQ(Rows().PickListOf(RowOf("DataField")), QStringList({"Id", "Customer", "Total"}));
    // The connection opened by the field list is closed here.
    GeneralForm->DBConnections[0]->DoClose();
}

// The table names a table that is not in the file, so opening fails with an Error. The chooser
// never runs, no elements are added, the data set stays inactive and the page is not marked
// changed.
TEST_F(ReportPages, WizardStopsWhenTheDataSetFailsToOpen) {
    TZxObject& report = AddUnder(*Form().PanelObject, otReport);
    TZxObject& table = OrdersTable();
    BlockOf<TZxDBTableBlock>(table).Table.TableName = QStringLiteral("Missing");
    TZxObject& detail = Band(report, rbDetail, 300, 20);
    Band(report, rbColumnHeader, 300, 20);
    Select(report);
    Enter("DetailDataSet", "Orders");
    ChooseFields(QStringList{"Id"});
    Form().DataChanged = false;
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet is not active. Open it?"), mrYes);
    ExpectConnectionQuestion();
    TestDialogs().Expect(QStringLiteral("Error"));
    Press("AddDetailColumns");
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_TRUE(detail.Objects.empty());
    EXPECT_FALSE(BlockOf<TZxDBTableBlock>(table).DataSet().Active());
    EXPECT_FALSE(Changed());
}
