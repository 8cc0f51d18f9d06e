#include "player/compiled_actions.h"

#include "catalogue/arguments.h"
#include "model/globals.h"
#include "platform/format.h"
#include "player/interpreter.h"
#include "player/method_arguments.h"

#include <QtCore/QStringView>
#include <atomic>

void TCompiledOperand::Reset(const QString& param) {
    *this = TCompiledOperand();
    text_ = param;
    omitted_ = IsOmittedArgumentLine(param);
}

void TCompiledOperand::Remember(uint64_t scope, const PVariable& found) {
    variable_ = found;
    raw_ = found.get();
    scope_ = scope;
    found_ = found != nullptr;
    nameData_ = found ? found->VarName.data_ptr().data() : nullptr;
    nameSize_ = found ? found->VarName.size() : 0;
}

void TCompiledOperand::parseInteger() { integerState_ = TryStrToInt(text_, integer_) ? 1 : 2; }

void TCompiledOperand::parseFloat() { floatState_ = TryStrToFloat(text_, float_) ? 1 : 2; }

bool TCompiledOperand::Boolean(bool& value) {
    if (booleanState_ == 0) {
        booleanState_ = 1;
        if (text_.compare(u"true", Qt::CaseInsensitive) == 0) boolean_ = true;
        else if (text_.compare(u"false", Qt::CaseInsensitive) == 0) boolean_ = false;
        else booleanState_ = 2;
    }
    value = boolean_;
    return booleanState_ == 1;
}

const QString& TCompiledOperand::Unquoted() {
    // quotes are removed in script syntax only, so the answer depends on it
    const bool script = Project.AppScriptType == apstScript;
    if (!unquotedValid_ || unquotedScript_ != script) {
        unquoted_ = UnquoteScriptString(text_);
        unquotedValid_ = true;
        unquotedScript_ = script;
    }
    return unquoted_;
}

namespace {
// The numbers handed out so far. Each thread takes a range of them at a time:
// a list's start and most actions ask for a new number, and a shared counter
// changed every time would cost more than the checks it spares.
std::atomic<uint64_t> LastChecksNumber{0};
constexpr uint64_t kChecksNumbersTaken = uint64_t{1} << 16;
}

void TCompiledChecks::Forget() {
    thread_local uint64_t next = 0, end = 0;
    if (next == end) {
        next = LastChecksNumber.fetch_add(kChecksNumbersTaken, std::memory_order_relaxed);
        end = next + kChecksNumbersTaken;
    }
    current_ = ++next;  // from the range's first number + 1 to its end: never 0
}

void TCompiledAction::Reset(const TZxAction& a) {
    Checked = 0;
    Called.reset();
    Arguments.reset();
    Operands[0].Reset(a.Param1);
    Operands[1].Reset(a.Param2);
    Operands[2].Reset(a.Param3);
}

TCompiledList::TCompiledList(const TZxActions& list)
    : data_(list.Actions.data()), end_(std::to_address(list.Actions.end())), entries_(list.Actions.size()) {
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].Reset(list.Actions[i]);
}

TCompiledList* TCompiledList::For(const TZxActions& list) {
    if (list.Actions.empty()) return nullptr;  // nothing to compile (and the shared empty list stays as it is)
    auto* form = static_cast<TCompiledList*>(list.RunForm.Get());
    if (form && form->data_ == list.Actions.data() && form->end_ == std::to_address(list.Actions.end())) return form;
    if (form && form->running_ > 0) return nullptr;
    list.RunForm.Set(std::unique_ptr<TActionsRunForm>(new TCompiledList(list)));
    return static_cast<TCompiledList*>(list.RunForm.Get());
}

TZxActions* TRememberedMethod::findAgain(TZxActionsGroup& group, const QString& name, bool script) {
    TZxActions* list = FindActionsInGroup(group, name);
    const size_t compared = list ? static_cast<size_t>(list - group.ActionsGroup.data()) + 1 : group.ActionsGroup.size();
    names_.clear();
    names_.reserve(compared);
    for (size_t i = 0; i < compared; ++i) names_.push_back(group.ActionsGroup[i].StringParam);
    found_ = list != nullptr;
    script_ = script;
    valid_ = true;
    return list;
}
