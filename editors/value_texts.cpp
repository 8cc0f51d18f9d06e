/*
 * Gives the display text of variable values; a date-time serial that fails IsValidDateTime shows
 * as its plain number rather than a date.
 */
#include "editors/value_texts.h"

#include "model/kinds/choice.h"
#include "platform/format.h"

QString DateTimeText(TDateTime value) {
    // Such a serial would give no readable date, so its raw number is shown.
    if (!IsValidDateTime(value)) return FloatToStr(value);
    return DateTimeToStr(value);
}

QString VariableValueText(const TVariable& variable) {
    switch (variable.VarType) {
    case vtString: return variable.StringValue;
    case vtInteger: return IntToStr(variable.IntValue);
    case vtFloat: return FloatToStr(variable.FloatValue);
    case vtDateTime: return DateTimeText(variable.FloatValue);
    case vtColor: return GetColorName(variable.IntValue);
    case vtBoolean: return BooleanToStr(variable.BoolValue());
    case vtArray: return IntToStr(static_cast<int64_t>(variable.ArrayValue.size()));
    default: return {};
    }
}
