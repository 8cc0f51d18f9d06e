/*
 * Runs and checks the variable commands of an action list: assignment, arithmetic, Boolean
 * operators, comparisons, references, conversions between text and values, and array length and
 * element access. Each call builds a TVariableCommand over the action's three parameters and
 * dispatches on the command. Operands are found by FindOperand, searching local variables and then
 * the web page and session, or the page form and project. In a running compiled list they are
 * found through remembered lookups instead, which are valid only while ScopeOf and ScopeNumber
 * give the list the same scope number. Check-only mode makes the same lookups and type checks and
 * writes no variable, but it rewrites parameters to canonical text and puts errors into the
 * message. An assignment that renames a nil variable bumps VariableRenames, so every scope gets a
 * new number and every remembered lookup is made again.
 */
#include "player/variable_commands.h"

#include "catalogue/arguments.h"
#include "model/action_error.h"
#include "model/globals.h"
#include "model/page_form.h"
#include "model/web_session.h"
#include "platform/format.h"
#include "player/compiled_actions.h"
#include "player/fast_commands.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <memory>

namespace {

// Message texts. A message is its fixed text, then the subject in double
// quotes and a full stop (Quoted); two texts end differently (StringFormat,
// TwoSubjects).
const QString kArgumentIgnored = QStringLiteral("Argument can not be ignored.");
const QString kNotFound = QStringLiteral("Variable can not be found: ");
const QString kNotAssigned = QStringLiteral("The variable is not assigned(maybe dynamic array element): ");
const QString kIncompatible = QStringLiteral("Incompatible type: ");
const QString kNotMatched = QStringLiteral("The variable types are not matched: ");
const QString kNotBooleanVariable = QStringLiteral("The argument is not a boolean variable: ");
const QString kNotIntegerVariable = QStringLiteral("The argument is not a integer variable: ");
const QString kNotFloatVariable = QStringLiteral("The argument is not a float variable: ");
const QString kNotStringVariable = QStringLiteral("The argument is not a string variable: ");
const QString kNotDateTimeVariable = QStringLiteral("The argument is not a datetime variable: ");
const QString kNotObjectVariable = QStringLiteral("The argument is not an object variable: ");
const QString kNotAnArrayVariable = QStringLiteral("The argument is not an array variable: ");
const QString kNotIntegerType = QStringLiteral("Variable is not integer type: ");
const QString kNotIntegerConstant = QStringLiteral("Variable can not be found or the value is not a integer value: ");
const QString kNilObject = QStringLiteral("The object variable is nil or not assigned: ");
const QString kNotDateTimeValue = QStringLiteral("The value is not datetime value: ");

// Fixed text, then the subject in double quotes, then a full stop: Quoted(kNotFound, "Count")
// gives the not-found text followed by "Count" and a full stop.
QString Quoted(const QString& fixed, const QString& subject) {
    return fixed + u'"' + subject + QStringLiteral("\".");
}

// Wraps the subject in double quotes and ends with an exclamation mark instead of a full stop. It
// is used in check-only mode when a string constant lacks matching quotes.
QString StringFormat(const QString& subject) {
    return QStringLiteral("Invalid string format('xxxx' or \"xxxx\"): \"") + subject + QStringLiteral("\"!");
}

// Names two variables, each in double quotes, joined by "and" and closed by a full stop. It is
// used when two compared variables have types that cannot meet.
QString TwoSubjects(const QString& fixed, const QString& first, const QString& second) {
    return fixed + u'"' + first + QStringLiteral("\" and \"") + second + QStringLiteral("\".");
}

// Byte size of the UTF-16 text, two bytes per QChar, so "abc" counts 6. It is the amount passed to
// MayMake before a text grows.
size_t TextBytes(const QString& text) { return size_t(text.size()) * sizeof(QChar); }

// Case-insensitive, so "nil", "Nil" and "NIL" all match. Only that word matches, with no
// surrounding spaces.
bool IsNil(const QString& text) { return text.compare(u"nil", Qt::CaseInsensitive) == 0; }

// Accepts "true" or "false" in any letter case. On any other text it returns false and leaves
// value untouched.
bool ParseBoolean(const QString& text, bool& value) {
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) value = true;
    else if (text.compare(u"false", Qt::CaseInsensitive) == 0) value = false;
    else return false;
    return true;
}

// The thing a pointer value refers to, compared by identity; a reference
// whose target has died refers to nothing.
const void* PointerTarget(const TPointerValue& value) {
    // lock() gives a temporary owner whose address is kept after that owner is gone. The address
    // is only compared, never followed, and is null once the variable has died. Any other
    // alternative, such as the empty state, counts as nothing.
    if (const auto* w = std::get_if<std::weak_ptr<TVariable>>(&value)) return w->lock().get();
    if (const auto* q = std::get_if<QPointer<QObject>>(&value)) return q->data();
    return nullptr;
}

// Searches in order of precedence, so a local variable hides every wider variable of the same
// name. With a web page or session, the web page's variables come next and then the session's
// globals, and neither the page form nor the project is searched. Otherwise the page form's
// variables come next, then the project's. Returns null when no scope has the name.
PVariable FindOperand(const QString& name, TPageFormBase* form, IWebPageForm* webForm, TIWUserSession* session,
                      const TVariable* localVariables) {
    if (PVariable v = FindLocalVariable(localVariables, name)) return v;
    if (webForm || session) {
        if (webForm)
            if (PVariable v = FindVariableIn(webForm->Variables, name, QStringLiteral("~"), TNameSyntax::Current()))
                return v;
        // A web page without a session ends the search here with null.
        return session ? session->GetGlobalVariable(name) : nullptr;
    }
    if (form)
        if (PVariable v = form->GetVariable(name)) return v;
    return FindProjectVariable(name);
}

// Counts the variables that took another name (an assignment to a nil
// variable gives it the source's name): a renamed variable can now hide
// another one of its new name, so every remembered lookup is asked again.
std::atomic<uintptr_t> VariableRenames{0};

// What identifies the scopes a name was looked up in.
using TNameScope = std::array<const void*, 9>;

// What identifies the scopes a name was looked up in: each list's storage
// and length (adding or removing a variable changes one of them), the page,
// the web page or session, the reference syntax and the renames so far.
TNameScope ScopeOf(TPageFormBase* form, IWebPageForm* webForm, TIWUserSession* session,
                                   const TVariable* locals) {
    // Stores a count as a pointer-sized word so that it fits the array. Each list length is stored
    // one above its size, so a present but empty list (1) differs from no list at all (0).
    auto length = [](size_t n) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(n)); };
    // A web page's list is used in place of the page form's. The page forms and the session are
    // also identified by their addresses below.
    const std::vector<PVariable>* page = webForm ? &webForm->Variables : form ? &form->Variables : nullptr;
    // The project word packs the syntax into its lowest bit: 5 project variables give 10, or 11
    // under apstScript, so a change of syntax alone makes a new scope. The last word is the rename
    // count, so each rename makes every scope new.
    return {locals ? locals->ArrayValue.data() : nullptr,
            length(locals ? locals->ArrayValue.size() + 1 : 0),
            page ? page->data() : nullptr,
            length(page ? page->size() + 1 : 0),
            Project.Variables.data(),
            length(Project.Variables.size() * 2 + (Project.AppScriptType == apstScript ? 1 : 0)),
            webForm ? static_cast<const void*>(webForm) : static_cast<const void*>(form),
            session,
            reinterpret_cast<const void*>(VariableRenames.load(std::memory_order_relaxed))};
}

