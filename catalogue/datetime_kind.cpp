/*
 * Runs the date-time methods on values that hold a day count, with the time of day as the
 * fraction. DecodeDateTimeParts and EncodeDateTimeParts convert between such a value and calendar
 * parts. The decode, encode and format methods use them to fill or read slots, and raise an action
 * error for values or parts outside the years 1 to 9999.
 */
#include "catalogue/datetime_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/method_rows.h"
#include "model/action_error.h"
#include "platform/datetime.h"
#include "platform/format.h"

#include <QtCore/QDate>
#include <array>
#include <cmath>

namespace {

// Day 0 of every value; whole days are counted from it.
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

const std::array<TMethodRows, 4> kMethods = {{
    {"Now", {"vdor:~~Now"}},
    {"FormatDateTime", {"vsor:~~ResultString", "dor:~~DateTime", "so:~~FormatString"}},
    {"DecodeDateTime",
     {"dor:~~DateTime", "vio:~~Year", "vio:~~Month", "vio:~~Day", "vio:~~Hour", "vio:~~Minute", "vio:~~Second",
      "vio:~~MilliSecond"}},
    {"EncodeDateTime",
     {"vdor:~~DateTime", "io:~~Year", "io:~~Month", "io:~~Day", "io:~~Hour", "io:~~Minute", "io:~~Second",
      "io:~~MilliSecond"}},
}};

// The parts in slot order after the date-time.
int* partField(TDateTimeParts& p, int k) {
    // Index k stands for slot k+1, so slot 1 is the year and slot 7 the millisecond; k must be 0
    // to 6.
    int* const fields[7] = {&p.Year, &p.Month, &p.Day, &p.Hour, &p.Minute, &p.Second, &p.MilliSecond};
    return fields[k];
}

QString invalidDateTimeMessage(double value) {
    return QStringLiteral("The date-time value is out of range: \"%1\".").arg(FloatToStr(value));
}

void formatDateTime(TMethodArgs& args, int count) {
    TVariable* result = MethodSlot(args, count, 0);
    // Needs the result, date-time and format slots; if the result slot is omitted, nothing is
    // formatted.
    if (count < 3 || IsArgumentOmitted(result)) return;
    double value = 0;
    if (!GetDateTimeArgument(MethodSlot(args, count, 1), value)) return;
    QString format;
    if (!GetStringArgument(MethodSlot(args, count, 2), format)) return;
    QString text;
    try {
        text = FormatDateTime(format, value);
    } catch (const EConvertError& e) {
        RaiseActionError(e.Message);
        return;
    }
    SetStringResult(result, text);
}

void decodeDateTime(TMethodArgs& args, int count) {
    double value = 0;
    if (!GetDateTimeArgument(MethodSlot(args, count, 0), value)) return;
    TDateTimeParts parts;
    if (!DecodeDateTimeParts(value, parts)) {
        RaiseActionError(invalidDateTimeMessage(value));
        return;
    }
    // Fills only the slots the call has: with count 4, only the year, month and day are written.
    for (int k = 0; k < 7 && k + 1 < count; ++k) SetIntegerResult(MethodSlot(args, count, k + 1), *partField(parts, k));
}

void encodeDateTime(TMethodArgs& args, int count) {
    TVariable* target = MethodSlot(args, count, 0);
    double value = 0;
    // Slot 0 is both input and output. Its current value supplies every part not given, so passing
    // only the hour keeps the date and the other time parts.
    if (!GetDateTimeArgument(target, value)) return;
    TDateTimeParts parts;
    if (!DecodeDateTimeParts(value, parts)) {
        RaiseActionError(invalidDateTimeMessage(value));
        return;
    }
    for (int k = 0; k < 7; ++k) {
        int32_t part = 0;
        // each part is taken as a 16-bit unsigned number
        if (GetIntegerArgument(MethodSlot(args, count, k + 1), part)) *partField(parts, k) = part & 0xFFFF;
    }
    double joined = 0;
    // Parts no date allows, such as month 13 or day 31 in April, fail here, and the message shows
    // all seven parts.
    if (!EncodeDateTimeParts(parts, joined)) {
        RaiseActionError(QStringLiteral("Invalid date or time: %1-%2-%3 %4:%5:%6.%7.")
                             .arg(parts.Year)
                             .arg(parts.Month)
                             .arg(parts.Day)
                             .arg(parts.Hour)
                             .arg(parts.Minute)
                             .arg(parts.Second)
                             .arg(parts.MilliSecond));
        return;
    }
    SetDateTimeResult(target, joined);
}

} // namespace

bool DecodeDateTimeParts(double value, TDateTimeParts& parts) {
    if (!IsValidDateTime(value)) return false;
    const double whole = std::trunc(value);
    // The fraction's absolute value becomes milliseconds, so -1.25 gives the day before the epoch
    // at 06:00, which matches EncodeDateTimeParts.
    qint64 ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    if (ms >= kMsPerDay) {  // a fraction that rounds up to the next midnight
        date = date.addDays(1);
        ms = 0;
    }
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return false;
    parts.Year = date.year();
    parts.Month = date.month();
    parts.Day = date.day();
    // With ms 45296789 the parts are 12:34:56.789.
    parts.Hour = static_cast<int>(ms / 3600000);
    parts.Minute = static_cast<int>(ms / 60000 % 60);
    parts.Second = static_cast<int>(ms / 1000 % 60);
    parts.MilliSecond = static_cast<int>(ms % 1000);
    return true;
}

bool EncodeDateTimeParts(const TDateTimeParts& p, double& value) {
    // Every part is range-checked here, since encodeDateTime masks the parts but does not bound
    // them.
    if (p.Year < 1 || p.Year > 9999) return false;
    const QDate date(p.Year, p.Month, p.Day);
    if (!date.isValid()) return false;
    if (p.Hour < 0 || p.Hour >= 24 || p.Minute < 0 || p.Minute >= 60 || p.Second < 0 || p.Second >= 60 ||
        p.MilliSecond < 0 || p.MilliSecond >= 1000)
        return false;
    // Days before the epoch are negative: days -1 with a time of 06:00 gives -1.25, the inverse of
    // DecodeDateTimeParts.
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double fraction =
        static_cast<double>(((p.Hour * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond) / kMsPerDay;
    // before the epoch the fraction still counts forward from midnight
    value = days >= 0 ? days + fraction : days - fraction;
    return true;
}

void DateTimeGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void DateTimeGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void DateTimeExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    // Now writes the current date-time into slot 0; any name not listed here does nothing.
    if (methodName == QLatin1String("Now"))
        SetDateTimeResult(MethodSlot(args, count, 0), DateTimeNow());
    else if (methodName == QLatin1String("FormatDateTime"))
        formatDateTime(args, count);
    else if (methodName == QLatin1String("DecodeDateTime"))
        decodeDateTime(args, count);
    else if (methodName == QLatin1String("EncodeDateTime"))
        encodeDateTime(args, count);
}
