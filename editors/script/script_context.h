#pragma once
// What the action script's writer and parser need to know about the list's
// surroundings: the page it belongs to (or none), the web flag, the
// variables, objects, menu items, status bar panels and custom methods it can
// name, and the interpreter's check of a variable command. Names are
// compared without regard to case, as script syntax does.
// TPageScriptContext answers from a page form (none for a list that runs
// without a page) and the open project.

#include "model/actions.h"

#include <QtCore/QString>
#include <optional>

class TPageFormBase;

// A receiver of an object-method call as the parser stores it.
struct TScriptReceiver {
    QString Name;  // "App", "Form", the object's own name, "MenuBar.x", "StatusBar.PanelN"
    int32_t Kind;  // the method kind
};

class TScriptContext {
public:
    virtual ~TScriptContext() = default;

    // False for a list that runs without a page: no page objects, page
    // variables or page custom methods.
    virtual bool HasPage() const = 0;
    virtual bool IsWeb() const = 0;
    // A page variable (none without a page) or a project variable.
    virtual PVariable FindPageVariable(const QString& name) const = 0;
    virtual PVariable FindProjectVariable(const QString& name) const = 0;
    // The object of the page of that name: its own name and kind.
    virtual std::optional<TScriptReceiver> FindObject(const QString& name) const = 0;
    // The menu bar item that "MenuBar." + name names: the item's own name.
    virtual std::optional<QString> FindMenuItem(const QString& receiver) const = 0;
    virtual int StatusPanelCount() const = 0;
    // The declared name of the custom method a call names: the page's, else
    // the project's; none when neither has it.
    virtual std::optional<QString> FindCustomMethod(const QString& name) const = 0;
    // The interpreter's check of a variable command (check-only mode): it
    // rewrites the parameters into their canonical form; false with the message.
    virtual bool CheckVariableCommand(TZxAction& action, TVariable* locals, QString& message) = 0;
};

class TPageScriptContext final : public TScriptContext {
public:
    // page is none for a list that runs without a page.
    TPageScriptContext(TPageFormBase* page, bool isWeb) : page_(page), isWeb_(isWeb) {}
    // The page and web flag of the open project.
    static TPageScriptContext ForProject(TPageFormBase* page);

    bool HasPage() const override { return page_ != nullptr; }
    bool IsWeb() const override { return isWeb_; }
    PVariable FindPageVariable(const QString& name) const override;
    PVariable FindProjectVariable(const QString& name) const override;
    std::optional<TScriptReceiver> FindObject(const QString& name) const override;
    std::optional<QString> FindMenuItem(const QString& receiver) const override;
    int StatusPanelCount() const override;
    std::optional<QString> FindCustomMethod(const QString& name) const override;
    bool CheckVariableCommand(TZxAction& action, TVariable* locals, QString& message) override;

private:
    TPageFormBase* page_;
    bool isWeb_;
};

// The first variable of that name among the locals (compared lower-cased),
// the page's variables (skipped without a page) and the project's.
PVariable FindScriptVariable(const TScriptContext& context, const TVariable* locals, const QString& name);
