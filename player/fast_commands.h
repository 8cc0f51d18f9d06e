#pragma once
// The variable commands of a running list that are run most (a counter in a
// loop, a comparison, texts joined), on their compiled form and inline, so
// that a loop of them runs without a call per command. Everything else goes
// to RunCompiledVariableCommand (player/variable_commands.h).

#include "model/records.h"
#include "player/compiled_actions.h"
#include "player/variable_commands.h"

#include <QtCore/QString>
#include <cstdint>
#include <cstring>

class TPageFormBase;

// 32-bit results wrap on overflow: computed in 64 bits, then truncated.
inline int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The integer arithmetic of the inline path.
template <TCommandType command>
[[gnu::always_inline]] inline int32_t IntegerArithmetic(int32_t x, int32_t y) {
    static_assert(command == ctAdd || command == ctSub || command == ctMul);
    return Wrap32(command == ctAdd ? int64_t{x} + y : command == ctSub ? int64_t{x} - y : int64_t{x} * y);
}

// The order commands of the inline path (ctLess, ctGreater, ctLessOrEqu,
// ctGreaterOrEqu) on two numbers.
[[gnu::always_inline]] inline bool NumberOrder(TCommandType command, double x, double y) {
    switch (command) {
    case ctLess: return x < y;
    case ctGreater: return x > y;
    case ctLessOrEqu: return x <= y;
    default: return x >= y;
    }
}

// Appends text to target, as QString::append does. When target's memory is
// its own and has room at its end (a text built up in a loop has, most of
// the time: Qt grows it by half again), the units are copied straight in,
// without Qt's calls.
[[gnu::always_inline]] inline void AppendText(QString& target, const QString& text) {
    QString::DataPointer& d = target.data_ptr();
    const qsizetype n = text.size();
    if (!d.needsDetach() && n <= d.freeSpaceAtEnd()) [[likely]] {
        // Qt keeps room for the terminating zero beyond the capacity
        char16_t* out = d.data() + d.size;
        if (n == 1)
            *out = text.front().unicode();
        else
            std::memcpy(out, text.constData(), static_cast<size_t>(n) * sizeof(char16_t));
        d.size += n;
        d.data()[d.size] = u'\0';
    } else {
        target.append(text);
    }
}

// Sets target to the decimal form of value, as IntToStr gives it. When
// target's memory is its own and holds the digits, they are written into it
// without a new text.
inline void SetDecimalText(QString& target, int32_t value) {
    // the digits from the last, two at a time
    char16_t digits[12];
    char16_t* const end = digits + 12;
    char16_t* p = end;
    uint32_t m = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    while (m >= 100) {
        const uint32_t pair = m % 100;
        m /= 100;
        *--p = static_cast<char16_t>(u'0' + pair % 10);
        *--p = static_cast<char16_t>(u'0' + pair / 10);
    }
    if (m >= 10) {
        *--p = static_cast<char16_t>(u'0' + m % 10);
        *--p = static_cast<char16_t>(u'0' + m / 10);
    } else {
        *--p = static_cast<char16_t>(u'0' + m);
    }
    if (value < 0) *--p = u'-';
    const qsizetype n = end - p;
    QString::DataPointer& d = target.data_ptr();
    if (d.needsDetach() || n > d.size + d.freeSpaceAtEnd()) [[unlikely]] {
        QString text;
        text.reserve(11);  // room for any 32-bit value, so that the next ones fit
        target = std::move(text);
    }
    // straight into the target's own memory (Qt keeps room for the
    // terminating zero beyond the capacity)
    QString::DataPointer& out = target.data_ptr();
    char16_t* to = out.data();
    for (qsizetype k = 0; k < n; ++k) to[k] = p[k];
    to[n] = u'\0';
    out.size = n;
}

inline double NumberOf(const TVariable& v) {
    return v.VarType == vtInteger ? static_cast<double>(v.IntValue) : v.FloatValue;
}

// The variable a compiled operand names in the scopes numbered scope (null:
// none, a constant): remembered, or looked up and remembered.
[[gnu::always_inline]] inline TVariable* RememberedOperand(TCompiledOperand& operand, uint64_t scope,
                                                           TPageFormBase* form, const TVariable* locals) {
    TVariable* v = nullptr;
    if (operand.Remembered(scope, v)) [[likely]]
        return v;
    return FindAndRememberOperand(operand, scope, form, locals);
}

// The common shapes of the arithmetic, order and conversion commands in a
// running list, run without the general command: integer arithmetic of
// integer variables and integer constants into an integer variable, the
// joining of two texts (string variables or constants) into a string
// variable, the order of two integer or float operands, and an integer
// variable's text into a string variable. They give what the general command
// gives for them. Anything else, an error included, is left to the general command
// (false, nothing changed), which finds the same variables again, now
// remembered.
class TFastCommand {
public:
    TFastCommand(TCompiledAction& compiled, TPageFormBase* form, TVariable* locals, uint64_t& scope)
        : compiled_(compiled), form_(form), locals_(locals), listScope_(scope), scope_(scope),
          checked_(compiled.Checked == TCompiledChecks::Current()) {}

