/*
 * Turns an action script's lines into an action list. TScriptParser reads the lines once with one
 * shared line index: an optional header of local declarations up to the "{" line, then the body
 * block. Each body line is sorted by its first character or first delimiter into a comment, a kind
 * or object call, a custom call, else, loop, if or a variable operation. Loops, ifs and elses read
 * the next "{"…"}" block recursively into their own child lists. Operations and method calls are
 * checked through the TScriptContext as they are added. ScriptsToActions parses into scratch lists
 * and swaps them into the caller's only on success.
 */
#include "editors/script/script_parser.h"

#include "editors/script/command_table.h"
#include "editors/script/method_call.h"
#include "editors/script/script_text.h"
#include "model/names.h"
#include "platform/exceptions.h"

#include <QtCore/QSet>
#include <array>

namespace {
// The messages reported from several places.
const QString kSyntaxError = QStringLiteral("Syntax Error!");
const QString kUnterminated = QStringLiteral("Unterminated string!");
const QString kSemicolonMissing = QStringLiteral("\";\" is missing!");
const QString kOpenExpected = QStringLiteral("\"{\" line expected!");
const QString kCloseMissing = QStringLiteral("\"}\" line is missing!");

// Whole-text keyword match without regard to case, so "IF", "If" and "if" all read as the if
// keyword.
bool Is(QStringView text, const char* word) { return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The declaration type words: "String" to "Object" (vtString..vtPointer);
// vtArray's "Array" is known but refused; vtNil for any other word.
TVariableType GetScriptVariableType(QStringView word) {
    // Tries each type from vtString to vtArray by its name; a word that matches none yields vtNil,
    // which Declaration rejects along with vtArray.
    for (int t = vtString; t <= vtArray; ++t)
        if (word.compare(GetVariableTypeName(static_cast<TVariableType>(t)), Qt::CaseInsensitive) == 0)
            return static_cast<TVariableType>(t);
    return vtNil;
}

// A "+" or "-" at p that is the exponent sign of a number written
// digits[.digits]E, as the check writes small and large floats ("1E-5").
bool IsExponentSign(QStringView t, qsizetype p) {
    // Needs an E or e just before the sign, a digit just after it, and room for at least one
    // mantissa digit before the E.
    if (p < 2 || p + 1 >= t.size() || (t[p - 1] != u'E' && t[p - 1] != u'e') || !IsDigit(t[p + 1])) return false;
    // Scans left from the character before the E over the mantissa's digits, allowing one dot and
    // only once digits have been seen to its right.
    qsizetype i = p - 2, digits = 0;
    bool dot = false;
    while (i >= 0) {
        if (IsDigit(t[i])) {
            ++digits;
        } else if (t[i] == u'.' && !dot && digits > 0) {
            dot = true;
        } else {
            break;
        }
        --i;
    }
    // Trace of "1.5E-3" with p at the '-': the scan reads 5, the dot and 1, then runs off the
    // start with i = -1, so the mantissa starts with a digit and stands alone; ".5E-3" fails
    // because t[i + 1] is the dot.
    if (digits == 0 || !IsDigit(t[i + 1])) return false;
    // the number must stand alone, not end a name such as a1E
    return i < 0 || !(t[i].isLetterOrNumber() || t[i] == u'_' || t[i] == u'.');
}

class TScriptParser {
public:
    // lines_ is held by reference, so the list must outlive the parser; locals_ receives the
    // declarations and is searched before page and project variables.
    TScriptParser(const QStringList& lines, TScriptContext& context, TVariable* locals, bool declarations)
        : lines_(lines), context_(context), locals_(locals), declarations_(declarations) {}

    bool Parse(TZxActions& target) {
        // Declarations leaves line_ on the first "{" line, which is where Block expects to start.
        if (!Declarations()) return false;
        if (!Block(target, 0)) return false;
        // Block ends with line_ on the body's closing "}"; only blank lines and ` comment lines
        // may follow it.
        const int close = line_;
        for (int i = close + 1; i < Count(); ++i) {
            const QStringView line = Line(i);
            if (!line.isEmpty() && line[0] != u'`') {
                line_ = close + 1;
                return Fail(QStringLiteral("Text after final \"}\" line!"));
            }
        }
        return true;
    }

    // After a failed Parse, the 0-based line the message refers to; it equals the line count when
    // a needed "{" or "}" line was never reached.
    int LineIndex() const { return line_; }
    const QString& Message() const { return message_; }

private:
    int Count() const { return static_cast<int>(lines_.size()); }
    QStringView Line(int i) const { return TrimScript(lines_[i]); }
    // Stores the message and returns false so callers can write return Fail(...); the first
    // failure ends the parse, so its message is the one kept.
    bool Fail(const QString& message) {
        message_ = message;
        return false;
    }

    // ---- header ------------------------------------------------------------

    bool Declarations() {
        QSet<QString> declared;
        for (; line_ < Count(); ++line_) {
            const QStringView line = Line(line_);
            if (line == u"{") return true;
            // Without declarations the header lines are skipped unread; with them, blank and `
            // comment lines are still skipped.
            if (!declarations_ || line.isEmpty() || line[0] == u'`') continue;
            if (!Declaration(line, declared)) return false;
        }
        return Fail(QStringLiteral("\"{\" line is missing!"));
    }

    bool Declaration(QStringView line, QSet<QString>& declared) {
        // A declaration is "Type name[, name...];": the type word ends at the first space, and
        // anything after the semicolon is ignored.
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0) return Fail(kSyntaxError);
        const QStringView word = line.left(blank);
        const QStringView rest = TrimScript(line.mid(blank));
        const qsizetype semicolon = rest.indexOf(u';');
        if (semicolon < 0) return Fail(kSemicolonMissing);
        const QStringView names = TrimScript(rest.left(semicolon));
        if (names.isEmpty()) return Fail(kSyntaxError);
        const TVariableType type = GetScriptVariableType(word);
        if (type == vtNil || type == vtArray) return Fail(QStringLiteral("Unknown variable type!"));
        // Each comma-separated name must be valid and new within this header, compared
        // lower-cased, so "Integer a, A;" fails on A; accepted names are appended in order with
        // their written case.
        for (QStringView piece : names.split(u',')) {
            const QString name = TrimmedScript(piece);
            if (!IsValidName(name)) return Fail(QStringLiteral("Invalid variable name!"));
            const QString key = name.toLower();
            if (declared.contains(key)) return Fail(QStringLiteral("Local varialbe redeclared!"));
            declared.insert(key);
            locals_->ArrayValue.push_back(NewVariable(name, type));
        }
        return true;
    }

    // ---- blocks ------------------------------------------------------------

    // Called with the line index at the block's "{"; ends with it at the "}".
    bool Block(TZxActions& target, int depth) {
        // The body block is depth 0, so at most kMaxScriptNesting blocks can nest inside it.
        if (depth > kMaxScriptNesting) return Fail(ScriptNestingMessage());
        for (;;) {
            if (++line_ >= Count()) return Fail(kCloseMissing);
            const QStringView line = Line(line_);
            if (line == u"}") return true;
            if (!Statement(line, target, depth)) return false;
        }
    }

    // Moves to the next line, which must be "{", and reads the block into target.
    bool NestedBlock(TZxActions& target, int depth) {
        // The "{" must be the very next line; a blank line in between fails.
        if (++line_ >= Count() || Line(line_) != u"{") return Fail(kOpenExpected);
        return Block(target, depth + 1);
    }

    bool Statement(QStringView line, TZxActions& target, int depth) {
        if (line.isEmpty() || line[0] == u'`') return true;
        // A leading [ starts a call on a kind rather than on a named object.
        if (line[0] == u'[') return KindCall(line, target);
        if (Is(line, "else")) return Else(target, depth);
        std::array<qsizetype, 4> at{};
        // Positions of the first space, dot, equals sign and opening parenthesis outside
        // constants; the earliest decides the statement's form.
        if (!FindScriptDelimiters(line, u" .=(", at.data())) return Fail(kUnterminated);
        qsizetype split = -1;
        for (qsizetype p : at)
            if (p >= 0 && (split < 0 || p < split)) split = p;
        // A line with none of them can only be a custom method call such as "Refresh;".
        if (split < 0) return CustomCall(line, target);
        const QString head = TrimmedScript(line.left(split));
        const QStringView rest = TrimScript(line.mid(split));
        if (rest.isEmpty()) return Fail(kSyntaxError);
        // The first character after the head, blanks trimmed, picks the form: "x = ..." is an
        // operation, "Button1.Click(...)" an object call, "loop (n)" a loop, and anything else,
        // such as "if b", is taken for an if.
        switch (rest[0].unicode()) {
        case u'.': return ObjectCall(head, rest.mid(1), target);
        case u'=': return VariableOperation(head, rest.mid(1), target);
        case u'(': return Loop(head, rest.mid(1), target, depth);
        default: return If(head, rest, target, depth);
        }
    }

    bool Else(TZxActions& target, int depth) {
        // else must directly follow an if whose else block has not yet been read; OptionBool
        // records that one was.
        if (target.Actions.empty() || target.Actions.back().Command != ctIfThenElse || target.Actions.back().OptionBool)
            return Fail(kSyntaxError);
        TZxAction& ifAction = target.Actions.back();
        // ifAction refers into target.Actions, which the nested parse leaves alone because it
        // writes into the if's own Actions2 list.
        if (!NestedBlock(ifAction.Actions2.Edit(), depth)) return false;
        ifAction.OptionBool = true;
        return true;
    }

    bool CustomCall(QStringView line, TZxActions& target) {
        qsizetype semicolon = -1;
        if (!FindScriptDelimiter(line, u';', semicolon)) return Fail(kUnterminated);
        // Without a semicolon, a bare "if" or "loop" gets a message about what it lacks.
        if (semicolon < 0) {
            if (Is(line, "if")) return Fail(QStringLiteral("Bool variable expected!"));
            if (Is(line, "loop")) return Fail(QStringLiteral("\"(\" expected!"));
            return Fail(kSemicolonMissing);
        }
        if (!TrimScript(line.mid(semicolon + 1)).isEmpty()) return Fail(kSyntaxError);
        const auto method = context_.FindCustomMethod(TrimmedScript(line.left(semicolon)));
        if (!method) return Fail(QStringLiteral("Syntax Error or undeclared identifier!"));
        TZxAction& a = target.Actions.emplace_back();
        a.Command = ctCallCustomMethod;
        // The stored parameter is the declared name FindCustomMethod returns, so its case is the
        // declaration's.
        a.Param1 = *method;
        return true;
    }

    // ---- calls -------------------------------------------------------------

    // method "(" arguments ")" ";" after the receiver's dot or the kind's "].".
    bool CallTail(QStringView text, QString& method, QString& arguments) {
        qsizetype open = -1, close = -1;
        // The first ( and then the first ) after it, both outside constants, bound the arguments,
        // so an argument cannot hold an unquoted ).
        if (!FindScriptDelimiter(text, u'(', open)) return Fail(kUnterminated);
        if (open < 0) return Fail(QStringLiteral("\"(\" is missing!"));
        method = TrimmedScript(text.left(open));
        if (!FindScriptDelimiter(text, u')', close, open + 1)) return Fail(kUnterminated);
        if (close < 0) return Fail(QStringLiteral("\")\" is missing!"));
        arguments = TrimmedScript(text.mid(open + 1, close - open - 1));
        const QStringView tail = TrimScript(text.mid(close + 1));
        if (tail.size() != 1) return Fail(kSyntaxError);
        if (tail[0] != u';') return Fail(kSemicolonMissing);
        return true;
    }

    bool KindCall(QStringView line, TZxActions& target) {
        qsizetype close = -1;
        if (!FindScriptDelimiter(line, u']', close)) return Fail(kUnterminated);
        if (close < 0) return Fail(QStringLiteral("\"]\" is missing!"));
        // The kind is the text between [ and the first ] outside constants: "[K].M(a);" gives kind
        // "K", method "M" and arguments "a".
        const QString kind = TrimmedScript(line.mid(1, close - 1));
        const QStringView rest = TrimScript(line.mid(close + 1));
        if (rest.isEmpty() || rest[0] != u'.') return Fail(QStringLiteral("\".\" is missing!"));
        QString method, arguments;
        if (!CallTail(rest.mid(1), method, arguments)) return false;
        return Call(kind, method, arguments, false, target);
    }

    bool ObjectCall(QString receiver, QStringView text, TZxActions& target) {
        // Object calls name a page's objects, so a list without a page rejects them.
        if (!context_.HasPage()) return Fail(QStringLiteral("Syntax Error for project event or method!"));
        QString method, arguments;
        if (!CallTail(text, method, arguments)) return false;
        // "MenuBar" "." "item.Click": the part before the method's first dot belongs to the receiver
        if (const qsizetype dot = method.indexOf(u'.'); dot >= 0) {
            // Only the first dot moves: "MenuBar.File.Open.Click();" gives receiver "MenuBar.File"
            // and method "Open.Click".
            receiver += u'.' + method.left(dot);
            method = method.mid(dot + 1);
        }
        return Call(receiver, method, arguments, true, target);
    }

    bool Call(const QString& receiverOrKind, const QString& method, const QString& arguments, bool objectCall,
              TZxActions& target) {
        TZxAction action;
        QString message;
        // The method-call parser builds the action and the message; the action is appended only
        // when it succeeds.
        if (!ParseScriptMethodCall(context_, locals_, receiverOrKind, method, arguments, objectCall, action, message))
            return Fail(message);
        target.Actions.push_back(std::move(action));
        return true;
    }

    // ---- if and loop -------------------------------------------------------

    // A variable of the type that a loop count, a loop break or an if needs.
    bool TypedVariable(const QString& written, TVariableType type, QString& declared) {
        // Found through locals, page and project in that order; the type must match exactly, and
        // the declared name, with its own case, is what gets stored.
        const PVariable v = FindScriptVariable(context_, locals_, written);
        if (!v) return Fail(QStringLiteral("Variable can not be found: \"") + written + QStringLiteral("\"!"));
        if (v->VarType != type) return Fail(QStringLiteral("Incompatible variable type: \"") + written + QStringLiteral("\"!"));
        declared = v->VarName;
        return true;
    }

    bool Loop(const QString& head, QStringView text, TZxActions& target, int depth) {
        if (!Is(head, "loop")) return Fail(kSyntaxError);
        // Here the closing ) is simply the first one in the text, and nothing may follow it.
        const qsizetype close = text.indexOf(u')');
        if (close < 0) return Fail(QStringLiteral("\")\" expected!"));
        if (!TrimScript(text.mid(close + 1)).isEmpty()) return Fail(kSyntaxError);
        const QStringView inside = text.left(close);
        const qsizetype comma = inside.indexOf(u',');
        const QString count = TrimmedScript(comma < 0 ? inside : inside.left(comma));
        // A missing break part and a written "~" both mean no break variable, stored as "~".
        const QString brk = comma < 0 ? QStringLiteral("~") : TrimmedScript(inside.mid(comma + 1));
        QString countName, breakName = QStringLiteral("~");
        if (!TypedVariable(count, vtInteger, countName)) return false;
        if (brk != u"~" && !TypedVariable(brk, vtBoolean, breakName)) return false;
        // The loop is appended before its body is read; if the body fails, ScriptsToActions throws
        // the whole parsed list away.
        TZxAction& loop = target.Actions.emplace_back();
        loop.Command = ctLoop;
        loop.Param1 = countName;
        loop.Param2 = breakName;
        return NestedBlock(loop.Actions1.Edit(), depth);
    }

    bool If(const QString& head, QStringView rest, TZxActions& target, int depth) {
        if (!Is(head, "if")) return Fail(kSyntaxError);
        QString name;
        // Everything after "if" must be the name of one Boolean variable, e.g. "if done" with done
        // declared Boolean.
        if (!TypedVariable(rest.toString(), vtBoolean, name)) return false;
        TZxAction& ifAction = target.Actions.emplace_back();
        ifAction.Command = ctIfThenElse;
        ifAction.Param1 = name;
        ifAction.OptionInt = -1;
        // OptionBool false marks an if with no else yet, which Else checks and then sets.
        ifAction.OptionBool = false;
        return NestedBlock(ifAction.Actions1.Edit(), depth);
    }

    // ---- variable operations -----------------------------------------------

    bool VariableOperation(const QString& targetName, QStringView text, TZxActions& target) {
        QStringView expression = TrimScript(text);
        if (!expression.endsWith(u';')) return Fail(QStringLiteral("Line end \";\" is missing!"));
        expression = TrimScript(expression.chopped(1));
        // A leading ! makes a Not of the single operand after it.
        if (expression.startsWith(u'!'))
            return Add(target, ctNot, targetName, TrimmedScript(expression.mid(1)), QString());
        // + - * / & | = < > (
        std::array<qsizetype, 10> at{};
        if (!FindScriptDelimiters(expression, u"+-*/&|=<>(", at.data())) return Fail(kUnterminated);
        qsizetype op = -1;
        // Indices 2 to 8 are * / & | = < >; + and - (0, 1) are left to Additive and ( (9) to
        // Conversion, so these operators win: "x = a - 1 < b" splits at < with left operand "a -
        // 1".
        for (size_t i = 2; i < 9; ++i)
            if (at[i] >= 0 && (op < 0 || at[i] < op)) op = at[i];
        if (op < 0 && at[9] < 0) return Additive(targetName, expression, target);
        if (op < 0) return Conversion(targetName, expression, target);
        QString left = TrimmedScript(expression.left(op));
        QStringView right = TrimScript(expression.mid(op + 1));
        TCommandType command = ctEqu;
        switch (expression[op].unicode()) {
        case u'*': command = ctMul; break;
        case u'/': command = ctDiv; break;
        case u'&': command = ctAnd; break;
        case u'|': command = ctOr; break;
        case u'=':
            // == is read as =, so both give ctEqu.
            if (right.startsWith(u'=')) right = TrimScript(right.mid(1));
            break;
        case u'<':
            command = ctLess;
            // <> and <= are two-character operators, so their second character is dropped from the
            // right operand.
            if (right.startsWith(u'>')) command = ctInequ;
            else if (right.startsWith(u'=')) command = ctLessOrEqu;
            if (command != ctLess) right = TrimScript(right.mid(1));
            break;
        default:  // '>'
            command = ctGreater;
            if (right.startsWith(u'=')) {
                command = ctGreaterOrEqu;
                right = TrimScript(right.mid(1));
            }
            break;
        }
        return Add(target, command, targetName, left, right.toString());
    }

    // The first "+" or "-" outside constants that is not an exponent sign; -1 when none.
    // One pass over the text: an exponent sign does not restart the scan.
    bool FindAdditive(QStringView text, qsizetype& position) {
        position = -1;
        char16_t quote = 0;  // the quote of the constant the scan is in; 0 outside
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (quote) {
                // Inside a constant only the quote that opened it ends it, so the + in 'a+b' is
                // skipped.
                if (c == quote) quote = 0;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if ((c == u'+' || c == u'-') && !IsExponentSign(text, i)) {
                position = i;
                return true;
            }
        }
        // True unless the text ends inside a constant, which fails as unterminated.
        return quote == 0 || Fail(kUnterminated);
    }

    bool Additive(const QString& targetName, QStringView expression, TZxActions& target) {
        QString sign;
        QStringView rest = expression;
        // One leading sign is taken off and later put back on the left operand; a second sign
        // right after it fails.
        if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
            sign = rest.left(1).toString();
            rest = TrimScript(rest.mid(1));
            if (rest.startsWith(u'+') || rest.startsWith(u'-')) return Fail(kSyntaxError);
        }
        qsizetype op = -1;
        if (!FindAdditive(rest, op)) return false;
        // Traces: "5" is an assignment, "-a + b" becomes ctAdd with operands "-a" and "b", and
        // "1E-5" stays an assignment because its - is an exponent sign.
        if (op < 0) return Add(target, ctAssign, targetName, sign + rest.toString(), QString());
        return Add(target, rest[op] == u'+' ? ctAdd : ctSub, targetName, sign + TrimmedScript(rest.left(op)),
                   TrimmedScript(rest.mid(op + 1)));
    }

