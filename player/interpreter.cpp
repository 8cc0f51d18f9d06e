#include "player/interpreter.h"

#include "model/action_error.h"
#include "model/db_connection.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

namespace {
thread_local int g_customMethodDepth = 0;
thread_local int g_listDepth = 0;

// Counts one level of running lists for the length of a scope.
struct TDepth {
    explicit TDepth(int& depth) : depth_(++depth) {}
    ~TDepth() { --depth_; }
    int& depth_;
};

// A control variable of a branch or loop: local, then page, then project.
PVariable controlVariable(const QString& name, TPageFormBase* form, TVariable* locals) {
    if (PVariable v = FindLocalVariable(locals, name)) return v;
    if (form)
        if (PVariable v = form->GetVariable(name)) return v;
    return FindProjectVariable(name);
}

void runNested(const TZxActions& list, TPageFormBase* form, TVariable* locals) {
    RunActions(&list, form, nullptr, locals);
}

void message(const TZxAction& a, TPageFormBase* form, TVariable* locals) {
    if (ActionErrorsSilent()) return;  // a web player shows no box
    TMsgDlgType icon = mtCustom;
    TMsgDlgButtons buttons = mbOK;
    switch (a.OptionInt) {
    case 0: icon = mtWarning; break;
    case 1: icon = mtInformation; break;
    case 2: icon = mtError; break;
    case 3: icon = mtConfirmation; buttons = mbYesNo; break;
    case 4: icon = mtConfirmation; buttons = mbYesNoCancel; break;
    default: break;
    }
    const TModalResult answer = MessageDlg(a.Param2, a.Param1, icon, buttons);
    if (a.OptionInt != 3 && a.OptionInt != 4) return;
    if (answer == mrYes) runNested(a.Actions1, form, locals);
    else if (answer == mrNo) runNested(a.Actions2, form, locals);
}

void ifThenElse(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals) {
    if (a.OptionInt < 0) {
        if (a.Param1.isEmpty() || (a.Actions1.Actions.empty() && a.Actions2.Actions.empty())) return;
        const PVariable v = controlVariable(a.Param1, form, locals);
        if (!v || v->VarType != vtBoolean) return;
        runNested(v->IntValue != 0 ? a.Actions1 : a.Actions2, form, locals);
        return;
    }
    bool result = false;
    if (EvaluateCondition(a, form, modalForm, result)) runNested(result ? a.Actions1 : a.Actions2, form, locals);
}

void whileDo(const TZxAction& a, TPageFormBase* form, TVariable* locals) {
    if (a.Param1.isEmpty() || a.Actions1.Actions.empty()) return;
    const PVariable v = controlVariable(a.Param1, form, locals);
    if (!v || v->VarType != vtBoolean) return;
    const bool invert = a.OptionInt != 0;
    while (((v->IntValue != 0) != invert) && !TerminateFlag) runNested(a.Actions1, form, locals);
}

void loop(const TZxAction& a, TPageFormBase* form, TVariable* locals) {
    if (a.Param1.isEmpty() || a.Actions1.Actions.empty()) return;
    const PVariable count = controlVariable(a.Param1, form, locals);
    if (!count || count->VarType != vtInteger) return;
    PVariable stop;
    if (!a.Param2.isEmpty() && a.Param2 != QStringLiteral("~")) {
        stop = controlVariable(a.Param2, form, locals);
        if (stop && stop->VarType != vtBoolean) stop.reset();
    }
    const int32_t passes = count->IntValue;  // read once
    for (int32_t i = 0; i < passes; ++i) {
        if ((stop && stop->IntValue != 0) || TerminateFlag) break;
        runNested(a.Actions1, form, locals);
    }
}

void callCustomMethod(const TZxAction& a, TPageFormBase* form) {
    if (a.Param1.isEmpty()) return;
    if (form && form->CallCustomMethod(a.Param1)) return;
    CallProjectCustomMethod(a.Param1);
}

void notSupported(const TZxAction& a) {
    RaiseActionError(QStringLiteral("The command %1 is not supported yet.").arg(int(a.Command)));
}
} // namespace