// Numbers for the scopes met lately, so that a remembered answer is checked
// with one comparison of numbers instead of the whole scope per operand. A
// number stands for one scope only: a scope that was dropped from this table
// and comes back gets a new number (its answers are then looked up again).
std::atomic<uint64_t> LastScopeNumber{0};

// Numbers a scope using a small table of the last eight scopes met. A scope not in the table takes
// the next number from LastScopeNumber and replaces the oldest entry. Numbers start at 1, because
// fetch_add returns the earlier value. That leaves 0 to mean "no number yet", both in the table
// and in the callers' scope variables.
uint64_t ScopeNumber(const TNameScope& scope) {
    struct TEntry {
        TNameScope Scope;
        uint64_t Number = 0;
    };
    // The table and its write position are per thread, so no lock is taken; a scope met on two
    // threads gets two numbers.
    constexpr size_t kEntries = 8;
    thread_local std::array<TEntry, kEntries> recent{};
    thread_local size_t next = 0;
    // most often the scopes are those met last or just before (a list and
    // the method it calls), so the newest entries are asked first;
    // compared word by word without a call; scopes that differ mostly differ
    // in their local variables, the first word
    const auto same = [&scope](const TNameScope& s) {
        // Word 0, the local variables' storage, is tested alone first, so the most common
        // difference ends the comparison early.
        if (s[0] != scope[0]) return false;
        const auto word = [&](size_t k) { return reinterpret_cast<uintptr_t>(s[k]) ^ reinterpret_cast<uintptr_t>(scope[k]); };
        // The other eight words are XORed pair by pair and ORed together by a fold expression, so
        // they are decided by one test instead of eight branches.
        return [&]<size_t... K>(std::index_sequence<K...>) { return (word(K + 1) | ...) == 0; }(
                   std::make_index_sequence<std::tuple_size_v<TNameScope> - 1>());
    };
    // k counts back from the newest entry: with next at 3, k = 1 reads slot 2 and k = 8 reads slot
    // 3, the oldest. An entry numbered 0 has never been filled and is skipped.
    for (size_t k = 1; k <= kEntries; ++k) {
        const TEntry& e = recent[(next + kEntries - k) % kEntries];
        if (e.Number != 0 && same(e.Scope)) return e.Number;
    }
    // next is the oldest slot, which the new scope overwrites; the position then moves on around a
    // ring of eight.
    TEntry& e = recent[next];
    next = (next + 1) % kEntries;
    e.Scope = scope;
    e.Number = LastScopeNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    return e.Number;
}

// A variable an operand names, for the length of one command: the variable
// is owned by its list (or array), which a command never shrinks under an
// operand it still uses, so no reference count is taken per operand.
class TVarRef {
public:
    TVarRef() = default;
    TVarRef(std::nullptr_t) {}
    // Implicit conversions from raw and shared pointers, so a lookup returning either can be
    // stored directly. No share of ownership is kept, so the variable must stay in its list while
    // the reference is used.
    TVarRef(TVariable* p) : p_(p) {}
    TVarRef(const std::shared_ptr<TVariable>& v) : p_(v.get()) {}
    TVariable* operator->() const { return p_; }
    TVariable& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Compares identity. Arithmetic uses it to spot an operand that is the target variable itself.
    bool operator==(const TVarRef& other) const { return p_ == other.p_; }
    // A weak reference for pointer values; none for a variable that is not
    // owned by a shared pointer.
    std::weak_ptr<TVariable> Weak() const { return p_ ? p_->weak_from_this() : std::weak_ptr<TVariable>(); }

private:
    TVariable* p_ = nullptr;
};

// One run of one variable command. The parameters are kept in p_[1..3]; in
// check-only mode they are rewritten as the command is checked (and, when
// the action may be changed, in the action too), so later messages name the
// rewritten text.
class TVariableCommand {
public:
    // Keeps the addresses of the action's three parameters, so the action must outlive the
    // command. p_[0] stays null so that parameter numbers 1 to 3 index p_ directly. rewrite_ is
    // null when the action may not be changed.
    TVariableCommand(const TZxAction& action, TZxAction* rewrite, TPageFormBase* form, IWebPageForm* webForm,
                     TIWUserSession* session, TVariable* localVariables, bool checkOnly, QString& message,
                     TCompiledAction* compiled = nullptr, uint64_t* scope = nullptr)
        : command_(action.Command), rewrite_(rewrite), form_(form), webForm_(webForm), session_(session),
          locals_(localVariables), checkOnly_(checkOnly), message_(message), compiled_(compiled), scope_(scope) {
        p_[1] = &action.Param1;
        p_[2] = &action.Param2;
        p_[3] = &action.Param3;
    }

    // Dispatches on the action's command. Any command not listed is not a variable command and
    // succeeds without doing anything. The result is false after an error and true otherwise.
    bool Run() {
        switch (command_) {
        case ctAssign: return Assign();
        case ctAdd: case ctSub: case ctMul: case ctDiv: return Arithmetic();
        case ctNot: case ctAnd: case ctOr: return BooleanOperator();
        case ctEqu: case ctInequ: return Equality();
        case ctLess: case ctGreater: case ctLessOrEqu: case ctGreaterOrEqu: return Order();
        case ctReferenceTo: case ctReferenceAssign: return Reference();
        case ctTrunc: case ctIntToStr: case ctFloatToStr: case ctDateTimeToStr: case ctDateToStr: case ctTimeToStr:
            return ToText();
        case ctStrToInt: case ctStrToFloat: case ctStrToDateTime: return FromText();
        case ctArraySetCount: return ArraySetCount();
        case ctArrayGetCount: return ArrayGetCount();
        case ctArrayGetElement: return ArrayGetElement();
        default: return true;
        }
    }

private:
    // The current text of a parameter, which reflects any rewrite made earlier in this run.
    const QString& P(int which) const { return *p_[which]; }
    // The omitted mark is exactly one tilde; "~x" or " ~" are ordinary texts.
    static bool IsOmitted(const QString& text) { return text.size() == 1 && text[0] == u'~'; }

    // An error: raised in normal mode (silently dropped in a web player), put
    // into the message in check-only mode. The command stops with nothing assigned.
    bool Error(const QString& text) {
        // The message is set before raising, so it holds the text in either mode.
        message_ = text;
        if (!checkOnly_) RaiseActionError(text);
        return false;
    }
    // An error with its own wording in check-only mode.
    bool Error(const QString& normal, const QString& checkOnly) { return Error(checkOnly_ ? checkOnly : normal); }
    // An error raised in both modes.
    bool Raise(const QString& text) {
        // Used where even a check must stop rather than only report: an omitted required argument,
        // and an unassigned operand of any arithmetic command other than addition.
        message_ = text;
        RaiseActionError(text);
        return false;
    }

