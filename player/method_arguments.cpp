/*
 * Turns a method call's stored argument text, one argument per line, into the variable array that
 * a method kind executes with. Each line resolves to a local, a page or a project variable by that
 * name, or else to a raw constant holding its text. StringToMethodVariables does this afresh on
 * every call and serves CallMethodCommand. RunValuesOnlyMethodCall compiles the lines once into
 * the compiled action and reuses them on later runs, together with their slots and raw constants.
 */
#include "player/method_arguments.h"

#include "model/block_io.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

namespace {
// Lookup order gives locals precedence over page variables, and page variables over project ones.
// Null means the caller substitutes a raw constant.
PVariable argumentVariable(const QString& line, TPageFormBase* form, const TVariable* locals) {
    if (IsOmittedArgumentLine(line)) return nullptr;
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

QStringList MethodArgumentLines(const QString& text) {
    QStringList lines = SplitStoredLines(text);
    // Too many lines yield an empty list, so the call runs as one without arguments.
    if (lines.size() > kMaxArgumentLines) lines.clear();
    return lines;
}

TMethodArguments StringToMethodVariables(TPageFormBase* form, const QString& text, const TVariable* localVariables,
                                         const TPointerValue& receiver, bool hasReceiver) {
    const QStringList lines = MethodArgumentLines(text);
    TMethodArguments args;
    args.Count = static_cast<int>(lines.size());
    if (args.Count == 0 && !hasReceiver) return args;
    // A receiver with no lines still needs a single slot to hold it.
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
#include "player/compiled_actions.h"
#include "player/fast_commands.h"
#include "player/interpreter.h"

void CallMethodCommand(const TZxAction& action, TPageFormBase* form, TVariable* localVariables) {
    TMethodArguments args = StringToMethodVariables(form, action.Param3, localVariables, {}, false);
    ExecuteMethod(action.OptionInt, action.Param2, args.Variables, args.Count, false);
}

namespace {
// The argument lines of a call as StringToMethodVariables reads them.
std::unique_ptr<TCompiledArguments> compileArguments(const QString& text) {
    // Raw and Slots start empty and get filled during the calls, not here.
    auto compiled = std::make_unique<TCompiledArguments>();
    const QStringList lines = MethodArgumentLines(text);
    compiled->Count = static_cast<int>(lines.size());
    const size_t n = static_cast<size_t>(compiled->Count);
    compiled->Lines.resize(n);
    compiled->Raw.resize(n);
    compiled->Slots.resize(n);
    for (size_t i = 0; i < n; ++i) compiled->Lines[i].Reset(lines[static_cast<qsizetype>(i)]);
    return compiled;
}
} // namespace

bool RunValuesOnlyMethodCall(const TZxAction& action, TCompiledAction& compiled, TPageFormBase* form,
                             TVariable* localVariables, uint64_t& scope) {
    const int32_t kind = action.OptionInt;
    const TMethodKindEntry* entry = FindMethodKindEntry(kind);
    // Returning false leaves the call unperformed, so it must be run another way.
    if (!entry || !entry->ValuesOnly || !entry->ExecuteMethod || HasGenericMethods(kind)) return false;
    // The compiled lines are built once per action and kept on it for later runs.
    if (!compiled.Arguments) compiled.Arguments = compileArguments(action.Param3);
    TCompiledArguments& args = *compiled.Arguments;
    // a call without arguments does nothing (as ExecuteMethod has it)
    if (args.Count == 0) return true;
    // The scope is numbered at most once per caller's scope value, because scope is passed by
    // reference and reused across calls.
    if (scope == 0) scope = NumberListScopes(form, localVariables);
    // a call whose answers were checked since nothing could change them takes them as they are
    const bool checked = compiled.Checked == TCompiledChecks::Current();
    for (size_t i = 0; i < args.Lines.size(); ++i) {
        TCompiledOperand& line = args.Lines[i];
        TVariable* v = nullptr;
        // The remembered variable is trusted only when the checks are current. Otherwise the line
        // is resolved again.
        if (!checked || !line.RememberedUnchecked(scope, v))
            v = line.Omitted() ? nullptr : RememberedOperand(line, scope, form, localVariables);
        if (v) {
            // the variable's list holds it for the length of the call: the
            // slot does not own it
            args.Slots[i] = PVariable(PVariable(), v);
        } else {
            // writers leave a raw constant as it is, so one serves every call
            if (!args.Raw[i]) args.Raw[i] = raw(line.Text());
            args.Slots[i] = args.Raw[i];
        }
    }
    entry->ExecuteMethod(action.Param2, args.Slots, args.Count, false);
    return true;
}
