#include "player/interpreter.h"

#include "model/action_error.h"
#include "model/db_connection.h"
#include "catalogue/host.h"
#include "catalogue/shell_kind.h"
#include "model/globals.h"
#include "model/paths.h"
#include "platform/dialogs.h"
#include "player/compiled_actions.h"
#include "player/fast_commands.h"
#include "player/flat_body.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"
#include "player/variable_commands.h"

#include <QtCore/QThread>

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {
thread_local int g_customMethodDepth = 0;
thread_local int g_listDepth = 0;

// The nesting of event loops on this thread: 0 outside any, one more inside
// each modal page or box.
int EventLoopLevel() { return QThread::currentThread()->loopLevel(); }

// One running list: its page, and the event loop it runs in.
struct TListFrame {
    TPageFormBase* page;
    int loopLevel;
};
// The running lists, innermost last.
thread_local std::vector<TListFrame> g_runningLists;

struct TRunningList {
    explicit TRunningList(TPageFormBase* form) : TRunningList(form, EventLoopLevel()) {}
    TRunningList(TPageFormBase* form, int loopLevel) { g_runningLists.push_back({form, loopLevel}); }
    ~TRunningList() { g_runningLists.pop_back(); }
};

// The event loop of the innermost running list: a list called from it runs
// in the same one.
int RunningListLoopLevel() { return g_runningLists.empty() ? EventLoopLevel() : g_runningLists.back().loopLevel; }

// A call action (of a custom method or a built-in object's method) or a
// branch on a Boolean variable of a running list, while it runs: the list
// hands its compiled entry to the action (which may pass through the page's
// DoAction on its way), and the action tells whether it changed values only.
struct TActionSite {
    TCompiledAction* Entry;
    bool ValuesOnly = false;
};

// The actions that take a site.
bool TakesSite(const TZxAction& a) {
    return a.Command == ctCallCustomMethod || a.Command == ctCallMethod ||
           (a.Command == ctIfThenElse && a.OptionInt < 0);
}

// An action of a running list that a page runs, offered for the length of
// that action with the list's scope number and, for a call or a branch on a
// variable, its site. When the page hands the action back, a branch or loop runs its
// lists in the list's scopes and compiled forms (ExecuteAppCommand takes the
// scope) and the call finds its compiled entry (callCustomMethod takes the
// site), as in a list without a page.
struct TOfferedAction {
    const TZxAction* Action = nullptr;
    uint64_t* Scope = nullptr;
    TActionSite* Site = nullptr;
};
thread_local TOfferedAction g_offeredAction;

struct TOfferAction {
    TOfferAction(const TZxAction& action, uint64_t& scope, TActionSite* site) {
        g_offeredAction = {&action, &scope, site};
    }
    ~TOfferAction() { g_offeredAction = {}; }
    TOfferAction(const TOfferAction&) = delete;
    TOfferAction& operator=(const TOfferAction&) = delete;
};

// True when a list runs in the current event loop: an event that starts now
// was raised by one of that list's actions (a menu item's "Click" method, an
// edit's change after a set-text command), not by the event loop.
bool InsideRunningList() { return !g_runningLists.empty() && g_runningLists.back().loopLevel == EventLoopLevel(); }

// The error of such an inner event, held until the widget code that raised
// the event has returned to the running list, which then ends with it; at
// most one per event loop level.
struct TPendingError {
    std::exception_ptr error;
    int loopLevel;
};
thread_local std::vector<TPendingError> g_pendingErrors;
// Whether g_pendingErrors holds any, as a plain value: it is asked after
// every action, and a thread's vector is reached through a call.
thread_local bool g_anyPendingError = false;

// Takes the pending error of the current event loop, if any.
std::exception_ptr TakePendingError() {
    if (g_pendingErrors.empty()) return nullptr;  // the usual case, checked after every action
    const int level = EventLoopLevel();
    for (auto it = g_pendingErrors.begin(); it != g_pendingErrors.end(); ++it)
        if (it->loopLevel == level) {
            std::exception_ptr e = it->error;
            g_pendingErrors.erase(it);
            g_anyPendingError = !g_pendingErrors.empty();
            return e;
        }
    return nullptr;
}

bool HasPendingError() {
    if (g_pendingErrors.empty()) return false;
    const int level = EventLoopLevel();
    for (const TPendingError& p : g_pendingErrors)
        if (p.loopLevel == level) return true;
    return false;
}

[[gnu::noinline, gnu::cold]] void rethrowPendingErrorOfLevel() {
    if (std::exception_ptr e = TakePendingError()) std::rethrow_exception(e);
}

// Whether an inner event's error waits to travel on, at any level.
[[gnu::always_inline]] inline bool AnyPendingError() { return g_anyPendingError; }

// Lets the pending error of an inner event travel on from the running list.
// Asked after every action, so the usual case is one test in place.
[[gnu::always_inline]] inline void RethrowPendingError() {
    if (g_anyPendingError) [[unlikely]]
        rethrowPendingErrorOfLevel();
}

// Shows the message of an error that ended a chain of lists; other kinds
// of exception travel on.
void ReportError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        ReportActionError(e.Message);
    } catch (const std::bad_alloc&) {
        ReportActionError(QStringLiteral("Out of memory."));
    } catch (const std::exception& e) {
        ReportActionError(QString::fromUtf8(e.what()));
    }
}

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