    // Does nothing outside check-only mode, so a running list's parameters keep their text and its
    // compiled operands stay in step. The four strings are made on the first rewrite so that the
    // index matches the parameter number. p_ is pointed at the copy so later lookups and messages
    // read the canonical text. Any number other than 1 or 2 is written to Param3.
    void Rewrite(int which, const QString& canonical) {
        if (!checkOnly_) return;
        if (!rewritten_) rewritten_ = std::make_unique<QString[]>(4);
        rewritten_[which] = canonical;
        p_[which] = &rewritten_[which];
        if (!rewrite_) return;
        if (which == 1) rewrite_->Param1 = canonical;
        else if (which == 2) rewrite_->Param2 = canonical;
        else rewrite_->Param3 = canonical;
    }

    // The compiled parameter, in a running list's command (never in
    // check-only mode, which rewrites parameters, nor for a web session,
    // whose actions are shared records); null otherwise.
    TCompiledOperand* Compiled(int which) const { return compiled_ ? &compiled_->Operand(which) : nullptr; }

    // Looks the parameter up; false (after the error) when it is the omitted mark.
    [[gnu::always_inline]] bool Lookup(int which, TVarRef& found, bool mustBeGiven = true) {
        // An omitted required parameter raises in both modes, since no lookup can stand for it.
        if (mustBeGiven && IsOmitted(P(which))) return Raise(kArgumentIgnored);
        if (TCompiledOperand* c = Compiled(which)) {
            // The scope number is computed on the first lookup and shared with the list through
            // scope_. Assign sets it back to 0 after a rename, so the next lookup numbers the
            // scopes anew. Web form and session are passed as null, matching the scopes a compiled
            // operand is searched in.
            if (*scope_ == 0) *scope_ = ScopeNumber(ScopeOf(form_, nullptr, nullptr, locals_));
            // RememberedOperand is given the scope number along with the page and the locals in
            // which to find the variable.
            found = RememberedOperand(*c, *scope_, form_, locals_);
        } else {
            // Outside a running list the name is searched in full on every run.
            found = FindOperand(P(which), form_, webForm_, session_, locals_);
        }
        return true;
    }
    // Looks up a parameter that must name a variable; a found variable's name
    // becomes the parameter's canonical form.
    bool Variable(int which, TVarRef& found) {
        if (!Lookup(which, found)) return false;
        if (!found) return Error(Quoted(kNotFound, P(which)));
        // In check-only mode the parameter becomes the found variable's name as it is stored.
        Rewrite(which, found->VarName);
        return true;
    }

    // The variable a reference stands for (array commands): an object variable
    // is replaced by the variable it refers to.
    bool Follow(const TVarRef& v, int which, TVarRef& target) {
        // A variable that is not an object variable stands for itself.
        if (v->VarType != vtPointer) {
            target = v;
            return true;
        }
        // A weak reference whose variable is still alive gives that variable. A dead one falls
        // through to the nil error.
        if (const auto* w = std::get_if<std::weak_ptr<TVariable>>(&v->PointerValue)) {
            target = w->lock();
            if (target) return true;
        } else if (const auto* q = std::get_if<QPointer<QObject>>(&v->PointerValue); q && !q->isNull()) {
            return Error(Quoted(QStringLiteral("The object variable does not refer to a variable: "), P(which)));
        }
        return Error(Quoted(kNilObject, P(which)));
    }

    // A string constant's text (quotes removed in script syntax).
    QString Unquoted(int which) {
        // A compiled operand already holds its unquoted text, so nothing is unquoted on each run.
        if (TCompiledOperand* c = Compiled(which)) return c->Unquoted();
        return UnquoteScriptString(P(which));
    }

    // Integer constants become their decimal form.
    bool IntegerConstant(int which, int32_t& value) {
        // A compiled operand answers from its stored parse; the text itself is parsed only outside
        // a running list.
        if (TCompiledOperand* c = Compiled(which)) return c->Integer(value);
        if (!TryStrToInt(P(which), value)) return false;
        if (checkOnly_) Rewrite(which, IntToStr(value));  // only a check rewrites; skip the text otherwise
        return true;
    }
    bool FloatConstant(int which, double& value) {
        if (TCompiledOperand* c = Compiled(which)) return c->Float(value);
        if (!TryStrToFloat(P(which), value)) return false;
        if (checkOnly_) Rewrite(which, FloatToStr(value));
        return true;
    }
    // An integer, else a number.
    bool NumberConstant(int which, double& value) {
        // The integer parse is tried first, so that in check-only mode "3" is rewritten in integer
        // form. Text such as "2.5" fails that parse, is then read as a float and is rewritten by
        // FloatToStr.
        int32_t i = 0;
        if (IntegerConstant(which, i)) {
            value = i;
            return true;
        }
        return FloatConstant(which, value);
    }
    bool BooleanConstant(int which, bool& value) {
        if (TCompiledOperand* c = Compiled(which)) return c->Boolean(value);
        if (!ParseBoolean(P(which), value)) return false;
        // A check rewrites any accepted spelling to one form: "TRUE" or "true" becomes "True".
        Rewrite(which, value ? QStringLiteral("True") : QStringLiteral("False"));
        return true;
    }

    // Common start of the commands with a result type: the target must exist
    // and be of that type or not assigned. Its parameter is rewritten before
    // the type check, or after it (rewriteFirst false).
    bool Target(TVarRef& t, TVariableType resultType, const QString& wrongType, bool rewriteFirst = true) {
        // Shared by the commands that produce a value of one type. A nil target is accepted and
        // takes that type when the result is written.
        if (!Lookup(1, t)) return false;
        if (!t) return Error(Quoted(kNotFound, P(1)));
        if (rewriteFirst) Rewrite(1, t->VarName);
        // In check-only mode the message names the parameter text. With rewriteFirst false, that
        // text is still the original spelling.
        if (t->VarType != resultType && t->VarType != vtNil)
            return Error(Quoted(wrongType, t->VarName), Quoted(kIncompatible, P(1)));
        if (!rewriteFirst) Rewrite(1, t->VarName);
        return true;
    }

    void SetBoolean(TVariable& t, bool value) {
        // Check-only leaves the target untouched; otherwise a nil target becomes boolean here.
        if (checkOnly_) return;
        t.VarType = vtBoolean;
        t.SetBool(value);
    }

    // ---- assignment ------------------------------------------------------

