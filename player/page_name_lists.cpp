/*
 * Builds the name lists offered by the page form's pickers. Each getter walks the objects under
 * PanelObject through AppendObjects, using a kind filter made by KindsIn, KindRange or a lambda,
 * and appends what it accepts to the caller's list without clearing it. A name is either the path
 * of object names from the top level, or the bare object name when the getter allows it and the
 * project uses script syntax. Some getters then append menu bar items and status bar panels, and
 * GetObjectItemNames instead replaces the list with one list's items.
 */
#include "player/page_form_base.h"

#include "model/globals.h"
#include "model/kinds/choice.h"
#include "player/name_lookup.h"

#include <functional>
#include <initializer_list>

namespace {
// Joins path segments, so Button1 inside Panel1 is listed as "Panel1 - Button1".
const QString kPathSeparator = QStringLiteral(" - ");

// Path always yields the joined path; BareInScript yields the bare name only while IsScript holds,
// and the path otherwise.
enum class TNameForm { Path, BareInScript };

// Read at every call, so the format follows the project's current script type.
bool IsScript() { return Project.AppScriptType == apstScript; }

// Walks the objects below the root depth first in child order and appends
// the name of each that wanted accepts.
void AppendObjects(const TZxObject* root, QStringList& names, TNameForm form,
                   const std::function<bool(TObjectType)>& wanted) {
    if (!root) return;
    // Decided once per walk, so every name of one call has the same form.
    const bool bare = form == TNameForm::BareInScript && IsScript();
    // Held in a std::function so the lambda can call itself; it captures locals by reference and
    // is used only within this call.
    std::function<void(const TZxObject&, const QString&)> walk = [&](const TZxObject& o, const QString& path) {
        // An object the filter rejects is still descended into, so accepted children inside it are
        // listed.
        if (wanted(o.ObjectType)) names << (bare ? o.ObjectName : path);
        for (const auto& child : o.Objects)
            if (child) walk(*child, path + kPathSeparator + child->ObjectName);
    };
    // The root itself is never listed, only what lies below it; null children are skipped at every
    // level.
    for (const auto& top : root->Objects)
        if (top) walk(*top, top->ObjectName);
}

std::function<bool(TObjectType)> KindsIn(std::initializer_list<int> kinds) {
    // The kinds are copied into a vector owned by the returned lambda, because the initializer
    // list's array ends with the caller's full expression; lookup is a linear scan.
    std::vector<int> set(kinds);
    return [set](TObjectType t) {
        for (int k : set)
            if (k == t) return true;
        return false;
    };
}

std::function<bool(TObjectType)> KindRange(std::initializer_list<std::pair<int, int>> ranges) {
    // Each pair is an inclusive range of kind values, so the filter depends on the enum's order; a
    // pair like {otPanel, otPanel} matches one kind.
    std::vector<std::pair<int, int>> set(ranges);
    return [set](TObjectType t) {
        for (const auto& [from, to] : set)
            if (t >= from && t <= to) return true;
        return false;
    };
}

void AppendMenuItems(const TMenuItem& item, const QString& path, QStringList& names) {
    for (int i = 0; i < item.Count(); ++i) {
        const TMenuItem& child = item.Items(i);
        // A "-" caption is a separator: it and anything under it are skipped.
        if (child.Caption == QStringLiteral("-")) continue;
        const QString name = MenuItemName(child);
        // Top-level items have an empty path and get their own name alone.
        const QString childPath = path.isEmpty() ? name : path + kPathSeparator + name;
        // An Open item under File gives "File - Open" in list syntax but "MenuBar.Open" in script,
        // where nesting is dropped.
        names << (IsScript() ? QStringLiteral("MenuBar.") + name : childPath);
        AppendMenuItems(child, childPath, names);
    }
}

void AppendStatusPanels(int count, QStringList& names) {
    // Indices start at 0: two panels give "StatusBar - Panel[0]" and "StatusBar - Panel[1]".
    for (int i = 0; i < count; ++i) names << QStringLiteral("StatusBar - Panel[%1]").arg(i);
}
} // namespace

void TPageFormBase::GetFontObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path,
                  KindRange({{otPanel, otTabNotebook}, {otGroupBox, otScrollBox}, {otStandardButton, otStandardButton},
                             {otSimpleText, otMemo}, {otDBGrid, otDBLookupComboBox}, {otEdit, otDateTimePicker}}));
}

