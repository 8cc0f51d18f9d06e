#pragma once
// Date-times as the stored form and variables hold them: a double counting
// days since 30 December 1899, the fraction being the time of day.

#include <QtCore/QDateTime>

using TDateTime = double;

// The local date and time now.
TDateTime DateTimeNow();
TDateTime QDateTimeToDateTime(const QDateTime& dt);
// A value outside the dates Qt can hold gives an invalid QDateTime.
QDateTime DateTimeToQDateTime(TDateTime value);
