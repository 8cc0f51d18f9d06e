#pragma once
// Turning the names written in stored actions into live variables, objects
// and menu items. The project's reference syntax decides how names compare:
// list syntax writes "~name" (locals, page variables), "~~name" (project
// variables) and object paths joined by " - ", compared exactly; script
// syntax writes bare names compared without regard to case. TNameSyntax holds
// that one difference so every lookup is written once.

#include "model/records.h"

#include <QtCore/QStringList>
#include <QtCore/QStringView>

class TNameSyntax {
public:
    explicit TNameSyntax(TAppScriptType type) : script_(type == apstScript) {}
    // The syntax of the open project.
    static TNameSyntax Current();

    bool IsScript() const { return script_; }
    // Does the reference name a variable called varName? prefix is "~" for
    // locals and page variables, "~~" for project variables (list syntax only).
    bool VariableMatches(const QString& varName, QStringView reference, QStringView prefix) const;
    // Names of custom methods and events, and bare object names.
    bool NameMatches(QStringView name, QStringView reference) const;
    // How a variable is written in references: "~name", "~~name" or "name".
    QString VariableReference(const QString& varName, QStringView prefix) const;

private:
    bool script_;
};

// The first variable of the list the reference names.
PVariable FindVariableIn(const std::vector<PVariable>& variables, const QString& reference, QStringView prefix,
                         const TNameSyntax& syntax);
// A local of the running list ("~name" in list syntax); none without locals.
PVariable FindLocalVariable(const TVariable* localVariables, const QString& name);
// A project variable ("~~name" in list syntax).
PVariable FindProjectVariable(const QString& name);

// Objects of a page by the names actions use: their path (list syntax) or
// their bare name (script syntax). root is the page's root record.
TZxObject* GetZxObjectFromName(const TZxObject* root, const QString& objectName);
// Menu items: "File - Save" (list syntax) or "menubar.save" (script syntax).
TMenuItem* GetMenuItemFromName(const TMenuItem* mainMenu, const QString& menuItemName);
// A menu item's name: the name part of the actions text in its hint.
QString MenuItemName(const TMenuItem& item);
// Whether any object of the page is named candidate, compared without regard to case.
bool IsObjectNameInUse(const TZxObject* root, const QString& candidate);

// Kinds whose control draws on its parent without a window of its own.
bool IsWindowedObjectType(TObjectType kind);
// Kinds that show nothing at run time.
bool IsNonVisualObjectType(TObjectType kind);

// Appends the references of the variables whose type a letter selects: "i"
// integer, "s" string, "f" float, "c" colour, "d" date-time, "b" Boolean,
// "a" array, "o" object (only with allowObjects).
void GetVariableNamesOf(const std::vector<PVariable>& variables, QStringView prefix, QStringList& names,
                        const QString& typeLetters, bool allowObjects);
void GetLocalVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects,
                           const TVariable* localVariables);
void GetProjectVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects);