    bool Assign() {
        // Copies parameter 2 into the variable named by parameter 1. The target's type decides
        // what the source may be: a variable of a fitting type, or a constant text parsed for that
        // type. A nil target takes on the source's whole state, its name included. An array target
        // is refused.
        TVarRef t;
        if (!Variable(1, t)) return false;
        // Checked before parameter 2 is looked up. For an object target, the word nil therefore
        // empties the reference even if a variable of that name exists.
        if (t->VarType == vtPointer && IsNil(P(2))) {
            Rewrite(2, QStringLiteral("Nil"));
            if (!checkOnly_) t->PointerValue = std::monostate{};
            return true;
        }
        TVarRef s;
        if (!Lookup(2, s)) return false;
        if (s) {
            // An unassigned source is refused whatever the target's type.
            if (s->VarType == vtNil) return Error(Quoted(kNotAssigned, s->VarName));
            Rewrite(2, s->VarName);
        }
        const QString& p2 = P(2);
        switch (t->VarType) {
        case vtNil:
            // A constant cannot give a nil target a type, so nothing is written and the command
            // succeeds.
            if (!s) return true;
            if (s->VarType == vtArray)
                return Error(Quoted(QStringLiteral("The variable type can not be array: "), p2),
                             Quoted(kIncompatible, p2));
            if (!checkOnly_) {
                // the target takes over the source's name as well as its value
                if (t->VarName != s->VarName) {
                    // Only a real change of name counts; taking the same name leaves every
                    // remembered lookup valid.
                    VariableRenames.fetch_add(1, std::memory_order_relaxed);
                    if (scope_) *scope_ = 0;  // the list's scopes are numbered anew
                }
                t->VarName = s->VarName;
                // Every value field is copied, not only the one that matches the source's type.
                // ArrayValue is not copied, as an array source was refused above.
                t->VarType = s->VarType;
                t->IntValue = s->IntValue;
                t->FloatValue = s->FloatValue;
                t->StringValue = s->StringValue;
                t->PointerValue = s->PointerValue;
            }
            return true;
        case vtString: {
            QString value;
            if (s) {
                if (s->VarType != vtString) return Error(Quoted(kIncompatible, p2));
                value = s->StringValue;
            } else {
                // The quote check runs only in check-only mode; at run time a constant is unquoted
                // as it stands.
                if (checkOnly_ && !IsQuotedString(p2)) return Error(StringFormat(p2));
                value = Unquoted(2);
            }
            if (!checkOnly_) t->StringValue = value;
            return true;
        }
        case vtInteger:
        case vtColor: {
            // Integer and color both use IntValue and accept each other's variables; only the
            // wording of the normal-mode error differs.
            const bool integer = t->VarType == vtInteger;
            int32_t value = 0;
            if (s) {
                if (s->VarType != vtInteger && s->VarType != vtColor)
                    return Error(Quoted(integer ? kIncompatible : kNotMatched, p2), Quoted(kIncompatible, p2));
                value = s->IntValue;
            } else if (!IntegerConstant(2, value)) {
                return Error(Quoted(integer ? QStringLiteral("The value is not integer: ")
                                            : QStringLiteral("The value is not color value: "),
                                    p2),
                             Quoted(kIncompatible, p2));
            }
            if (!checkOnly_) t->IntValue = value;
            return true;
        }
        case vtFloat:
        case vtDateTime: {
            double value = 0.0;
            if (s) {
                if (s->VarType != vtInteger && s->VarType != vtFloat && s->VarType != vtDateTime)
                    return Error(Quoted(kNotMatched, p2), Quoted(kIncompatible, p2));
                // An integer, float or datetime source is read through NumberOf. A float target
                // can therefore take a datetime's number, and an integer source is converted to a
                // double.
                value = NumberOf(*s);
            } else if (!FloatConstant(2, value)) {
                return Error(Quoted(t->VarType == vtFloat ? QStringLiteral("The value is not float value: ")
                                                          : kNotDateTimeValue,
                                    p2),
                             Quoted(kIncompatible, p2));
            }
            if (!checkOnly_) t->FloatValue = value;
            return true;
        }
        case vtBoolean: {
            bool value = false;
            if (s) {
                if (s->VarType != vtBoolean) return Error(Quoted(kNotMatched, p2), Quoted(kIncompatible, p2));
                value = s->BoolValue();
            } else if (!BooleanConstant(2, value)) {
                return Error(Quoted(QStringLiteral("The value is not boolean value: "), p2), Quoted(kIncompatible, p2));
            }
            // A boolean is kept in IntValue. A constant writes -1 for true and 0 for false, and a
            // boolean source's IntValue is copied as stored.
            if (!checkOnly_) t->IntValue = s ? s->IntValue : (value ? -1 : 0);
            return true;
        }
        case vtPointer:
            // An object target takes no constant apart from nil, which was handled before the
            // lookup.
            if (!s) return Error(Quoted(kNotFound, p2));
            if (s->VarType != vtPointer) return Error(Quoted(kNotMatched, p2));
            // Copies the reference itself, so afterwards both variables refer to the same target.
            if (!checkOnly_) t->PointerValue = s->PointerValue;
            return true;
        case vtArray:
            return Error(Quoted(QStringLiteral("Invalid variable type for assign: "), P(1)));
        case vtRaw:
            // A raw target is left alone and the command succeeds.
            return true;
        }
        return true;
    }

    // ---- arithmetic ------------------------------------------------------

    bool NotAssigned(const TVariable& v, int which) {
        // ctAdd names the parameter in check-only mode; the others raise in both modes
        if (command_ == ctAdd) return Error(Quoted(kNotAssigned, checkOnly_ ? P(which) : v.VarName));
        return Raise(Quoted(kNotAssigned, v.VarName));
    }

    // Reports a target type the command cannot produce. Division has its own wording because its
    // result must be a float.
    bool ArithmeticTargetError() {
        const QString& p1 = P(1);
        switch (command_) {
        case ctAdd:
            return Error(Quoted(QStringLiteral("Invalid variable type for \"+\": "), p1),
                         Quoted(QStringLiteral("Invalid variable type: "), p1));
        case ctSub:
            return Error(Quoted(QStringLiteral("Invalid variable type for \"-\": "), p1), Quoted(kIncompatible, p1));
        case ctMul:
            return Error(Quoted(QStringLiteral("Invalid variable type for \"*\": "), p1), Quoted(kIncompatible, p1));
        default:
            return Error(
                Quoted(QStringLiteral("Invalid variable type for \"/\", the result should be a float value: "), p1),
                Quoted(kIncompatible, p1));
        }
    }

    // The text of a string operand, without a copy: the variable's own text
    // or the constant's; holder keeps a constant made for this command only.
    bool StringOperand(const TVarRef& v, int which, QString& holder, const QString*& value) {
        // A string variable's text is pointed to, not copied, and a compiled constant's text lives
        // in the compiled operand. Only an uncompiled constant is unquoted into holder, which must
        // outlive every use of value.
        if (v) {
            if (v->VarType != vtString) return Error(Quoted(kNotMatched, P(which)), Quoted(kIncompatible, P(which)));
            value = &v->StringValue;
            return true;
        }
        if (checkOnly_ && !IsQuotedString(P(which))) return Error(StringFormat(P(which)));
        if (TCompiledOperand* c = Compiled(which)) {
            value = &c->Unquoted();
            return true;
        }
        holder = UnquoteScriptString(P(which));
        value = &holder;
        return true;
    }

