// The pages of the navigator and the grid: the data set they are bound to
// by name, the navigator's visible buttons, hints and confirmation, and the
// grid's columns, fonts, colours, options and border, with the grid's web
// display rows in web projects only (numbered from the inspector's WebRow).

#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/block_io.h"
#include "model/globals.h"
#include "model/kinds/grid_navigator.h"
#include "model/services.h"
#include "player/page_window.h"

namespace {
// Shortcut to the form that lists the data set objects and binds controls to them.
TPageFormBase& pageForm(const TKindPage& page) { return page.Main().ZentrixForm(); }

// "DataSet": the page's data set names to choose from; the control is bound
// again by the name, and detached when no data set object has it.
template <typename B> TPropertyRow dataSetRow(TKindPage& page) {
    // The name goes into the block first, because BindObjectDataSources then binds from the
    // object. Swapping the two steps would bind by the old name.
    TPropertyRow row = TypedRow(QStringLiteral("DataSet"), page.Block<B>().DataSetName, [&page](const QString& text) {
        page.Edit<B>([&text](B& b) { b.DataSetName = text; });
        pageForm(page).BindObjectDataSources(page.Object);
        page.Changed(TRepaint::Yes);
    });
    // The pick list is filled once, when the row is built. A data set object added afterwards
    // shows in the list only once the page is built again.
    pageForm(page).GetDataSetObjectNames(row.PickList);
    row.EditStyle = TEditStyle::PickList;
    return row;
}
} // namespace

void ShowDBNavigatorProperties(TKindPage& page) {
    using B = TZxDBNavigatorBlock;
    page.Add(dataSetRow<B>(page));
    // Each name's position is its bit in VisibleButtons. The array has kNavigateBtnCount entries,
    // so the loop and the names stay in step.
    static const char* const buttons[kNavigateBtnCount] = {
        "FirstButton", "PriorButton", "NextButton", "LastButton", "InsertButton",
        "DeleteButton", "EditButton", "PostButton", "CancelButton", "RefreshButton"};
    for (int bit = 0; bit < kNavigateBtnCount; ++bit) {
        // Bit i gives flag 1 << i. For example, "EditButton" at index 6 gives 0x40.
        const uint16_t flag = uint16_t(1u << bit);
        page.Add(BoolRow(QString::fromLatin1(buttons[bit]), (page.Block<B>().VisibleButtons & flag) != 0,
                         [&page, flag](bool shown) {
                             page.Edit<B>([&](B& b) {
                                 // Only this row's bit is set or cleared, leaving the other
                                 // buttons as they were. The result is cast back because | and &
                                 // promote to int.
                                 b.VisibleButtons = shown ? uint16_t(b.VisibleButtons | flag)
                                                          : uint16_t(b.VisibleButtons & ~flag);
                             });
                             page.Changed(TRepaint::Yes);
                         }));
    }
    auto hintsText = [&page] { return CollectionRowText(!page.Block<B>().Hints.isEmpty(), QStringLiteral("Text")); };
    page.Add(ButtonRow(QStringLiteral("ButtonHints"), hintsText(), [&page, hintsText](QString& cell) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        // The hints are joined with CRLF for the editor and split back with SplitStoredLines after
        // a confirmed edit. An empty list opens as empty text.
        QString text = page.Block<B>().Hints.join(QStringLiteral("\r\n"));
        if (!Editors().EditText(text)) return false;
        page.Edit<B>([&text](B& b) { b.Hints = SplitStoredLines(text); });
        cell = hintsText();
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Bool<B>(QStringLiteral("ConfirmDelete"), &B::ConfirmDelete));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}

void ShowDBGridProperties(TKindPage& page) {
    using B = TZxDBGridBlock;
    // Decided once, when the page is built. The flag also goes to the columns dialog and decides
    // whether the web rows are added.
    const bool web = Project.ApplicationType == atWebStandAlone;
    page.Add(dataSetRow<B>(page));
    // the cell shows whether the grid has designed columns after the dialog
    auto columnsText = [&page] {
        return page.Block<B>().Columns.empty() ? QStringLiteral("[Default]") : QStringLiteral("[Columns]");
    };
    page.Add(ButtonRow(QStringLiteral("Columns"), columnsText(), [&page, columnsText, web](QString& cell) {
        bool changed = false;
        // The dialog edits the block inside page.Edit. Its result alone decides whether the cell
        // and the page are updated.
        page.Edit<B>([&](B& b) { changed = PropertyDialogs().EditDBGridColumns(b, web); });
        if (!changed) return false;
        cell = columnsText();
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Font<B>(QStringLiteral("TitleFont"), &B::TitleFont));
    page.Add(page.FontColor<B>(QStringLiteral("TitleFontColor"), &B::TitleFont));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(ButtonRow(QStringLiteral("Options"), QStringLiteral("[Options]"), [&page](QString&) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        uint16_t options = page.Block<B>().Options;
        // The row returns false both when the dialog is cancelled and when it returns the options
        // unchanged. In either case Changed is not called and the cell keeps its fixed
        // "[Options]".
        if (!PropertyDialogs().EditDBGridOptions(options) || options == page.Block<B>().Options) return false;
        page.Edit<B>([options](B& b) { b.Options = options; });
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Bool<B>(QStringLiteral("ReadOnly"), &B::ReadOnly));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("FixedColor"), &B::FixedColor));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
    // Projects that are not web projects end the page here, without the web display rows.
    if (!web) return;
    // Taken before the first web row is added, so WebRow is the index of "RowLimit".
    page.Inspector.WebRow = page.NextRow();
    page.Add(page.Int<B>(QStringLiteral("RowLimit"), &B::WebRowLimit, TIntBounds{std::nullopt, 0}));
    // The hint is set on the row before Add, so the row is added with its hint already in place.
    TPropertyRow current = page.Color<B>(QStringLiteral("RowCurrentColor"), &B::WebRowCurrentColor);
    current.Hint = QStringLiteral("The colour of the current record's row in the browser. None: no row shows as current.");
    page.Add(std::move(current));
    page.Add(page.Color<B>(QStringLiteral("RowAlternateColor"), &B::WebRowAlternateColor));
    page.Add(page.Color<B>(QStringLiteral("RollOverColor"), &B::WebRollOverColor));
    TPropertyRow rowClick = page.Bool<B>(QStringLiteral("RowClick"), &B::WebRowClick);
    rowClick.Hint = QStringLiteral("True: a click on a row in the browser makes it the current record, the one the "
                                   "navigator's buttons and the data-set commands act on. False: a click picks nothing.");
    page.Add(std::move(rowClick));
    page.Add(page.Bool<B>(QStringLiteral("FromStart"), &B::WebFromStart));
    page.Add(page.Bool<B>(QStringLiteral("UseFrame"), &B::WebUseFrame));
    page.Add(page.Bool<B>(QStringLiteral("UseSize"), &B::WebUseSize));
    page.Add(page.Bool<B>(QStringLiteral("GridLines"), &B::WebGridLines));
}