[[gnu::always_inline]] inline void runList(const TZxActions& actions, TPageFormBase* form,
                                           TPageFormBase* modalForm, TVariable* locals, uint64_t& scope,
                                           bool calledFromList = false);
void runActionsOf(const TZxActions& actions, TCompiledList* compiled, TPageFormBase* form, TPageFormBase* modalForm,
                  TVariable* locals, uint64_t& scope, size_t first = 0);
void executeAppCommand(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals,
                       uint64_t* scope);

// A branch or loop body. Run from a list that runs here (scope given), it is
// part of that list's run: the same page, locals and scopes, and the same
// frame among the running lists; otherwise it runs as a list of its own.
void runNested(const TZxActions& list, TPageFormBase* form, TVariable* locals, uint64_t* scope) {
    if (scope) runList(list, form, nullptr, locals, *scope);
    else RunActions(&list, form, nullptr, locals);
}

// A loop's body, run pass after pass as runNested runs it once. Within a
// list that runs here, the body is one level deeper for as long as the loop
// runs and its compiled form is looked up once, not on every pass; a body
// whose pass ran wholly inline runs its next passes from its flat layout
// while that still stands.
class TLoopBody {
public:
    TLoopBody(const TZxActions& body, TPageFormBase* form, TVariable* locals, uint64_t* scope)
        : body_(body), form_(form), locals_(locals), scope_(scope) {}

    // Runs passes for as long as keepOn, asked before each, says so.
    template <typename KeepOn>
    [[gnu::always_inline]] void Passes(KeepOn keepOn) {
        while (keepOn()) {
            if (scope_ && compiled_ && flat_.Holds(*scope_) && !TerminateFlag && !AnyPendingError()) [[likely]]
                flatPasses(keepOn);
            else
                pass();
        }
    }

private:
    // One pass with every check of a list's run.
    [[gnu::always_inline]] void pass() {
        if (!scope_) {
            RunActions(&body_, form_, nullptr, locals_);
            return;
        }
        // an inner event of the running list failed: nothing more of it runs
        RethrowPendingError();
        if (TerminateFlag) return;
        if (!level_) {
            level_.emplace(g_listDepth);
            if (g_listDepth > kMaxListNesting) {
                RaiseActionError(QStringLiteral("Action lists are nested too deeply."));
                return;
            }
            compiled_ = TCompiledList::For(body_);
            run_.emplace(compiled_);
        }
        if (!compiled_) {
            runActionsOf(body_, compiled_, form_, nullptr, locals_, *scope_);
            return;
        }
        // (a pending error of another event loop's list may stand)
        if (flat_.Holds(*scope_)) {
            flatPasses([] { return false; });
            return;
        }
        // a pass that leaves the check number as it found it ran every
        // action inline
        const uint64_t checks = TCompiledChecks::Current();
        runActionsOf(body_, compiled_, form_, nullptr, locals_, *scope_);
        if (TCompiledChecks::Current() == checks && !flat_.Refused(checks)) flat_.Build(body_, *compiled_, *scope_);
    }