    // True when the command ran here; the action's answers then count as
    // checked until the next TCompiledChecks::Forget.
    [[gnu::always_inline]] bool Run(TCommandType command) {
        if (scope_ == 0) [[unlikely]]
            scope_ = listScope_ = NumberListScopes(form_, locals_);
        bool done = false;
        switch (command) {
        case ctAdd: done = Arithmetic<ctAdd>(); break;
        case ctSub: done = Arithmetic<ctSub>(); break;
        case ctMul: done = Arithmetic<ctMul>(); break;
        case ctLess: case ctGreater: case ctLessOrEqu: case ctGreaterOrEqu: done = Order(command); break;
        case ctIntToStr: done = IntegerText(); break;
        default: break;
        }
        if (done && !checked_) compiled_.Checked = TCompiledChecks::Current();
        return done;
    }

private:
    // The variable the parameter names (null: none); false for the omitted mark.
    [[gnu::always_inline]] bool Operand(int which, TVariable*& v) {
        TCompiledOperand& c = compiled_.Operand(which);
        // answers checked since nothing could change them are taken as they
        // are (a checked action has no omitted operand: every shape here
        // fails on one)
        if (checked_ && c.RememberedUnchecked(scope_, v)) [[likely]]
            return true;
        if (c.Omitted()) return false;
        v = RememberedOperand(c, scope_, form_, locals_);
        return true;
    }
    [[gnu::always_inline]] bool IntegerOperand(int which, int32_t& value) {
        TVariable* v = nullptr;
        if (!Operand(which, v)) return false;
        if (!v) return compiled_.Operand(which).Integer(value);
        if (v->VarType != vtInteger) return false;
        value = v->IntValue;
        return true;
    }
    [[gnu::always_inline]] bool NumberOperand(int which, double& value) {
        TVariable* v = nullptr;
        if (!Operand(which, v)) return false;
        if (!v) {
            TCompiledOperand& c = compiled_.Operand(which);
            int32_t i = 0;
            if (c.Integer(i)) {
                value = i;
                return true;
            }
            return c.Float(value);
        }
        if (v->VarType != vtInteger && v->VarType != vtFloat) return false;
        value = NumberOf(*v);
        return true;
    }

    // The text of a string operand: a string variable's own or the constant's.
    bool StringOperand(int which, TVariable*& v, const QString*& text) {
        if (!Operand(which, v)) return false;
        if (!v) {
            text = &compiled_.Operand(which).Unquoted();
            return true;
        }
        if (v->VarType != vtString) return false;
        text = &v->StringValue;
        return true;
    }

    [[gnu::always_inline]] bool Concatenation(TVariable& t) {
        TVariable* a = nullptr;
        TVariable* b = nullptr;
        const QString* x = nullptr;
        const QString* y = nullptr;
        if (!StringOperand(2, a, x) || !StringOperand(3, b, y)) return false;
        QString& target = t.StringValue;
        if (a == &t) {
            // the target's own text extended: appended in place, so that a
            // text built up in a loop is not copied on every pass
            if (b == &t) {
                const QString itself = *y;  // a text added to itself
                target.append(itself);
            } else {
                AppendText(target, *y);
            }
            return true;
        }
        const qsizetype n = x->size() + y->size();
        if (b != &t && n > 0 && target.isDetached() && target.capacity() >= n && target.capacity() <= 2 * n + 64) {
            // the target's own memory fits the new text (and is not much
            // larger): the text is written into it instead of a new one
            target.resize(n);
            QChar* out = target.data();
            std::memcpy(out, x->constData(), static_cast<size_t>(x->size()) * sizeof(QChar));
            std::memcpy(out + x->size(), y->constData(), static_cast<size_t>(y->size()) * sizeof(QChar));
        } else {
            target = *x + *y;
        }
        return true;
    }

    template <TCommandType command>
    [[gnu::always_inline]] bool Arithmetic() {
        TVariable* t = nullptr;
        if (!Operand(1, t) || !t) return false;
        if constexpr (command == ctAdd)
            if (t->VarType == vtString) return Concatenation(*t);
        if (t->VarType != vtInteger) return false;
        int32_t x = 0, y = 0;
        if (!IntegerOperand(2, x) || !IntegerOperand(3, y)) return false;
        t->IntValue = IntegerArithmetic<command>(x, y);
        return true;
    }

    [[gnu::always_inline]] bool Order(TCommandType command) {
        TVariable* t = nullptr;
        TVariable* a = nullptr;
        if (!Operand(1, t) || !t || (t->VarType != vtBoolean && t->VarType != vtNil)) return false;
        if (!Operand(2, a) || !a || (a->VarType != vtInteger && a->VarType != vtFloat)) return false;
        const double x = NumberOf(*a);
        double y = 0.0;
        if (!NumberOperand(3, y)) return false;
        t->VarType = vtBoolean;
        t->SetBool(NumberOrder(command, x, y));
        return true;
    }

    // An integer variable's decimal form into a string (or not yet assigned) variable.
    [[gnu::always_inline]] bool IntegerText() {
        TVariable* t = nullptr;
        TVariable* s = nullptr;
        if (!Operand(1, t) || !t || (t->VarType != vtString && t->VarType != vtNil)) return false;
        if (!Operand(2, s) || !s || s->VarType != vtInteger) return false;
        t->VarType = vtString;
        SetDecimalText(t->StringValue, s->IntValue);
        return true;
    }

    TCompiledAction& compiled_;
    TPageFormBase* form_;
    TVariable* locals_;
    uint64_t& listScope_;
    uint64_t scope_;  // the list's, read once: the commands here never change it
    const bool checked_;
};

// Runs a variable command of a running list: the common shapes here, any
// other through RunCompiledVariableCommand.
[[gnu::always_inline]] inline void RunListVariableCommand(const TZxAction& action, TCompiledAction& compiled,
                                                          TPageFormBase* form, TVariable* locals, uint64_t& scope) {
    if (TFastCommand(compiled, form, locals, scope).Run(action.Command)) [[likely]]
        return;
    RunCompiledVariableCommand(action, compiled, form, locals, scope);
    // the general command may have changed what remembered answers depend on
    TCompiledChecks::Forget();
}
