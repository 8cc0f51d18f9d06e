/*
 * Maps method-kind numbers to names and back. Kinds -1 to -17 index the built-in name table. Kinds
 * 0 to 71 index the object type table, but only the object kinds that HasKindName accepts lend
 * their type name to the kind. The reverse lookups scan kinds from -17 upward, compare against
 * GetMethodKindName, and return the first match. GetCallMethodKinds turns fixed lists of kinds
 * into names through the same function.
 */
#include "catalogue/method_kinds.h"

#include <array>

namespace {
// 72 kinds: one type name for each object kind from 0 to 71.
constexpr int32_t kObjectKindCount = kLastMethodKind + 1;

constexpr std::array<const char*, kObjectKindCount> kObjectTypeNames = {
    "Panel", "TabNotebook", "TabSheet", "GroupBox", "ScrollBox", "Splitter",               // 0-5
    "Button", "ImageButton", "Image", "Label", "Memo", "RichText", "Bevel",                // 6-12
    "DBQuery", "DBTable", "DBNavigator", "DBGrid", "DBText", "DBEdit", "DBMemo",           // 13-19
    "DBCheckBox", "DBListBox", "DBComboBox", "DBRadioGroup", "DBLookupListBox",            // 20-24
    "DBLookupComboBox", "DBRichText", "DBImage",                                            // 25-27
    "DBChart", "Report", "RepBand", "RepSubDetail", "RepLabel", "RepDBText", "RepSysData",  // 28-34
    "RepShape", "RepSUM", "RepMemo", "RepDBRichText", "RepRichText", "RepDBImage",         // 35-40
    "RepImage", "Edit", "CheckBox", "RadioButton", "ListBox", "ComboBox", "MaskEdit",      // 41-47
    "SpinEdit", "DateTimePicker", "ColorBox", "TrackBar", "ProgressBar", "TreeView",       // 48-53
    "ListView", "WebBrowser", "MediaPlayer", "ImageList", "Timer", "ScrollBar",            // 54-59
    "MonthCalendar", "FadeLabel", "Text", "FadeButton", "Shape", "Balloon", "Note",        // 60-66
    "RepContainer", "FlashPlayer", "PDFReader", "SlideShow", "VariableList",               // 67-71
};

// Names of the built-in kinds, from -1 down to -17.
constexpr std::array<const char*, 17> kBuiltInNames = {
    "App", "Form", "Font", "Dialogs", "DateTime", "MenuItem", "StatusBarPanel", "String",
    "FileAndDir", "Color", "Random", "Strings", "Shell", "ListItem", "TreeNode", "System", "Registry",
};

// Object kinds whose kind name is their type name; the others have methods
// (or none) but no name of their own.
bool HasKindName(int32_t kind) {
    // Each listed kind has a non-empty entry in kObjectTypeNames, so GetMethodKindName returns
    // that entry for it.
    switch (kind) {
    case 0: case 4: case 6: case 8: case 9: case 10: case 11: case 13: case 14:
        return true;
    default:
        return (kind >= 18 && kind <= 29) || (kind >= 42 && kind <= 52) || (kind >= 55 && kind <= 60) ||
               (kind >= 68 && kind <= 71);
    }
}

template <typename Matches> int32_t FindKind(const QString& name, Matches matches) {
    // Every number outside -17..71 is nameless, so the scan from -1000 to
    // 1000 finds -1000 for the empty name and otherwise a kind of -17..71.
    if (name.isEmpty()) return -1000;
    // Only -17..71 can have a name, so this narrower scan gives the same answer. Nameless kinds
    // cannot match here, because the empty name has already returned. A built-in name is tried
    // before any object name.
    for (int32_t kind = kFirstMethodKind; kind <= kLastMethodKind; ++kind)
        if (matches(GetMethodKindName(kind))) return kind;
    return mkNone;
}
} // namespace

QString GetObjectTypeName(int32_t kind) {
    if (kind < 0 || kind >= kObjectKindCount) return QStringLiteral("Unknow");
    return QLatin1String(kObjectTypeNames[static_cast<size_t>(kind)]);
}

QString GetMethodKindName(int32_t kind) {
    // A built-in kind maps to index -kind - 1: -1 gives index 0 ("App"), and -6 gives index 5
    // ("MenuItem").
    if (kind >= kFirstMethodKind && kind < 0) return QLatin1String(kBuiltInNames[static_cast<size_t>(-kind - 1)]);
    // An object kind outside HasKindName's list, such as 1, falls through to ''.
    if (kind >= 0 && kind <= kLastMethodKind && HasKindName(kind)) return GetObjectTypeName(kind);
    return {};
}

int32_t GetMethodKindFromName(const QString& name) {
    return FindKind(name, [&](const QString& kindName) { return kindName == name; });
}

int32_t GetMethodKindFromNameIgnoreCase(const QString& name) {
    // Both sides are lowered, so "button" and "BUTTON" both find 6. The empty check inside
    // FindKind still sees the original name.
    const QString lower = name.toLower();
    return FindKind(name, [&](const QString& kindName) { return kindName.toLower() == lower; });
}

void GetCallMethodKinds(QStringList& list, bool isWeb) {
    // Desktop offers 14 kinds, ending with 71, which is named "VariableList". Web offers 6. Names
    // are appended in array order after whatever the list already holds.
    static constexpr std::array<int32_t, 14> desktop = {
        mkApp, mkForm, mkDialogs, mkFileAndDir, mkString, mkColor, mkDateTime, mkRandom,
        mkShell, mkListItem, mkTreeNode, mkSystem, mkRegistry, 71 /* variable list */};
    static constexpr std::array<int32_t, 6> web = {mkApp, mkDialogs, mkString, mkColor, mkDateTime, mkRandom};
    if (isWeb)
        for (const auto kind : web) list << GetMethodKindName(kind);
    else
        for (const auto kind : desktop) list << GetMethodKindName(kind);
}
