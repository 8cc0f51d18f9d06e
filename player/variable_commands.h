#pragma once
// The variable commands (ctAssign to ctArrayGetElement) and the lookup of
// their operands. One routine serves the desktop interpreter, the web page's
// command executor (with the page and session of the browser request) and the
// action script parser, which runs it in check-only mode: nothing changes,
// an error's text goes to the message instead of being raised, and the
// action's parameters are rewritten to their canonical form (variable names
// without prefix, integers in decimal, floats in the general format, "True",
// "False", "Nil").
//
// Operands are looked up as a local of the running list, then on the web page
// and in the session's project variables (with a web page or session), or
// else on the page and in the project's variables. A parameter that names no
// variable is a constant; "~" (an omitted argument) is refused with "Argument
// can not be ignored." in every mode.

#include "player/interpreter.h"

// The longest array ctArraySetCount makes: about a million elements.
constexpr int32_t kMaxArrayLength = 1 << 20;

#include <QtCore/QString>

class TPageFormBase;
class IWebPageForm;
class TIWUserSession;

// The same as the declaration in interpreter.h; with a modifiable action,
// check-only mode also rewrites the action's parameters in place. (Through a
// const action check-only mode only validates.)
bool ExecuteVariableCommand(TZxAction& action, TPageFormBase* form, IWebPageForm* webForm, TIWUserSession* session,
                            TVariable* localVariables, bool checkOnly, QString& message);

struct TCompiledAction;
class TCompiledOperand;

// A variable command of a running list (player/compiled_actions.h): as
// ExecuteVariableCommand in normal mode without a web page or session, with
// the action's compiled entry, so that names found and constants read before
// are not looked up or read again. scope is the number of the list's scopes,
// shared by the list's commands: 0 until a command numbers them; a command
// that may have changed them sets it back to 0. (The common shapes run
// inline first: RunListVariableCommand, player/fast_commands.h.)
void RunCompiledVariableCommand(const TZxAction& action, TCompiledAction& compiled, TPageFormBase* form,
                                TVariable* localVariables, uint64_t& scope);
// The number of the scopes that a running list's names are looked up in:
// its locals, the page's variables (or none), the project's variables, the
// reference syntax and the renames so far. The same scopes get the same
// number as long as the interpreter remembers them.
uint64_t NumberListScopes(TPageFormBase* form, const TVariable* localVariables);
// Looks a compiled operand's text up in those scopes and remembers the answer in it.
TVariable* FindAndRememberOperand(TCompiledOperand& operand, uint64_t scope, TPageFormBase* form,
                                  const TVariable* localVariables);

// The variable an operand names, or none. With mustBeGiven the omitted-argument
// mark "~" is an action error ("Argument can not be ignored.").
PVariable FindArgumentVariable(const QString& name, bool mustBeGiven, TPageFormBase* form, IWebPageForm* webForm,
                               TIWUserSession* session, const TVariable* localVariables);

// At least two characters, the first ' or ", and the last the same as the first.
bool IsQuotedString(const QString& text);
