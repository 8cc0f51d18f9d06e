/*
 * Implements the page helpers shared by every kind: change notification with a repaint that can be
 * held back, the main form and image editor hooks, the record row for the title bar, the word
 * lists of common pick rows and the table that maps each object kind to its page builder. Changed
 * and HoldingRepaints share the holding_ and held_ flags: while a HoldingRepaints call is running,
 * Changed only records that a repaint is due, and the outermost call refreshes once when its work
 * ends. KindPageBuilder looks a kind up in a table built at compile time, so no registration order
 * is involved.
 */
#include "property_grid/pages/kind_page.h"

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"

#include <array>
#include <utility>

// Every call marks the edit as changed, even when no repaint is asked for.
void TKindPage::Changed(TRepaint repaint) const {
    Inspector.setEditChanged();
    if (repaint == TRepaint::No) return;
    // While repaints are held, requests only set held_, so three Changed calls made during one
    // held run give a single refresh.
    if (holding_) held_ = true;
    else Inspector.refresh();
}

// A nested call just runs its work, so only the outermost call clears holding_ and issues the
// refresh; an outer call that wraps an inner one with two Changed calls refreshes once, when the
// outer call ends.
void TKindPage::HoldingRepaints(const std::function<void()>& work) const {
    if (holding_) {
        work();
        return;
    }
    holding_ = true;
    // The release is done in a destructor, so holding_ is cleared and any pending refresh is
    // issued even if work throws.
    struct TRelease {
        const TKindPage& page;
        ~TRelease() {
            page.holding_ = false;
            // std::exchange reads held_ and clears it in one step, so the next held run starts
            // with no pending repaint.
            if (std::exchange(page.held_, false)) page.Inspector.refresh();
        }
    } release{*this};
    work();
}

TMainForm& TKindPage::Main() const { return Inspector.main_; }

bool TKindPage::EditImageOf(TPicture& picture) { return Editors().EditImage(picture, false); }

TPropertyRow TKindPage::WindowTitleBar() {
    // Writes the object record directly, not the kind block: there is no Edit and no store or
    // apply on the control, and TRepaint::No means only the changed mark is set.
    return BoolRow(QStringLiteral("WindowTitleBar"), Object.MoveHandle, [this](bool v) {
        Object.MoveHandle = v;
        Changed(TRepaint::No);
    });
}

const TWords<TAlignment>& AlignmentWords() {
    // The list is a function-local static, built on the first call and then reused, so the
    // returned reference stays valid; Pick copies the words into its handler.
    static const TWords<TAlignment> words = {
        {QStringLiteral("Left"), taLeftJustify}, {QStringLiteral("Right"), taRightJustify}, {QStringLiteral("Center"), taCenter}};
    return words;
}

const TWords<TTextLayout>& LayoutWords() {
    static const TWords<TTextLayout> words = {
        {QStringLiteral("Top"), tlTop}, {QStringLiteral("Bottom"), tlBottom}, {QStringLiteral("Center"), tlCenter}};
    return words;
}

const TWords<TScrollStyle>& ScrollBarWords() {
    static const TWords<TScrollStyle> words = {{QStringLiteral("None"), ssNone},
                                               {QStringLiteral("Horizontal"), ssHorizontal},
                                               {QStringLiteral("Vertical"), ssVertical},
                                               {QStringLiteral("Both"), ssBoth}};
    return words;
}