    // Only an integer variable is accepted here, not a color; otherwise the text must parse as an
    // integer constant.
    bool IntegerOperand(const TVarRef& v, int which, int32_t& value) {
        if (v) {
            if (v->VarType != vtInteger) return Error(Quoted(kNotMatched, P(which)), Quoted(kIncompatible, P(which)));
            value = v->IntValue;
            return true;
        }
        if (IntegerConstant(which, value)) return true;
        return Error(Quoted(QStringLiteral("The value is not a integer value: "), P(which)),
                     Quoted(kIncompatible, P(which)));
    }

    // Integer or float variables are accepted, and a datetime variable is refused. A constant must
    // parse as a float.
    bool FloatOperand(const TVarRef& v, int which, double& value) {
        if (v) {
            if (v->VarType != vtInteger && v->VarType != vtFloat)
                return Error(Quoted(kNotMatched, P(which)), Quoted(kIncompatible, P(which)));
            value = NumberOf(*v);
            return true;
        }
        if (FloatConstant(which, value)) return true;
        return Error(Quoted(QStringLiteral("The value is not a float or integer value: "), P(which)),
                     Quoted(kIncompatible, P(which)));
    }

    // Computes parameter 2 op parameter 3 into parameter 1, with the target's type choosing the
    // operation. String targets only add (concatenate); integer targets add, subtract and
    // multiply; float targets take all four. The target and both operands are looked up and
    // checked for being assigned before any type is examined.
    bool Arithmetic() {
        TVarRef t;
        if (!Lookup(1, t)) return false;
        // Only a subtraction in check-only mode reports a missing target as incompatible; every
        // other case reports it as not found.
        if (!t) return Error(Quoted(command_ == ctSub && checkOnly_ ? kIncompatible : kNotFound, P(1)));
        Rewrite(1, t->VarName);
        if (t->VarType == vtNil) return NotAssigned(*t, 1);
        TVarRef a, b;
        if (!Lookup(2, a)) return false;
        if (a) {
            if (a->VarType == vtNil) return NotAssigned(*a, 2);
            Rewrite(2, a->VarName);
        }
        if (!Lookup(3, b)) return false;
        if (b) {
            if (b->VarType == vtNil) return NotAssigned(*b, 3);
            Rewrite(3, b->VarName);
        }
        switch (t->VarType) {
        case vtRaw:
            return true;
        case vtString: {
            if (command_ != ctAdd) return ArithmeticTargetError();
            QString hx, hy;
            const QString* x = nullptr;
            const QString* y = nullptr;
            // Taken when the first operand is the target itself, as in s := s + x. Check-only mode
            // takes the general path, so both operands are still checked.
            if (a == t && !checkOnly_) {
                // the target's own text extended: appended in place, so that
                // a text built up in a loop is not copied on every pass
                if (!StringOperand(b, 3, hy, y)) return false;
                // MayMake is asked about the added bytes first, so appending "abc" asks for 6. On
                // false the command stops and the text is unchanged.
                if (!MayMake(session_, TextBytes(*y))) return false;
                if (b == t) {
                    // y points at the target's own text, which the append changes, so that text is
                    // copied first.
                    const QString itself = *y;  // a text added to itself
                    t->StringValue.append(itself);
                } else {
                    t->StringValue.append(*y);
                }
                return true;
            }
            if (!StringOperand(a, 2, hx, x) || !StringOperand(b, 3, hy, y)) return false;
            if (checkOnly_) return true;
            // Asks for the full size of the new text, the bytes of both operands.
            if (!MayMake(session_, TextBytes(*x) + TextBytes(*y))) return false;
            t->StringValue = *x + *y;
            return true;
        }
        case vtInteger: {
            // An integer target cannot take a division, whose result must be a float.
            if (command_ == ctDiv) return ArithmeticTargetError();
            int32_t x = 0, y = 0;
            if (!IntegerOperand(a, 2, x) || !IntegerOperand(b, 3, y)) return false;
            // 32-bit results wrap on overflow: computed in 64 bits, then truncated
            const int64_t wide = command_ == ctAdd   ? int64_t{x} + y
                                 : command_ == ctSub ? int64_t{x} - y
                                                     : int64_t{x} * y;
            // A product of two 32-bit values fits in 64 bits, being at most 2^62 in size, so wide
            // is exact. For example, 2147483647 + 1 gives 2147483648 here, before Wrap32 brings it
            // back to 32 bits.
            if (!checkOnly_) t->IntValue = Wrap32(wide);
            return true;
        }
        case vtFloat: {
            double x = 0.0, y = 0.0;
            if (!FloatOperand(a, 2, x) || !FloatOperand(b, 3, y)) return false;
            // Check-only stops after the operand checks, so a zero divisor is found only at run
            // time.
            if (checkOnly_) return true;
            switch (command_) {
            case ctAdd: t->FloatValue = x + y; break;
            case ctSub: t->FloatValue = x - y; break;
            case ctMul: t->FloatValue = x * y; break;
            default:
                // A zero divisor, -0.0 included, is refused instead of giving an infinity or NaN,
                // and the target keeps its value.
                if (y == 0.0) return Error(Quoted(QStringLiteral("Floating point division by zero: "), P(3)));
                t->FloatValue = x / y;
                break;
            }
            return true;
        }
        default:
            // Datetime, color, boolean, object and array targets cannot be computed into.
            return ArithmeticTargetError();
        }
    }

    // ---- Boolean operators -----------------------------------------------

    bool BooleanOperand(int which, bool& value) {
        // Boolean operands must be variables; a constant such as True is not accepted here.
        TVarRef v;
        if (!Variable(which, v)) return false;
        if (v->VarType != vtBoolean)
            return Error(Quoted(kNotBooleanVariable, v->VarName), Quoted(kIncompatible, P(which)));
        value = v->BoolValue();
        return true;
    }

    // Not reads only parameter 2. And and Or read both parameters before combining them, so an
    // error in parameter 3 is reported even when parameter 2 alone would decide the result.
    bool BooleanOperator() {
        TVarRef t;
        if (!Target(t, vtBoolean, kNotBooleanVariable)) return false;
        bool x = false, y = false;
        if (!BooleanOperand(2, x)) return false;
        if (command_ != ctNot && !BooleanOperand(3, y)) return false;
        SetBoolean(*t, command_ == ctNot ? !x : (command_ == ctAnd ? x && y : x || y));
        return true;
    }

    // ---- comparisons -----------------------------------------------------

    static bool Equatable(TVariableType type) {
        // Nil, array and raw variables cannot be compared.
        switch (type) {
        case vtString: case vtInteger: case vtFloat: case vtDateTime: case vtColor: case vtBoolean: case vtPointer:
            return true;
        default:
            return false;
        }
    }

    // Integer and float are the only two types that mix in comparisons; datetime is kept apart.
    static bool Numeric(TVariableType type) { return type == vtInteger || type == vtFloat; }

