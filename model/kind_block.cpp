/*
 * Maps each object kind to its display name, to a factory for its property block and to the size a
 * newly placed object gets. Both tables are indexed by the kind's numeric value: the names by
 * their position in the list, the blocks and sizes by explicit assignment. A value outside the
 * range yields "Unknown", a null block or an empty size. SingleEventGroup builds an action group
 * holding one action whose StringParam is the given name.
 */
#include "model/kind_block.h"

#include "model/errors.h"
#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/database.h"
#include "model/kinds/views.h"
#include "model/kinds/fading.h"
#include "model/kinds/text_button.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/panel.h"
#include "model/kinds/range.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"

#include <array>

namespace {
// A kind's number is its index here, so the names must follow the order of the kind values; a name
// inserted out of step shifts every name after it.
constexpr std::array<const char*, kObjectTypeCount> kKindNames = {
    "Panel", "TabNotebook", "TabSheet", "GroupBox", "ScrollBox", "Splitter", "StandardButton",
    "ImageButton", "Image", "SimpleText", "Memo", "RichText", "Bevel", "DBQuery", "DBTable",
    "DBNavigator", "DBGrid", "DBText", "DBEdit", "DBMemo", "DBCheckBox", "DBListBox",
    "DBComboBox", "DBRadioGroup", "DBLookupListBox", "DBLookupComboBox", "DBRichText",
    "DBImage", "DBChart", "Report", "RepBand", "RepSubDetailBand", "RepLabel", "RepDBText",
    "RepSysData", "RepShape", "RepExpr", "RepMemo", "RepDBRichText", "RepRichText",
    "RepDBImage", "RepImage", "Edit", "CheckBox", "RadioButton", "ListBox", "ComboBox",
    "MaskEdit", "SpinEdit", "DateTimePicker", "ColorBox", "TrackBar", "ProgressBar",
    "TreeView", "ListView", "WebBrowser", "MediaPlayer", "ImageList", "Timer", "ScrollBar",
    "MonthCalendar", "Label", "Text", "FadeButton", "Shape", "Balloon", "Note",
    "RepContainer", "FlashPlayer", "PDFReader", "SlideShow", "VariableList",
};
} // namespace

QString ObjectTypeName(TObjectType kind) {
    // Values at or beyond kObjectTypeCount give "Unknown" instead of indexing past the array.
    return kind < kObjectTypeCount ? QString::fromLatin1(kKindNames[kind]) : QStringLiteral("Unknown");
}

// Reported with a fixed text and no site code, unlike the coded failures of the readers and
// writers.
void ShowUnknownObjectType() {
    ShowErrorMessage(QStringLiteral("Unknown object type, maybe file version has problem."));
}

