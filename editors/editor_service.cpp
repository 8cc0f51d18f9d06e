/*
 * Routes each editor and picker request through one replaceable service. Editors() returns the
 * installed service, or a process-wide default when none is installed; SetEditorService swaps it.
 * The default forwards each call to the free function of the matching editor or picker. The text
 * and image editors report no change, and the font dialog comes from the dialog service. The date
 * pickers are implemented on the interface itself, so every service shares them unless it
 * overrides them.
 */
#include "editors/editor_service.h"

#include "designer/designer_globals.h"
#include "designer/pickers/color_picker.h"
#include "editors/actions_form.h"
#include "editors/custom_methods_form.h"
#include "editors/if_form.h"
#include "editors/method_arguments_form.h"
#include "editors/select_value_form.h"
#include "editors/variables_form.h"
#include "designer/pickers/list_picker.h"
#include "designer/pickers/date_picker.h"
#include "designer/pickers/date_time_picker.h"
#include "platform/dialogs.h"

namespace {
std::unique_ptr<IEditorService>& installed() {
    // The static is created on first use, and installing null empties it.
    static std::unique_ptr<IEditorService> service;
    return service;
}
}  // namespace

IEditorService& Editors() {
    static TDefaultEditorService fallback;
    // An empty slot falls back to the default, which is how installing null restores it.
    return installed() ? *installed() : fallback;
}

void SetEditorService(std::unique_ptr<IEditorService> service) { installed() = std::move(service); }

TPageFormBase* EditedPageForm() { return ZentrixForm; }

// Each editor of this library takes its line here as it is built.
bool TDefaultEditorService::EditActions(TZxActions& list, TVariable* vars, bool projectAction, int x, int y,
                                        const QString& caption, bool modalResult) {
    return ::EditActions(list, vars, projectAction, x, y, caption, modalResult);
}
bool TDefaultEditorService::EditMethodVariables(const QString& cap, TPageFormBase* form, TZxAction& action,
                                                bool isWeb, TVariable* localVars) {
    return ::EditMethodVariables(cap, form, action, isWeb, localVars);
}
bool TDefaultEditorService::EditIfCondition(TZxAction& action, bool projectAction, bool isModalResult) {
    // A project action gets no page, so the If editor has no object or data set names to list.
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

// Both report no change until a derived service overrides them.
bool TDefaultEditorService::EditText(QString&) { return false; }
bool TDefaultEditorService::EditImage(TPicture&, bool) { return false; }
bool TDefaultEditorService::GetFont(TFont& font) { return Dialogs().ChooseFont(font); }

bool IEditorService::SelectDate(double& date) { return ::SelectDate(date); }
bool IEditorService::SelectDateTime(bool dateMode, double& dateTime) { return ::SelectDateTime(dateMode, dateTime); }