    // Passes from the flat layout: the first, then more while keepOn says
    // so, until one falls back to the general way. A pass that runs whole
    // changes values only, so neither the terminate flag nor a pending error
    // nor the layout's standing can have changed for the next one. (Apart,
    // so that the loops that inline pass() stay small.)
    template <typename KeepOn>
    [[gnu::noinline]] void flatPasses(const KeepOn& keepOn) {
        do {
            const size_t next = flat_.Run(body_, *compiled_, form_, locals_, *scope_);
            if (next != TFlatBody::kWholePass) [[unlikely]] {
                RethrowPendingError();
                runActionsOf(body_, compiled_, form_, nullptr, locals_, *scope_, next);
                return;
            }
        } while (keepOn());
    }

    const TZxActions& body_;
    TPageFormBase* form_;
    TVariable* locals_;
    uint64_t* scope_;
    std::optional<TDepth> level_;
    TCompiledList* compiled_ = nullptr;
    std::optional<TCompiledList::TRun> run_;
    TFlatBody flat_;
};

void message(const TZxAction& a, TPageFormBase* form, TVariable* locals, uint64_t* scope) {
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
    // other lists may have run while the box was open
    if (scope) *scope = 0;
    if (answer == mrYes) runNested(*a.Actions1, form, locals, scope);
    else if (answer == mrNo) runNested(*a.Actions2, form, locals, scope);
}

// The site offered with action a, taken once; null when none was.
TActionSite* offeredSite(const TZxAction& a) {
    return g_offeredAction.Action == &a ? std::exchange(g_offeredAction.Site, nullptr) : nullptr;
}

// The branch on a Boolean variable of a running list: the variable as its
// compiled entry remembers it, and the branch run as part of the list
// without forgetting the checks (only a variable was read since the last
// action). The site is told when the branch changed values only.
void branchAt(const TZxAction& a, TPageFormBase* form, TVariable* locals, uint64_t& scope, TActionSite& site) {
    if (a.Param1.isEmpty() || (a.Actions1->Actions.empty() && a.Actions2->Actions.empty())) {
        site.ValuesOnly = true;
        return;
    }
    if (scope == 0) scope = NumberListScopes(form, locals);
    // looked up as a control variable is: local, then page, then project
    const TVariable* v = RememberedOperand(site.Entry->Operand(1), scope, form, locals);
    if (!v || v->VarType != vtBoolean) {
        site.ValuesOnly = true;
        return;
    }
    const uint64_t checks = TCompiledChecks::Current();
    RunBranchArm(v->IntValue != 0 ? *a.Actions1 : *a.Actions2, form, locals, scope);
    site.ValuesOnly = TCompiledChecks::Current() == checks;
}

void ifThenElse(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals,
                uint64_t* scope) {
    if (a.OptionInt < 0) {
        if (TActionSite* site = offeredSite(a); site && site->Entry && scope) {
            branchAt(a, form, locals, *scope, *site);
            return;
        }
        if (a.Param1.isEmpty() || (a.Actions1->Actions.empty() && a.Actions2->Actions.empty())) return;
        const PVariable v = controlVariable(a.Param1, form, locals);
        if (!v || v->VarType != vtBoolean) return;
        runNested(v->IntValue != 0 ? *a.Actions1 : *a.Actions2, form, locals, scope);
        return;
    }
    bool result = false;
    const bool decided = EvaluateCondition(a, form, modalForm, result);
    if (scope) *scope = 0;  // the condition asked objects that may have run code
    if (decided) runNested(result ? *a.Actions1 : *a.Actions2, form, locals, scope);
}

void whileDo(const TZxAction& a, TPageFormBase* form, TVariable* locals, uint64_t* scope) {
    if (a.Param1.isEmpty() || a.Actions1->Actions.empty()) return;
    const PVariable v = controlVariable(a.Param1, form, locals);
    if (!v || v->VarType != vtBoolean) return;
    const bool invert = a.OptionInt != 0;
    TLoopBody body(*a.Actions1, form, locals, scope);
    body.Passes([&] { return ((v->IntValue != 0) != invert) && !TerminateFlag; });
}

