#include "player/flat_body.h"

#include "player/method_arguments.h"

#include <limits>

bool TFlatBody::integerOperand(TCompiledOperand& operand, uint64_t scope, const int32_t*& value) {
    TVariable* v = nullptr;
    if (!operand.RememberedUnchecked(scope, v)) return false;
    if (v) {
        if (v->VarType != vtInteger) return false;
        value = &v->IntValue;
        return true;
    }
    int32_t constant = 0;
    if (!operand.Integer(constant)) return false;
    constants_.push_back(constant);
    value = &constants_.back();
    return true;
}

// The inline join of a string target's own text and a text (a string variable
// other than the target, or a constant) as a step; false when the action is
// not one.
bool TFlatBody::layOutAppend(TCompiledAction& compiled, uint64_t scope, TVariable* target, TOp& op) {
    TVariable* a = nullptr;
    TVariable* b = nullptr;
    if (!compiled.Operand(2).RememberedUnchecked(scope, a) || a != target ||
        !compiled.Operand(3).RememberedUnchecked(scope, b) || b == target)
        return false;
    if (b) {
        if (b->VarType != vtString) return false;
        op.Text = &b->StringValue;
    } else {
        texts_.push_back(compiled.Operand(3).Unquoted());
        op.Text = &texts_.back();
    }
    op.Step = TStep::Append;
    op.Target = target;
    return true;
}

// Fills op with the step of an action whose answers fit one, as the inline
// command would take them; leaves it a call of the inline command otherwise.
void TFlatBody::layOut(TCommandType command, TCompiledAction& compiled, uint64_t scope, TOp& op) {
    TVariable* target = nullptr;
    if (!compiled.Operand(1).RememberedUnchecked(scope, target) || !target) return;
    if (command == ctAdd && target->VarType == vtString) {
        layOutAppend(compiled, scope, target, op);
        return;
    }
    if (command == ctIntToStr) {
        // the inline conversion: a string target (it was made one) and an integer variable
        TVariable* source = nullptr;
        if (target->VarType != vtString || !compiled.Operand(2).RememberedUnchecked(scope, source) || !source ||
            source->VarType != vtInteger)
            return;
        op.Step = TStep::IntegerText;
        op.Target = target;
        op.X = &source->IntValue;
        return;
    }
    TStep step = TStep::Inline;
    switch (command) {
    case ctAdd: step = TStep::Add; break;
    case ctSub: step = TStep::Sub; break;
    case ctMul: step = TStep::Mul; break;
    case ctLess: case ctGreater: case ctLessOrEqu: case ctGreaterOrEqu: step = TStep::Order; break;
    default: return;
    }
    const size_t kept = constants_.size();
    if (step == TStep::Add || step == TStep::Sub || step == TStep::Mul) {
        if (target->VarType != vtInteger || !integerOperand(compiled.Operand(2), scope, op.X) ||
            !integerOperand(compiled.Operand(3), scope, op.Y)) {
            constants_.resize(kept);
            return;
        }
    } else {
        // the inline order: a Boolean target (it was made one), a number
        // variable, and a number variable or constant
        const auto number = [](const TVariable* v) { return v->VarType == vtInteger || v->VarType == vtFloat; };
        TVariable* a = nullptr;
        TVariable* b = nullptr;
        if (target->VarType != vtBoolean || !compiled.Operand(2).RememberedUnchecked(scope, a) || !a || !number(a) ||
            !compiled.Operand(3).RememberedUnchecked(scope, b))
            return;
        if (b) {
            if (!number(b)) return;
        } else {
            TCompiledOperand& c = compiled.Operand(3);
            int32_t i = 0;
            if (c.Integer(i)) op.Constant = i;
            else if (!c.Float(op.Constant)) return;
        }
        op.Command = command;
        op.A = a;
        op.B = b;
        // two integers are compared as integers, which gives what their
        // order as numbers gives (the kinds found stay while the layout stands)
        if (a->VarType == vtInteger && (!b || b->VarType == vtInteger)) {
            int32_t constant = 0;
            if (b || compiled.Operand(3).Integer(constant)) {
                if (!b) constants_.push_back(constant);
                op.X = &a->IntValue;
                op.Y = b ? &b->IntValue : &constants_.back();
                switch (command) {
                case ctLess: step = TStep::Less; break;
                case ctGreater: step = TStep::Greater; break;
                case ctLessOrEqu: step = TStep::LessOrEqu; break;
                default: step = TStep::GreaterOrEqu; break;
                }
            }
        }
    }
    op.Step = step;
    op.Target = target;
}

