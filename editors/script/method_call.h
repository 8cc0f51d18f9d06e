#pragma once
// The two call statements of the action script,
//   receiver "." method "(" arguments ")" ";"   (an object-method call)
//   "[" kind "]" "." method "(" arguments ")" ";" (a call of a built-in kind),
// turned into CallObjectMethod and CallMethod actions: the receiver or kind
// is resolved, the method found in the catalogue, the arguments split and
// checked against the method's signature rows and brought into their
// canonical form.

#include "editors/script/script_context.h"
#include "editors/script/signature_row.h"

#include <QtCore/QStringList>
#include <optional>
#include <vector>

// The receiver a call names (any case): an object of the page, then "app",
// "form", "menubar." + a menu item's name, "statusbar.panel" + a panel index.
std::optional<TScriptReceiver> ResolveScriptReceiver(const TScriptContext& context, const QString& receiver);

// Splits an argument text at the commas outside constants; each piece is
// trimmed (an empty piece gives an empty line), the piece after the last
// comma counts only when it is not empty. False when the text ends inside a
// constant.
bool SplitScriptArguments(const QString& text, QStringList& lines);

// Checks the argument lines against the rows (line i against row i; an
// object call's first line is its receiver and only counted) and rewrites
// each line into its canonical form: a variable's declared name, "True",
// "False", "Nil", a decimal integer, a number in the general format, a
// quoted text as written, "~". False with the message of the first fault.
bool CheckMethodArguments(const std::vector<TSignatureRow>& rows, QStringList& lines, bool objectCall,
                          const TScriptContext& context, const TVariable* locals, QString& message);

// A value given for a row outside the script (the argument grid) as the
// parser reads it back: a text that the row takes only as a string constant
// comes back quoted ("x", or 'x' when it holds a double quote); any other
// line as it is.
QString ScriptArgumentLine(const TSignatureRow& row, const QString& line, const TScriptContext& context,
                           const TVariable* locals);

// The argument lines of a call action from line from on, as the script
// writes them: with a context each line goes through ScriptArgumentLine for
// its row; without one they are as stored.
QStringList ScriptCallArguments(const TZxAction& action, qsizetype from, const TScriptContext* context,
                                const TVariable* locals);

// Builds the call action from its written parts; false with the message.
bool ParseScriptMethodCall(const TScriptContext& context, const TVariable* locals, const QString& receiverOrKind,
                           const QString& method, const QString& arguments, bool objectCall, TZxAction& action,
                           QString& message);
