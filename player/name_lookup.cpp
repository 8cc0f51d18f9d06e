/*
 * Resolves the names written in stored actions to variables, page objects and menu items, and
 * lists variable references for the editors. Each public lookup first takes TNameSyntax::Current()
 * from the global Project. It then scans a flat variable list or walks an object or menu tree. In
 * list syntax the walkers build each node's " - "-joined path as they descend and compare it
 * exactly. In script syntax they compare the bare name, or "menubar." plus the name, without
 * regard to case. Nothing here changes Project or the trees it reads.
 */
#include "player/name_lookup.h"

#include "model/action_records.h"
#include "model/globals.h"

#include <cstring>

namespace {
// Written before locals and page variables, and kProjectPrefix before project variables; only list
// syntax uses them, since VariableReference drops them in script syntax.
const QString kLocalPrefix = QStringLiteral("~");
const QString kProjectPrefix = QStringLiteral("~~");
// A top-level object's path is its own name and each level appends this and the child's name, e.g.
// "Panel1 - Button1".
const QString kPathSeparator = QStringLiteral(" - ");
// Compared without case after the item's name is appended, so "MenuBar.Save" finds an item named
// "save".
const QString kMenuBarPrefix = QStringLiteral("menubar.");

// Walks one top-level subtree depth first, parent before children, and keeps
// the last match; the walk does not descend below a match.
void findObject(TZxObject* o, const QString& path, const QString& wanted, const TNameSyntax& syntax,
                TZxObject*& found) {
    // Script syntax passes an empty path and never reads it; list syntax compares the whole path
    // exactly and ignores the bare name.
    const bool match = syntax.IsScript() ? syntax.NameMatches(o->ObjectName, wanted) : path == wanted;
    if (match) {
        found = o;
        return;
    }
    // No path is built in script syntax, which saves a string concatenation per node.
    for (const auto& child : o->Objects)
        findObject(child.get(), syntax.IsScript() ? QString() : path + kPathSeparator + child->ObjectName, wanted,
                   syntax, found);
}

// Mirrors findObject for menus, with the item's name taken from its hint through MenuItemName
// rather than from any caption.
void findMenuItem(TMenuItem* item, const QString& path, const QString& wanted, const TNameSyntax& syntax,
                  TMenuItem*& found) {
    const QString name = MenuItemName(*item);
    const bool match = syntax.IsScript()
                           ? QString::compare(kMenuBarPrefix + name, wanted, Qt::CaseInsensitive) == 0
                           : path == wanted;
    if (match) {
        found = item;
        return;
    }
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem& child = item->Items(i);
        findMenuItem(&child, syntax.IsScript() ? QString() : path + kPathSeparator + MenuItemName(child), wanted,
                     syntax, found);
    }
}

// Always case-insensitive, whatever the project's syntax, and stops at the first hit anywhere
// below o.
bool nameInUse(const TZxObject& o, const QString& candidate) {
    if (QString::compare(o.ObjectName, candidate, Qt::CaseInsensitive) == 0) return true;
    for (const auto& child : o.Objects)
        if (nameInUse(*child, candidate)) return true;
    return false;
}

// A type is selected only when its letter is in letters, and a pointer also needs allowObjects:
// "is" selects integers and strings, while "o" without allowObjects selects nothing. Types not
// listed are never selected.
bool typeSelected(TVariableType type, const QString& letters, bool allowObjects) {
    switch (type) {
    case vtInteger: return letters.contains(u'i');
    case vtString: return letters.contains(u's');
    case vtFloat: return letters.contains(u'f');
    case vtColor: return letters.contains(u'c');
    case vtDateTime: return letters.contains(u'd');
    case vtBoolean: return letters.contains(u'b');
    case vtArray: return letters.contains(u'a');
    case vtPointer: return allowObjects && letters.contains(u'o');
    default: return false;
    }
}
} // namespace

TNameSyntax TNameSyntax::Current() { return TNameSyntax(Project.AppScriptType); }

namespace {
// Exact comparison of code units; lookups run for every operand of every
// action, so this stays inline and allocation-free.
bool sameUnits(const QChar* a, const QChar* b, qsizetype n) {
    // Past 16 units the check is one memcmp over n * 2 bytes, since a QChar is two bytes.
    if (n > 16) return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(QChar)) == 0;
    // names are short: compared in place rather than through a call
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Comparison without regard to case: ASCII letters directly, anything else
// through Qt's case folding.
bool sameIgnoringCase(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // Once a differing pair involves a non-ASCII unit, the whole strings, not just the rest,
        // go to Qt's case-insensitive compare.
        if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        // Adding 32 maps 'A'..'Z' onto 'a'..'z' (0x42 'B' to 0x62 'b'); other ASCII stays as is,
        // so '[' and '{' remain different.
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}
} // namespace