namespace {
using TBlockFactory = std::unique_ptr<TKindBlock> (*)();
// One instantiation per block type gives each kind a plain function pointer, so no block is built
// at start-up and each call returns a fresh block owned by the caller.
template <typename Block> std::unique_ptr<TKindBlock> make() { return std::make_unique<Block>(); }

struct TKindEntry {
    // Stays null for a kind that gets no line in the table below, and CreateKindBlock turns that
    // into a null result.
    TBlockFactory Create = nullptr;
    TKindSize Size;
};

// One line per kind: its block and the size a new object gets.
const std::array<TKindEntry, kObjectTypeCount> kKinds = [] {
    // Value-initialised, so every entry starts with a null factory and a value-initialised size
    // before the lines below fill it in; the lambda runs once, while kKinds is initialised.
    std::array<TKindEntry, kObjectTypeCount> k{};
    // Assigned by index, so the order of these lines does not matter, unlike the name list.
    k[otPanel] = {&make<TZxPanelBlock>, {193, 193}};
    k[otEdit] = {&make<TZxEditBlock>, {97, 21}};
    k[otCheckBox] = {&make<TZxCheckBoxBlock>, {97, 17}};
    k[otRadioButton] = {&make<TZxRadioButtonBlock>, {97, 17}};
    k[otListBox] = {&make<TZxListBoxBlock>, {193, 193}};
    k[otComboBox] = {&make<TZxComboBoxBlock>, {193, 193}};  // shown at its natural height
    k[otMaskEdit] = {&make<TZxMaskEditBlock>, {97, 21}};
    k[otSpinEdit] = {&make<TZxSpinEditBlock>, {97, 22}};
    k[otDateTimePicker] = {&make<TZxDateTimePickerBlock>, {193, 193}};
    k[otMemo] = {&make<TZxMemoBlock>, {193, 193}};
    k[otRichText] = {&make<TZxRichTextBlock>, {193, 193}};
    k[otSimpleText] = {&make<TZxSimpleTextBlock>, {97, 17}};
    k[otStandardButton] = {&make<TZxStandardButtonBlock>, {97, 25}};
    k[otBevel] = {&make<TZxBevelBlock>, {193, 193}};
    k[otColorBox] = {&make<TZxColorBoxBlock>, {193, 25}};
    k[otTrackBar] = {&make<TZxTrackBarBlock>, {193, 33}};
    k[otProgressBar] = {&make<TZxProgressBarBlock>, {193, 17}};
    k[otScrollBar] = {&make<TZxScrollBarBlock>, {193, 17}};
    k[otMonthCalendar] = {&make<TZxMonthCalendarBlock>, {193, 193}};
    // The kinds that have a designer picture in the shared form (timer, query, table, image list,
    // variable list) all get a 24 by 24 square.
    k[otTimer] = {&make<TZxTimerBlock>, {24, 24}};
    k[otDBQuery] = {&make<TZxDBQueryBlock>, {24, 24}};
    k[otDBTable] = {&make<TZxDBTableBlock>, {24, 24}};
    k[otImageList] = {&make<TZxImageListBlock>, {24, 24}};
    k[otImageButton] = {&make<TZxImageButtonBlock>, {129, 33}};
    k[otImage] = {&make<TZxImageBlock>, {193, 193}};
    k[otTabNotebook] = {&make<TZxTabNotebookBlock>, {289, 193}};
    k[otTabSheet] = {&make<TZxTabSheetBlock>, {289, 193}};  // the notebook places its sheets
    k[otGroupBox] = {&make<TZxGroupBoxBlock>, {193, 193}};
    k[otScrollBox] = {&make<TZxScrollBoxBlock>, {289, 193}};
    k[otSplitter] = {&make<TZxSplitterBlock>, {5, 100}};
    k[otListView] = {&make<TZxListViewBlock>, {193, 193}};
    k[otTreeView] = {&make<TZxTreeViewBlock>, {193, 193}};
    k[otVariableList] = {&make<TZxVariableListBlock>, {24, 24}};
    k[otLabel] = {&make<TZxLabelBlock>, {97, 17}};
    k[otText] = {&make<TZxTextBlock>, {193, 193}};
    k[otFadeButton] = {&make<TZxFadeButtonBlock>, {193, 49}};
    k[otShape] = {&make<TZxShapeBlock>, {193, 193}};
    k[otBalloon] = {&make<TZxBalloonBlock>, {193, 65}};
    k[otNote] = {&make<TZxNoteBlock>, {193, 193}};
    k[otSlideShow] = {&make<TZxSlideShowBlock>, {193, 193}};
    k[otDBChart] = {&make<TZxDBChartBlock>, {361, 201}};
    k[otPDFReader] = {&make<TZxPDFReaderBlock>, {289, 193}};
    k[otFlashPlayer] = {&make<TZxFlashPlayerBlock>, {289, 193}};
    k[otMediaPlayer] = {&make<TZxMediaPlayerBlock>, {289, 193}};
    k[otWebBrowser] = {&make<TZxWebBrowserBlock>, {289, 193}};
    k[otDBGrid] = {&make<TZxDBGridBlock>, {289, 193}};
    k[otDBNavigator] = {&make<TZxDBNavigatorBlock>, {289, 25}};
    k[otDBText] = {&make<TZxDBTextBlock>, {97, 17}};
    k[otDBEdit] = {&make<TZxDBEditBlock>, {97, 21}};
    k[otDBMemo] = {&make<TZxDBMemoBlock>, {193, 193}};
    k[otDBCheckBox] = {&make<TZxDBCheckBoxBlock>, {97, 17}};
    k[otDBListBox] = {&make<TZxDBListBoxBlock>, {193, 193}};
    k[otDBComboBox] = {&make<TZxDBComboBoxBlock>, {193, 193}};  // shown at its natural height
    k[otDBRadioGroup] = {&make<TZxDBRadioGroupBlock>, {193, 193}};
    k[otDBLookupListBox] = {&make<TZxDBLookupListBoxBlock>, {193, 193}};
    k[otDBLookupComboBox] = {&make<TZxDBLookupComboBoxBlock>, {193, 193}};
    k[otDBRichText] = {&make<TZxDBRichTextBlock>, {193, 193}};
    k[otDBImage] = {&make<TZxDBImageBlock>, {193, 193}};
    // a report is an A4 page at 96 dpi, its bands span the page inside the margins
    k[otReport] = {&make<TZxReportBlock>, {794, 1123}};
    k[otRepBand] = {&make<TZxRepBandBlock>, {718, 40}};
    k[otRepSubDetailBand] = {&make<TZxRepSubDetailBandBlock>, {718, 40}};
    // Every report element starts at 97 by 17, the same size as a label or a check box in this
    // table.
    k[otRepLabel] = {&make<TZxRepLabelBlock>, {97, 17}};
    k[otRepDBText] = {&make<TZxRepDBTextBlock>, {97, 17}};
    k[otRepSysData] = {&make<TZxRepSysDataBlock>, {97, 17}};
    k[otRepShape] = {&make<TZxRepShapeBlock>, {97, 17}};
    k[otRepExpr] = {&make<TZxRepExprBlock>, {97, 17}};
    k[otRepMemo] = {&make<TZxRepMemoBlock>, {97, 17}};
    k[otRepDBRichText] = {&make<TZxRepDBRichTextBlock>, {97, 17}};
    k[otRepRichText] = {&make<TZxRepRichTextBlock>, {97, 17}};
    k[otRepDBImage] = {&make<TZxRepDBImageBlock>, {97, 17}};
    k[otRepImage] = {&make<TZxRepImageBlock>, {97, 17}};
    k[otRepContainer] = {&make<TZxRepContainerBlock>, {97, 17}};
    return k;
}();
} // namespace

std::unique_ptr<TKindBlock> CreateKindBlock(TObjectType kind) {
    // Both an out-of-range value and a kind without a factory return null, so callers must check
    // the result before use.
    if (kind >= kObjectTypeCount || !kKinds[kind].Create) return nullptr;
    return kKinds[kind].Create();
}

TKindSize DefaultKindSize(TObjectType kind) {
    // Only the range is checked here; a kind with no line in the table also returns its
    // value-initialised size.
    return kind < kObjectTypeCount ? kKinds[kind].Size : TKindSize{};
}

TZxActionsGroup SingleEventGroup(const QString& name) {
    TZxActionsGroup group;
    // The one action is created with default values, and only its StringParam is then set to name.
    group.ActionsGroup.emplace_back();
    group.ActionsGroup.back().StringParam = name;
    return group;
}