void loop(const TZxAction& a, TPageFormBase* form, TVariable* locals, uint64_t* scope) {
    if (a.Param1.isEmpty() || a.Actions1->Actions.empty()) return;
    const PVariable count = controlVariable(a.Param1, form, locals);
    if (!count || count->VarType != vtInteger) return;
    PVariable stop;
    if (!a.Param2.isEmpty() && a.Param2 != QStringLiteral("~")) {
        stop = controlVariable(a.Param2, form, locals);
        if (stop && stop->VarType != vtBoolean) stop.reset();
    }
    const int32_t passes = count->IntValue;  // read once
    TLoopBody body(*a.Actions1, form, locals, scope);
    int32_t done = 0;
    body.Passes([&] {
        if (done >= passes || (stop && stop->IntValue != 0) || TerminateFlag) return false;
        ++done;
        return true;
    });
}

// Runs a custom method for the call action of a running list. The method's
// list starts without forgetting the checks, as only the call came between,
// and starts with the scope number of its last run while that holds. When
// the method changed values only (the checks number is still the one it
// started with), the call site is told so, and the numbers are kept for
// the next call.
void runCalledMethod(TZxActions& method, TPageFormBase* form, TCalledMethod& memory, TActionSite& site) {
    const TCustomMethodLevel level(method.StringParam);
    if (!level.Entered()) return;
    // (runList stops at a pending error or the terminate flag before anything runs)
    const uint64_t checks = TCompiledChecks::Current();
    uint64_t scope =
        memory.Checks == checks && memory.Method == &method && memory.Form == form ? memory.Scope : 0;
    {
        const TRunningList running(form, RunningListLoopLevel());
        runList(method, form, nullptr, &method.Variables, scope, true);
    }
    // anything else may have removed the method, the call or its memory
    if (TCompiledChecks::Current() != checks) return;
    site.ValuesOnly = true;
    memory.Method = &method;
    memory.Form = form;
    memory.Scope = scope;
    memory.Checks = checks;
}

// The call action of a running list: the page's method first, then the
// project's, as found last time while the names still hold.
void callCustomMethodAt(const TZxAction& a, TPageFormBase* form, TActionSite& site) {
    if (a.Param1.isEmpty()) return;
    TCalledMethod& memory = site.Entry->CalledMethod();
    const bool script = TNameSyntax(Project.AppScriptType).IsScript();
    if (form)
        if (TZxActions* method = memory.Page.Find(form->CustomMethods, a.Param1, script)) {
            runCalledMethod(*method, form, memory, site);
            return;
        }
    if (TZxActions* method = memory.Project.Find(Project.CustomMethods, a.Param1, script))
        runCalledMethod(*method, nullptr, memory, site);
}

void callCustomMethod(const TZxAction& a, TPageFormBase* form) {
    TActionSite* site = offeredSite(a);
    if (site && site->Entry) {
        callCustomMethodAt(a, form, *site);
        return;
    }
    if (a.Param1.isEmpty()) return;
    if (form && form->CallCustomMethod(a.Param1)) return;
    CallProjectCustomMethod(a.Param1);
}

// ctShowPage, ctShowPageModal, ctShowFullScreenBackground: the page named
// Param1 in a new window, as a modal window (then Actions1 runs with it as the
// modal page, and it is released) or as the full-screen background.
void showPage(const TZxAction& a, TPageFormBase* form, TVariable* locals) {
    if (IsDesigner) return;
    int index = -1;
    for (size_t i = 0; i < Project.Forms.size(); ++i)
        if (Project.Forms[i]->FormName == a.Param1) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) return;
    const int mode = a.Command == ctShowPageModal ? 1 : a.Command == ctShowFullScreenBackground ? 2 : 0;
    ICatalogueHost& host = CatalogueHost();
    QObject* page = host.OpenPage(index, mode, a.OptionBool, a.OptionInt);
    if (mode != 1 || !page) return;
    // released also when the list after it ends with an error
    struct TRelease {
        ICatalogueHost& host;
        QObject* page;
        ~TRelease() { host.ReleasePage(page); }
    } release{host, page};
    RunActions(&*a.Actions1, form, dynamic_cast<TPageFormBase*>(page), locals);
}