    // Sets a boolean target to whether parameter 2 equals parameter 3 (Equ) or differs from it
    // (Inequ). Parameter 2 must be a variable. Parameter 3 may be a variable, or else a constant
    // parsed according to parameter 2's type.
    bool Equality() {
        static const QString wrongType =
            QStringLiteral("The argument is not string, integer, float, color, boolean or datetime variable: ");
        TVarRef t;
        if (!Target(t, vtBoolean, kNotBooleanVariable)) return false;
        TVarRef a;
        if (!Variable(2, a)) return false;
        if (!Equatable(a->VarType)) return Error(Quoted(wrongType, a->VarName), Quoted(kIncompatible, P(2)));
        TVarRef b;
        if (!Lookup(3, b)) return false;
        bool equal = false;
        if (b) {
            Rewrite(3, b->VarName);
            if (!Equatable(b->VarType)) return Error(Quoted(wrongType, b->VarName), Quoted(kIncompatible, P(3)));
            // The types must match, except integer against float: an integer 3 equals a float 3.0,
            // but a color variable never meets an integer variable.
            if (a->VarType != b->VarType && !(Numeric(a->VarType) && Numeric(b->VarType)))
                return Error(TwoSubjects(kNotMatched, a->VarName, b->VarName), Quoted(kIncompatible, P(3)));
            switch (a->VarType) {
            case vtString:
                // Both stored texts pass through UnquoteScriptString before they are compared, as
                // the stored text does when it is compared with a constant.
                equal = UnquoteScriptString(a->StringValue) == UnquoteScriptString(b->StringValue);
                break;
            case vtInteger:
            case vtFloat:
                equal = NumberOf(*a) == NumberOf(*b);
                break;
            case vtDateTime: equal = a->FloatValue == b->FloatValue; break;
            case vtColor: equal = a->IntValue == b->IntValue; break;
            case vtBoolean: equal = a->BoolValue() == b->BoolValue(); break;
            // Object variables are equal when they refer to the same thing. Two references whose
            // targets have died both give null, so they compare equal.
            default: equal = PointerTarget(a->PointerValue) == PointerTarget(b->PointerValue); break;
            }
        } else {
            const QString& p3 = P(3);
            switch (a->VarType) {
            case vtString:
                if (checkOnly_ && !IsQuotedString(p3)) return Error(StringFormat(p3));
                equal = UnquoteScriptString(a->StringValue) == Unquoted(3);
                break;
            case vtInteger:
            case vtFloat: {
                double c = 0.0;
                // NumberConstant accepts an integer or a float text, and the variable's number is
                // compared as a double.
                if (!NumberConstant(3, c))
                    return Error(Quoted(QStringLiteral("The value is not float or integer value: "), p3),
                                 Quoted(kIncompatible, p3));
                equal = NumberOf(*a) == c;
                break;
            }
            case vtDateTime: {
                double c = 0.0;
                if (!FloatConstant(3, c)) return Error(Quoted(kNotDateTimeValue, p3), Quoted(kIncompatible, p3));
                equal = a->FloatValue == c;
                break;
            }
            case vtColor: {
                int32_t c = 0;
                if (!IntegerConstant(3, c))
                    return Error(Quoted(QStringLiteral("The value is not color value: "), p3),
                                 Quoted(kIncompatible, p3));
                equal = a->IntValue == c;
                break;
            }
            case vtBoolean: {
                bool c = false;
                if (!BooleanConstant(3, c))
                    return Error(Quoted(QStringLiteral("The value is not boolean value: "), p3),
                                 Quoted(kIncompatible, p3));
                equal = a->BoolValue() == c;
                break;
            }
            default:
                // For object variables the only constant is nil. It compares equal when the
                // reference is empty or its target has died.
                if (!IsNil(p3))
                    return Error(Quoted(QStringLiteral("The value is not object value: "), p3),
                                 Quoted(kIncompatible, p3));
                Rewrite(3, QStringLiteral("Nil"));
                equal = PointerTarget(a->PointerValue) == nullptr;
                break;
            }
        }
        SetBoolean(*t, command_ == ctEqu ? equal : !equal);
        return true;
    }

    // Sets a boolean target from a less-than or greater-than comparison. Integers and floats mix
    // freely. A datetime compares only with a datetime variable or with a float constant.
    bool Order() {
        static const QString wrongType = QStringLiteral("The argument is not integer, float or datetime variable: ");
        const auto ordered = [](TVariableType type) { return Numeric(type) || type == vtDateTime; };
        TVarRef t;
        if (!Target(t, vtBoolean, kNotBooleanVariable)) return false;
        TVarRef a;
        if (!Variable(2, a)) return false;
        if (!ordered(a->VarType)) return Error(Quoted(wrongType, a->VarName), Quoted(kIncompatible, P(2)));
        // Parameter 2 is read before parameter 3 is looked up, and both values are compared as
        // doubles.
        const double x = NumberOf(*a);
        double y = 0.0;
        TVarRef b;
        if (!Lookup(3, b)) return false;
        if (b) {
            Rewrite(3, b->VarName);
            if (!ordered(b->VarType)) return Error(Quoted(wrongType, b->VarName), Quoted(kIncompatible, P(3)));
            if (a->VarType != b->VarType && (a->VarType == vtDateTime || b->VarType == vtDateTime))
                return Error(TwoSubjects(kNotMatched, a->VarName, b->VarName), Quoted(kIncompatible, P(3)));
            y = NumberOf(*b);
        } else if (a->VarType == vtDateTime) {
            if (!FloatConstant(3, y)) return Error(Quoted(kNotDateTimeValue, P(3)), Quoted(kIncompatible, P(3)));
        } else if (!NumberConstant(3, y)) {
            return Error(Quoted(QStringLiteral("The value is not integer or float value: "), P(3)),
                         Quoted(kIncompatible, P(3)));
        }
        bool result = false;
        switch (command_) {
        case ctLess: result = x < y; break;
        case ctGreater: result = x > y; break;
        case ctLessOrEqu: result = x <= y; break;
        // The default case is ctGreaterOrEqu, the last of the commands Run sends here.
        default: result = x >= y; break;
        }
        SetBoolean(*t, result);
        return true;
    }

    // ---- references ------------------------------------------------------
    // In check-only mode the reference and array commands check as at run
    // time and change no variable.

    bool Reference() {
        // Makes the object variable in parameter 1 refer to something. ReferenceTo points it at
        // the variable in parameter 2 itself. ReferenceAssign points it at whatever the object
        // variable in parameter 2 refers to.
        TVarRef t;
        if (!Target(t, vtPointer, kNotObjectVariable)) return false;
        TVarRef s;
        if (!Variable(2, s)) return false;
        if (command_ == ctReferenceAssign && s->VarType != vtPointer)
            return Error(Quoted(kNotObjectVariable, s->VarName), Quoted(kIncompatible, P(2)));
        if (checkOnly_) return true;
        // references are weak: one whose target dies reads as nil
        const TPointerValue value =
            command_ == ctReferenceTo ? TPointerValue(s.Weak()) : s->PointerValue;
        // A nil target becomes an object variable. A source not owned by a shared pointer gives an
        // empty weak reference, which reads as nil.
        t->VarType = vtPointer;
        t->PointerValue = value;
        return true;
    }

