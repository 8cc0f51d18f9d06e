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

// The variable an operand names, or none. With mustBeGiven the omitted-argument
// mark "~" is an action error ("Argument can not be ignored.").
PVariable FindArgumentVariable(const QString& name, bool mustBeGiven, TPageFormBase* form, IWebPageForm* webForm,
                               TIWUserSession* session, const TVariable* localVariables);

// At least two characters, the first ' or ", and the last the same as the first.
bool IsQuotedString(const QString& text);