    bool Conversion(const QString& targetName, QStringView expression, TZxActions& target) {
        const qsizetype open = expression.indexOf(u'(');
        // Reached only when the text holds a (; the function name is what comes before it,
        // lower-cased.
        const QString function = TrimmedScript(expression.left(open)).toLower();
        QStringView inside = expression.mid(open + 1);
        if (!inside.endsWith(u')')) return Fail(kSyntaxError);
        inside = TrimScript(inside.chopped(1));
        TCommandType command = ctClosePage;
        // Each command from ctTrunc to ctStrToDateTime is tried by name without regard to case;
        // command left at ctClosePage means no name matched.
        for (int c = ctTrunc; c <= ctStrToDateTime; ++c)
            if (function == GetCommandName(static_cast<TCommandType>(c)).toLower()) command = static_cast<TCommandType>(c);
        if (command == ctClosePage) return Fail(kSyntaxError);
        qsizetype comma = -1;
        // The first comma outside constants starts a second argument; without one the single
        // argument goes to Param2 alone.
        if (!FindScriptDelimiter(inside, u',', comma)) return Fail(kUnterminated);
        if (comma < 0) return Add(target, command, targetName, inside.toString(), QString());
        return Add(target, command, targetName, TrimmedScript(inside.left(comma)), TrimmedScript(inside.mid(comma + 1)));
    }

