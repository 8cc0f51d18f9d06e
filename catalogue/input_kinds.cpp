/*
 * Runs the methods of the edit, mask edit, spin edit, date-time picker, check box and radio button
 * kinds. Each kind's method names and argument rows come from one TMethodRows table, so the names
 * offered and the rows shown for a name stay in step, with the receiver row put first. Execution
 * takes slot 0's receiver as the kind's widget class. On the web, only the edit, check box and
 * radio button act, on the web control's block. A receiver of another kind, or an unknown method,
 * does nothing.
 */
#include "catalogue/input_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_methods.h"
#include "catalogue/method_rows.h"
#include "catalogue/web_control.h"
#include "model/action_error.h"
#include "controls/choice_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_entry.h"
#include "platform/datetime.h"

#include <array>
#include <type_traits>

namespace {

// Shared by the edit and the mask edit, so both offer the same names and the same rows.
const std::array<TMethodRows, 3> kTextMethods = {{
    {"SetText", {"sor:~~Text"}},
    {"GetText", {"vsor:~~Text"}},
    {"SetFocus", {}},
}};

const std::array<TMethodRows, 3> kSpinMethods = {{
    {"SetValue", {"ior:~~IntegerValue"}},
    {"GetValue", {"vior:~~IntegerValue"}},
    {"SetFocus", {}},
}};

const std::array<TMethodRows, 3> kDateTimeMethods = {{
    {"SetDateTime", {"dor:~~DateTime"}},
    {"GetDateTime", {"vdor:~~DateTime"}},
    {"SetFocus", {}},
}};

// The check box and the radio button share this table, and SetText and GetText are not part of it.
const std::array<TMethodRows, 5> kChoiceMethods = {{
    {"SetValue", {"bor:~~BooleanValue"}},
    {"GetValue", {"vbor:~~BooleanValue"}},
    {"SetCaption", {"sor:~~Caption"}},
    {"GetCaption", {"vsor:~~Caption"}},
    {"SetFocus", {}},
}};

// An unknown name still gets the receiver row and then nothing more.
template <typename Table> void AppendRows(QStringList& rows, const char* receiverRow, const Table& methods,
                                          const QString& methodName) {
    rows << QLatin1String(receiverRow);
    if (const TMethodRows* method = FindMethodRows(methods, methodName)) AppendMethodRows(rows, *method);
}

// The web edit: its text and a focus request; the browser keeps the letter case.
void ExecuteWebEdit(IWebControl& edit, const QString& m, TMethodArgs& args, int count) {
    auto* block = WebBlockOf<TZxEditBlock>(edit);
    if (!block) return;
    // A slot 1 that does not read as a string leaves the block's Text unchanged.
    if (m == u"SetText") {
        QString text;
        if (GetStringArgument(MethodSlot(args, count, 1), text)) block->Text = text;
    } else if (m == u"GetText") {
        SetStringResult(MethodSlot(args, count, 1), block->Text);
    } else if (m == u"SetFocus") {
        edit.RequestFocus();
    }
}

// The web check box and radio button: checked state, caption and focus.
template <typename Block> void ExecuteWebChoice(IWebControl& choice, const QString& m, TMethodArgs& args, int count) {
    auto* block = WebBlockOf<Block>(choice);
    if (!block) return;
    // Every method of this kind except SetFocus uses slot 1, either as its argument or as its
    // result.
    TVariable* slot1 = MethodSlot(args, count, 1);
    if (m == u"SetValue") {
        bool checked = false;
        if (GetBooleanArgument(slot1, checked)) block->Checked = checked;
    } else if (m == u"GetValue") {
        SetBooleanResult(slot1, block->Checked);
    } else if (m == u"SetCaption") {
        QString text;
        if (GetStringArgument(slot1, text)) block->Caption = text;
    } else if (m == u"GetCaption") {
        SetStringResult(slot1, block->Caption);
    } else if (m == u"SetFocus") {
        choice.RequestFocus();
    }
}

// A text put into an edit or a mask edit, in the letter case the box keeps.
QString InBoxCase(TObjectControl& control, const QString& text) {
    // A control without a text box block gets the text unchanged. With ecUpperCase, "abc" becomes
    // "ABC".
    const auto* box = BlockOf<TTextBoxFields>(control);
    if (!box) return text;
    switch (box->CharCase) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    default: return text;
    }
}

// Text, caption and focus of a line edit or a check or radio button.
template <typename Control> bool ExecuteTextMethod(Control& control, const QString& m, TMethodArgs& args, int count) {
    QString text;
    if (m == u"SetText" || m == u"SetCaption") {
        if (!GetStringArgument(MethodSlot(args, count, 1), text)) return true;
        // Only line edits get the case change. The caption of a check or radio button is set as
        // given.
        if constexpr (std::is_base_of_v<QLineEdit, Control>) text = InBoxCase(control, text);
        control.setText(text);
    } else if (m == u"GetText" || m == u"GetCaption") {
        SetStringResult(MethodSlot(args, count, 1), control.text());
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(control);
    } else {
        // An unknown name returns false. The callers here ignore the result, so the call simply
        // does nothing.
        return false;
    }
    return true;
}

// Checked of a radio button may be cleared as well: the other buttons of
// its group are left as they are, none of them checked.
void SetChecked(QAbstractButton& button, bool checked) {
    // An auto-exclusive checked button refuses a direct setChecked(false) in Qt. So exclusivity is
    // turned off around the change and then restored.
    if (checked || !button.autoExclusive()) {
        button.setChecked(checked);
        return;
    }
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
}