// List syntax checks that the reference is exactly prefix followed by varName without building
// that string. With prefix "~" and varName "count", "~count" passes (length 6 = 1 + 5), "~Count"
// fails on case and "count" fails on length. Script syntax ignores prefix.
bool TNameSyntax::VariableMatches(const QString& varName, QStringView reference, QStringView prefix) const {
    if (script_) return sameIgnoringCase(varName, reference);
    const qsizetype p = prefix.size();
    return reference.size() == p + varName.size() && sameUnits(reference.data(), prefix.data(), p) &&
           sameUnits(reference.data() + p, varName.constData(), varName.size());
}

bool TNameSyntax::NameMatches(QStringView name, QStringView reference) const {
    if (script_) return sameIgnoringCase(name, reference);
    return name.size() == reference.size() && sameUnits(name.data(), reference.data(), name.size());
}

// The reverse of VariableMatches: a reference built here always matches its variable again.
QString TNameSyntax::VariableReference(const QString& varName, QStringView prefix) const {
    return script_ ? varName : prefix.toString() + varName;
}

// Null entries are skipped; with duplicate names the earlier entry shadows the later.
PVariable FindVariableIn(const std::vector<PVariable>& variables, const QString& reference, QStringView prefix,
                         const TNameSyntax& syntax) {
    for (const auto& v : variables)
        if (v && syntax.VariableMatches(v->VarName, reference, prefix)) return v;
    return nullptr;
}

// The locals are the elements of localVariables' array value.
PVariable FindLocalVariable(const TVariable* localVariables, const QString& name) {
    if (!localVariables) return nullptr;
    return FindVariableIn(localVariables->ArrayValue, name, kLocalPrefix, TNameSyntax::Current());
}

PVariable FindProjectVariable(const QString& name) {
    return FindVariableIn(Project.Variables, name, kProjectPrefix, TNameSyntax::Current());
}

// Each top-level child starts a walk with its own name as path, so root itself never matches; the
// first subtree that yields a match wins.
TZxObject* GetZxObjectFromName(const TZxObject* root, const QString& objectName) {
    if (!root) return nullptr;
    const TNameSyntax syntax = TNameSyntax::Current();
    for (const auto& top : root->Objects) {
        TZxObject* found = nullptr;
        findObject(top.get(), top->ObjectName, objectName, syntax, found);
        if (found) return found;
    }
    return nullptr;
}

QString MenuItemName(const TMenuItem& item) {
    return GetActionsStringName(item.Hint);
}

// As for objects: mainMenu itself is never matched and the first top-level item whose subtree
// matches wins.
TMenuItem* GetMenuItemFromName(const TMenuItem* mainMenu, const QString& menuItemName) {
    if (!mainMenu) return nullptr;
    const TNameSyntax syntax = TNameSyntax::Current();
    for (int i = 0; i < mainMenu->Count(); ++i) {
        TMenuItem& top = mainMenu->Items(i);
        TMenuItem* found = nullptr;
        findMenuItem(&top, MenuItemName(top), menuItemName, syntax, found);
        if (found) return found;
    }
    return nullptr;
}

bool IsObjectNameInUse(const TZxObject* root, const QString& candidate) {
    if (!root) return false;
    for (const auto& top : root->Objects)
        if (nameInUse(*top, candidate)) return true;
    return false;
}

// Only the kinds listed count as windowless; every other kind, non-visual ones included, returns
// true.
bool IsWindowedObjectType(TObjectType kind) {
    switch (kind) {
    case otSplitter: case otImageButton: case otImage: case otSimpleText: case otBevel: case otDBText:
    case otLabel: case otText: case otFadeButton: case otShape: case otBalloon: case otNote: case otSlideShow:
        return false;
    default:
        return true;
    }
}

bool IsNonVisualObjectType(TObjectType kind) {
    switch (kind) {
    case otDBQuery: case otDBTable: case otReport: case otImageList: case otTimer: case otVariableList:
        return true;
    default:
        return false;
    }
}

// Appends in list order after whatever names already holds; null entries are skipped.
void GetVariableNamesOf(const std::vector<PVariable>& variables, QStringView prefix, QStringList& names,
                        const QString& typeLetters, bool allowObjects) {
    const TNameSyntax syntax = TNameSyntax::Current();
    for (const auto& v : variables)
        if (v && typeSelected(v->VarType, typeLetters, allowObjects)) names << syntax.VariableReference(v->VarName, prefix);
}

void GetLocalVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects,
                           const TVariable* localVariables) {
    // Nothing is appended when there are no locals.
    if (localVariables) GetVariableNamesOf(localVariables->ArrayValue, kLocalPrefix, names, typeLetters, allowObjects);
}

void GetProjectVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects) {
    GetVariableNamesOf(Project.Variables, kProjectPrefix, names, typeLetters, allowObjects);
}
