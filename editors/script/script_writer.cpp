#include "editors/script/script_writer.h"

#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "editors/script/method_call.h"
#include "model/block_io.h"
#include "editors/script/script_text.h"
#include "editors/script/signature_row.h"

namespace {
// The text between the operands of the two-operand operations, by command.
const char* OperatorText(TCommandType c) {
    switch (c) {
    case ctAdd: return " + ";
    case ctSub: return " - ";
    case ctMul: return " * ";
    case ctDiv: return " / ";
    case ctAnd: return " & ";
    case ctOr: return " | ";
    case ctEqu: return " = ";
    case ctInequ: return " <> ";
    case ctLess: return " < ";
    case ctGreater: return " > ";
    case ctLessOrEqu: return " <= ";
    case ctGreaterOrEqu: return " >= ";
    default: return nullptr;
    }
}

class TScriptWriter {
public:
    TScriptWriter(TScriptWriteResult& result, bool isWeb, const TScriptContext* context, const TVariable* locals)
        : out_(result), isWeb_(isWeb), context_(context), locals_(locals) {}

    bool Block(const TZxActions& actions, int tabs, bool outermost) {
        if (tabs / 2 > kMaxScriptNesting) {
            out_.Message = ScriptNestingMessage();
            return false;
        }
        const QString braces(tabs, u' ');
        const QString statements(tabs + 2, u' ');
        out_.Lines << braces + u'{';
        for (const TZxAction& a : actions.Actions)
            if (!Statement(a, statements, tabs + 2)) return false;
        if (outermost) {
            out_.Lines << statements;
            out_.CaretLine = static_cast<int>(out_.Lines.size()) - 1;
            out_.CaretColumn = static_cast<int>(statements.size());
        }
        out_.Lines << braces + u'}';
        return true;
    }

private:
    bool Refuse(TCommandType c, const QString& reason = QString()) {
        out_.Message = QStringLiteral("Can not convert \"") + GetCommandName(c) + QStringLiteral("\" action to script!");
        if (!reason.isEmpty()) out_.Message += u' ' + reason;
        return false;
    }

    // A statement stands on one line: a value holding a line break would be
    // cut in two and could not be read back.
    static bool HasLineBreak(const TZxAction& a, bool withArguments) {
        const auto broken = [](const QString& t) { return t.contains(u'\r') || t.contains(u'\n'); };
        return broken(a.Param1) || broken(a.Param2) || (!withArguments && broken(a.Param3));
    }

    // The argument list of a method call: an empty cell is written "~" where
    // the argument may be omitted; one that may not be omitted is refused.
    bool Arguments(const TZxAction& a, qsizetype from, QString& text) {
        const QStringList lines = SplitStoredLines(a.Param3);
        const QStringList shown = ScriptCallArguments(a, 0, context_, locals_);
        const std::vector<TSignatureRow> rows = MethodSignatureRows(a.OptionInt, a.Param2, isWeb_);
        QStringList written;
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (!lines[i].isEmpty()) {
                written << shown[i];
                continue;
            }
            const TSignatureRow* row = i < qsizetype(rows.size()) ? &rows[size_t(i)] : nullptr;
            if (!row || row->IsRequest()) {
                const QString name = row ? row->Name : QString::number(i - from + 1);
                return Refuse(a.Command, QStringLiteral("The argument \"%1\" is empty and can not be omitted.").arg(name));
            }
            written << QStringLiteral("~");
        }
        text = written.join(QStringLiteral(", "));
        return true;
    }

    bool Statement(const TZxAction& a, const QString& ind, int tabs) {
        const QString eq = QStringLiteral(" = ");
        const bool call = a.Command == ctCallObjectMethod || a.Command == ctCallMethod;
        if (HasLineBreak(a, call)) return Refuse(a.Command, QStringLiteral("A value holds a line break."));
        QString arguments;
        switch (a.Command) {
        case ctIfThenElse:
            // a condition kind has no script form: it would come back as a variable test
            if (a.OptionInt >= 0) return Refuse(a.Command);
            out_.Lines << ind + QStringLiteral("if ") + a.Param1;
            if (!Block(*a.Actions1, tabs, false)) return false;
            if (a.Actions2->Actions.empty()) return true;
            out_.Lines << ind + QStringLiteral("else");
            return Block(*a.Actions2, tabs, false);
        case ctLoop:
            out_.Lines << ind + QStringLiteral("loop (") + a.Param1 + QStringLiteral(", ") + a.Param2 + u')';
            return Block(*a.Actions1, tabs, false);
        case ctCallObjectMethod:
            if (!Arguments(a, 1, arguments)) return false;
            out_.Lines << ind + a.Param1 + u'.' + a.Param2 + u'(' + arguments + QStringLiteral(");");
            return true;
        case ctCallMethod:
            if (!Arguments(a, 0, arguments)) return false;
            out_.Lines << ind + u'[' + GetMethodKindName(a.OptionInt) + QStringLiteral("].") + a.Param2 + u'(' +
                              arguments + QStringLiteral(");");
            return true;
        case ctCallCustomMethod: out_.Lines << ind + a.Param1 + u';'; return true;
        case ctAssign: out_.Lines << ind + a.Param1 + eq + a.Param2 + u';'; return true;
        case ctNot: out_.Lines << ind + a.Param1 + QStringLiteral(" = ! ") + a.Param2 + u';'; return true;
        default: break;
        }
        if (const char* op = OperatorText(a.Command)) {
            out_.Lines << ind + a.Param1 + eq + a.Param2 + QLatin1String(op) + a.Param3 + u';';
            return true;
        }
        if (a.Command >= ctTrunc && a.Command <= ctStrToDateTime) {
            QString line = ind + a.Param1 + eq + GetCommandName(a.Command) + u'(' + a.Param2;
            if (!a.Param3.isEmpty()) line += QStringLiteral(", ") + a.Param3;
            out_.Lines << line + QStringLiteral(");");
            return true;
        }
        return Refuse(a.Command);
    }

    TScriptWriteResult& out_;
    bool isWeb_;
    const TScriptContext* context_;
    const TVariable* locals_;
};
} // namespace

TScriptWriteResult ActionsToScripts(const TZxActions& actions, const TVariable& locals, bool isSub, bool isWeb,
                                    const TScriptContext* context) {
    TScriptWriteResult result;
    QStringList& lines = result.Lines;
    const bool hasLocals = !locals.ArrayValue.empty();
    if (!isSub)
        lines << (hasLocals ? QStringLiteral("`-----Local Variables-----`")
                            : QStringLiteral("`You can add local variables here`"));
    else if (hasLocals)
        lines << QStringLiteral("`Local Variables inherited, do not edit`");
    for (const PVariable& v : locals.ArrayValue)
        if (v) lines << GetVariableTypeName(v->VarType) + u' ' + v->VarName + u';';
    lines << QString() << QStringLiteral("`-----begin-----`");
    TScriptWriter writer(result, isWeb, context, &locals);
    if (!writer.Block(actions, 0, true)) return result;
    lines << QStringLiteral("`-----end-----`");
    result.Ok = true;
    return result;
}