namespace {
// The page table: the builder of each kind by its ordinal.
constexpr auto kPageTable = [] {
    // The table is value-initialised, so any kind not assigned below holds nullptr, which means
    // the kind has no rows of its own.
    std::array<TKindPageBuilder, kObjectTypeCount> table{};
    table[otPanel] = ShowPanelProperties;
    table[otTabNotebook] = ShowTabNotebookProperties;
    table[otTabSheet] = ShowTabSheetProperties;
    table[otGroupBox] = ShowGroupBoxProperties;
    table[otScrollBox] = ShowScrollBoxProperties;
    table[otSplitter] = ShowSplitterProperties;
    table[otStandardButton] = ShowStandardButtonProperties;
    table[otImageButton] = ShowImageButtonProperties;
    table[otImage] = ShowImageProperties;
    table[otSimpleText] = ShowSimpleTextProperties;
    table[otMemo] = ShowMemoProperties;
    table[otRichText] = ShowRichTextProperties;
    table[otBevel] = ShowBevelProperties;
    table[otEdit] = ShowEditProperties;
    table[otCheckBox] = ShowCheckBoxProperties;
    table[otRadioButton] = ShowRadioButtonProperties;
    table[otListBox] = ShowListBoxProperties;
    table[otComboBox] = ShowComboBoxProperties;
    table[otMaskEdit] = ShowMaskEditProperties;
    table[otSpinEdit] = ShowSpinEditProperties;
    table[otColorBox] = ShowColorBoxProperties;
    table[otTrackBar] = ShowTrackBarProperties;
    table[otProgressBar] = ShowProgressBarProperties;
    table[otScrollBar] = ShowScrollBarProperties;
    table[otImageList] = ShowImageListProperties;
    table[otTimer] = ShowTimerProperties;
    table[otTreeView] = ShowTreeViewProperties;
    table[otListView] = ShowListViewProperties;
    table[otDateTimePicker] = ShowDateTimePickerProperties;
    table[otMonthCalendar] = ShowMonthCalendarProperties;
    table[otLabel] = ShowLabelProperties;
    table[otText] = ShowTextProperties;
    table[otFadeButton] = ShowFadeButtonProperties;
    table[otShape] = ShowShapeProperties;
    table[otBalloon] = ShowBalloonProperties;
    table[otNote] = ShowNoteProperties;
    table[otSlideShow] = ShowSlideShowProperties;
    table[otReport] = ShowReportProperties;
    table[otRepBand] = ShowRepBandProperties;
    table[otRepSubDetailBand] = ShowRepSubDetailBandProperties;
    table[otRepLabel] = ShowRepLabelProperties;
    table[otRepDBText] = ShowRepDBTextProperties;
    table[otRepSysData] = ShowRepSysDataProperties;
    table[otRepShape] = ShowRepShapeProperties;
    table[otRepExpr] = ShowRepExprProperties;
    table[otRepMemo] = ShowRepMemoProperties;
    table[otRepDBRichText] = ShowRepDBRichTextProperties;
    table[otRepRichText] = ShowRepRichTextProperties;
    table[otRepDBImage] = ShowRepDBImageProperties;
    table[otRepImage] = ShowRepImageProperties;
    table[otRepContainer] = ShowRepContainerProperties;
    table[otDBText] = ShowDBTextProperties;
    table[otDBEdit] = ShowDBEditProperties;
    table[otDBMemo] = ShowDBMemoProperties;
    table[otDBCheckBox] = ShowDBCheckBoxProperties;
    table[otDBListBox] = ShowDBListBoxProperties;
    table[otDBComboBox] = ShowDBComboBoxProperties;
    table[otDBRadioGroup] = ShowDBRadioGroupProperties;
    table[otDBLookupListBox] = ShowDBLookupListBoxProperties;
    table[otDBLookupComboBox] = ShowDBLookupComboBoxProperties;
    table[otDBRichText] = ShowDBRichTextProperties;
    table[otDBImage] = ShowDBImageProperties;
    table[otDBChart] = ShowDBChartProperties;
    table[otWebBrowser] = ShowWebBrowserProperties;
    table[otMediaPlayer] = ShowMediaPlayerProperties;
    table[otFlashPlayer] = ShowFlashPlayerProperties;
    table[otPDFReader] = ShowPDFReaderProperties;
    table[otDBQuery] = ShowDBQueryProperties;
    table[otDBTable] = ShowDBTableProperties;
    table[otDBNavigator] = ShowDBNavigatorProperties;
    table[otDBGrid] = ShowDBGridProperties;
    return table;
}();
} // namespace

TKindPageBuilder KindPageBuilder(TObjectType kind) {
    // Kinds at or past the table size also give nullptr, so a kind equal to kObjectTypeCount
    // yields no builder instead of reading out of range.
    return kind < kPageTable.size() ? kPageTable[kind] : nullptr;
}
