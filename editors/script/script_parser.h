#pragma once
// The action script parser: the text of the editor's script page back into
// an action list and, for a list that owns its variables, the locals its
// header declares. Line by line: each line is one statement, brace, comment
// or declaration; blocks in braces nest. Every statement is checked as it is
// read (names against the page and project, calls against the catalogue's
// signature rows, variable operations by the interpreter's check), and the
// first fault stops the parse with its message and line.

#include "editors/script/script_context.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

struct TScriptError {
    QString Message;
    int Line = -1;  // 0-based; -1 when the parse succeeded
};

// Parses lines into target's actions. With declarations the header declares
// the list's local variables, which replace locals; without, locals are the
// enclosing list's and only read. The parse works on copies: on success the
// actions (and locals) are replaced, on failure nothing is changed. Returns
// -1, or the 0-based line at which the parse stopped (error holds it too).
int ScriptsToActions(const QStringList& lines, TScriptContext& context, bool declarations, TZxActions& target,
                     TVariable& locals, TScriptError& error);

// The message box of a parse error: the message, " Line " and the 1-based
// line number, caption "Error", information icon.
void ShowScriptError(const TScriptError& error);
// The writer's refusal: caption "Error", error icon.
void ShowScriptWriteError(const QString& message);
