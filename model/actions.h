#pragma once
// Action lists: one action, one list with its local variables, and a group of
// named lists (custom methods and custom events). Lists hold their actions by
// value; copying a list copies it deeply.

#include "model/record_pool.h"
#include "model/types.h"
#include "model/variable.h"
#include "platform/font.h"
#include "platform/graphics.h"

#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

struct TZxAction;
struct TZxActions;

// The actions of a list and the lists of a group, kept in the pool's blocks
// when they are read.
using TActionVector = std::vector<TZxAction, TRecordAllocator<TZxAction>>;
using TActionsVector = std::vector<TZxActions, TRecordAllocator<TZxActions>>;

// What the interpreter keeps beside a list to run it again faster: the
// list's compiled form, made by the interpreter when the list first runs.
// The records only hold it; they never look inside.
class TActionsRunForm {
public:
    virtual ~TActionsRunForm() = default;
};

// The place of a list's compiled form. Most lists are read and never run
// here (the designer, the web runtime's shared records), so it stays empty
// until a list runs. Never stored, never compared; a copy or an assignment
// of the list starts without one, so a compiled form always belongs to the
// actions it was made from.
class TActionsRunSlot {
public:
    TActionsRunSlot() = default;
    TActionsRunSlot(const TActionsRunSlot&) {}
    TActionsRunSlot& operator=(const TActionsRunSlot&) {
        form_.reset();
        return *this;
    }
    TActionsRunSlot(TActionsRunSlot&&) noexcept = default;
    TActionsRunSlot& operator=(TActionsRunSlot&&) noexcept = default;

    TActionsRunForm* Get() const { return form_.get(); }
    void Set(std::unique_ptr<TActionsRunForm> form) const { form_ = std::move(form); }

private:
    mutable std::unique_ptr<TActionsRunForm> form_;
};

struct TZxActions : TPooledRecord {
    // The list's name when it is a custom method or custom event, else empty.
    QString StringParam;
    // Container of the local variables: unnamed, type vtArray, locals in ArrayValue.
    TVariable Variables{QString(), vtArray};
    TActionVector Actions;
    // The interpreter's compiled form of the list, once it has run.
    TActionsRunSlot RunForm;

    bool Empty() const { return Actions.empty() && Variables.ArrayValue.empty(); }
};

// An empty list, the same for every caller; nothing may change it.
const TZxActions& EmptyActions();

// A list that is made only when it is given actions or asked for to be
// changed; until then it reads as an empty list. Most objects have no
// actions for most of their events and most actions have no branches, and
// an empty list takes more memory than the rest of such a record. Copying
// copies the list deeply, as copying a list does.
class TLazyActions {
public:
    TLazyActions() = default;
    TLazyActions(const TLazyActions& other)
        : list_(other.list_ ? std::make_unique<TZxActions>(*other.list_) : nullptr) {}
    TLazyActions& operator=(const TLazyActions& other) {
        if (this != &other) list_ = other.list_ ? std::make_unique<TZxActions>(*other.list_) : nullptr;
        return *this;
    }
    TLazyActions(TLazyActions&&) noexcept = default;
    TLazyActions& operator=(TLazyActions&&) noexcept = default;
    // Gives this place the list (defined below, where an action is complete).
    TLazyActions& operator=(TZxActions list);

    // The list, or an empty one while none is made.
    const TZxActions& operator*() const { return list_ ? *list_ : EmptyActions(); }
    const TZxActions* operator->() const { return &**this; }
    // The list to change, made on first use.
    TZxActions& Edit() {
        if (!list_) list_ = std::make_unique<TZxActions>();
        return *list_;
    }
    // The list when one is made, else null.
    TZxActions* Made() const { return list_.get(); }
    // Drops the list: the place has no actions.
    void Reset() { list_.reset(); }

private:
    std::unique_ptr<TZxActions> list_;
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
    TLazyActions Actions1;  // then-branch, loop body
    TLazyActions Actions2;  // else-branch
};

inline TLazyActions& TLazyActions::operator=(TZxActions list) {
    Edit() = std::move(list);
    return *this;
}

struct TZxActionsGroup {
    TActionsVector ActionsGroup;
};

// Empties a list: its local variables and its actions (with their pictures,
// fonts and nested lists). The list's name is kept.
void ClearActions(TZxActions& actions);
// Empties a group.
void ClearActionsGroup(TZxActionsGroup& group);
