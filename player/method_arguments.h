#pragma once
// The argument list of one method call, made from the argument lines of the
// action. Each call gets a list of its own, so a method that runs action
// lists (which may call further methods) never finds its arguments
// overwritten; the visible rules stay: at most 100 lines, slot 0 the receiver
// when there is one, a line that names a variable points at the live variable
// (so results land in it), any other line becomes a raw constant.

#include "model/variable.h"

#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstdint>
#include <vector>

class TPageFormBase;

constexpr int kMaxArgumentLines = 100;

// The argument lines of a call's stored text, one argument a line (the
// editors end every line with CR LF); none for more than kMaxArgumentLines.
// Desktop pages and web sessions read a call's arguments through this.
QStringList MethodArgumentLines(const QString& text);

// Is the argument line the mark of an argument left out ("~")? It names no
// variable and is never looked up: the method gets it as the raw "~". Desktop
// pages and web sessions resolve a call's lines by this rule.
inline bool IsOmittedArgumentLine(QStringView line) { return line.size() == 1 && line[0] == u'~'; }

struct TMethodArguments {
    std::vector<PVariable> Variables;
    int Count = 0;
};

// receiver is what slot 0 refers to when hasReceiver is set (its first line,
// the editor's receiver row, is not read).
TMethodArguments StringToMethodVariables(TPageFormBase* form, const QString& text, const TVariable* localVariables,
                                         const TPointerValue& receiver, bool hasReceiver);

struct TZxAction;
struct TCompiledAction;

// A method call action of a running list (player/compiled_actions.h) whose
// kind changes values only (TMethodKindEntry::ValuesOnly): its argument
// lines are split once and the variables they name are remembered as the
// list's other operands are (scope as RunCompiledVariableCommand takes it),
// and the call changes nothing the list's remembered answers depend on. It
// gives the arguments and the result the general command gives. False, with
// nothing run, for a call of any other kind.
bool RunValuesOnlyMethodCall(const TZxAction& action, TCompiledAction& compiled, TPageFormBase* form,
                             TVariable* localVariables, uint64_t& scope);
