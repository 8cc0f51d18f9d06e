#include "player/compiled_actions.h"

#include "catalogue/arguments.h"
#include "model/globals.h"
#include "platform/format.h"

#include <QtCore/QStringView>
#include <atomic>

void TCompiledOperand::Reset(const QString& param) {
    *this = TCompiledOperand();
    text_ = param;
    omitted_ = param.size() == 1 && param[0] == u'~';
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
std::atomic<uint64_t> LastChecksNumber{0};
}

void TCompiledChecks::Forget() { current_ = LastChecksNumber.fetch_add(1, std::memory_order_relaxed) + 1; }

void TCompiledAction::Reset(const TZxAction& a) {
    Checked = 0;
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
