#pragma once
// The compiled form of an action list. It is made when the list first runs
// and kept beside it (TZxActions::RunForm); for each action it remembers what
// the parameters' texts stand for: the variable a name found and in which
// scopes, and the value a constant's text reads as. Running the list again
// then neither looks names up nor parses constants, as long as nothing they
// depend on has changed:
// - each entry holds a copy of the texts it was made from; an action given
//   another text (its copy no longer shares the entry's) gets a fresh entry;
// - a list whose actions were added, removed or moved is compiled again;
// - a found variable counts only in the scopes it was found in, while it is
//   alive and carries the name it had (see RememberedVariable).
// Copies of a list start without a compiled form (TActionsRunSlot).

#include "model/actions.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One parameter of an action.
class TCompiledOperand {
public:
    // Does this entry stand for the parameter's text as it is now? Entries
    // hold a copy, so the text cannot have changed under the same data.
    bool Holds(const QString& param) const {
        return text_.data_ptr().data() == param.data_ptr().data() && text_.size() == param.size();
    }
    void Reset(const QString& param);
    const QString& Text() const { return text_; }
    // Is the text the mark of an omitted argument ("~")?
    bool Omitted() const { return omitted_; }

    // The variable the text named the last time it was looked up in the
    // scopes numbered scope; null when the answer must be looked up again
    // (Found then tells nothing). found is set to whether the text named a
    // variable at all: a constant is remembered as naming none.
    [[gnu::always_inline]] bool Remembered(uint64_t scope, TVariable*& variable) const {
        if (scope_ != scope) return false;
        if (!found_) {
            variable = nullptr;
            return true;
        }
        // alive (not expired) and still carrying the name it had
        if (variable_.expired() || raw_->VarName.data_ptr().data() != nameData_ || raw_->VarName.size() != nameSize_)
            return false;
        variable = raw_;
        return true;
    }
    void Remember(uint64_t scope, const PVariable& found);
    // The answer remembered for the scopes numbered scope, taken without
    // Remembered's checks: only for an operand of an action whose checks
    // passed since the last TCompiledChecks::Forget (TCompiledAction::Checked).
    bool RememberedUnchecked(uint64_t scope, TVariable*& variable) const {
        if (scope_ != scope) return false;
        variable = raw_;  // null for a name that found none
        return true;
    }

    // The text as an integer, a float and a Boolean constant; false when it
    // is not one. Parsed on first use.
    bool Integer(int32_t& value) {
        if (integerState_ == 0) parseInteger();
        value = integer_;
        return integerState_ == 1;
    }
    bool Float(double& value) {
        if (floatState_ == 0) parseFloat();
        value = float_;
        return floatState_ == 1;
    }
    bool Boolean(bool& value);
    // The text as a string constant (quotes removed in script syntax).
    const QString& Unquoted();

private:
    void parseInteger();
    void parseFloat();

    QString text_;
    bool omitted_ = false;
    // the remembered lookup
    std::weak_ptr<TVariable> variable_;  // held weakly: never keeps a removed variable alive
    TVariable* raw_ = nullptr;           // the same, used only while variable_ has not expired
    uint64_t scope_ = 0;                 // 0: never looked up
    const char16_t* nameData_ = nullptr;  // the variable's name as it was
    qsizetype nameSize_ = 0;
    bool found_ = false;
    // parsed constants: 0 not yet parsed, 1 valid, 2 not a constant of the kind
    uint8_t integerState_ = 0, floatState_ = 0, booleanState_ = 0;
    bool unquotedValid_ = false;
    bool unquotedScript_ = false;  // the syntax the unquoted text was made for
    int32_t integer_ = 0;
    bool boolean_ = false;
    double float_ = 0.0;
    QString unquoted_;
};

// Tells whether nothing that a remembered answer depends on can have changed
// since an action's answers were last checked. Between two calls of Forget
// only the variable commands of a list's own inline path run (see
// player/fast_commands.h): they change values and nothing else, neither a
// variable's name nor its life, a list of variables, an action or its texts.
// Forget is called when a list starts (but for a custom method that a
// running list calls, as only the call came between) and after every other
// action (but for such a call when the method changed values only). The
// numbers are drawn from one counter, so that a number seen on one thread is
// never current on another.
class TCompiledChecks {
public:
    static uint64_t Current() { return current_; }
    static void Forget();

private:
    static inline thread_local uint64_t current_ = 0;
};

