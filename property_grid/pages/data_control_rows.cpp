// The catalogue of rows the data-aware control pages are made of. A row
// kind that the block has no field for is a mistake in a page's key list.

#include "property_grid/pages/data_control_rows.h"

#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/data_pick_lists.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/block_io.h"
#include "model/kinds/data_controls.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "player/page_window.h"

#include <stdexcept>

namespace {
// Words for the edit's CharCase row.
const TWords<TEditCharCase> kCharCases = {
    {QStringLiteral("Normal"), ecNormal}, {QStringLiteral("UpperCase"), ecUpperCase}, {QStringLiteral("LowerCase"), ecLowerCase}};
// Used in place of AlignmentWords when a block's Alignment has the type TDBCheckAlignment.
const TWords<TDBCheckAlignment> kCheckAlignments = {{QStringLiteral("Left"), dcaLeftJustify},
                                                    {QStringLiteral("Right"), dcaRightJustify}};
const TWords<TDBComboStyle> kComboStyles = {{QStringLiteral("DropDown"), dcsDropDown},
                                            {QStringLiteral("DropDownList"), dcsDropDownList}};

// The form whose objects the page's data set names are looked up in.
TPageFormBase& pageForm(TKindPage& page) { return page.Main().ZentrixForm(); }

// Runs a row's step that reaches the data layer (a control reads its data
// set when it is bound or given a field); a failure is told in the error box
// and never leaves the row's handler. The page is marked changed either way:
// the block holds the new value.
template <typename Fn> void dataStep(TKindPage& page, Fn&& step) {
    // Only Exception is caught here; any other exception type still leaves the handler.
    try {
        step();
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Error"), e.Message, mtError);
    }
    // Runs after the catch as well, so a value the data layer rejected is still marked changed and
    // repainted.
    page.Changed(TRepaint::Yes);
}

// A data set name row ("DataSet", "ListDataSet"): typed or chosen from the
// page's data set objects. The control is bound again by name at once: a
// name of no data set object leaves it without that source, the name kept.
template <typename B, typename F> TPropertyRow dataSetRow(TKindPage& page, const QString& key, F field) {
    // The handler stores the new name first and then binds the object's data sources again, so the
    // binding sees the new name.
    TPropertyRow row = TypedRow(key, std::invoke(field, page.Block<B>()), [&page, field](const QString& name) {
        dataStep(page, [&] {
            page.Edit<B>([&](B& b) { std::invoke(field, b) = name; });
            pageForm(page).BindObjectDataSources(page.Object);
        });
    });
    // The pick list is filled once, when the row is built.
    pageForm(page).GetDataSetObjectNames(row.PickList);
    row.EditStyle = TEditStyle::PickList;
    return row;
}

// A field name row: typed or chosen from the fields of the data set object
// that property (the name row's key) names; the list is asked for each time
// it is needed.
template <typename B, typename F, typename N>
TPropertyRow fieldRow(TKindPage& page, const QString& key, F field, N dataSetName, const QString& property) {
    // Storing a field name does not rebind the data sources; only the name is written, inside
    // dataStep.
    TPropertyRow row = TypedRow(key, std::invoke(field, page.Block<B>()), [&page, field](const QString& name) {
        dataStep(page, [&] { page.Edit<B>([&](B& b) { std::invoke(field, b) = name; }); });
    });
    row.EditStyle = TEditStyle::PickList;
    // The data set is looked up by the name the block holds when the list opens, so changing
    // "DataSet" offers the new set's fields at once. If no data set is found, the list is empty.
    row.OnDemandList = [&page, dataSetName, property] {
        QStringList names;
        if (TZxObject* dataSet = FindNamedDataSet(pageForm(page), std::invoke(dataSetName, page.Block<B>()), property))
            TryGetFieldNames(dataSet, &pageForm(page), names);
        return names;
    };
    return row;
}

// "Items" and "Values": the list's lines as one text in the text editor;
// the cell reads "[Items]" while the list has lines.
template <typename B> TPropertyRow linesRow(TKindPage& page, const QString& key, QStringList B::*lines) {
    // Reads the block on each call, so after an edit the cell shows whether the list has lines at
    // that moment.
    auto marker = [&page, lines] { return CollectionRowText(!(page.Block<B>().*lines).isEmpty(), QStringLiteral("Items")); };
    return ButtonRow(key, marker(), [&page, lines, marker](QString& cell) {
        // The live control, when there is one, stores its properties before the block's lines are
        // read.
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        // The lines are joined with CRLF, so {"a","b"} becomes "a\r\nb". Cancelling, or closing
        // with the text unchanged, returns false and leaves the block, cell and page untouched.
        const QString before = (page.Block<B>().*lines).join(QStringLiteral("\r\n"));
        QString text = before;
        if (!Editors().EditText(text) || text == before) return false;
        // The edited text is split back into lines with SplitStoredLines.
        page.Edit<B>([&](B& b) { b.*lines = SplitStoredLines(text); });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// "ImageStyle": stretched wins over centred when both are set.
TPropertyRow imageStyleRow(TKindPage& page) {
    using B = TZxDBImageBlock;
    const B& shown = page.Block<B>();
    const QString value = shown.Stretch  ? QStringLiteral("Stretch")
                          : shown.Center ? QStringLiteral("Center")
                                         : QStringLiteral("Normal");
    return PickRow(QStringLiteral("ImageStyle"),
                   {QStringLiteral("Normal"), QStringLiteral("Center"), QStringLiteral("Stretch")}, value,
                   [&page](int i) {
                       // Normal (0) clears both flags, Center (1) sets only Center, and Stretch
                       // (2) sets only Stretch. A negative pick leaves both flags unchanged.
                       if (i >= 0) page.Edit<B>([i](B& b) {
                           b.Center = i == 1;
                           b.Stretch = i == 2;
                       });
                       page.Changed(TRepaint::Yes);
                   });
}

// The message carries the row's enum value as an integer.
[[noreturn]] void notOnThisPage(TDataRow row) {
    throw std::logic_error("data-aware page row " + std::to_string(static_cast<int>(row)) + " has no field here");
}
} // namespace

// Each case is compiled only for blocks that have the case's field, tested with if constexpr.
// Other blocks break out to notOnThisPage when the page is built. DataSet, DataField and BackColor
// have no test, so every block used here needs DataSetName, DataField and Color.
template <typename B> TPropertyRow DataControlRow(TKindPage& page, TDataRow row) {
    const auto key = [](const char* k) { return QString::fromLatin1(k); };
    switch (row) {
    case TDataRow::DataSet: return dataSetRow<B>(page, key("DataSet"), &B::DataSetName);
    case TDataRow::DataField:
        return fieldRow<B>(page, key("DataField"), &B::DataField, &B::DataSetName, key("DataSet"));
    case TDataRow::Font:
        // Font and FontColor both edit the Font field.
        if constexpr (requires { &B::Font; }) return page.Font<B>(key("Font"), &B::Font);
        break;
    case TDataRow::FontColor:
        if constexpr (requires { &B::Font; }) return page.FontColor<B>(key("FontColor"), &B::Font);
        break;
    case TDataRow::BackColor: return page.Color<B>(key("BackColor"), &B::Color);
    case TDataRow::Alignment:
        // The type of Alignment chooses the word list: the check box's own type gets
        // kCheckAlignments, and any other type gets AlignmentWords.
        if constexpr (requires { B::Alignment; }) {
            if constexpr (std::is_same_v<decltype(B::Alignment), TDBCheckAlignment>)
                return page.Pick<B>(key("Alignment"), kCheckAlignments, &B::Alignment);
            else return page.Pick<B>(key("Alignment"), AlignmentWords(), &B::Alignment);
        }
        break;
    case TDataRow::WordWrap:
        if constexpr (requires { &B::WordWrap; }) return page.Bool<B>(key("WordWrap"), &B::WordWrap);
        break;
    case TDataRow::Transparent:
        if constexpr (requires { &B::Transparent; }) return page.Bool<B>(key("Transparent"), &B::Transparent);
        break;
    case TDataRow::AutoHeight:
        // The "AutoHeight" row edits the block's AutoSize field.
        if constexpr (requires { &B::AutoSize; }) return page.Bool<B>(key("AutoHeight"), &B::AutoSize);
        break;
    case TDataRow::CharCase:
        if constexpr (requires { &B::CharCase; }) return page.Pick<B>(key("CharCase"), kCharCases, &B::CharCase);
        break;
    case TDataRow::AutoDisplay:
        if constexpr (requires { &B::AutoDisplay; }) return page.Bool<B>(key("AutoDisplay"), &B::AutoDisplay);
        break;
    case TDataRow::ReadOnly:
        if constexpr (requires { &B::ReadOnly; }) return page.Bool<B>(key("ReadOnly"), &B::ReadOnly);
        break;
    case TDataRow::TabStop:
        if constexpr (requires { &B::TabStop; }) return page.Bool<B>(key("TabStop"), &B::TabStop);
        break;
    case TDataRow::Border:
        if constexpr (requires { &B::BorderStyle; }) return page.Border<B>(key("Border"), &B::BorderStyle);
        break;
    case TDataRow::Caption:
        if constexpr (requires { &B::Caption; }) return page.Text<B>(key("Caption"), &B::Caption);
        break;
    case TDataRow::ValueChecked:
        if constexpr (requires { &B::ValueChecked; }) return page.Text<B>(key("ValueChecked"), &B::ValueChecked);
        break;
    case TDataRow::ValueUnchecked:
        if constexpr (requires { &B::ValueUnchecked; })
            return page.Text<B>(key("ValueUnchecked"), &B::ValueUnchecked);
        break;
    case TDataRow::Items:
        if constexpr (requires { &B::Items; }) return linesRow<B>(page, key("Items"), &B::Items);
        break;
    case TDataRow::Values:
        if constexpr (requires { &B::Values; }) return linesRow<B>(page, key("Values"), &B::Values);
        break;
    case TDataRow::Style:
        if constexpr (requires { &B::Style; }) return page.Pick<B>(key("Style"), kComboStyles, &B::Style);
        break;
    case TDataRow::DropDownCount:
        if constexpr (requires { &B::DropDownCount; })
            return page.Int<B>(key("DropDownCount"), &B::DropDownCount, {std::nullopt, 1});
        break;
    case TDataRow::ListDataSet:
        // The list source rows exist only for blocks derived from TLookupListFields.
        if constexpr (std::is_base_of_v<TLookupListFields, B>)
            return dataSetRow<B>(page, key("ListDataSet"), &B::ListDataSetName);
        break;
    case TDataRow::KeyField:
        if constexpr (std::is_base_of_v<TLookupListFields, B>)
            return fieldRow<B>(page, key("KeyField"), &B::KeyField, &B::ListDataSetName, key("ListDataSet"));
        break;
    case TDataRow::ListField:
        if constexpr (std::is_base_of_v<TLookupListFields, B>)
            return fieldRow<B>(page, key("ListField"), &B::ListField, &B::ListDataSetName, key("ListDataSet"));
        break;
    case TDataRow::ListFieldIndex:
        if constexpr (std::is_base_of_v<TLookupListFields, B>)
            return page.Int<B>(key("ListFieldIndex"), &B::ListFieldIndex, {std::nullopt, 0});
        break;
    case TDataRow::DropDownRows:
        if constexpr (requires { &B::DropDownRows; })
            return page.Int<B>(key("DropDownRows"), &B::DropDownRows, {std::nullopt, 1});
        break;
    case TDataRow::DropDownWidth:
        if constexpr (requires { &B::DropDownWidth; })
            return page.Int<B>(key("DropDownWidth"), &B::DropDownWidth, {std::nullopt, 0});
        break;
    case TDataRow::ScrollBars:
        if constexpr (requires { &B::ScrollBars; }) return page.Pick<B>(key("ScrollBars"), ScrollBarWords(), &B::ScrollBars);
        break;
    case TDataRow::ImageStyle:
        // Only the DB image block gets this row; it is built from the Center and Stretch flags.
        if constexpr (std::is_same_v<B, TZxDBImageBlock>) return imageStyleRow(page);
        break;
    }
    // Reached when a case broke because the block lacks the field, or when row matches no case.
    notOnThisPage(row);
}

// The template is defined only in this file, so these explicit instantiations are the only block
// types other files can call DataControlRow with.
template TPropertyRow DataControlRow<TZxDBTextBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBEditBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBMemoBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBCheckBoxBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBListBoxBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBComboBoxBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBRadioGroupBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBLookupListBoxBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBLookupComboBoxBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBRichTextBlock>(TKindPage&, TDataRow);
template TPropertyRow DataControlRow<TZxDBImageBlock>(TKindPage&, TDataRow);
