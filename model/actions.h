#pragma once
// Action lists: one action, one list with its local variables, and a group of
// named lists (custom methods and custom events). Lists hold their actions by
// value; copying a list copies it deeply.

#include "model/types.h"
#include "model/variable.h"
#include "platform/font.h"
#include "platform/graphics.h"

#include <QtCore/QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

struct TZxAction;

// Which variable a parameter of an action named the last time the action
// ran, and in which scopes: lookups by name run for every operand of every
// action, so the interpreter remembers the answer and asks again only when a
// scope changed. Never stored, never compared.
struct TResolvedName {
    // Held weakly: a remembered answer never keeps a removed variable alive.
    std::weak_ptr<TVariable> Variable;
    TVariable* Raw = nullptr;  // the same variable, used only while Variable has not expired
    // The scopes the name was looked up in, as the interpreter numbers them
    // (0: never looked up).
    uint64_t Scope = 0;
    // The parameter's text as it was: a parameter given another text is
    // looked up again.
    const QChar* ParamData = nullptr;
    bool Found = false;  // false: the name named no variable (a constant)
    // The found variable's name as it was: an assignment that renames the
    // variable gives it another string, so a changed pointer means look again.
    const QChar* NameData = nullptr;
    qsizetype NameSize = 0;
};

// The remembered answers of one action's parameters (index 1 to 3), kept
// apart from the action and made on its first run: most actions are read and
// never run here (the designer, the web runtime's shared records), and an
// action that runs is the one place they pay for. A copy or an assignment
// starts with nothing remembered, so an answer always belongs to the
// parameters it was found for.
class TResolvedNames {
public:
    TResolvedNames() = default;
    TResolvedNames(const TResolvedNames&) {}
    TResolvedNames& operator=(const TResolvedNames&) {
        names_.reset();
        return *this;
    }
    TResolvedNames(TResolvedNames&&) noexcept = default;
    TResolvedNames& operator=(TResolvedNames&&) noexcept = default;

    TResolvedName& operator[](size_t which) const {
        if (!names_) names_ = std::make_unique<std::array<TResolvedName, 4>>();
        return (*names_)[which];
    }

private:
    mutable std::unique_ptr<std::array<TResolvedName, 4>> names_;
};

struct TZxActions {
    // The list's name when it is a custom method or custom event, else empty.
    QString StringParam;
    // Container of the local variables: unnamed, type vtArray, locals in ArrayValue.
    TVariable Variables{QString(), vtArray};
    std::vector<TZxAction> Actions;

    bool Empty() const { return Actions.empty() && Variables.ArrayValue.empty(); }
};

struct TZxAction {
    TCommandType Command = ctClosePage;
    QString Param1;
    QString Param2;
    QString Param3;
    bool OptionBool = false;
    int32_t OptionInt = 0;
    std::optional<TPicture> Picture;
    std::optional<TFont> Font;
    TZxActions Actions1;  // then-branch, loop body
    TZxActions Actions2;  // else-branch
    // Param1 to Param3 as last resolved (index 1 to 3).
    TResolvedNames Resolved;
};

struct TZxActionsGroup {
    std::vector<TZxActions> ActionsGroup;
};

// Empties a list: its local variables and its actions (with their pictures,
// fonts and nested lists). The list's name is kept.
void ClearActions(TZxActions& actions);
// Empties a group.
void ClearActionsGroup(TZxActionsGroup& group);
