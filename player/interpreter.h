#pragma once
// The interpreter: runs action lists and dispatches each command to its
// executor. Page commands go to the page form (TPageFormBase::DoAction),
// application commands to ExecuteAppCommand, variable commands to
// ExecuteVariableCommand. Errors travel as EActionError (model/action_error.h)
// up to the entry point that started the chain, which reports them once
// through ReportActionError (see RunActionsFromEvent).

#include "model/records.h"

#include <functional>

class TKindBlock;
class TPageFormBase;
class IWebPageForm;
class TIWUserSession;

// Runs a list: every action in order until the list ends or TerminateFlag is
// set. With a page, actions go to form->DoAction; without one to
// ExecuteAppCommand. modalForm is the modal page that has just closed (for
// the modal-result conditions); localVariables holds the running list's locals.
void RunActions(const TZxActions* actions, TPageFormBase* form, TPageFormBase* modalForm,
                TVariable* localVariables);

// Executes one action that needs no page: control flow, application
// commands, variable commands. Page commands do nothing here.
void ExecuteAppCommand(const TZxAction& action, TPageFormBase* form, TPageFormBase* modalForm,
                       TVariable* localVariables);

// The page whose list is running now (the innermost RunActions); null when
// no list runs or the innermost list has no page (the project's lists).
TPageFormBase* CallingActionPage();

// The 28 variable commands (ctAssign to ctArrayGetElement). In check-only mode
// nothing changes and an error's text goes to message instead of being raised.
// True when the command was performed (or found valid); a command outside the
// variable commands does nothing and gives true.
bool ExecuteVariableCommand(const TZxAction& action, TPageFormBase* form, IWebPageForm* webForm,
                            TIWUserSession* session, TVariable* localVariables, bool checkOnly, QString& message);

// Runs the list of an event (a click, a timer, a menu item, the start
// actions). From an entry point (the event loop, or no list running) an
// action error, or any other failure, ends the chain here and is shown once.
// An event that an action of a running list raised on the spot (a menu
// item's "Click" method, an edit's change after a set-text command) is no
// entry point: its error ends the running list as well, which takes it up as
// soon as the raising code has returned to it, so the error never crosses the
// widgets' code and is shown once in all. Returns false when the chain ended
// with an error.
bool RunActionsFromEvent(const TZxActions* actions, TPageFormBase* form, TVariable* localVariables);
// Runs body, which runs action lists, as RunActionsFromEvent runs a list.
bool RunGuarded(const std::function<void()>& body);
// True when a list that an action of the running list raised on the spot has
// failed: the running list ends with that error at its next step. What the
// action still does meanwhile should be nothing that waits (a modal run).
bool ActionChainFailed();
// Shows the message of an error that ended a chain of lists.
void ReportActionError(const QString& message);

// Decides a built-in condition of the branch command (modal result, data
// set, selection, connection); false when it cannot be evaluated, and then
// neither branch runs.
bool EvaluateCondition(const TZxAction& action, TPageFormBase* form, TPageFormBase* modalForm, bool& result);
// The selection condition on a list or combo box's block, on desktop and web
// pages: whether the item whose index itemIndex gives (the platform's integer
// conversion) is the selected one. False (not evaluable) for another block,
// an empty text or an index outside the items; a text that is no integer
// raises the conversion error, which no web player keeps silent.
bool ItemIndexCondition(const TKindBlock& block, const QString& itemIndex, bool& result);

// The call of a built-in or object kind's method (ctCallMethod): its argument
// lines become this call's own argument list, then the catalogue runs it.
void CallMethodCommand(const TZxAction& action, TPageFormBase* form, TVariable* localVariables);

// Custom methods nested deeper than this, or action lists (branches, loops,
// methods) nested deeper than the second, end with an action error instead
// of exhausting the stack.
constexpr int kMaxCustomMethodDepth = 256;
constexpr int kMaxListNesting = 512;

// One custom method call on this thread while it lives, on desktop and web
// pages: a call nested deeper than kMaxCustomMethodDepth does not run and
// raises "Custom method "<name>" calls itself too deeply." (RaiseActionError,
// so a web player goes on silently).
class TCustomMethodLevel {
public:
    explicit TCustomMethodLevel(const QString& methodName);
    ~TCustomMethodLevel();
    TCustomMethodLevel(const TCustomMethodLevel&) = delete;
    TCustomMethodLevel& operator=(const TCustomMethodLevel&) = delete;
    // False when the call is too deep to run.
    bool Entered() const { return entered_; }

private:
    bool entered_ = false;
};

// Runs a custom method (or custom event) with its own locals, on the page
// given (none for a project method). Nesting deeper than
// kMaxCustomMethodDepth is an action error.
void RunCustomMethod(TZxActions* method, TPageFormBase* form);

// Project custom methods.
bool CallProjectCustomMethod(const QString& name);
TZxActions* FindProjectCustomMethod(const QString& name);
void GetProjectCustomMethodNames(QStringList& names);
// The first list of the group with that name.
TZxActions* FindActionsInGroup(TZxActionsGroup& group, const QString& name);
