#pragma once
// The rules of the method arguments editor's rows, without widgets: the fixed
// rows of the variable operations, the narrowing of an operand row by the
// type of the result variable, what a row's drop-down list offers, and
// whether a row takes typing or "Select...".

#include "editors/script/signature_row.h"
#include "model/types.h"

#include <QtCore/QStringList>
#include <optional>

class TPageFormBase;

// The two or three signature keys of a variable operation's rows; empty for
// any other command.
QStringList FixedArgumentKeys(TCommandType command);

// The row (0-based) whose variable narrows row `row` of the command, or none
// when that row is never narrowed.
std::optional<int> NarrowingSourceRow(TCommandType command, int row);
// The flags a narrowed row gets for the type of the variable named in its
// source row (none: no variable of that name).
QString NarrowedFlags(TCommandType command, std::optional<TVariableType> type);
// The key of a narrowed row: the flags, no decorations, the row's own name.
QString NarrowedKey(const QString& flags, const QString& displayName);

// Where the rows look up variables: the action list's locals, then the page's
// variables (none for a list without a page), then the project's.
struct TArgumentScope {
    TPageFormBase* Form = nullptr;
    const TVariable* Locals = nullptr;
};
PVariable FindArgumentVariable(const TArgumentScope& scope, const QString& reference);

// What a row's drop-down list offers, in this order: "Nil" (when nilOffered
// and the row takes objects), "~" for an optional row, "True" and "False"
// for a Boolean row that takes constants, the row's fixed choices, then the
// variables of the row's types from locals, page and project. Nothing for a
// disabled row or the receiver row.
QStringList ArgumentPickList(const TSignatureRow& row, bool nilOffered, bool receiverRow, const TArgumentScope& scope);

// A row that takes no typing: disabled, variables only, or a Boolean, colour,
// date-time or array row (chosen from its list or through "Select...").
bool ArgumentReadOnly(const TSignatureRow& row);
// "Select..." serves a constant colour or date-time row that takes no text.
bool ArgumentSelectEnabled(const TSignatureRow& row);
