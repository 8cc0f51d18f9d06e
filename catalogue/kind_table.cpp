/*
 * Builds the table that maps each method kind to the three routines the catalogue calls for it:
 * one lists method names, one gives a method's argument rows and one runs a method.
 * BuiltInMethodKinds starts from a value-initialised array. It first marks the kinds that only
 * have the frame's generic methods, then assigns one KindRoutines per kind that has routines of
 * its own. The array is indexed by the kind minus kFirstMethodKind, so the mk and ot kinds share
 * one index space and each kind owns one slot. A slot written twice keeps the later write, so the
 * order of the lines matters.
 */
#include "catalogue/kind_table.h"

#include "catalogue/app_kind.h"
#include "catalogue/chart_kind.h"
#include "catalogue/color_kind.h"
#include "catalogue/container_kinds.h"
#include "catalogue/data_control_kinds.h"
#include "catalogue/data_set_kinds.h"
#include "catalogue/datetime_kind.h"
#include "catalogue/dialogs_kind.h"
#include "catalogue/fading_kinds.h"
#include "catalogue/file_dir_kind.h"
#include "catalogue/font_kind.h"
#include "catalogue/form_kind.h"
#include "catalogue/image_kind.h"
#include "catalogue/input_kinds.h"
#include "catalogue/label_button_kinds.h"
#include "catalogue/list_kinds.h"
#include "catalogue/media_kinds.h"
#include "catalogue/memo_kinds.h"
#include "catalogue/menu_item_kind.h"
#include "catalogue/random_kind.h"
#include "catalogue/range_kinds.h"
#include "catalogue/registry_kind.h"
#include "catalogue/shell_kind.h"
#include "catalogue/report_kinds.h"
#include "catalogue/slide_show_kind.h"
#include "catalogue/status_panel_kind.h"
#include "catalogue/string_kind.h"
#include "catalogue/strings_kind.h"
#include "catalogue/system_kind.h"
#include "catalogue/view_kinds.h"
#include "model/types.h"

