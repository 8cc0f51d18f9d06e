#include "editors/editor_service.h"

#include "designer/pickers/color_picker.h"
#include "editors/custom_methods_form.h"
#include "editors/if_form.h"
#include "editors/method_arguments_form.h"
#include "editors/select_value_form.h"
#include "editors/variables_form.h"
#include "designer/pickers/list_picker.h"
#include "platform/dialogs.h"

namespace {
std::unique_ptr<IEditorService>& installed() {
    static std::unique_ptr<IEditorService> service;
    return service;
}
}  // namespace

IEditorService& Editors() {
    static TDefaultEditorService fallback;
    return installed() ? *installed() : fallback;
}

void SetEditorService(std::unique_ptr<IEditorService> service) { installed() = std::move(service); }

namespace {
TPageFormBase*& editedPage() {
    static TPageFormBase* page = nullptr;
    return page;
}
}  // namespace

TPageFormBase* EditedPageForm() { return editedPage(); }
void SetEditedPageForm(TPageFormBase* form) { editedPage() = form; }

// Each editor of this library takes its line here as it is built.
bool TDefaultEditorService::EditActions(TZxActions&, TVariable*, bool, int, int, const QString&, bool) {
    return false;
}
bool TDefaultEditorService::EditMethodVariables(const QString& cap, TPageFormBase* form, TZxAction& action,
                                                bool isWeb, TVariable* localVars) {
    return ::EditMethodVariables(cap, form, action, isWeb, localVars);
}
bool TDefaultEditorService::EditIfCondition(TZxAction& action, bool projectAction, bool isModalResult) {
    return ::EditIfCondition(&action, projectAction ? nullptr : EditedPageForm(), projectAction, isModalResult);
}
bool TDefaultEditorService::EditVariables(TPageFormBase* form, TVariable* localVariables) {
    return ::EditVariables(form, localVariables);
}
bool TDefaultEditorService::EditCustomMethods(bool isProject, TZxActionsGroup& customMethods) {
    return ::EditCustomMethods(isProject, customMethods);
}
bool TDefaultEditorService::SelectValue(QString& es) { return ::SelectValue(es); }

int TDefaultEditorService::SelectObject(const QStringList& strings, int index) {
    return ::SelectObject(&strings, index);
}
bool TDefaultEditorService::SelectColor(TColor& color) { return ::SelectColor(color); }

bool TDefaultEditorService::EditText(QString&) { return false; }
bool TDefaultEditorService::EditImage(TPicture&, bool) { return false; }
bool TDefaultEditorService::GetFont(TFont& font) { return Dialogs().ChooseFont(font); }
