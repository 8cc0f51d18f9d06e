#include "editors/editor_service.h"

#include "editors/actions_form.h"

#include "designer/pickers/color_picker.h"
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

// Each editor of this library takes its line here as it is built.
bool TDefaultEditorService::EditActions(TZxActions& list, TVariable* vars, bool projectAction, int x, int y,
                                        const QString& caption, bool modalResult) {
    return ::EditActions(list, vars, projectAction, x, y, caption, modalResult);
}
bool TDefaultEditorService::EditMethodVariables(const QString&, TPageFormBase*, TZxAction&, bool, TVariable*) {
    return false;
}
bool TDefaultEditorService::EditIfCondition(TZxAction&, bool, bool) { return false; }
bool TDefaultEditorService::EditVariables(TPageFormBase*, TVariable*) { return false; }
bool TDefaultEditorService::EditCustomMethods(bool, TZxActionsGroup&) { return false; }
bool TDefaultEditorService::SelectValue(QString&) { return false; }

int TDefaultEditorService::SelectObject(const QStringList& strings, int index) {
    return ::SelectObject(&strings, index);
}
bool TDefaultEditorService::SelectColor(TColor& color) { return ::SelectColor(color); }

bool TDefaultEditorService::EditText(QString&) { return false; }
bool TDefaultEditorService::EditImage(TPicture&, bool) { return false; }
bool TDefaultEditorService::GetFont(TFont& font) { return Dialogs().ChooseFont(font); }
