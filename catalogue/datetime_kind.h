#pragma once
// The DateTime kind (-5): the current time, and formatting, splitting and
// building date-time values (days since 30 December 1899). No receiver: slot
// 0 is the first argument. Desktop and web alike.

#include "catalogue/catalogue.h"

// The list and the rows are the same in web and desktop projects.
void DateTimeGetMethodNames(QStringList& list, bool isWeb);
void DateTimeGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DateTimeExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The parts of a date-time; false when value is no date between the years 1
// and 9999. Before the epoch the fraction still counts forward from midnight.
struct TDateTimeParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
bool DecodeDateTimeParts(double value, TDateTimeParts& parts);
// False when the parts form no valid date (years 1 to 9999) or time.
bool EncodeDateTimeParts(const TDateTimeParts& parts, double& value);