template <typename Control> void ExecuteChoiceMethod(const QString& m, TMethodArgs& args, int count, bool isWeb,
                                                     int32_t kind) {
    // On the web the block type follows Control: TZxCheckBox uses the check box block, any other
    // control the radio button block.
    if (isWeb) {
        using Block = std::conditional_t<std::is_same_v<Control, TZxCheckBox>, TZxCheckBoxBlock, TZxRadioButtonBlock>;
        if (IWebControl* choice = WebReceiver(MethodSlot(args, count, 0), static_cast<TObjectType>(kind)))
            ExecuteWebChoice<Block>(*choice, m, args, count);
        return;
    }
    auto* control = ReceiverAs<Control>(MethodSlot(args, count, 0));
    if (!control) return;
    if (m == u"SetValue") {
        bool checked = false;
        if (GetBooleanArgument(MethodSlot(args, count, 1), checked)) SetChecked(*control, checked);
    } else if (m == u"GetValue") {
        // a grayed check box is not checked
        if constexpr (std::is_same_v<Control, TZxCheckBox>)
            SetBooleanResult(MethodSlot(args, count, 1), control->checkState() == Qt::Checked);
        else
            SetBooleanResult(MethodSlot(args, count, 1), control->isChecked());
    } else if (m != u"SetText" && m != u"GetText") {
        // SetText and GetText are filtered out, so only SetCaption, GetCaption and SetFocus reach
        // the text helper. There the caption is the button's text.
        ExecuteTextMethod(*control, m, args, count);
    }
}

} // namespace

int32_t LimitSpinValue(int32_t value, int32_t minValue, int32_t maxValue) {
    // Equal bounds mean no limit, so 0 and 0 accept any value. Otherwise the value is clamped: 150
    // with 0..100 gives 100, and -5 gives 0.
    if (minValue == maxValue) return value;
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

// -- edit ------------------------------------------------------------------

void EditGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }

void EditGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i59~~Edit", kTextMethods, m);
}

void EditExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        if (IWebControl* edit = WebReceiver(MethodSlot(args, count, 0), otEdit)) ExecuteWebEdit(*edit, m, args, count);
        return;
    }
    // A receiver that is not a TZxEdit does nothing.
    if (auto* edit = ReceiverAs<TZxEdit>(MethodSlot(args, count, 0))) ExecuteTextMethod(*edit, m, args, count);
}

// -- mask edit -------------------------------------------------------------

void MaskEditGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }

void MaskEditGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i64~~MaskEdit", kTextMethods, m);
}

void MaskEditExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // The mask edit, the spin edit and the date-time picker have no web behaviour here, so all
    // their methods do nothing on the web.
    if (isWeb) return;
    // the text is laid into the mask, and read back with the mask's literals
    if (auto* edit = ReceiverAs<TZxMaskEdit>(MethodSlot(args, count, 0))) ExecuteTextMethod(*edit, m, args, count);
}

// -- spin edit -------------------------------------------------------------

void SpinEditGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kSpinMethods); }

void SpinEditGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i65~~SpinEdit", kSpinMethods, m);
}

void SpinEditExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* spin = ReceiverAs<TZxSpinEdit>(MethodSlot(args, count, 0));
    if (!spin) return;
    if (m == u"SetValue") {
        int32_t value = 0;
        if (!GetIntegerArgument(MethodSlot(args, count, 1), value)) return;
        // A spin edit without its block skips the limit and takes the value as given.
        if (const auto* block = BlockOf<TZxSpinEditBlock>(*spin))
            value = LimitSpinValue(value, block->MinValue, block->MaxValue);
        // the control's range holds the bounds (and a stored value beyond
        // them); a limited value always fits
        if (value < spin->minimum()) spin->setMinimum(value);
        if (value > spin->maximum()) spin->setMaximum(value);
        spin->setValue(value);
    } else if (m == u"GetValue") {
        SetIntegerResult(MethodSlot(args, count, 1), spin->value());
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(*spin);
    }
}

// -- date-time picker ------------------------------------------------------

void DateTimePickerGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kDateTimeMethods); }

void DateTimePickerGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i66~~DateTimePicker", kDateTimeMethods, m);
}

void DateTimePickerExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* picker = ReceiverAs<TZxDateTimePicker>(MethodSlot(args, count, 0));
    if (!picker) return;
    if (m == u"SetDateTime") {
        double value = 0;
        if (!GetDateTimeArgument(MethodSlot(args, count, 1), value)) return;
        // A number that gives no valid QDateTime raises an action error quoting the number, and
        // the picker keeps its current value.
        const QDateTime dt = DateTimeToQDateTime(value);
        if (!dt.isValid()) {
            RaiseActionError(QStringLiteral("Invalid datetime value: \"%1\".").arg(value));
            return;
        }
        picker->setDateTime(dt);
    } else if (m == u"GetDateTime") {
        // The picker's QDateTime is turned back into the catalogue's date-time number before it
        // goes into slot 1.
        SetDateTimeResult(MethodSlot(args, count, 1), QDateTimeToDateTime(picker->dateTime()));
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(*picker);
    }
}

// -- check box and radio button --------------------------------------------

void CheckBoxGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kChoiceMethods); }

void CheckBoxGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i60~~CheckBox", kChoiceMethods, m);
}

void CheckBoxExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // The kind number only chooses the accepted web control type. On the desktop the template's
    // class alone decides which receiver is accepted.
    ExecuteChoiceMethod<TZxCheckBox>(m, args, count, isWeb, otCheckBox);
}

void RadioButtonGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kChoiceMethods); }

void RadioButtonGetMethodArguments(QStringList& rows, const QString& m, bool) {
    AppendRows(rows, "vor:~i61~~RadioButton", kChoiceMethods, m);
}

void RadioButtonExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    ExecuteChoiceMethod<TZxRadioButton>(m, args, count, isWeb, otRadioButton);
}