// The list that a name found in a group of named lists (custom methods), as
// FindActionsInGroup finds it, remembered by the names it was found by: a
// copy of each name compared, so that a name changed since (even in place,
// as its text is shared with the copy) no longer has the data it had. The
// answer is taken again while the group's names up to the one found (every
// name, when none was) are those same texts in the same syntax; otherwise
// the group is searched again. Only a place in the group is kept, never a
// pointer to a list: the group may have been reallocated.
class TRememberedMethod {
public:
    // The first list of group named name (null: none); script tells the
    // project's syntax.
    TZxActions* Find(TZxActionsGroup& group, const QString& name, bool script) {
        if (holds(group, script)) [[likely]]
            return found_ ? &group.ActionsGroup[names_.size() - 1] : nullptr;
        return findAgain(group, name, script);
    }

private:
    bool holds(const TZxActionsGroup& group, bool script) const {
        if (!valid_ || script_ != script) return false;
        const size_t n = names_.size();
        if (found_ ? n > group.ActionsGroup.size() : n != group.ActionsGroup.size()) return false;
        const TZxActions* lists = group.ActionsGroup.data();
        for (size_t i = 0; i < n; ++i) {
            const QString& now = lists[i].StringParam;
            if (now.data_ptr().data() != names_[i].data_ptr().data() || now.size() != names_[i].size()) return false;
        }
        return true;
    }
    TZxActions* findAgain(TZxActionsGroup& group, const QString& name, bool script);

    std::vector<QString> names_;
    bool found_ = false;  // the last name of names_ is the one found
    bool script_ = false;
    bool valid_ = false;
};

class TPageFormBase;

// What a custom method call action of a running list remembers: where the
// name led on the page and in the project, and the scope number of the
// method's last run, good as long as the TCompiledChecks number is Checks
// and the same method runs on the same page.
struct TCalledMethod {
    TRememberedMethod Page, Project;
    const TZxActions* Method = nullptr;
    const TPageFormBase* Form = nullptr;
    uint64_t Scope = 0;
    uint64_t Checks = 0;
};

// The argument lines of a method call action (its third parameter), one
// operand per line, and the raw constants and argument slots of its calls.
// Made when the call first runs; used only for kinds whose methods change
// values only (TMethodKindEntry::ValuesOnly), so that no call is running
// when the next one fills the slots.
struct TCompiledArguments {
    std::vector<TCompiledOperand> Lines;
    std::vector<PVariable> Raw;    // per line: the raw constant it stands for when it names no variable
    std::vector<PVariable> Slots;  // the argument slots, refilled for every call
    int Count = 0;                 // the slots a call gets; 0: none (too many lines)
};

// One action: its three parameters (index 1 to 3).
struct TCompiledAction {
    std::array<TCompiledOperand, 3> Operands;
    // The TCompiledChecks number under which the action's texts and every
    // answer it used were found good; 0: not since it was compiled.
    uint64_t Checked = 0;
    // A custom method call's memory, made when it first runs.
    std::unique_ptr<TCalledMethod> Called;
    // A method call's argument lines, made when it first runs.
    std::unique_ptr<TCompiledArguments> Arguments;

    TCompiledOperand& Operand(int which) { return Operands[static_cast<size_t>(which - 1)]; }
    bool Holds(const TZxAction& a) const {
        return Operands[0].Holds(a.Param1) && Operands[1].Holds(a.Param2) && Operands[2].Holds(a.Param3);
    }
    void Reset(const TZxAction& a);
    TCalledMethod& CalledMethod() {
        if (!Called) Called = std::make_unique<TCalledMethod>();
        return *Called;
    }
};

class TCompiledList final : public TActionsRunForm {
public:
    // The compiled form of the list, made or made again as needed; null when
    // the list changed while a run of it is still going on (that run and
    // this one then go on without).
    static TCompiledList* For(const TZxActions& list);

    // The entry of list.Actions[i], brought up to date with its texts; null
    // when the list's actions are no longer the ones compiled.
    TCompiledAction* Entry(const TZxActions& list, size_t i) {
        if (list.Actions.data() != data_ || std::to_address(list.Actions.end()) != end_) return nullptr;
        TCompiledAction& e = entries_[i];
        if (e.Checked != TCompiledChecks::Current()) [[unlikely]]
            if (!e.Holds(list.Actions[i])) e.Reset(list.Actions[i]);
        return &e;
    }

    // Counts the runs of the list going on: the form is never made again
    // under one of them.
    struct TRun {
        explicit TRun(TCompiledList* list) : list_(list) {
            if (list_) ++list_->running_;
        }
        ~TRun() {
            if (list_) --list_->running_;
        }
        TRun(const TRun&) = delete;
        TRun& operator=(const TRun&) = delete;

    private:
        TCompiledList* list_;
    };

private:
    explicit TCompiledList(const TZxActions& list);

    // the actions compiled: where they lay, and where they ended
    const TZxAction* data_;
    const TZxAction* end_;
    std::vector<TCompiledAction> entries_;
    int running_ = 0;
};
