#pragma once
// The page form as the interpreter sees it: the page's variables, custom
// methods and events, its object tree and main menu, its result as a modal
// page, and DoAction, which runs one action on the page. The player's page
// window derives from it; tests use it directly, without widgets.

#include "model/page_form.h"
#include "model/records.h"

#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TPageFormBase : public IPageForm {
public:
    TPageFormBase();
    ~TPageFormBase() override;

    // Runs one action on this page. Page commands need the page window and
    // are not available in this base; every other command goes to
    // ExecuteAppCommand with this page.
    virtual void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables);

    bool LoadFromStream(TStream& stream, bool isGotoPage) override;

    // Brings an object's kind block up to date with what its control shows
    // (checked state, selected item), before conditions read it. Nothing to
    // do without controls.
    virtual void SyncObjectState(TZxObject& object) {}

    // The page's variables ("~name" in list syntax).
    PVariable GetVariable(const QString& variableName) const;
    TZxObject* GetZxObjectFromName(const QString& objectName) const;
    TMenuItem* GetMenuItemFromName(const QString& menuItemName) const;
    // Runs the first custom method of this page of that name; false when none.
    bool CallCustomMethod(const QString& methodName);
    TZxActions* GetCustomMethod(const QString& methodName);
    void GetCustomMethodNames(QStringList& names) const;
    void GetVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects) const;

    // New-object naming and the order of objects (player/object_naming.h).
    bool IsNewObjectName(const QString& objectName) const;
    QString GetNewObjectName(TObjectType objectType) const;
    void SetPasteObjectName(TZxObject& obj, bool clear) const;
    // Moves a child within its parent's children, then restores the order of
    // the kind groups (ReSetObjectsOrder).
    void MoveZxObject(TZxObject* parentObject, int index, int newIndex);
    // Orders obj's children: windowless, windowed, then non-visual objects.
    // Here the records only; the page window also brings the control of each
    // non-visual object to the front.
    virtual void ReSetObjectsOrder(TZxObject* obj);
    // Gives a new object record, already complete and appended to parent's
    // children, its control under parent's control (AddNewZxObject). Nothing
    // to do without controls.
    virtual void CreateNewObjectControl(TZxObject& object, TZxObject& parent) {}

    std::vector<PVariable> Variables;
    TZxActionsGroup CustomMethods;
    TZxActionsGroup CustomEvents;
    // The page's root object record ("PagePanel"); its Objects are the top-level objects.
    std::unique_ptr<TZxObject> PanelObject;
    std::unique_ptr<TMenuItem> MainMenu;
    // The page's result as a modal page (0 none, 1 OK, 2 Cancel, ...).
    int32_t FormResult = 0;
};