    // Appends the operation and lets the interpreter check it, which brings
    // its parameters into their canonical form.
    bool Add(TZxActions& target, TCommandType command, const QString& p1, const QString& p2, const QString& p3) {
        // The action is appended first so the check can rewrite its parameters in place; on
        // failure it stays appended, but the failed parse discards the list.
        TZxAction& a = target.Actions.emplace_back();
        a.Command = command;
        a.Param1 = p1;
        a.Param2 = p2;
        a.Param3 = p3;
        QString message;
        try {
            if (context_.CheckVariableCommand(a, locals_, message)) return true;
        } catch (const Exception& e) {
            // the check raises some faults (an omitted operand) even in check mode
            message = e.Message;
        }
        return Fail(message);
    }

    const QStringList& lines_;
    TScriptContext& context_;
    TVariable* locals_;
    bool declarations_;
    // The line being read, shared by every step; Block leaves it on each block's "}" so the caller
    // continues after it.
    int line_ = 0;
    QString message_;
};
} // namespace

// Returns the failing 0-based line with error filled in, or -1 with error cleared.
int ScriptsToActions(const QStringList& lines, TScriptContext& context, bool declarations, TZxActions& target,
                     TVariable& locals, TScriptError& error) {
    // parse into copies: a failed parse leaves the list and its locals as they were
    TVariable declared(QString(), vtArray);
    // With declarations the header fills a fresh array and the body resolves names only against
    // it; without them the caller's locals are searched as they are.
    TScriptParser parser(lines, context, declarations ? &declared : &locals, declarations);
    TZxActions parsed;
    if (!parser.Parse(parsed)) {
        error = TScriptError{parser.Message(), parser.LineIndex()};
        return error.Line;
    }
    // Swapping hands the new list over and leaves the old actions in parsed, released when it goes
    // out of scope.
    target.Actions.swap(parsed.Actions);
    if (declarations) locals.ArrayValue.swap(declared.ArrayValue);
    error = TScriptError{};
    return -1;
}
