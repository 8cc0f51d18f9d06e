#pragma once
// A loop body whose actions all ran on the inline path (player/fast_commands.h)
// in one pass, laid out flat for the passes after it: each integer sum,
// difference, product and order of numbers (of two integers, compared as
// integers) becomes one step on the values it found, and so do a text
// appended to a string variable (another string variable's text or a
// constant) and an integer variable's text; any other text joined stays a
// call of the inline command. A call of a built-in method that changes values
// only stays a call of it, and a branch on a Boolean variable becomes a step
// on the variable found that runs the arm chosen as part of the list. A call
// of a custom method whose actions are all such steps, and whose last call
// changed values only, is laid out as the method's steps.
// The layout stands for the body only while the check number it was made under
// is current: the inline commands change values and nothing else, so until
// something else runs the variables found, their kinds, the methods called and
// the constants read stay what they were.

#include "model/actions.h"
#include "player/compiled_actions.h"
#include "player/fast_commands.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class TPageFormBase;

// Runs an arm of a branch on a Boolean variable as part of the running list
// (the interpreter's).
void RunBranchArm(const TZxActions& arm, TPageFormBase* form, TVariable* locals, uint64_t& scope);

class TFlatBody {
public:
    // Lays out body from its compiled form, whose every action has just run
    // inline in the scopes numbered scope under the current check number.
    // False, with nothing laid out, when an action's answers are not at hand
    // (Refused then tells so until the number changes).
    bool Build(const TZxActions& body, TCompiledList& compiled, uint64_t scope);

    // Did the body not fit the layout under check number checks? It cannot
    // fit until the number changes (a pass of a body that calls a method
    // changing values only keeps it).
    bool Refused(uint64_t checks) const { return refused_ == checks; }

    // Does the layout stand for the body now?
    [[gnu::always_inline]] bool Holds(uint64_t scope) const {
        return checks_ != 0 && checks_ == TCompiledChecks::Current() && scope == scope_;
    }

    static constexpr size_t kWholePass = SIZE_MAX;
    // Runs one pass from the layout. Returns kWholePass, or the place of the
    // first action left for the general run: a step kept as a call of the
    // inline command that fell back to the general command, after which
    // nothing laid out can be trusted.
    [[gnu::always_inline]] size_t Run(const TZxActions& body, TCompiledList& compiled, TPageFormBase* form,
                                      TVariable* locals, uint64_t& scope) const {
        for (const TOp& op : ops_) {
            switch (op.Step) {
            case TStep::Add: op.Target->IntValue = IntegerArithmetic<ctAdd>(*op.X, *op.Y); break;
            case TStep::Sub: op.Target->IntValue = IntegerArithmetic<ctSub>(*op.X, *op.Y); break;
            case TStep::Mul: op.Target->IntValue = IntegerArithmetic<ctMul>(*op.X, *op.Y); break;
            case TStep::Order:
                op.Target->VarType = vtBoolean;
                op.Target->SetBool(NumberOrder(op.Command, NumberOf(*op.A), op.B ? NumberOf(*op.B) : op.Constant));
                break;
            case TStep::Less: op.Target->SetBool(*op.X < *op.Y); break;
            case TStep::Greater: op.Target->SetBool(*op.X > *op.Y); break;
            case TStep::LessOrEqu: op.Target->SetBool(*op.X <= *op.Y); break;
            case TStep::GreaterOrEqu: op.Target->SetBool(*op.X >= *op.Y); break;
            case TStep::Append: AppendText(op.Target->StringValue, *op.Text); break;
            case TStep::IntegerText: SetDecimalText(op.Target->StringValue, *op.X); break;
            case TStep::Call:
            case TStep::Branch:
                if (const size_t next = runSite(op, form, locals, scope); next != kWholePass) return next;
                break;
            case TStep::Inline:
                if (const size_t next = runInline(op, body, compiled, form, locals, scope); next != kWholePass)
                    return next;
                break;
            }
        }
        return kWholePass;
    }

private:
    // Less .. GreaterOrEqu: the order of two integers (X and Y), into a
    // Boolean target; IntegerText: the text of an integer (X) into a string
    // target; Call: a values-only method call (Action, Entry); Branch: the arm
    // of Action that the Boolean at X chooses
    enum class TStep : uint8_t {
        Add, Sub, Mul, Order, Less, Greater, LessOrEqu, GreaterOrEqu, Append, IntegerText, Call, Branch, Inline
    };
    struct TOp {
        TStep Step = TStep::Inline;
        TCommandType Command = ctAdd;  // order: the comparison
        uint32_t Index = 0;            // the action's place in the body (inline calls)
        TVariable* Target = nullptr;
        // integer operands (arithmetic, and the order of two integers): a
        // variable's value, or a constant of constants_
        const int32_t* X = nullptr;
        const int32_t* Y = nullptr;
        const TVariable* A = nullptr;  // order: the number compared
        const TVariable* B = nullptr;  // order: the number it is compared with; null for Constant
        double Constant = 0.0;
        const QString* Text = nullptr;  // append: a variable's text, or a constant of texts_
        const TZxAction* Action = nullptr;  // call, branch
        TCompiledAction* Entry = nullptr;   // call
    };

    [[gnu::noinline]] size_t runInline(const TOp& op, const TZxActions& body, TCompiledList& compiled,
                                       TPageFormBase* form, TVariable* locals, uint64_t& scope) const;
    [[gnu::noinline]] size_t runSite(const TOp& op, TPageFormBase* form, TVariable* locals, uint64_t& scope) const;
    bool layOutSite(const TZxAction& action, TCompiledAction& entry, uint64_t scope, TOp& op);
    bool integerOperand(TCompiledOperand& operand, uint64_t scope, const int32_t*& value);
    bool layOutAppend(TCompiledAction& compiled, uint64_t scope, TVariable* target, TOp& op);
    bool layOutCall(TCompiledAction& call, uint64_t current);
    void layOut(TCommandType command, TCompiledAction& compiled, uint64_t scope, TOp& op);

    std::vector<TOp> ops_;
    std::deque<int32_t> constants_;  // the operands point into it: it only grows while it is laid out
    std::deque<QString> texts_;      // the same for the appended constants
    uint64_t checks_ = 0;   // the check number the layout was made under; 0: none
    uint64_t scope_ = 0;
    uint64_t refused_ = 0;  // the check number under which the body did not fit
};