// One line per kind with routines:
//     at(mkApp) = KindRoutines(&AppGetMethodNames, &AppGetMethodArguments, &AppExecuteMethod);
// Every kind has a line; a kind without routines lists only the frame's
// generic methods (where it has them).
TMethodKindTable BuiltInMethodKinds() {
    // Value-initialised with {} so every slot starts from a default TMethodKindEntry before any
    // line writes it; the table is filled in place and returned by value.
    TMethodKindTable k{};
    // Maps a kind to its slot by subtracting kFirstMethodKind: kind kFirstMethodKind goes to index
    // 0 and kLastMethodKind to kMethodKindCount - 1. The [] of std::array does not check bounds,
    // so every kind passed here must lie in that range. It returns a reference, so whole-entry
    // assignments and single-field edits such as ValuesOnly both land in the table.
    const auto at = [&](int32_t kind) -> TMethodKindEntry& { return k[static_cast<size_t>(kind - kFirstMethodKind)]; };

    // Kinds with no methods of their own: only the frame's generic methods,
    // where the kind has them (the report parts have none at all).
    for (const int32_t kind : {otTabNotebook, otGroupBox, otSplitter, otImageButton, otBevel, otDBNavigator, otDBText,
                               otTabSheet, otRepBand, otRepSubDetailBand, otRepDBText, otRepSysData, otRepShape,
                               otRepExpr, otRepDBRichText, otRepRichText, otRepDBImage, otRepImage, otRepContainer})
        at(kind) = kFrameOnlyKind;

    // Each line below replaces the whole entry of one kind with that kind's own routines. These
    // lines come after the frame-only loop, so a kind named in both places would end up with its
    // routines, not kFrameOnlyKind.
    at(mkApp) = KindRoutines(&AppGetMethodNames, &AppGetMethodArguments, &AppExecuteMethod);
    at(mkForm) = KindRoutines(&FormGetMethodNames, &FormGetMethodArguments, &FormExecuteMethod);
    at(mkFont) = KindRoutines(&FontGetMethodNames, &FontGetMethodArguments, &FontExecuteMethod);
    at(mkMenuItem) = KindRoutines(&MenuItemGetMethodNames, &MenuItemGetMethodArguments, &MenuItemExecuteMethod);
    at(mkStatusBarPanel) =
        KindRoutines(&StatusBarPanelGetMethodNames, &StatusBarPanelGetMethodArguments, &StatusBarPanelExecuteMethod);

    at(mkString) = KindRoutines(&StringGetMethodNames, &StringGetMethodArguments, &StringExecuteMethod);
    // Must stay after the assignment above: assigning a fresh KindRoutines replaces the whole
    // entry and would reset this flag.
    at(mkString).ValuesOnly = true;
    at(mkColor) = KindRoutines(&ColorGetMethodNames, &ColorGetMethodArguments, &ColorExecuteMethod);
    at(mkRandom) = KindRoutines(&RandomGetMethodNames, &RandomGetMethodArguments, &RandomExecuteMethod);
    at(mkStrings) = KindRoutines(&StringsGetMethodNames, &StringsGetMethodArguments, &StringsExecuteMethod);

    at(mkSystem) = KindRoutines(&SystemGetMethodNames, &SystemGetMethodArguments, &SystemExecuteMethod);
    at(mkRegistry) = KindRoutines(&RegistryGetMethodNames, &RegistryGetMethodArguments, &RegistryExecuteMethod);

    at(mkDialogs) = KindRoutines(&DialogsGetMethodNames, &DialogsGetMethodArguments, &DialogsExecuteMethod);
    at(mkDateTime) = KindRoutines(&DateTimeGetMethodNames, &DateTimeGetMethodArguments, &DateTimeExecuteMethod);

    at(mkFileAndDir) = KindRoutines(&FileAndDirGetMethodNames, &FileAndDirGetMethodArguments, &FileAndDirExecuteMethod);
    at(mkShell) = KindRoutines(&ShellGetMethodNames, &ShellGetMethodArguments, &ShellExecuteMethod);

    // The single-value controls declared in input_kinds.h; each routine picks desktop or web
    // behaviour from the isWeb argument it receives, so one entry serves both.
    at(otEdit) = KindRoutines(&EditGetMethodNames, &EditGetMethodArguments, &EditExecuteMethod);
    at(otCheckBox) = KindRoutines(&CheckBoxGetMethodNames, &CheckBoxGetMethodArguments, &CheckBoxExecuteMethod);
    at(otRadioButton) =
        KindRoutines(&RadioButtonGetMethodNames, &RadioButtonGetMethodArguments, &RadioButtonExecuteMethod);
    at(otListBox) = KindRoutines(&ListBoxGetMethodNames, &ListBoxGetMethodArguments, &ListBoxExecuteMethod);
    at(otComboBox) = KindRoutines(&ComboBoxGetMethodNames, &ComboBoxGetMethodArguments, &ComboBoxExecuteMethod);
    at(otMaskEdit) = KindRoutines(&MaskEditGetMethodNames, &MaskEditGetMethodArguments, &MaskEditExecuteMethod);
    at(otSpinEdit) = KindRoutines(&SpinEditGetMethodNames, &SpinEditGetMethodArguments, &SpinEditExecuteMethod);
    at(otDateTimePicker) =
        KindRoutines(&DateTimePickerGetMethodNames, &DateTimePickerGetMethodArguments, &DateTimePickerExecuteMethod);

    at(otMemo) = KindRoutines(&MemoGetMethodNames, &MemoGetMethodArguments, &MemoExecuteMethod);
    at(otRichText) = KindRoutines(&RichTextGetMethodNames, &RichTextGetMethodArguments, &RichTextExecuteMethod);
    // The simple text kind is served by the routines named Label, and otStandardButton below by
    // the routines named Button, both from label_button_kinds.h; kind names and routine names do
    // not match one to one.
    at(otSimpleText) = KindRoutines(&LabelGetMethodNames, &LabelGetMethodArguments, &LabelExecuteMethod);
    at(otPanel) = KindRoutines(&PanelGetMethodNames, &PanelGetMethodArguments, &PanelExecuteMethod);
    at(otScrollBox) = KindRoutines(&ScrollBoxGetMethodNames, &ScrollBoxGetMethodArguments, &ScrollBoxExecuteMethod);
    at(otVariableList) =
        KindRoutines(&VariableListGetMethodNames, &VariableListGetMethodArguments, &VariableListExecuteMethod);
    at(otListView) = KindRoutines(&ListViewGetMethodNames, &ListViewGetMethodArguments, &ListViewExecuteMethod);
    at(otTreeView) = KindRoutines(&TreeViewGetMethodNames, &TreeViewGetMethodArguments, &TreeViewExecuteMethod);
    // The item kinds mkListItem and mkTreeNode sit next to otListView and otTreeView but have
    // entries and routines of their own, separate from their views.
    at(mkListItem) = KindRoutines(&ListItemGetMethodNames, &ListItemGetMethodArguments, &ListItemExecuteMethod);
    at(mkTreeNode) = KindRoutines(&TreeNodeGetMethodNames, &TreeNodeGetMethodArguments, &TreeNodeExecuteMethod);
    at(otStandardButton) = KindRoutines(&ButtonGetMethodNames, &ButtonGetMethodArguments, &ButtonExecuteMethod);

    at(otImage) = KindRoutines(&ImageGetMethodNames, &ImageGetMethodArguments, &ImageExecuteMethod);
    at(otColorBox) = KindRoutines(&ColorBoxGetMethodNames, &ColorBoxGetMethodArguments, &ColorBoxExecuteMethod);
    at(otTrackBar) = KindRoutines(&TrackBarGetMethodNames, &TrackBarGetMethodArguments, &TrackBarExecuteMethod);
    at(otProgressBar) =
        KindRoutines(&ProgressBarGetMethodNames, &ProgressBarGetMethodArguments, &ProgressBarExecuteMethod);
    at(otScrollBar) = KindRoutines(&ScrollBarGetMethodNames, &ScrollBarGetMethodArguments, &ScrollBarExecuteMethod);
    at(otMonthCalendar) =
        KindRoutines(&MonthCalendarGetMethodNames, &MonthCalendarGetMethodArguments, &MonthCalendarExecuteMethod);
    at(otTimer) = KindRoutines(&TimerGetMethodNames, &TimerGetMethodArguments, &TimerExecuteMethod);
    at(otImageList) = KindRoutines(&ImageListGetMethodNames, &ImageListGetMethodArguments, &ImageListExecuteMethod);
    // otFadeButton and otLabel both take routines from fading_kinds.h, so otLabel is not the kind
    // served by the Label routines above.
    at(otFadeButton) = KindRoutines(&FadeButtonGetMethodNames, &FadeButtonGetMethodArguments, &FadeButtonExecuteMethod);
    at(otLabel) = KindRoutines(&FadeLabelGetMethodNames, &FadeLabelGetMethodArguments, &FadeLabelExecuteMethod);
    at(otText) = KindRoutines(&TextGetMethodNames, &TextGetMethodArguments, &TextExecuteMethod);
    at(otShape) = KindRoutines(&ShapeGetMethodNames, &ShapeGetMethodArguments, &ShapeExecuteMethod);
    at(otBalloon) = KindRoutines(&BalloonGetMethodNames, &BalloonGetMethodArguments, &BalloonExecuteMethod);
    at(otNote) = KindRoutines(&NoteGetMethodNames, &NoteGetMethodArguments, &NoteExecuteMethod);
    at(otDBTable) = KindRoutines(&DBTableGetMethodNames, &DBTableGetMethodArguments, &DBTableExecuteMethod);
    at(otDBQuery) = KindRoutines(&DBQueryGetMethodNames, &DBQueryGetMethodArguments, &DBQueryExecuteMethod);
    at(otSlideShow) = KindRoutines(&SlideShowGetMethodNames, &SlideShowGetMethodArguments, &SlideShowExecuteMethod);
    // Among the report kinds, only the report, its labels and its memos get routines here; every
    // other report part was set to kFrameOnlyKind by the loop at the top.
    at(otReport) = KindRoutines(&ReportGetMethodNames, &ReportGetMethodArguments, &ReportExecuteMethod);
    at(otRepLabel) = KindRoutines(&RepLabelGetMethodNames, &RepLabelGetMethodArguments, &RepLabelExecuteMethod);
    at(otRepMemo) = KindRoutines(&RepMemoGetMethodNames, &RepMemoGetMethodArguments, &RepMemoExecuteMethod);

    // The remaining lines, from the chart and media players to the data-aware controls, follow the
    // same pattern. A new kind needs one more line here with its three routines. A kind outside
    // kFirstMethodKind..kLastMethodKind also needs those bounds widened, because kMethodKindCount
    // and the array size are derived from them.
    at(otDBChart) = KindRoutines(&DBChartGetMethodNames, &DBChartGetMethodArguments, &DBChartExecuteMethod);
    at(otPDFReader) = KindRoutines(&PDFReaderGetMethodNames, &PDFReaderGetMethodArguments, &PDFReaderExecuteMethod);
    at(otFlashPlayer) =
        KindRoutines(&FlashPlayerGetMethodNames, &FlashPlayerGetMethodArguments, &FlashPlayerExecuteMethod);
    at(otMediaPlayer) =
        KindRoutines(&MediaPlayerGetMethodNames, &MediaPlayerGetMethodArguments, &MediaPlayerExecuteMethod);
    at(otWebBrowser) = KindRoutines(&WebBrowserGetMethodNames, &WebBrowserGetMethodArguments, &WebBrowserExecuteMethod);
    at(otDBGrid) = KindRoutines(&DBGridGetMethodNames, &DBGridGetMethodArguments, &DBGridExecuteMethod);
    at(otDBEdit) = KindRoutines(&DBEditGetMethodNames, &DBEditGetMethodArguments, &DBEditExecuteMethod);
    at(otDBMemo) = KindRoutines(&DBMemoGetMethodNames, &DBMemoGetMethodArguments, &DBMemoExecuteMethod);
    at(otDBCheckBox) =
        KindRoutines(&DBCheckBoxGetMethodNames, &DBCheckBoxGetMethodArguments, &DBCheckBoxExecuteMethod);
    at(otDBListBox) = KindRoutines(&DBListBoxGetMethodNames, &DBListBoxGetMethodArguments, &DBListBoxExecuteMethod);
    at(otDBComboBox) =
        KindRoutines(&DBComboBoxGetMethodNames, &DBComboBoxGetMethodArguments, &DBComboBoxExecuteMethod);
    at(otDBRadioGroup) =
        KindRoutines(&DBRadioGroupGetMethodNames, &DBRadioGroupGetMethodArguments, &DBRadioGroupExecuteMethod);
    at(otDBLookupListBox) = KindRoutines(&DBLookupListBoxGetMethodNames, &DBLookupListBoxGetMethodArguments,
                                         &DBLookupListBoxExecuteMethod);
    at(otDBLookupComboBox) = KindRoutines(&DBLookupComboBoxGetMethodNames, &DBLookupComboBoxGetMethodArguments,
                                          &DBLookupComboBoxExecuteMethod);
    at(otDBRichText) =
        KindRoutines(&DBRichTextGetMethodNames, &DBRichTextGetMethodArguments, &DBRichTextExecuteMethod);
    at(otDBImage) = KindRoutines(&DBImageGetMethodNames, &DBImageGetMethodArguments, &DBImageExecuteMethod);

    // Returned whole, with each written slot holding either kFrameOnlyKind or one kind's three
    // routines.
    return k;
}