    // ---- conversions -----------------------------------------------------

    bool ToText() {
        // Trunc turns a float into an integer target. The other commands write the text of an
        // integer, float or datetime source into a string target.
        const bool trunc = command_ == ctTrunc;
        TVarRef t;
        // For Trunc the target's name is rewritten only after its type check.
        if (!Target(t, trunc ? vtInteger : vtString, trunc ? kNotIntegerVariable : kNotStringVariable, !trunc))
            return false;
        TVarRef s;
        if (!Variable(2, s)) return false;
        // Datetime is the default source type, for DateTimeToStr, DateToStr and TimeToStr.
        TVariableType sourceType = vtDateTime;
        QString wrongSource = kNotDateTimeVariable;
        if (command_ == ctIntToStr) {
            sourceType = vtInteger;
            wrongSource = kNotIntegerVariable;
        } else if (trunc || command_ == ctFloatToStr) {
            sourceType = vtFloat;
            wrongSource = kNotFloatVariable;
        }
        if (s->VarType != sourceType) return Error(Quoted(wrongSource, s->VarName), Quoted(kIncompatible, P(2)));
        if (checkOnly_) return true;

        if (trunc) {
            // toward zero, kept to the low 32 bits; beyond the 64-bit range
            // (and NaN or infinity) there is no integer to keep
            const double v = s->FloatValue;
            const double whole = std::trunc(v);
            // The bounds are -2^63 and 2^63, so the cast below stays within int64_t. For example,
            // -3.7 truncates to -3, while 1e19 is refused.
            if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
                return Error(Quoted(QStringLiteral("The float value can not be truncated to an integer: "),
                                    FloatToStr(v)));
            t->VarType = vtInteger;
            // The target becomes an integer even when it was nil.
            t->IntValue = Wrap32(static_cast<int64_t>(whole));
            return true;
        }
        QString text;
        switch (command_) {
        case ctIntToStr: text = IntToStr(s->IntValue); break;
        case ctFloatToStr: text = FloatToStr(s->FloatValue); break;
        default:
            // A datetime that IsValidDateTime does not accept is refused before it is formatted.
            if (!IsValidDateTime(s->FloatValue))
                return Error(Quoted(QStringLiteral("The datetime value is out of range: "), FloatToStr(s->FloatValue)));
            text = command_ == ctDateTimeToStr ? DateTimeToStr(s->FloatValue)
                   : command_ == ctDateToStr   ? DateToStr(s->FloatValue)
                                               : TimeToStr(s->FloatValue);
            break;
        }
        t->VarType = vtString;
        t->StringValue = text;
        return true;
    }

    // Parses the string variable in parameter 2 into an integer, float or datetime target.
    // Parameter 3 is an optional boolean variable that receives whether the parse worked; when it
    // is given, a failed parse is not an error.
    bool FromText() {
        TVariableType resultType = vtInteger;
        QString wrongTarget = kNotIntegerVariable;
        QString failed = QStringLiteral("Can not convert the string to integer value: ");
        if (command_ == ctStrToFloat) {
            resultType = vtFloat;
            wrongTarget = kNotFloatVariable;
            failed = QStringLiteral("Can not convert the string to float value: ");
        } else if (command_ == ctStrToDateTime) {
            resultType = vtDateTime;
            wrongTarget = kNotDateTimeVariable;
            failed = QStringLiteral("Can not convert the string to datetime value: ");
        }
        TVarRef t;
        if (!Target(t, resultType, wrongTarget)) return false;
        TVarRef s;
        if (!Lookup(2, s)) return false;
        // The check-only wording differs by command: StrToInt calls a missing source incompatible,
        // while the others call it not found.
        if (!s) return Error(Quoted(kNotFound, P(2)), Quoted(command_ == ctStrToInt ? kIncompatible : kNotFound, P(2)));
        Rewrite(2, s->VarName);
        if (s->VarType != vtString) return Error(Quoted(kNotStringVariable, s->VarName), Quoted(kIncompatible, P(2)));
        TVarRef ok;
        // A tilde omits the flag. Otherwise the lookup is told not to repeat the omitted check.
        if (!IsOmitted(P(3))) {
            // A flag name that no variable has is an error, even though the flag itself is
            // optional.
            if (!Lookup(3, ok, false) || !ok) return Error(Quoted(kNotFound, P(3)), Quoted(kIncompatible, P(3)));
            Rewrite(3, ok->VarName);
            if (ok->VarType != vtBoolean && ok->VarType != vtNil)
                return Error(Quoted(QStringLiteral("Variable is not boolean type: "), ok->VarName),
                             Quoted(kIncompatible, P(3)));
        }
        if (checkOnly_) return true;

        bool converted = false;
        int32_t i = 0;
        double f = 0.0;
        // The stored text is parsed as it is; no quotes are removed.
        if (command_ == ctStrToInt) converted = TryStrToInt(s->StringValue, i);
        else if (command_ == ctStrToFloat) converted = TryStrToFloat(s->StringValue, f);
        else converted = TryStrToDateTime(s->StringValue, f);
        // Without a flag, a failed parse is an error. With one, the target keeps its old value and
        // type and the flag is set to False.
        if (!converted && !ok) return Error(Quoted(failed, s->StringValue));
        if (converted) {
            t->VarType = resultType;
            if (resultType == vtInteger) t->IntValue = i;
            else t->FloatValue = f;
        }
        // The flag becomes a boolean variable even if it was nil.
        if (ok) SetBoolean(*ok, converted);
        return true;
    }

    // ---- arrays ----------------------------------------------------------

    // An array length or index: an integer variable, else an integer
    // constant. A length variable is followed when it is an object variable;
    // an index variable must be an integer or an object variable referring to one.
    bool IntegerOrConstant(int which, int32_t& value, bool isIndex) {
        // A variable of that name is preferred. Only when there is none is the text parsed as an
        // integer, and that constant is not rewritten.
        TVarRef v;
        if (!Lookup(which, v)) return false;
        if (!v) {
            if (TryStrToInt(P(which), value)) return true;
            return Error(Quoted(kNotIntegerConstant, P(which)));
        }
        // For a length, every type passes this test; a wrong type is caught by the integer check
        // after following.
        if (isIndex && v->VarType != vtInteger && v->VarType != vtPointer)
            return Error(Quoted(QStringLiteral("Variable is not integer or object type: "), v->VarName));
        TVarRef followed;
        if (!Follow(v, which, followed)) return false;
        // An object variable that refers to a non-integer variable fails here, and the message
        // names the followed variable.
        if (followed->VarType != vtInteger) return Error(Quoted(kNotIntegerType, followed->VarName));
        value = followed->IntValue;
        return true;
    }

