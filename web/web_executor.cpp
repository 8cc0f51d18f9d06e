// The command executor of the web page form: the stored action lists run
// here for clicks, with the page history in place of windows.

#include "catalogue/catalogue.h"
#include "catalogue/web_control.h"
#include "model/kinds/image.h"
#include "model/db_connection.h"
#include "model/globals.h"
#include "model/property_commands.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"
#include "web/user_session.h"
#include "web/web_form.h"

namespace {

int PageIndexOf(const QString& name) {
    for (size_t i = 0; i < Project.Forms.size(); ++i)
        if (Project.Forms[i]->FormName == name) return int(i);
    return -1;
}

// The variable a name gives: a local of the running list, a page variable, a project variable.
PVariable FindWebVariable(const QString& name, const TVariable* locals, const TWebForm& form, TWebUserSession& session) {
    if (PVariable v = FindLocalVariable(locals, name)) return v;
    if (PVariable v = form.GetVariable(name)) return v;
    return session.GetGlobalVariable(name);
}

// How many actions run, and for how long, between two looks at what the
// session holds: a look walks the page's texts; an action that makes a
// large text takes its time copying it, so a list doubling a text is looked
// at before it has made much more than the bound.
constexpr int kActionsPerHeldCheck = 16;
constexpr std::chrono::milliseconds kHeldCheckEvery{1};

}  // namespace

bool TWebForm::DoActions(const TZxActions* actions, TVariable* localVariables) {
    if (!actions) return false;
    for (const TZxAction& action : actions->Actions) {
        if (Loading || runExpired_) break;
        if (runDeadline_ != std::chrono::steady_clock::time_point{} && Now() > runDeadline_) {
            runExpired_ = true;
            break;
        }
        if (HoldsWithinBound && (++actionsUnchecked_ >= kActionsPerHeldCheck ||
                                 std::chrono::steady_clock::now() - heldCheckedAt_ >= kHeldCheckEvery)) {
            actionsUnchecked_ = 0;
            heldCheckedAt_ = std::chrono::steady_clock::now();
            if (!HoldsWithinBound()) {
                runExpired_ = runPastBound_ = true;
                break;
            }
        }
        DoAction(action, localVariables);
    }
    return true;
}

bool TWebForm::MayMake(size_t bytes) {
    if (!MayHoldMore || runPastBound_) return !runPastBound_;
    if (MayHoldMore(bytes)) return true;
    runExpired_ = runPastBound_ = true;
    return false;
}