bool TFlatBody::layOutCall(TCompiledAction& call, uint64_t current) {
    // the method as its last call found it, if that call changed values only
    // under this check number, so that nothing could have changed the method,
    // its variables or what its names found since
    const TCalledMethod* called = call.Called.get();
    if (!called || called->Checks != current || !called->Method || called->Scope == 0) return false;
    const TZxActions& method = *called->Method;
    TCompiledList* compiled = TCompiledList::For(method);
    const size_t count = method.Actions.size();
    if (!compiled || count == 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const TZxAction& action = method.Actions[i];
        TCompiledAction* entry = IsVariableCommand(action.Command) ? compiled->Entry(method, i) : nullptr;
        if (!entry || entry->Checked != current) return false;
        TOp op;
        layOut(action.Command, *entry, called->Scope, op);
        // only steps on values: the general command has no place in a
        // method's actions laid out in its caller's body
        if (op.Step == TStep::Inline) return false;
        ops_.push_back(op);
    }
    return true;
}

// A values-only method call, or a branch on a Boolean variable, that ran as
// part of the list with its answers at hand; false for anything else.
bool TFlatBody::layOutSite(const TZxAction& action, TCompiledAction& entry, uint64_t scope, TOp& op) {
    op.Action = &action;
    if (action.Command == ctCallMethod) {
        if (!entry.Arguments) return false;
        op.Step = TStep::Call;
        op.Entry = &entry;
        return true;
    }
    TVariable* v = nullptr;
    if (action.Command != ctIfThenElse || action.OptionInt >= 0 || !entry.Operand(1).RememberedUnchecked(scope, v) ||
        !v || v->VarType != vtBoolean)
        return false;
    op.Step = TStep::Branch;
    op.X = &v->IntValue;
    return true;
}

bool TFlatBody::Build(const TZxActions& body, TCompiledList& compiled, uint64_t scope) {
    const uint64_t current = TCompiledChecks::Current();
    checks_ = 0;
    ops_.clear();
    constants_.clear();
    texts_.clear();
    const size_t count = body.Actions.size();
    const auto refuse = [&] {
        ops_.clear();
        constants_.clear();
        texts_.clear();
        refused_ = current;
        return false;
    };
    if (count == 0 || count > std::numeric_limits<uint32_t>::max()) return refuse();
    ops_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const TZxAction& action = body.Actions[i];
        if (action.Command == ctCallCustomMethod) {
            // a call of a method made only of steps on values: its steps in
            // place of the call
            TCompiledAction* call = compiled.Entry(body, i);
            if (!call || !layOutCall(*call, current)) return refuse();
            continue;
        }
        if (action.Command == ctCallMethod || action.Command == ctIfThenElse) {
            TCompiledAction* entry = scope != 0 ? compiled.Entry(body, i) : nullptr;
            TOp op;
            op.Index = static_cast<uint32_t>(i);
            if (!entry || entry->Checked != current || !layOutSite(action, *entry, scope, op)) return refuse();
            ops_.push_back(op);
            continue;
        }
        // a pass that numbered no scopes ran no variable command inline
        TCompiledAction* entry = IsVariableCommand(action.Command) && scope != 0 ? compiled.Entry(body, i) : nullptr;
        if (!entry || entry->Checked != current) return refuse();
        TOp op;
        op.Index = static_cast<uint32_t>(i);
        layOut(action.Command, *entry, scope, op);
        ops_.push_back(op);
    }
    checks_ = current;
    scope_ = scope;
    return true;
}

size_t TFlatBody::runSite(const TOp& op, TPageFormBase* form, TVariable* locals, uint64_t& scope) const {
    if (op.Step == TStep::Call) {
        // the kind's routines are never replaced while methods run: it
        // changes values only still
        if (!RunValuesOnlyMethodCall(*op.Action, *op.Entry, form, locals, scope)) return op.Index;
        return kWholePass;
    }
    RunBranchArm(*op.X != 0 ? *op.Action->Actions1 : *op.Action->Actions2, form, locals, scope);
    // the arm did more than change values: the rest of the pass goes the general way
    return Holds(scope) ? kWholePass : op.Index + 1;
}

size_t TFlatBody::runInline(const TOp& op, const TZxActions& body, TCompiledList& compiled, TPageFormBase* form,
                            TVariable* locals, uint64_t& scope) const {
    TCompiledAction* entry = compiled.Entry(body, op.Index);
    if (!entry) return op.Index;
    RunListVariableCommand(body.Actions[op.Index], *entry, form, locals, scope);
    // the general command ran instead: the rest of the pass goes the general way
    return Holds(scope) ? kWholePass : op.Index + 1;
}
