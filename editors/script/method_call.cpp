#include "editors/script/method_call.h"

#include "catalogue/arguments.h"
#include "catalogue/catalogue.h"
#include "editors/script/script_text.h"
#include "model/block_io.h"
#include "platform/format.h"
#include "player/variable_commands.h"

namespace {
// Used both for a line count above the row count and for any argument given to App's Exit.
const QString kTooMany = QStringLiteral("Too many arguments!");

// Whole-text match ignoring case, so "TRUE", "True" and "true" all match the word "true".
bool Is(const QString& text, const char* word) { return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// One argument line against its row; the line is rewritten in place.
bool CheckArgument(const TSignatureRow& row, QString& line, const TScriptContext& context, const TVariable* locals,
                   QString& message) {
    // A line that names a variable is taken as that variable before any literal reading. The line
    // becomes the variable's declared name, VarName, so the stored action carries that spelling.
    if (PVariable v = FindScriptVariable(context, locals, line)) {
        if (!row.AcceptsVariableType(v->VarType)) {
            message = QStringLiteral("Incompatible variable type!");
            return false;
        }
        line = v->VarName;
        return true;
    }
    // Reaching here means no variable matched. A row that is both variable-only and required
    // cannot take a literal. A variable-only row that may be omitted still falls through, so it
    // can take "~".
    if (row.IsVariable() && row.IsRequest()) {
        message = QStringLiteral("Variable is request, but can not be found!");
        return false;
    }
    // Only a row that takes Booleans accepts the words. Any case is written back as "True" or
    // "False", so "TRUE" becomes "True".
    if (row.IsBoolean() && (Is(line, "true") || Is(line, "false"))) {
        line = Is(line, "true") ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    }
    // "~" marks an omitted argument. Only a row that is not required accepts it, and the line
    // stays "~".
    if (line == QStringLiteral("~")) {
        if (!row.IsRequest()) return true;
        message = QStringLiteral("Argument can not be ignored!");
        return false;
    }
    // Filled by the parse attempts below; only the one that succeeds is written back into the
    // line.
    int32_t i = 0;
    double f = 0.0;
    // The order of the tests matters. "nil" is tried first on object rows, then an integer, then a
    // float. So "3" counts as an integer, which integer, float, colour and date-time rows accept,
    // while "3.5" fails the integer parse and is accepted only by float and date-time rows.
    if (row.IsObject() && Is(line, "nil")) {
        line = QStringLiteral("Nil");
    } else if (TryStrToInt(line, i)) {
        if (!row.IsInteger() && !row.IsFloat() && !row.IsColor() && !row.IsDateTime()) {
            message = QStringLiteral("Incompatible value!");
            return false;
        }
        // The parsed value is written back in decimal, so for example "007" is stored as "7".
        line = IntToStr(i);
    } else if (TryStrToFloat(line, f)) {
        if (!row.IsFloat() && !row.IsDateTime()) {
            message = QStringLiteral("Incompatible value!");
            return false;
        }
        // The value is written back in FloatToStr's form, not as typed.
        line = FloatToStr(f);
    } else if (row.IsString()) {
        if (!IsQuotedString(line)) {
            message = QStringLiteral("Invalid string format('xxxx' or \"xxxx\")!");
            return false;
        }
    } else {
        message = QStringLiteral("Syntax Error!");
        return false;
    }
    return true;
}
} // namespace

// Works on a copy because CheckArgument rewrites its line. When the check passes, the line is
// returned unchanged, not in its rewritten form.
QString ScriptArgumentLine(const TSignatureRow& row, const QString& line, const TScriptContext& context,
                           const TVariable* locals) {
    QString checked = line;
    QString message;
    // Empty lines and rows that do not take strings come back as they are. Any failed check on a
    // string row leads to quoting, so "~" on a required string row comes back as "~" inside double
    // quotes.
    if (line.isEmpty() || !row.IsString() || CheckArgument(row, checked, context, locals, message)) return line;
    // Example: Hello on a string row is neither a variable nor quoted, so it comes back as
    // "Hello"; the text say "hi" comes back as 'say "hi"'.
    if (!line.contains(u'"')) return u'"' + line + u'"';
    if (!line.contains(u'\'')) return u'\'' + line + u'\'';
    return line;  // both quotes: no constant of the script holds it
}

QStringList ScriptCallArguments(const TZxAction& action, qsizetype from, const TScriptContext* context,
                                const TVariable* locals) {
    // The lines are taken from stored position from onward. The rows, however, are indexed by
    // absolute position, so with from = 1 the first line returned is matched against row 1.
    const QStringList lines = SplitStoredLines(action.Param3).mid(from);
    // Without a context there is no catalogue lookup and nothing is quoted.
    if (!context) return lines;
    // Web and desktop projects can have different signature rows for the same method.
    const std::vector<TSignatureRow> rows = MethodSignatureRows(action.OptionInt, action.Param2, context->IsWeb());
    QStringList written;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const size_t row = size_t(from + i);
        // Lines beyond the signature's rows pass through unchanged.
        written << (row < rows.size() ? ScriptArgumentLine(rows[row], lines[i], *context, locals) : lines[i]);
    }
    return written;
}