void TPageFormBase::GetBackColorObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path,
                  KindRange({{otPanel, otPanel}, {otGroupBox, otSplitter}, {otSimpleText, otRichText},
                             {otDBText, otDBMemo}, {otDBListBox, otDBComboBox}, {otDBLookupListBox, otDBChart},
                             {otEdit, otEdit}, {otListBox, otSpinEdit}}));
}

void TPageFormBase::GetTextNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path,
                  KindsIn({otPanel, otTabSheet, otGroupBox, otStandardButton, otImageButton, otSimpleText, otMemo,
                           otEdit, otCheckBox, otRadioButton}));
    // Order in the list: objects, then status panels, then menu items.
    AppendStatusPanels(static_cast<int>(StatusPanels.size()), names);
    GetMenuBarItemNames(names);
}

void TPageFormBase::GetSelectObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindRange({{otCheckBox, otComboBox}}));
    GetMenuBarItemNames(names);
}

void TPageFormBase::GetEnableVisibleNames(QStringList& names) const {
    // Every kind but tab sheets qualifies.
    AppendObjects(PanelObject.get(), names, TNameForm::Path, [](TObjectType t) { return t != otTabSheet; });
    GetMenuBarItemNames(names);
}

void TPageFormBase::GetImageNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otImage}));
}

void TPageFormBase::GetListViewNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::BareInScript, KindsIn({otListView}));
}

void TPageFormBase::GetDBGridObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otDBGrid}));
}

void TPageFormBase::GetDBQueryObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otDBQuery}));
}

void TPageFormBase::GetDataSetObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otDBQuery, otDBTable}));
}

void TPageFormBase::GetSetDataSetFieldValueObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindRange({{otMemo, otMemo}, {otEdit, otDateTimePicker}}));
}

void TPageFormBase::GetDataSetLocateObjectNames(QStringList& names) const {
    GetSetDataSetFieldValueObjectNames(names);
}

void TPageFormBase::GetSQLParamObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::BareInScript,
                  KindRange({{otMemo, otMemo}, {otDBQuery, otDBTable}, {otEdit, otDateTimePicker}}));
}

void TPageFormBase::GetImageListNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otImageList}));
}

void TPageFormBase::GetReportNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otReport}));
}

void TPageFormBase::GetChartNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::Path, KindsIn({otDBChart}));
}

void TPageFormBase::GetRepContainerObjectNames(QStringList& names) const {
    AppendObjects(PanelObject.get(), names, TNameForm::BareInScript, KindsIn({otPanel, otDBChart}));
}

void TPageFormBase::GetMenuBarItemNames(QStringList& names) const {
    if (MainMenu) AppendMenuItems(*MainMenu, QString(), names);
}

void TPageFormBase::GetCallMethodObjectNames(QStringList& names) const {
    const bool script = IsScript();
    // The form entry always comes first, before menu items and objects.
    names << (script ? QStringLiteral("Form") : QStringLiteral("~Form"));
    GetMenuBarItemNames(names);
    if (script) {
        // Script syntax lists every object, by bare name.
        AppendObjects(PanelObject.get(), names, TNameForm::BareInScript, [](TObjectType) { return true; });
        // Script panel names have no brackets, e.g. "StatusBar.Panel0".
        for (size_t i = 0; i < StatusPanels.size(); ++i) names << QStringLiteral("StatusBar.Panel%1").arg(i);
        return;
    }
    // list syntax offers only the kinds its object-call panel can run
    AppendObjects(PanelObject.get(), names, TNameForm::Path,
                  KindRange({{otPanel, otPanel}, {otScrollBox, otScrollBox}, {otStandardButton, otStandardButton},
                             {otImage, otRichText}, {otDBQuery, otDBTable}, {otDBEdit, otDBComboBox},
                             {otDBLookupListBox, otReport}, {otEdit, otMediaPlayer}, {otTimer, otMonthCalendar}}));
    AppendStatusPanels(static_cast<int>(StatusPanels.size()), names);
}

// Unlike the other getters this clears the list first, so it holds only the items. It stays empty
// for a null object, for any kind but list box and combo box, and for properties that are not
// TItemListFields.
void TPageFormBase::GetObjectItemNames(const TZxObject* object, QStringList& names) {
    names.clear();
    if (!object || (object->ObjectType != otListBox && object->ObjectType != otComboBox)) return;
    const auto* items = dynamic_cast<const TItemListFields*>(object->Properties.get());
    if (!items) return;
    // Each entry is its index and text joined by the separator, e.g. "0 - Red".
    for (qsizetype i = 0; i < items->Items.size(); ++i) names << QString::number(i) + kPathSeparator + items->Items[i];
}
