#include "model/kind_block.h"

#include <array>

namespace {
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
    return kind < kObjectTypeCount ? QString::fromLatin1(kKindNames[kind]) : QStringLiteral("Unknown");
}

std::unique_ptr<TKindBlock> CreateKindBlock(TObjectType) {
    // The kinds' blocks are registered here as they are built.
    return nullptr;
}