std::optional<TScriptReceiver> ResolveScriptReceiver(const TScriptContext& context, const QString& receiver) {
    // A page object that FindObject finds under this name wins over the App, Form, menu item and
    // status panel receivers tried after it.
    if (auto object = context.FindObject(receiver)) return object;
    if (Is(receiver, "app")) return TScriptReceiver{QStringLiteral("App"), mkApp};
    if (Is(receiver, "form")) return TScriptReceiver{QStringLiteral("Form"), mkForm};
    // The stored receiver name gets the fixed "MenuBar." prefix, whatever case the script used.
    if (auto item = context.FindMenuItem(receiver))
        return TScriptReceiver{QStringLiteral("MenuBar.") + *item, mkMenuItem};
    const QString panel = QStringLiteral("statusbar.panel");
    // Example: "statusbar.panel2" gives the digits "2", which are accepted when the page has at
    // least 3 panels. "StatusBar.Panel02" parses to 2, but "02" differs from "2", so it is
    // rejected.
    if (receiver.startsWith(panel, Qt::CaseInsensitive)) {
        bool ok = false;
        const QString digits = receiver.mid(panel.size());
        const int index = digits.toInt(&ok);
        // the index as the panel list writes it: decimal digits only
        if (ok && index >= 0 && index < context.StatusPanelCount() && digits == QString::number(index))
            return TScriptReceiver{QStringLiteral("StatusBar.Panel") + digits, mkStatusBarPanel};
    }
    // ParseScriptMethodCall reports this result as "Object can not be found!".
    return std::nullopt;
}

bool SplitScriptArguments(const QString& text, QStringList& lines) {
    // The pieces are appended as they are found, so on false the list holds the pieces read before
    // the unterminated constant.
    lines.clear();
    const QStringView all = TrimScript(text);
    // A blank argument text, as in "()", gives zero lines.
    if (all.isEmpty()) return true;
    qsizetype start = 0;
    for (;;) {
        qsizetype comma = -1;
        // FindScriptDelimiter searches from start for a comma outside constants. It returns false
        // for an unterminated constant and leaves comma below 0 when no comma is left.
        if (!FindScriptDelimiter(all, u',', comma, start)) return false;
        if (comma < 0) break;
        // Example: "a, 'x,y', ~" gives "a", "'x,y'" and "~". "a,,b" gives "a", an empty line and
        // "b".
        lines << TrimmedScript(all.mid(start, comma - start));
        start = comma + 1;
    }
    // A trailing comma, as in "a,", adds no empty last line, so that text gives one line.
    const QString last = TrimmedScript(all.mid(start));
    if (!last.isEmpty()) lines << last;
    return true;
}

