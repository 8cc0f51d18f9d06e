#include "player/method_arguments.h"

#include "model/block_io.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

namespace {
PVariable argumentVariable(const QString& line, TPageFormBase* form, const TVariable* locals) {
    if (line == QStringLiteral("~")) return nullptr;  // the omitted-argument mark names no variable
    if (PVariable v = FindLocalVariable(locals, line)) return v;
    if (form)
        if (PVariable v = form->GetVariable(line)) return v;
    return FindProjectVariable(line);
}

PVariable raw(const QString& text) {
    auto v = NewVariable(QString(), vtRaw);
    v->StringValue = text;
    return v;
}
} // namespace

TMethodArguments StringToMethodVariables(TPageFormBase* form, const QString& text, const TVariable* localVariables,
                                         const TPointerValue& receiver, bool hasReceiver) {
    const QStringList lines = SplitStoredLines(text);
    TMethodArguments args;
    args.Count = lines.size() > kMaxArgumentLines ? 0 : static_cast<int>(lines.size());
    if (args.Count == 0 && !hasReceiver) return args;
    if (args.Count == 0) args.Count = 1;
    args.Variables.resize(static_cast<size_t>(args.Count));
    for (int i = 0; i < args.Count; ++i) {
        if (i == 0 && hasReceiver) {
            auto slot = NewVariable(QString(), vtRaw);
            slot->PointerValue = receiver;
            args.Variables[0] = slot;
            continue;
        }
        const QString line = lines.value(i);
        PVariable v = argumentVariable(line, form, localVariables);
        args.Variables[static_cast<size_t>(i)] = v ? v : raw(line);
    }
    return args;
}

#include "catalogue/catalogue.h"
#include "player/interpreter.h"

void CallMethodCommand(const TZxAction& action, TPageFormBase* form, TVariable* localVariables) {
    TMethodArguments args = StringToMethodVariables(form, action.Param3, localVariables, {}, false);
    ExecuteMethod(action.OptionInt, action.Param2, args.Variables, args.Count, false);
}
