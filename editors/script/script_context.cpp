/*
 * Answers the script parser's questions from a page form and the open project. Page lookups return
 * nothing when there is no page, while project variables and project custom methods are still
 * found. Names match without regard to case.
 */
#include "editors/script/script_context.h"

#include "model/globals.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"
#include "player/variable_commands.h"

namespace {
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Returns the list's own StringParam, so a call keeps the case of its declaration rather than the
// case written in the script.
std::optional<QString> FindIn(const TZxActionsGroup& group, const QString& name) {
    for (const TZxActions& list : group.ActionsGroup)
        if (SameName(list.StringParam, name)) return list.StringParam;
    return std::nullopt;
}
} // namespace

TPageScriptContext TPageScriptContext::ForProject(TPageFormBase* page) {
    // Any application type other than atNormal counts as web.
    return TPageScriptContext(page, Project.ApplicationType != atNormal);
}

PVariable TPageScriptContext::FindPageVariable(const QString& name) const {
    return page_ ? page_->GetVariable(name) : nullptr;
}

PVariable TPageScriptContext::FindProjectVariable(const QString& name) const { return ::FindProjectVariable(name); }

std::optional<TScriptReceiver> TPageScriptContext::FindObject(const QString& name) const {
    if (!page_) return std::nullopt;
    const TZxObject* object = page_->GetZxObjectFromName(name);
    if (!object) return std::nullopt;
    return TScriptReceiver{object->ObjectName, static_cast<int32_t>(object->ObjectType)};
}

std::optional<QString> TPageScriptContext::FindMenuItem(const QString& receiver) const {
    if (!page_) return std::nullopt;
    const TMenuItem* item = page_->GetMenuItemFromName(receiver);
    if (!item) return std::nullopt;
    return MenuItemName(*item);
}

int TPageScriptContext::StatusPanelCount() const {
    return page_ ? static_cast<int>(page_->StatusPanels.size()) : 0;
}

std::optional<QString> TPageScriptContext::FindCustomMethod(const QString& name) const {
    // A page custom method hides a project one of the same name.
    if (page_)
        if (auto found = FindIn(page_->CustomMethods, name)) return found;
    return FindIn(Project.CustomMethods, name);
}

bool TPageScriptContext::CheckVariableCommand(TZxAction& action, TVariable* locals, QString& message) {
    // Runs the interpreter's variable command with the page and the locals, passing true for the
    // check-only mode and null for the two other objects.
    return ExecuteVariableCommand(action, page_, nullptr, nullptr, locals, true, message);
}

PVariable FindScriptVariable(const TScriptContext& context, const TVariable* locals, const QString& name) {
    // Null entries among the locals are skipped; a local hides a page variable of the same name,
    // which hides a project one.
    if (locals)
        for (const PVariable& v : locals->ArrayValue)
            if (v && SameName(v->VarName, name)) return v;
    if (context.HasPage())
        if (PVariable v = context.FindPageVariable(name)) return v;
    return context.FindProjectVariable(name);
}