// A file or folder of ctShellExecute: one that begins with "\" or "." lies
// under the project's folder (designer) or the executable's (player). False
// when it cannot be placed: a designer project that was never saved, which
// is told in a box.
bool shellPath(const QString& text, QString& path) {
    if (!text.startsWith(u'\\') && !text.startsWith(u'.')) {
        path = LocalPath(text);
        return true;
    }
    if (IsDesigner && ProjectFileName.isEmpty()) {
        MessageDlg(QStringLiteral("ShellExecute"),
                   QStringLiteral("The project has never be saved. Relative directory \"") + text +
                       QStringLiteral("\" can not work."),
                   mtInformation, mbOK);
        return false;
    }
    path = ResolveLocalPath(text, {}, false);
    return true;
}

// Opens Param1 with Param2 as its parameters in the folder Param3; all go
// to the launcher as they are, never through a command interpreter.
void shellExecute(const TZxAction& a) {
    QString file, folder;
    if (!shellPath(a.Param1, file) || !shellPath(a.Param3, folder)) return;
    ShellRunOperation(QStringLiteral("open"), file, a.Param2, folder, a.OptionInt);
}
} // namespace

namespace {
// Runs the actions of a list in order. Variable commands run here with the
// list's compiled form; every other action goes to the page, or runs here
// without one. scope is the number of the scopes the list's names are looked
// up in (0 until a command numbers them); an action other than a variable
// command may change them, so it is numbered anew after one.
// (inline: a frame of its own would cost a custom method call a tenth of its time)
[[gnu::always_inline]] inline void runList(const TZxActions& actions, TPageFormBase* form,
                                           TPageFormBase* modalForm, TVariable* locals, uint64_t& scope,
                                           bool calledFromList) {
    // an inner event of the running list failed: nothing more of it runs
    RethrowPendingError();
    if (TerminateFlag) return;
    const TDepth level(g_listDepth);
    if (g_listDepth > kMaxListNesting) {
        RaiseActionError(QStringLiteral("Action lists are nested too deeply."));
        return;
    }
    // anything may have changed since this thread's last list, unless only
    // the call of this list came after a list's last check
    if (!calledFromList) TCompiledChecks::Forget();
    TCompiledList* compiled = TCompiledList::For(actions);
    const TCompiledList::TRun run(compiled);
    runActionsOf(actions, compiled, form, modalForm, locals, scope);
}

// The actions of a running list, in order, with its compiled form (none: the
// list changed while it ran).
void runActionsOf(const TZxActions& actions, TCompiledList* compiled, TPageFormBase* form, TPageFormBase* modalForm,
                  TVariable* locals, uint64_t& scope, size_t first) {
    const size_t count = actions.Actions.size();
    for (size_t i = first; i < count; ++i) {
        // an action may have shortened the list
        if (actions.Actions.data() + i >= std::to_address(actions.Actions.end())) return;
        if (TerminateFlag) return;
        const TZxAction& action = actions.Actions[i];
        TCompiledAction* entry = compiled && IsVariableCommand(action.Command) ? compiled->Entry(actions, i) : nullptr;
        if (entry) {
            RunListVariableCommand(action, *entry, form, locals, scope);
        } else {
            // a call or a branch is handed its compiled entry
            TActionSite site{compiled && TakesSite(action) ? compiled->Entry(actions, i) : nullptr};
            // a method that changes values only runs here, with or without a page
            if (site.Entry && action.Command == ctCallMethod &&
                RunValuesOnlyMethodCall(action, *site.Entry, form, locals, scope)) {
                site.ValuesOnly = true;
            } else if (site.Entry && !form && action.Command == ctCallCustomMethod) {
                callCustomMethodAt(action, nullptr, site);
            } else if (site.Entry && !form && action.Command == ctIfThenElse) {
                branchAt(action, nullptr, locals, scope, site);
            } else if (form) {
                // the page runs the action, and hands it back with the offer
                const TOfferAction offer(action, scope, site.Entry ? &site : nullptr);
                form->DoAction(action, modalForm, locals);
            } else {
                executeAppCommand(action, nullptr, modalForm, locals, &scope);
            }
            // the action may have changed anything, but for a call or branch
            // that changed values only
            if (!site.ValuesOnly) {
                scope = 0;
                TCompiledChecks::Forget();
            } else if (site.Entry) {
                site.Entry->Checked = TCompiledChecks::Current();
            }
        }
        // an error of a list this action ran on the spot ends this list too
        RethrowPendingError();
    }
}
} // namespace