bool CheckMethodArguments(const std::vector<TSignatureRow>& rows, QStringList& lines, bool objectCall,
                          const TScriptContext& context, const TVariable* locals, QString& message) {
    // only the catalogue's rows count: a method without rows takes no line
    if (static_cast<size_t>(lines.size()) > rows.size()) {
        // The counts must match exactly. For an object call the receiver line is part of the count
        // and stands against row 0.
        message = kTooMany;
        return false;
    }
    if (static_cast<size_t>(lines.size()) < rows.size()) {
        message = QStringLiteral("Not enough arguments!");
        return false;
    }
    // Example: an object call whose method has 2 rows carries the lines [receiver, value]. Only
    // the value is checked, against rows[1]; the receiver was already resolved.
    for (qsizetype i = objectCall ? 1 : 0; i < lines.size(); ++i)
        if (!CheckArgument(rows[static_cast<size_t>(i)], lines[i], context, locals, message)) return false;
    return true;
}

bool ParseScriptMethodCall(const TScriptContext& context, const TVariable* locals, const QString& receiverOrKind,
                           const QString& method, const QString& arguments, bool objectCall, TZxAction& action,
                           QString& message) {
    // For a built-in call only Kind is set, and Name stays empty.
    TScriptReceiver receiver{QString(), mkNone};
    if (objectCall) {
        const auto found = ResolveScriptReceiver(context, receiverOrKind);
        if (!found) {
            message = QStringLiteral("Object can not be found!");
            return false;
        }
        receiver = *found;
    } else {
        // The test below treats a result under -9999 as an unknown kind name. It reports the same
        // message as an unknown method.
        receiver.Kind = GetMethodKindFromNameIgnoreCase(receiverOrKind);
        if (receiver.Kind < -9999) {
            message = QStringLiteral("Unknown method name!");
            return false;
        }
    }
    QStringList names;
    // The names offered depend on whether the context has a page and whether the project is for
    // the web, so the same method can be known in one list and unknown in another.
    GetMethodNames(receiver.Kind, names, !context.HasPage(), context.IsWeb());
    QString methodName;
    for (const QString& name : names)
        if (name.compare(method, Qt::CaseInsensitive) == 0) {
            // The catalogue's spelling is kept, so "open" written in the script is stored in the
            // catalogue's case.
            methodName = name;
            break;
        }
    if (methodName.isEmpty()) {
        message = QStringLiteral("Unknown method name!");
        return false;
    }
    QStringList lines;
    if (objectCall) lines << receiver.Name;
    QStringList written;
    // lines already holds the receiver, so the split goes into its own list and is appended only
    // on success.
    if (!SplitScriptArguments(arguments, written)) {
        message = QStringLiteral("Unterminated string!");
        return false;
    }
    lines << written;
    // Exit of App is not checked against signature rows: it is accepted only with no lines at all.
    if (receiver.Kind == mkApp && Is(method, "exit")) {
        if (!lines.isEmpty()) {
            message = kTooMany;
            return false;
        }
    } else if (!CheckMethodArguments(MethodSignatureRows(receiver.Kind, methodName, context.IsWeb()), lines,
                                     objectCall, context, locals, message)) {
        return false;
    }
    // The action is cleared and filled only after every check has passed, so a failed parse leaves
    // the caller's action untouched.
    action = TZxAction{};
    action.Command = objectCall ? ctCallObjectMethod : ctCallMethod;
    // OptionInt keeps the kind. For a built-in call it is the kind read from the brackets.
    action.OptionInt = receiver.Kind;
    if (objectCall) action.Param1 = receiver.Name;
    action.Param2 = methodName;
    // The counterpart of the SplitStoredLines that ScriptCallArguments reads back.
    action.Param3 = JoinStoredLines(lines);
    return true;
}
