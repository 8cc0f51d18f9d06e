#pragma once
// Number and date-time texts as actions read and write them. Every conversion
// uses one fixed set of format settings, the same on every machine whatever
// its locale:
//
//   decimal separator  "."            thousands separator "," (never parsed)
//   date separator     "/"            time separator      ":"
//   short date         "m/d/yyyy"     long date           "dddd, mmmm d, yyyy"
//   short time         "h:nn AMPM"    long time           "h:nn:ss AMPM"
//   AM / PM texts      "AM" / "PM"    two-digit years     a 50-year window
//                                                         around the current year
//   day and month names English ("Sun" / "Sunday", "Jan" / "January")
//
// The formats are written in FormatDateTime's own notation (below): m is the
// month, n the minute; "m/d/yyyy" is 3/15/2023, "h:nn:ss AMPM" is 2:05:09 PM.
// Date-times are TDateTime (platform/datetime.h): days since 30 December 1899.

#include "platform/datetime.h"
#include "platform/exceptions.h"

#include <QtCore/QString>
#include <cstdint>

// A value that a conversion cannot represent (a date-time outside the years 1
// to 9999, not a number, infinite).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

namespace FormatSettings {
inline constexpr char16_t DecimalSeparator = u'.';
inline constexpr char16_t ThousandSeparator = u',';
inline constexpr char16_t DateSeparator = u'/';
inline constexpr char16_t TimeSeparator = u':';
inline const QString ShortDateFormat = QStringLiteral("m/d/yyyy");
inline const QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
inline const QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
inline const QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
inline const QString TimeAMString = QStringLiteral("AM");
inline const QString TimePMString = QStringLiteral("PM");
inline constexpr int TwoDigitYearCenturyWindow = 50;
} // namespace FormatSettings

// Decimal text with a "-" for negative values.
QString IntToStr(int64_t value);
// A 32-bit integer: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x". Nothing may follow the digits.
// Decimal values must lie in the 32-bit range; hexadecimal ones up to
// $FFFFFFFF, read as the 32-bit pattern ("$FFFFFFFF" is -1).
bool TryStrToInt(const QString& text, int32_t& value);

// "True" or "False".
QString BooleanToStr(bool value);

// The general format: at most 15 significant digits, no trailing zeros, the
// exponent form ("1.5E20", "1E-5") when the decimal exponent is below -4 or
// 15 and above; "NAN", "INF" and "-INF" for the special values.
QString FloatToStr(double value);
// Leading blanks, an optional sign, digits with an optional "." and fraction,
// an optional exponent ("E" or "e", optional sign, digits). At least one
// digit; nothing may follow; a value too large for a double fails, one too
// small reads as 0.
bool TryStrToFloat(const QString& text, double& value);

// Whether value is a date-time between 1 January 1 and 31 December 9999.
bool IsValidDateTime(TDateTime value);
// The short date, then a blank and the long time unless the time is midnight.
// These and FormatDateTime raise EConvertError for an invalid date-time.
QString DateTimeToStr(TDateTime value);
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);
// A date ("3/15/2023", "3/15/23", "3/15" in the current year), optionally
// followed by a time, or a time alone ("14:05", "2:05:09 PM", "9:00:00.250",
// "PM 2:05"). Two-digit years fall in the 50 years around currentYear (from
// currentYear - 50 to currentYear + 49). Blanks may stand between the parts.
bool TryStrToDateTime(const QString& text, TDateTime& value, int currentYear);
// The same around the current year.
bool TryStrToDateTime(const QString& text, TDateTime& value);

// Formats value by format's specifiers (an empty format means "c"); letters
// in any case:
//   c       short date, then the long time unless the time is midnight
//   d dd    day (dd with a leading zero); ddd dddd short and long day name;
//   ddddd   short date; dddddd long date
//   m mm    month, or the minute right after h or hh; mmm mmmm month name
//   yy yyyy two-digit and four-digit year
//   h hh    hour (12-hour when am/pm, a/p or ampm follows); n nn minute;
//   s ss    second; z zzz millisecond (zzz with leading zeros)
//   am/pm a/p  "am"/"pm" or "a"/"p" in the case written; ampm "AM"/"PM"
//   t tt    short and long time; / and : the date and time separators
//   "..." '...'  literal text; any other character is copied
QString FormatDateTime(const QString& format, TDateTime value);

// Formats a number by a number format: "0" a digit always shown, "#" a digit
// shown when significant, "." the decimal point, "," anywhere in the integer
// part groups thousands, text in "..." or '...' and other characters are
// copied. Up to three sections split by ";": positive, negative (shown
// without a sign) and zero. The fixed separators above are used; an empty
// format gives FloatToStr. "#,##0.##" formats 1234.5 as "1,234.5", "0.00"
// formats 2 as "2.00".
QString FormatFloat(const QString& format, double value);
// The same for a number given as a plain decimal ("-1234.5", as PlainDecimal
// writes it), from its own digits: "#,##0.00" formats "12345678901234567.125"
// as "12,345,678,901,234,567.13". An empty format gives the plain decimal.
QString FormatDecimal(const QString& format, const QString& plain);