void TWebForm::DoAction(const TZxAction& action, TVariable* localVariables) {
    const int pageCount = int(Project.Forms.size());
    auto twinNamed = [&](const QString& name) -> TWebControl* { return ControlOf(GetZxObjectFromName(name)); };
    // the twin a property command changes: only kinds the command acts on
    auto propertyTarget = [&](const TZxAction& a) -> TWebControl* {
        TWebControl* c = twinNamed(a.Param2);
        return c && PropertyCommandActsOn(a.Command, c->ZxObject->ObjectType) ? c : nullptr;
    };
    switch (action.Command) {
    case ctClosePage: SubPageGoBack(); break;
    case ctExit: WebAppExit(); break;
    case ctShowPage:
    case ctShowPageModal:
        if (const int i = PageIndexOf(action.Param1); i >= 0) ShowWebPage(i, true);
        break;
    case ctGoToPage:
        if (const int i = PageIndexOf(action.Param1); i >= 0) ShowWebPage(i, false);
        break;
    case ctNextPage: ShowWebPage(FormIndex + 1, false); break;
    case ctPreviousPage: ShowWebPage(FormIndex - 1, false); break;
    case ctFirstPage:
        if (FormIndex != 0) ShowWebPage(0, false);
        break;
    case ctLastPage:
        if (FormIndex < pageCount - 1) ShowWebPage(pageCount - 1, false);
        break;
    case ctMessage: session_.ShowMessage(action.Param1); break;
    case ctIfThenElse: {
        if (action.OptionInt >= 0) {
            bool value = false;
            if (GetIfCondition(action, value)) DoActions(value ? &*action.Actions1 : &*action.Actions2, localVariables);
        } else if (!action.Param1.isEmpty() && (!action.Actions1->Actions.empty() || !action.Actions2->Actions.empty())) {
            PVariable v = FindWebVariable(action.Param1, localVariables, *this, session_);
            if (v && v->VarType == vtBoolean) DoActions(v->BoolValue() ? &*action.Actions1 : &*action.Actions2, localVariables);
        }
        break;
    }
    case ctSetObjectEnabled:
        if (TZxObject* o = GetZxObjectFromName(action.Param2); o && PropertyCommandActsOn(action.Command, o->ObjectType))
            o->Enable = action.OptionBool;
        break;
    case ctSetObjectVisible:
        if (TZxObject* o = GetZxObjectFromName(action.Param2);
            o && ControlOf(o) && o->ObjectType != otDBQuery && o->ObjectType != otDBTable)
            o->Visible = action.OptionBool;
        break;
    case ctSetObjectFont:
        if (TWebControl* c = propertyTarget(action); c && action.Font) c->SetFont(*action.Font);
        break;
    case ctSetObjectColor:
        if (TWebControl* c = propertyTarget(action)) c->SetColor(action.OptionInt);
        break;
    case ctSetObjectText:
        if (TWebControl* c = propertyTarget(action)) c->SetText(action.Param1);
        break;
    case ctSetObjectImage:
        // an image draws the action's picture into its size; no picture clears it
        if (TWebControl* c = propertyTarget(action)) {
            const auto& block = static_cast<const TZxImageBlock&>(*c->ZxObject->Properties);
            if (action.Picture && action.Picture->HasGraphic())
                c->SetWebPicture(DrawWebPicture(action.Picture->Image(), c->ZxObject->Width, c->ZxObject->Height,
                                                block.Stretch, block.Center));
            else
                c->SetWebPicture(QImage());
        }
        break;
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
        // a check box or radio button is checked; a list or combo box selects item OptionInt or none
        if (TWebControl* c = twinNamed(action.Param2)) {
            const bool selected = action.Command == ctSetObjectSelected;
            if (!c->SetChecked(selected)) c->SetItemIndex(selected ? action.OptionInt : -1);
        }
        break;
    case ctCallMethod: {
        int count = 0;
        session_.StringToMethodVariables(this, action.Param3, count, false, nullptr, localVariables);
        ExecuteMethod(action.OptionInt, action.Param2, session_.MethodVariables, count, true);
        break;
    }
    case ctCallObjectMethod: {
        // the application, the page, or a twin of the page named exactly
        int kind = 0;
        QObject* receiver = PageObject.get();
        if (action.Param1 == QLatin1String("~~Application")) {
            kind = -1;
        } else if (action.Param1 == QLatin1String("~Form") ||
                   (Project.AppScriptType == apstScript && action.Param1.toLower() == QLatin1String("form"))) {
            kind = -2;
        } else if (TWebControl* twin = twinNamed(action.Param1)) {
            kind = twin->ZxObject->ObjectType;
            receiver = twin;
        } else {
            break;
        }
        int count = 0;
        session_.StringToMethodVariables(this, action.Param3, count, true, receiver, localVariables);
        ExecuteMethod(kind, action.Param2, session_.MethodVariables, count, true);
        break;
    }
    case ctWhileDo: {
        if (action.Param1.isEmpty() || action.Actions1->Actions.empty()) break;
        PVariable v = FindWebVariable(action.Param1, localVariables, *this, session_);
        if (!v || v->VarType != vtBoolean) break;
        auto holds = [&] { return v->BoolValue() != (action.OptionInt != 0); };
        // a page shown or the time budget spent ends the loop as well
        while (holds() && !Loading && !runExpired_) DoActions(&*action.Actions1, localVariables);
        break;
    }
    case ctCallCustomMethod:
        if (!action.Param1.isEmpty()) CallCustomMethod(action.Param1);
        break;
    case ctLoop: {
        if (action.Param1.isEmpty() || action.Actions1->Actions.empty()) break;
        PVariable count = FindWebVariable(action.Param1, localVariables, *this, session_);
        if (!count || count->VarType != vtInteger) break;
        PVariable stop;
        if (!action.Param2.isEmpty() && action.Param2 != QLatin1String("~")) {
            stop = FindWebVariable(action.Param2, localVariables, *this, session_);
            if (stop && stop->VarType != vtBoolean) stop.reset();
        }
        const int32_t n = count->IntValue;
        for (int32_t i = 0; i < n && !Loading && !runExpired_; ++i) {
            if (stop && stop->IntValue != 0) break;
            DoActions(&*action.Actions1, localVariables);
        }
        break;
    }
    default:
        if (DoDataSetCommand(action)) break;
        if (IsVariableCommand(action.Command)) {
            QString message;
            ExecuteVariableCommand(action, nullptr, this, &session_, localVariables, false, message);
        }
        // window, report, print, shell, database connection and modal result
        // commands mean nothing in a browser
        break;
    }
}

bool TWebForm::GetIfCondition(const TZxAction& action, bool& value) {
    if (action.OptionInt == 3 || action.OptionInt == 5) {
        const TZxObject* o = GetZxObjectFromName(action.Param1);
        const auto* b = o && (o->ObjectType == otDBQuery || o->ObjectType == otDBTable)
                            ? dynamic_cast<const TZxDataSetBlock*>(o->Properties.get())
                            : nullptr;
        if (!b) return false;
        const TSqlDataSet& set = b->DataSet();
        value = action.OptionInt == 5 ? set.Active() : set.Active() && set.RecordCount() > 0;
        return true;
    }
    if (action.OptionInt == 6) {
        const TZxDBConnection* c = FindDBConnection(action.Param1);
        if (!c) return false;
        value = c->Connected();
        return true;
    }
    if (action.OptionInt != 4) return false;
    TWebControl* c = ControlOf(GetZxObjectFromName(action.Param1));
    if (!c) return false;
    if (c->Checked(value)) return true;
    // a list or combo box: is item n the selected one?
    return c->ZxObject->Properties && ItemIndexCondition(*c->ZxObject->Properties, action.Param2, value);
}

void TWebForm::CallCustomMethod(const QString& methodName) {
    // a method that calls itself without end stops here, not on the stack's end
    const TCustomMethodLevel level(methodName);
    if (!level.Entered()) return;
    const TNameSyntax syntax = TNameSyntax::Current();
    bool found = false;
    for (size_t i = 0; i < CustomMethods.ActionsGroup.size(); ++i) {
        TZxActions* m = &CustomMethods.ActionsGroup[i];
        if (syntax.NameMatches(m->StringParam, methodName)) {
            found = true;
            DoActions(m, &m->Variables);
        }
        if (Loading) return;
    }
    if (found) return;
    for (size_t i = 0; i < session_.CustomMethods.ActionsGroup.size(); ++i) {
        TZxActions* m = &session_.CustomMethods.ActionsGroup[i];
        if (syntax.NameMatches(m->StringParam, methodName)) DoActions(m, &m->Variables);
        if (Loading) return;
    }
}