    // Resizes the array named by parameter 1, or the array that an object variable there refers
    // to. A nil variable becomes an array of the given length. Existing elements up to the new
    // length keep their values.
    bool ArraySetCount() {
        TVarRef v, array;
        if (!Variable(1, v) || !Follow(v, 1, array)) return false;
        if (array->VarType != vtArray && array->VarType != vtNil)  // this command's message reads "a array"
            return Error(Quoted(QStringLiteral("The argument is not a array variable: "), array->VarName));
        int32_t count = 0;
        if (!IntegerOrConstant(2, count, false)) return false;
        // Allowed lengths run from 0 up to kMaxArrayLength inclusive.
        if (count < 0) return Error(Quoted(QStringLiteral("The array length can not be negative: "), IntToStr(count)));
        // a length typed or stored anywhere must not make the program allocate without bound
        if (count > kMaxArrayLength) return Error(Quoted(QStringLiteral("The array length is too large: "), IntToStr(count)));
        if (checkOnly_) return true;
        auto& elements = array->ArrayValue;
        const auto n = static_cast<size_t>(count);
        // a long array is asked for before any of it is made
        if (n > elements.size() && !MayMake(session_, (n - elements.size()) * kVariableHeldBytes)) return false;
        array->VarType = vtArray;
        // Elements are removed from the end; each is passed to DisposeVariable before its slot is
        // dropped.
        while (elements.size() > n) {
            DisposeVariable(elements.back());
            elements.pop_back();
        }
        while (elements.size() < n) elements.push_back(NewVariable());
        return true;
    }

    // Writes the length of the array in parameter 2 into the integer variable in parameter 1.
    // Either may be an object variable, which is followed first. Both names are looked up before
    // either is followed.
    bool ArrayGetCount() {
        TVarRef v, a, target, array;
        if (!Variable(1, v) || !Variable(2, a)) return false;
        if (!Follow(v, 1, target)) return false;
        if (target->VarType != vtInteger && target->VarType != vtNil)
            return Error(Quoted(kNotIntegerVariable, target->VarName));
        if (!Follow(a, 2, array)) return false;
        if (array->VarType != vtArray) return Error(Quoted(kNotAnArrayVariable, array->VarName));
        if (checkOnly_) return true;
        // A nil target becomes an integer.
        target->VarType = vtInteger;
        target->IntValue = static_cast<int32_t>(array->ArrayValue.size());
        return true;
    }

    // Makes the object variable in parameter 1 refer to one element of the array in parameter 2,
    // chosen by the index in parameter 3.
    bool ArrayGetElement() {
        TVarRef r, a, array;
        if (!Variable(1, r) || !Variable(2, a)) return false;
        if (r->VarType != vtPointer && r->VarType != vtNil) return Error(Quoted(kNotObjectVariable, r->VarName));
        if (!Follow(a, 2, array)) return false;
        if (array->VarType != vtArray) return Error(Quoted(kNotAnArrayVariable, array->VarName));
        int32_t index = 0;
        if (!IntegerOrConstant(3, index, true)) return false;
        // Indices start at 0, so an array of 3 takes 0 to 2, and both 3 and -1 are out of bounds.
        if (index < 0 || static_cast<size_t>(index) >= array->ArrayValue.size())
            return Error(Quoted(QStringLiteral("Out of the array bound: "), IntToStr(index)));
        if (checkOnly_) return true;
        r->VarType = vtPointer;
        // The reference is weak: once the element has left the array and nothing else owns it, the
        // object variable reads as nil.
        r->PointerValue = std::weak_ptr<TVariable>(array->ArrayValue[static_cast<size_t>(index)]);
        return true;
    }

    TCommandType command_;
    // The action that receives rewrites; null when the action may not be changed.
    TZxAction* rewrite_;
    TPageFormBase* form_;
    IWebPageForm* webForm_;
    TIWUserSession* session_;
    TVariable* locals_;
    bool checkOnly_;
    // The caller's string, which receives the text of the latest error.
    QString& message_;
    // The parameters: the action's own, or the rewritten text in check-only mode.
    const QString* p_[4] = {};
    // The running list's compiled entry of the action, and the number of the
    // list's scopes (0 until a name is looked up); both null outside a
    // running list.
    TCompiledAction* compiled_;
    uint64_t* scope_;
    // The rewritten parameters (check-only mode), made on the first rewrite.
    std::unique_ptr<QString[]> rewritten_;
};

} // namespace

// True for at least two characters that start and end with the same quote. So 'a' and "" pass,
// while 'a" and a lone quote do not. Inner quotes are not examined.
bool IsQuotedString(const QString& text) {
    if (text.size() < 2) return false;
    const QChar first = text.front();
    return (first == u'\'' || first == u'"') && text.back() == first;
}

// Looks up a command argument outside TVariableCommand. The omitted mark raises only when the
// argument must be given; otherwise it is searched for like any other name.
PVariable FindArgumentVariable(const QString& name, bool mustBeGiven, TPageFormBase* form, IWebPageForm* webForm,
                               TIWUserSession* session, const TVariable* localVariables) {
    if (mustBeGiven && name == u"~") {
        RaiseActionError(kArgumentIgnored);
        return nullptr;
    }
    return FindOperand(name, form, webForm, session, localVariables);
}

// Runs a command without changing its action: a check-only run rewrites only the command's own
// copies of the parameters.
bool ExecuteVariableCommand(const TZxAction& action, TPageFormBase* form, IWebPageForm* webForm,
                            TIWUserSession* session, TVariable* localVariables, bool checkOnly, QString& message) {
    return TVariableCommand(action, nullptr, form, webForm, session, localVariables, checkOnly, message).Run();
}

// Runs a command whose action may be changed: a check-only run also writes the canonical
// parameters back into the action.
bool ExecuteVariableCommand(TZxAction& action, TPageFormBase* form, IWebPageForm* webForm, TIWUserSession* session,
                            TVariable* localVariables, bool checkOnly, QString& message) {
    return TVariableCommand(action, &action, form, webForm, session, localVariables, checkOnly, message).Run();
}

// Runs one command of a running list in normal mode with its compiled entry, without a web page or
// session. The message is local, so no error text is returned. scope is the list's scope number, 0
// until the first lookup sets it.
void RunCompiledVariableCommand(const TZxAction& action, TCompiledAction& compiled, TPageFormBase* form,
                                TVariable* localVariables, uint64_t& scope) {
    QString message;
    TVariableCommand(action, nullptr, form, nullptr, nullptr, localVariables, false, message, &compiled, &scope).Run();
}

// Gives a list the number of its current scopes, the same number Lookup computes, so the list can
// start with it.
uint64_t NumberListScopes(TPageFormBase* form, const TVariable* localVariables) {
    return ScopeNumber(ScopeOf(form, nullptr, nullptr, localVariables));
}

// Searches the operand's text in the scopes outside the web and remembers the result with the
// scope number, a not-found result included. The variable is returned as a plain pointer, like the
// operands a command holds.
TVariable* FindAndRememberOperand(TCompiledOperand& operand, uint64_t scope, TPageFormBase* form,
                                  const TVariable* localVariables) {
    PVariable found = FindOperand(operand.Text(), form, nullptr, nullptr, localVariables);
    operand.Remember(scope, found);
    return found.get();
}
