#pragma once
// How the variable and argument editors show values as text: never in the
// machine's locale, always through the fixed formats of platform/format.h.

#include "model/variable.h"
#include "platform/datetime.h"

#include <QtCore/QString>

// The short date and the long time of a serial ("3/15/2023 2:05:09 PM"),
// without the time at midnight exactly; the number itself for a serial that
// is no date.
QString DateTimeText(TDateTime value);

// The value column of a variable row: a string's text, an integer, the
// general form of a float, a date-time as DateTimeText, a colour's name,
// "True" or "False", the element count of an array; empty for objects, nil
// and raw values.
QString VariableValueText(const TVariable& variable);