void RunActions(const TZxActions* actions, TPageFormBase* form, TPageFormBase* modalForm,
                TVariable* localVariables) {
    if (!actions || TerminateFlag) return;
    const TDepth level(g_listDepth);
    if (g_listDepth > kMaxListNesting) {
        RaiseActionError(QStringLiteral("Action lists are nested too deeply."));
        return;
    }
    const size_t count = actions->Actions.size();
    for (size_t i = 0; i < count && i < actions->Actions.size(); ++i) {
        if (TerminateFlag) return;
        const TZxAction& action = actions->Actions[i];
        if (form)
            form->DoAction(action, modalForm, localVariables);
        else
            ExecuteAppCommand(action, nullptr, modalForm, localVariables);
    }
}

void ExecuteAppCommand(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals) {
    switch (a.Command) {
    case ctExit: TerminateFlag = true; break;
    case ctMessage: message(a, form, locals); break;
    case ctOpenDatabase:
        if (TZxDBConnection* c = FindDBConnection(a.Param1)) c->DoOpen(1);
        break;
    case ctCloseDatabase:
        if (TZxDBConnection* c = FindDBConnection(a.Param1)) c->DoClose();
        break;
    case ctIfThenElse: ifThenElse(a, form, modalForm, locals); break;
    case ctWhileDo: whileDo(a, form, locals); break;
    case ctLoop: loop(a, form, locals); break;
    case ctCallCustomMethod: callCustomMethod(a, form); break;
    case ctCallMethod: CallMethodCommand(a, form, locals); break;
    case ctShowPage: case ctShowPageModal: case ctShowFullScreenBackground:
        if (!IsDesigner) notSupported(a);
        break;
    case ctApplicationMinimize: case ctApplicationRestore: case ctShellExecute:
        notSupported(a);
        break;
    default:
        if (a.Command >= ctAssign && a.Command <= ctArrayGetElement) {
            QString ignored;
            ExecuteVariableCommand(a, form, nullptr, nullptr, locals, false, ignored);
        }
        break;  // page commands without a page do nothing
    }
}

void RunCustomMethod(TZxActions* method, TPageFormBase* form) {
    if (g_customMethodDepth >= kMaxCustomMethodDepth) {
        RaiseActionError(QStringLiteral("Custom method \"%1\" calls itself too deeply.").arg(method->StringParam));
        return;
    }
    const TDepth level(g_customMethodDepth);
    RunActions(method, form, nullptr, &method->Variables);
}

TZxActions* FindActionsInGroup(TZxActionsGroup& group, const QString& name) {
    const TNameSyntax syntax = TNameSyntax::Current();
    for (auto& list : group.ActionsGroup)
        if (syntax.NameMatches(list.StringParam, name)) return &list;
    return nullptr;
}

TZxActions* FindProjectCustomMethod(const QString& name) {
    return FindActionsInGroup(Project.CustomMethods, name);
}

bool CallProjectCustomMethod(const QString& name) {
    TZxActions* method = FindProjectCustomMethod(name);
    if (!method) return false;
    RunCustomMethod(method, nullptr);
    return true;
}

void GetProjectCustomMethodNames(QStringList& names) {
    for (const auto& m : Project.CustomMethods.ActionsGroup) names << m.StringParam;
}

void ReportActionError(const QString& message) {
    MessageDlg(QStringLiteral("Error"), message, mtError, mbOK);
}

bool RunActionsFromEvent(const TZxActions* actions, TPageFormBase* form, TVariable* localVariables) {
    try {
        RunActions(actions, form, nullptr, localVariables);
        return true;
    } catch (const Exception& e) {
        ReportActionError(e.Message);
    } catch (const std::bad_alloc&) {
        ReportActionError(QStringLiteral("Out of memory."));
    } catch (const std::exception& e) {
        ReportActionError(QString::fromUtf8(e.what()));
    }
    return false;
}
