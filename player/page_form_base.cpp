/*
 * Gives the widget-less page form its construction, its action dispatch and its lookups of
 * variables, objects, image lists, data sources, menu items, custom methods and new object names.
 * Most lookups forward to free functions, handing them the root panel record or the main menu.
 * DoAction sends data-set commands to DoDataSetAction, raises an action error for page commands
 * (only the page window runs them), and passes every other command to ExecuteAppCommand.
 */
#include "player/page_form_base.h"

#include "model/action_error.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"
#include "player/object_naming.h"

namespace {
// The prefix that page variables carry in list syntax, as in "~name".
const QString kLocalPrefix = QStringLiteral("~");

// Page commands: they act on the page window.
bool isPageCommand(TCommandType c) {
    switch (c) {
    case ctClosePage: case ctGoToPage: case ctNextPage: case ctPreviousPage: case ctFirstPage: case ctLastPage:
    case ctSetWindowState: case ctSetModalResult: case ctCallObjectMethod:
        return true;
    default:
        return (c >= ctOpenDataSet && c <= ctPrintChart) || c == ctExecuteSQL || c == ctDBGridNextPage ||
               c == ctDBGridPriorPage || (c >= ctSetObjectEnabled && c <= ctSetDataSetFieldValue) ||
               c == ctDataSetLocate;
    }
}
} // namespace

// The root panel record is created once here and lives as long as the form; loads and InitForm
// refill it and never replace it.
TPageFormBase::TPageFormBase() : PanelObject(NewZxObject()), MainMenu(std::make_unique<TMenuItem>()) {
    // the root record of every page, reused by each load
    PanelObject->ObjectName = QStringLiteral("PagePanel");
    PanelObject->ObjectType = otPanel;
    PanelObject->Align = alClient;
    PanelObject->Properties = CreateKindBlock(otPanel);
}
TPageFormBase::~TPageFormBase() = default;

void TPageFormBase::DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) {
    // An out-of-range command number is ignored silently rather than dispatched.
    if (action.Command >= kCommandTypeCount) return;
    // The data-set test runs before isPageCommand, so a command that is in both sets runs as a
    // data-set command.
    if (ActsOnDataSet(action.Command)) {
        DoDataSetAction(action);
        return;
    }
    if (isPageCommand(action.Command)) {
        // the page window (TZentrixForm) runs these; a page without one cannot
        RaiseActionError(QStringLiteral("The command %1 needs a page window.").arg(int(action.Command)));
        return;
    }
    ExecuteAppCommand(action, this, modalForm, localVariables);
}

PVariable TPageFormBase::GetVariable(const QString& variableName) const {
    return FindVariableIn(Variables, variableName, kLocalPrefix, TNameSyntax::Current());
}

TZxObject* TPageFormBase::GetZxObjectFromName(const QString& objectName) const {
    return ::GetZxObjectFromName(PanelObject.get(), objectName);
}

TImageList* TPageFormBase::GetImageListFromName(const QString& objectName) const {
    const TZxObject* o = GetZxObjectFromName(objectName);
    return o ? ImageListOf(*o) : nullptr;
}

TDataSource* TPageFormBase::GetDataSourceFromName(const QString& objectName) const {
    const TZxObject* o = GetZxObjectFromName(objectName);
    return o ? DataSourceOf(*o) : nullptr;
}

TMenuItem* TPageFormBase::GetMenuItemFromName(const QString& menuItemName) const {
    return ::GetMenuItemFromName(MainMenu.get(), menuItemName);
}

TZxActions* TPageFormBase::GetCustomMethod(const QString& methodName) {
    return FindActionsInGroup(CustomMethods, methodName);
}

// When no custom method has that name, nothing runs and false is returned.
bool TPageFormBase::CallCustomMethod(const QString& methodName) {
    TZxActions* method = GetCustomMethod(methodName);
    if (!method) return false;
    RunCustomMethod(method, this);
    return true;
}

void TPageFormBase::GetCustomMethodNames(QStringList& names) const {
    // Appends in group order without clearing names; a duplicate method name appears twice.
    for (const auto& m : CustomMethods.ActionsGroup) names << m.StringParam;
}

void TPageFormBase::GetVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects) const {
    GetVariableNamesOf(Variables, kLocalPrefix, names, typeLetters, allowObjects);
}

bool TPageFormBase::IsNewObjectName(const QString& objectName) const {
    return ::IsNewObjectName(PanelObject.get(), objectName);
}

QString TPageFormBase::GetNewObjectName(TObjectType objectType) const {
    return ::GetNewObjectName(PanelObject.get(), objectType);
}

void TPageFormBase::SetPasteObjectName(TZxObject& obj, bool clear) const {
    ::SetPasteObjectName(PanelObject.get(), obj, clear);
}

void TPageFormBase::MoveZxObject(TZxObject* parentObject, int index, int newIndex) {
    // The order of the kind groups is restored only when the move succeeded; the call is virtual,
    // so the page window's version runs when there is a window.
    if (::MoveZxObject(parentObject, index, newIndex)) ReSetObjectsOrder(parentObject);
}

void TPageFormBase::ReSetObjectsOrder(TZxObject* obj) {
    // A null obj is ignored.
    if (obj) ::ReSetObjectsOrder(*obj);
}