void RunBranchArm(const TZxActions& arm, TPageFormBase* form, TVariable* locals, uint64_t& scope) {
    runList(arm, form, nullptr, locals, scope, true);
}

void RunActions(const TZxActions* actions, TPageFormBase* form, TPageFormBase* modalForm,
                TVariable* localVariables) {
    // an inner event of the running list failed: nothing more of it runs
    RethrowPendingError();
    if (!actions || TerminateFlag) return;
    const TRunningList running(form);
    uint64_t scope = 0;
    runList(*actions, form, modalForm, localVariables, scope);
}

void ExecuteAppCommand(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals) {
    // the scope offered by the running list whose action this is, taken once
    uint64_t* scope = g_offeredAction.Action == &a ? std::exchange(g_offeredAction.Scope, nullptr) : nullptr;
    executeAppCommand(a, form, modalForm, locals, scope);
}

namespace {
void executeAppCommand(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, TVariable* locals,
                       uint64_t* scope) {
    switch (a.Command) {
    case ctExit: TerminateFlag = true; break;
    case ctMessage: message(a, form, locals, scope); break;
    case ctOpenDatabase:
        if (TZxDBConnection* c = FindDBConnection(a.Param1)) c->DoOpen(1);
        break;
    case ctCloseDatabase:
        if (TZxDBConnection* c = FindDBConnection(a.Param1)) c->DoClose();
        break;
    case ctIfThenElse: ifThenElse(a, form, modalForm, locals, scope); break;
    case ctWhileDo: whileDo(a, form, locals, scope); break;
    case ctLoop: loop(a, form, locals, scope); break;
    case ctCallCustomMethod: callCustomMethod(a, form); break;
    case ctCallMethod: CallMethodCommand(a, form, locals); break;
    case ctShowPage: case ctShowPageModal: case ctShowFullScreenBackground: showPage(a, form, locals); break;
    case ctApplicationMinimize: CatalogueHost().MinimizeApplication(); break;
    case ctApplicationRestore: CatalogueHost().RestoreApplication(); break;
    case ctShellExecute: shellExecute(a); break;
    default:
        if (IsVariableCommand(a.Command)) {
            QString ignored;
            ExecuteVariableCommand(a, form, nullptr, nullptr, locals, false, ignored);
        }
        break;  // page commands without a page do nothing
    }
}
} // namespace

TPageFormBase* CallingActionPage() { return g_runningLists.empty() ? nullptr : g_runningLists.back().page; }

TCustomMethodLevel::TCustomMethodLevel(const QString& methodName) {
    if (g_customMethodDepth >= kMaxCustomMethodDepth) {
        RaiseActionError(QStringLiteral("Custom method \"%1\" calls itself too deeply.").arg(methodName));
        return;
    }
    ++g_customMethodDepth;
    entered_ = true;
}

TCustomMethodLevel::~TCustomMethodLevel() {
    if (entered_) --g_customMethodDepth;
}

void RunCustomMethod(TZxActions* method, TPageFormBase* form) {
    const TCustomMethodLevel level(method->StringParam);
    if (!level.Entered()) return;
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
    return RunGuarded([&] { RunActions(actions, form, nullptr, localVariables); });
}

bool RunGuarded(const std::function<void()>& body) {
    if (InsideRunningList()) {
        // not an entry point: the error is the running list's, which ends
        // with it once the code that raised this event has returned
        if (HasPendingError()) return false;
        try {
            body();
            return true;
        } catch (...) {
            g_pendingErrors.push_back({std::current_exception(), EventLoopLevel()});
            g_anyPendingError = true;
            return false;
        }
    }
    std::exception_ptr error;
    try {
        body();
    } catch (...) {
        error = std::current_exception();
    }
    // an inner event's error that no list took up came first
    if (std::exception_ptr first = TakePendingError()) error = first;
    if (!error) return true;
    ReportError(error);
    return false;
}

bool ActionChainFailed() { return HasPendingError(); }
