/*
 * Converts numbers and date-times to and from text, driven by the global FormatSettings:
 * separators, AM/PM strings, the fixed date and time formats and the two-digit-year window. A
 * date-time is a double that counts days from 30 December 1899, with the time of day as its
 * fraction. decode splits one into calendar fields, appendFormat writes them out specifier by
 * specifier, and TDateScanner reads dates and times back. Number formats pass through
 * formatSections, readSection and formatSection. First the value is reduced to TDigits, its
 * significant digits and a power of ten, taken from a double or from a plain decimal string, so
 * both kinds round the same way. Integer and float parsing accept blanks in front but nothing
 * after the number.
 */
#include "platform/format.h"

#include "platform/decimal_text.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <system_error>

namespace {

// ---- integers and floats -------------------------------------------------

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Returns the value of a hexadecimal digit in either case, or -1 for anything else, which makes
// TryStrToInt reject the text.
int hexDigit(QChar c) {
    if (isDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Only the space character counts as a blank. Tabs and other white space stop the skip.
qsizetype skipBlanks(QStringView s, qsizetype i) {
    while (i < s.size() && s[i] == u' ') ++i;
    return i;
}

// ---- date-times ----------------------------------------------------------

const QDate kEpoch(1899, 12, 30);
constexpr int64_t kMsPerDay = 86400000;
// 1 January 1 and 31 December 9999 as day numbers.
constexpr double kMinDate = -693593.0;
// IsValidDateTime uses one past each bound, and the day is taken by truncating toward zero. Values
// through the last millisecond of 31 December 9999, and down to just above kMinDate - 1, therefore
// still decode to years 1 through 9999.
constexpr double kMaxDate = 2958465.0;

// The day-name tables are indexed by TDecoded::dayOfWeek, so Sunday comes first.
const std::array<QString, 7> kShortDayNames = {
    QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
    QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
const std::array<QString, 7> kLongDayNames = {
    QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
    QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
const std::array<QString, 12> kShortMonthNames = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
    QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
const std::array<QString, 12> kLongMonthNames = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
    QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
    QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

struct TDecoded {
    int year, month, day;
    int dayOfWeek;  // 0 Sunday .. 6 Saturday
    int hour, minute, second, msec;
};

// The day is the whole part; the time of day is the fraction's magnitude,
// counted forward from that day's midnight also before 1899 (-1.25 is
// 29 December 1899, 6:00). A time that rounds to 24:00 becomes the next
// day's midnight.
TDecoded decode(TDateTime value) {
    // NaN, infinities and values outside years 1 through 9999 throw here. Every date-time
    // formatting entry point goes through decode.
    if (!IsValidDateTime(value))
        throw EConvertError(QStringLiteral("The date-time value is out of range: \"%1\".").arg(FloatToStr(value)));
    const double whole = std::trunc(value);
    auto days = static_cast<int64_t>(whole);
    // The time is rounded to whole milliseconds. For example, 0.9999999999 rounds to 86400000 ms,
    // which the step below turns into day 1 at 0:00.
    int64_t ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        // The last day has no next day to carry into, so its time is held at 23:59:59.999 instead.
        if (days < static_cast<int64_t>(kMaxDate)) {
            ++days;
            ms = 0;
        } else {
            ms = kMsPerDay - 1;
        }
    }
    const QDate date = kEpoch.addDays(days);
    TDecoded d{};
    d.year = date.year();
    d.month = date.month();
    d.day = date.day();
    // QDate numbers the days from Monday 1 to Sunday 7. Taking them modulo 7 turns Sunday into 0,
    // to match the name tables.
    d.dayOfWeek = date.dayOfWeek() % 7;
    d.hour = static_cast<int>(ms / 3600000);
    d.minute = static_cast<int>(ms / 60000 % 60);
    d.second = static_cast<int>(ms / 1000 % 60);
    d.msec = static_cast<int>(ms % 1000);
    return d;
}

QString padded(int value, int width) {
    // Pads with zeros to at least width digits. A wider value is never cut, so padded(2024, 2)
    // stays "2024".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool startsWithCI(QStringView s, qsizetype i, QStringView word) {
    return s.mid(i).startsWith(word, Qt::CaseInsensitive);
}

// Whether an am/pm, a/p or ampm specifier follows an hour specifier, before
// the next hour specifier; quoted text is skipped.
bool uses12HourClock(QStringView format, qsizetype from) {
    // It is called with the position right after an hour run, so the h in "hh:nn am/pm" looks past
    // ":nn" to the am/pm. Reaching another hour run first means this run uses the 24-hour clock.
    bool quoted = false;
    for (qsizetype p = from; p < format.size(); ++p) {
        const QChar c = format[p];
        if (c == u'\'' || c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'a' || c == u'A')) {
            return startsWithCI(format, p, u"am/pm") || startsWithCI(format, p, u"a/p") ||
                   startsWithCI(format, p, u"ampm");
        } else if (!quoted && (c == u'h' || c == u'H')) {
            return false;
        }
    }
    return false;
}

// Formats nest once: "c", "ddddd", "t" and the like expand to one of the
// fixed formats, whose own specifiers are then taken literally if they
// would nest further.
void appendFormat(QString& out, QStringView format, const TDecoded& t, int level) {
    // Level 0 is the caller's format and level 1 a fixed format it names. A call at level 2 writes
    // nothing, so a "c", "t" or "ddddd" inside a fixed format produces no text.
    if (level >= 2) return;
    QChar lastToken = u' ';
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar starter = format[i];
        QChar token = starter;
        // Letters are matched without regard to case by upper-casing ASCII a to z. Other
        // characters keep their value.
        if (token >= u'a' && token <= u'z') token = QChar(token.unicode() - 32);
        if (token >= u'A' && token <= u'Z') {
            // An M run right after an hour specifier stands for minutes, so "hh:mm" reads its
            // second run as N. lastToken changes only on letters, so the ":" between the runs does
            // not break the link.
            if (token == u'M' && lastToken == u'H') token = u'N';
            lastToken = token;
        }
        // the run of the same character starting here
        auto count = [&] {
            qsizetype k = 1;
            while (i + k < n && format[i + k] == starter) ++k;
            i += k;
            return k;
        };
        switch (token.unicode()) {
        case u'Y': {
            const auto c = count();
            // One or two Y give the last two digits of the year. Three or more give the full year
            // padded to four digits, so "yyy" also shows 2024.
            out += c <= 2 ? padded(t.year % 100, 2) : padded(t.year, 4);
            break;
        }
        case u'M': {
            const auto c = count();
            // m and mm give the month padded to one or two digits. mmm gives the short month name,
            // and four or more M give the long one.
            if (c <= 2) out += padded(t.month, static_cast<int>(c));
            else out += c == 3 ? kShortMonthNames[t.month - 1] : kLongMonthNames[t.month - 1];
            break;
        }
        case u'D': {
            const auto c = count();
            // d and dd give the day number, and ddd and dddd give day names. ddddd gives the short
            // date format, and six or more d give the long date format.
            if (c <= 2) out += padded(t.day, static_cast<int>(c));
            else if (c == 3) out += kShortDayNames[t.dayOfWeek];
            else if (c == 4) out += kLongDayNames[t.dayOfWeek];
            else appendFormat(out, c == 5 ? FormatSettings::ShortDateFormat : FormatSettings::LongDateFormat, t,
                              level + 1);
            break;
        }
        case u'H': {
            const qsizetype start = i;
            const auto c = count();
            int h = t.hour;
            // The 12-hour clock maps 0 to 12 and 13 through 23 to 1 through 11, so 15:00 under "h
            // am/pm" shows 3.
            if (uses12HourClock(format, start + c)) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
            // Hours, minutes and seconds take one digit for a single letter and two digits for any
            // longer run.
            out += padded(h, c == 1 ? 1 : 2);
            break;
        }
        case u'N': {
            const auto c = count();
            out += padded(t.minute, c == 1 ? 1 : 2);
            break;
        }
        case u'S': {
            const auto c = count();
            out += padded(t.second, c == 1 ? 1 : 2);
            break;
        }
        case u'Z': {
            const auto c = count();
            // z and zz show the milliseconds unpadded, while zzz or more show three digits: 5 ms
            // is "5" or "005".
            out += padded(t.msec, c <= 2 ? 1 : 3);
            break;
        }
        case u'T': {
            const auto c = count();
            // t gives the short time format, and tt or longer gives the long one.
            appendFormat(out, c == 1 ? FormatSettings::ShortTimeFormat : FormatSettings::LongTimeFormat, t,
                         level + 1);
            break;
        }
        case u'C': {
            count();
            appendFormat(out, FormatSettings::ShortDateFormat, t, level + 1);
            // The long time is added only when hours, minutes or seconds are not zero.
            // Milliseconds alone do not bring it in.
            if (t.hour != 0 || t.minute != 0 || t.second != 0) {
                out += u' ';
                appendFormat(out, FormatSettings::LongTimeFormat, t, level + 1);
            }
            break;
        }
        case u'A': {
            const bool pm = t.hour >= 12;
            if (startsWithCI(format, i, u"am/pm")) {
                // am/pm and a/p copy the letters as they are written in the format, so "AM/PM"
                // gives "PM" and "am/pm" gives "pm". ampm uses the configured strings instead.
                out += format.mid(pm ? i + 3 : i, 2);
                i += 5;
            } else if (startsWithCI(format, i, u"a/p")) {
                out += format[pm ? i + 2 : i];
                i += 3;
            } else if (startsWithCI(format, i, u"ampm")) {
                out += pm ? FormatSettings::TimePMString : FormatSettings::TimeAMString;
                i += 4;
            } else {
                // An A that starts none of the three words is copied as written.
                out += starter;
                ++i;
            }
            break;
        }
        case u'/':
            // "/" and ":" stand for the configured date and time separators, not for themselves.
            out += QChar(FormatSettings::DateSeparator);
            ++i;
            break;
        case u':':
            out += QChar(FormatSettings::TimeSeparator);
            ++i;
            break;
        case u'"':
        case u'\'': {
            // Text between matching quotes is copied without the quotes. An unclosed quote runs to
            // the end of the format.
            qsizetype end = format.indexOf(starter, i + 1);
            if (end < 0) end = n;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            break;
        }
        default:
            out += starter;
            ++i;
            break;
        }
    }
}

// Gives a calendar date's day number counted from 30 December 1899. It is false for years outside
// 1 through 9999 or for a day that does not exist, such as 31 February.
bool tryEncodeDate(int year, int month, int day, double& value) {
    if (year < 1 || year > 9999) return false;
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    value = static_cast<double>(kEpoch.daysTo(date));
    return true;
}

bool tryEncodeTime(int hour, int minute, int second, int msec, double& value) {
    if (hour >= 24 || minute >= 60 || second >= 60 || msec >= 1000) return false;
    // Gives the time as a fraction of a day: 6:00:00.000 is 21600000 / 86400000 = 0.25.
    value = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / static_cast<double>(kMsPerDay);
    return true;
}

// Reads date and time texts token by token; blanks may stand before any token.
class TDateScanner {
public:
    explicit TDateScanner(QStringView s) : s_(s) {}

    void Blanks() { pos_ = skipBlanks(s_, pos_); }
    bool AtEnd() const { return pos_ >= s_.size(); }
    bool AtBlank() const { return pos_ < s_.size() && s_[pos_] == u' '; }

    // Up to four digits (reading stops once the value reaches 1000).
    bool Number(int& value, int& digits) {
        Blanks();
        const qsizetype start = pos_;
        int n = 0;
        while (pos_ < s_.size() && isDigit(s_[pos_]) && n < 1000) n = n * 10 + (s_[pos_++].unicode() - u'0');
        if (pos_ == start) return false;
        value = n;
        digits = static_cast<int>(pos_ - start);
        return true;
    }
    bool Char(QChar c) {
        Blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Word(QStringView word) {
        Blanks();
        if (!startsWithCI(s_, pos_, word)) return false;
        pos_ += word.size();
        return true;
    }
    // Fraction digits of a second: ".5" is 500 ms, ".25" 250 ms; at most three.
    bool Milliseconds(int& value) {
        // Called with the position just past the decimal separator, where no blank may stand. A
        // fourth digit rejects the whole time rather than being dropped, so ".1234" fails.
        const qsizetype start = pos_;
        int n = 0;
        while (pos_ < s_.size() && isDigit(s_[pos_]) && pos_ - start < 3) n = n * 10 + (s_[pos_++].unicode() - u'0');
        const auto digits = pos_ - start;
        if (digits == 0 || (pos_ < s_.size() && isDigit(s_[pos_]))) return false;
        for (auto k = digits; k < 3; ++k) n *= 10;
        value = n;
        return true;
    }

    // Month, day and an optional year, in the order of the short date format.
    bool Date(double& value, int currentYear) {
        // The first number is always read as the month and the second as the day.
        int month = 0, day = 0, year = 0, digits = 0;
        if (!Number(month, digits) || !Char(QChar(FormatSettings::DateSeparator)) || !Number(day, digits))
            return false;
        if (Char(QChar(FormatSettings::DateSeparator))) {
            if (!Number(year, digits)) return false;
            // A year of one or two digits goes into the hundred years that start at currentYear
            // minus the window. With 2024 and a window of 50 the base is 1974, so "74" is 1974 and
            // "73" is 2073. The three-digit "099" stays the year 99.
            if (year <= 99 && digits <= 2) {
                const int centuryBase = currentYear - FormatSettings::TwoDigitYearCenturyWindow;
                year += centuryBase / 100 * 100;
                if (year < centuryBase) year += 100;
            }
        } else {
            // Without a year, the current year is used.
            year = currentYear;
        }
        return tryEncodeDate(year, month, day, value);
    }

    // Hour, optional minutes, seconds and fraction, with AM or PM before or after.
    bool Time(double& value) {
        // A value of -1 means no AM or PM has been seen. The marker may come before the hour or
        // after the last field, but only once: a second one is left unread, which fails the
        // caller's end check.
        int baseHour = -1;
        if (Word(FormatSettings::TimeAMString)) baseHour = 0;
        else if (Word(FormatSettings::TimePMString)) baseHour = 12;
        int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
        if (!Number(hour, digits)) return false;
        if (Char(QChar(FormatSettings::TimeSeparator))) {
            if (!Number(minute, digits)) return false;
            if (Char(QChar(FormatSettings::TimeSeparator))) {
                if (!Number(second, digits)) return false;
                // The fraction separator must follow the seconds directly. Char is not used here,
                // so no blank may stand between them.
                if (pos_ < s_.size() && s_[pos_] == FormatSettings::DecimalSeparator) {
                    ++pos_;
                    if (!Milliseconds(msec)) return false;
                }
            }
        }
        if (baseHour < 0) {
            if (Word(FormatSettings::TimeAMString)) baseHour = 0;
            else if (Word(FormatSettings::TimePMString)) baseHour = 12;
        }
        if (baseHour >= 0) {
            // With AM or PM the hour must be 1 through 12. 12 AM is 0 and 12 PM is 12, so "12:30
            // AM" is 0:30.
            if (hour == 0 || hour > 12) return false;
            if (hour == 12) hour = 0;
            hour += baseHour;
        }
        // Trailing blanks are consumed so that "9:00 " still reaches the end for the caller's
        // AtEnd check.
        Blanks();
        return tryEncodeTime(hour, minute, second, msec, value);
    }

private:
    QStringView s_;
    qsizetype pos_ = 0;
};

} // namespace

QString IntToStr(int64_t value) {
    return QString::number(static_cast<qlonglong>(value));
}

bool TryStrToInt(const QString& text, int32_t& value) {
    const QStringView s(text);
    qsizetype i = skipBlanks(s, 0);
    bool negative = false;
    // One sign is allowed before the digits or the hex prefix. Both "$" and "0x" or "0X" select
    // hexadecimal.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && s[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it fails.
    if (i >= s.size()) return false;
    uint64_t magnitude = 0;
    // Hex accepts any 32-bit pattern and reinterprets it, while decimal accepts only the int32
    // range, one more for a negative value. Checking after every digit also keeps the 64-bit
    // magnitude from overflowing.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < s.size(); ++i) {
        const int d = hex ? hexDigit(s[i]) : (isDigit(s[i]) ? s[i].unicode() - u'0' : -1);
        if (d < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (magnitude > limit) return false;
    }
    // two's complement in unsigned arithmetic: "$FFFFFFFF" is -1, "-2147483648" fits
    auto bits = static_cast<uint32_t>(magnitude);
    // Negating a hex pattern negates its 32-bit value, so "-$FFFFFFFF" is 1.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
}

QString FloatToStr(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0) return QStringLiteral("0");
    // 15 significant digits: d.dddddddddddddde[+-]x
    std::array<char, 64> buf{};
    // Scientific notation with 14 digits after the point gives 15 significant digits, rounded by
    // to_chars: 0.1 becomes "1.00000000000000e-01".
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 14);
    const std::string text(buf.data(), res.ptr);
    const auto e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t k = negative ? 1 : 0; k < e; ++k)
        if (text[k] != '.') digits += text[k];
    const int exponent = std::stoi(text.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Plain notation covers exponents -4 through 14. 0.0001 shows as "0.0001", but 0.00001 shows
    // as "1E-5" and 1e15 as "1E15".
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + '.' + digits.substr(intDigits);
        }
    } else {
        // Below 1, -exponent - 1 zeros follow the point: 0.0025 has exponent -3, which gives
        // "0.00" then "25".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool TryStrToFloat(const QString& text, double& value) {
    const QStringView s(text);
    qsizetype i = skipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    std::string intPart, fraction, exponent;
    while (i < s.size() && isDigit(s[i])) intPart += static_cast<char>(s[i++].unicode());
    // The decimal point must be the configured separator. Any other character there ends the
    // number, and the text then fails.
    if (i < s.size() && s[i] == FormatSettings::DecimalSeparator) {
        ++i;
        while (i < s.size() && isDigit(s[i])) fraction += static_cast<char>(s[i++].unicode());
    }
    // At least one digit is needed on one side of the separator: ".5" and "5." read, and "." alone
    // does not.
    if (intPart.empty() && fraction.empty()) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) exponent += static_cast<char>(s[i++].unicode());
        const auto start = exponent.size();
        while (i < s.size() && isDigit(s[i])) exponent += static_cast<char>(s[i++].unicode());
        if (exponent.size() == start) return false;
    }
    if (i != s.size()) return false;

    // The parts are rebuilt into ASCII for from_chars, which always uses "." whatever the locale.
    // With a comma separator, "1,5" becomes "1.5e0".
    const std::string normal = (intPart.empty() ? "0" : intPart) + '.' + (fraction.empty() ? "0" : fraction) + 'e' +
                               (exponent.empty() ? "0" : exponent);
    double result = 0.0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // too small reads as 0, too large fails: the decimal exponent of the
        // first significant digit tells which (all digits zero never gets here)
        const auto firstNonZero = intPart.find_first_not_of('0');
        // order is the power of ten of the first non-zero digit: "123" gives 2 and "0.005" gives
        // -3. The exponent text is capped at 100000 so that reading it cannot overflow.
        const long order = firstNonZero != std::string::npos
                               ? static_cast<long>(intPart.size() - firstNonZero) - 1
                               : -static_cast<long>(fraction.find_first_not_of('0')) - 1;
        long exp = 0;
        for (char c : exponent)
            if (c >= '0' && c <= '9') exp = std::min(exp * 10 + (c - '0'), 100000L);
        if (!exponent.empty() && exponent[0] == '-') exp = -exp;
        // A non-negative order + exp means the value is at least 1, so an out-of-range result can
        // only be too large.
        if (order + exp >= 0) return false;
        result = 0.0;
    } else if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) {
        return false;
    }
    value = negative ? -result : result;
    return true;
}

bool IsValidDateTime(TDateTime value) {
    return std::isfinite(value) && value > kMinDate - 1.0 && value < kMaxDate + 1.0;
}

QString FormatDateTime(const QString& format, TDateTime value) {
    const TDecoded t = decode(value);
    QString out;
    // An empty format means "c": the short date, plus the long time when the time is not midnight.
    appendFormat(out, format.isEmpty() ? QStringView(u"c") : QStringView(format), t, 0);
    return out;
}

QString DateTimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }
QString DateToStr(TDateTime value) { return FormatDateTime(QStringLiteral("ddddd"), value); }
QString TimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("tt"), value); }

// The text is first read as a date, then read again from the start as a time alone. A time after a
// date must be set off by a blank, as in "1/2/2024 10:00".
bool TryStrToDateTime(const QString& text, TDateTime& value, int currentYear) {
    {
        TDateScanner scan(text);
        double date = 0.0;
        if (scan.Date(date, currentYear)) {
            if (scan.AtBlank()) {
                scan.Blanks();
                if (scan.AtEnd()) {
                    value = date;
                    return true;
                }
                double time = 0.0;
                if (scan.Time(time) && scan.AtEnd()) {
                    // For a day before the epoch the time is subtracted, matching decode's rule
                    // that the fraction counts forward from that day's midnight: day -1 at 6:00 is
                    // -1.25.
                    value = date >= 0 ? date + time : date - time;
                    return true;
                }
            } else if (scan.AtEnd()) {
                value = date;
                return true;
            }
        }
    }
    // The time-only attempt uses a fresh scanner, so it starts again at the first character.
    TDateScanner scan(text);
    double time = 0.0;
    if (scan.Time(time) && scan.AtEnd()) {
        value = time;
        return true;
    }
    return false;
}

bool TryStrToDateTime(const QString& text, TDateTime& value) {
    // The two-digit-year window is measured from today's year.
    return TryStrToDateTime(text, value, QDate::currentDate().year());
}

QString BooleanToStr(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

namespace {
// The sections of a number format, split at ";" outside quotes.
QStringList formatSections(const QString& format) {
    // The list starts with one empty section, so an empty format gives one section and "a;;b"
    // gives three, the middle one empty. Quote characters stay in the section text for
    // readSection.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// The magnitude of the number being formatted as its significant decimal
// digits: the value is 0.Digits x 10^Exponent, without leading zeros (no
// digits for zero). A double gives its 15 significant digits, so that 2.345
// rounds to "2.35" although the double holding it lies a little below; a
// plain decimal gives every digit it has.
struct TDigits {
    QString Digits;
    int Exponent = 0;
};

TDigits digitsOf(double magnitude) {
    if (magnitude == 0) return {};
    // For 2.345 this gives "2.34500000000000e+00", so the digits are "234500000000000" with
    // exponent 1, meaning 0.2345 x 10^1.
    const QString e = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde+xx
    const qsizetype ePos = e.indexOf(u'e');
    return {e.left(ePos).remove(u'.'), e.mid(ePos + 1).toInt() + 1};
}

// The text must be an unsigned plain decimal. "0.05" gives the digits "005", stripped to "5", with
// exponent 1 - 2 = -1, meaning 0.5 x 10^-1.
TDigits digitsOfPlain(const QString& plain) {
    const qsizetype dot = plain.indexOf(u'.');
    const QString whole = dot < 0 ? plain : plain.left(dot);
    QString digits = whole + (dot < 0 ? QString() : plain.mid(dot + 1));
    int exponent = int(whole.size());
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0') ++zeros;
    if (zeros == digits.size()) return {};
    digits.remove(0, zeros);
    return {digits, exponent - int(zeros)};
}

// The digits rounded to keep significant ones, halves away from zero; a
// carry out of the first digit raises the exponent.
TDigits rounded(TDigits d, int keep) {
    // A negative keep means the value lies below half of the last kept place and shows as zero. A
    // keep of 0 can still round up to a 1 in the next place: 0.6 with no decimals becomes digits
    // "1" with exponent 1.
    if (keep < 0 || d.Digits.isEmpty()) return keep < 0 ? TDigits{} : d;
    if (keep >= d.Digits.size()) return d;
    // Only the first dropped digit decides, with halves rounded away from zero: "2345" kept to 3
    // digits is "235".
    const bool up = d.Digits[keep] >= u'5';
    d.Digits.truncate(keep);
    if (up) {
        qsizetype i = d.Digits.size() - 1;
        for (; i >= 0 && d.Digits[i] == u'9'; --i) d.Digits[i] = u'0';
        if (i >= 0) d.Digits[i] = QChar(d.Digits[i].unicode() + 1);
        else {
            d.Digits.prepend(u'1');
            ++d.Exponent;
        }
    }
    while (d.Digits.endsWith(u'0')) d.Digits.chop(1);
    if (d.Digits.isEmpty()) return {};
    return d;
}

// The digits with exactly decimals after the point ("2.35" for 2 of 2.345).
QString fixedText(const TDigits& magnitude, int decimals) {
    const TDigits d = rounded(magnitude, magnitude.Exponent + decimals);
    QString intPart, frac;
    if (d.Digits.isEmpty()) intPart = QStringLiteral("0");
    else if (d.Exponent <= 0) {
        intPart = QStringLiteral("0");
        // A value below the first decimal place gets leading fraction zeros: exponent -2 with
        // digits "5" gives "0.005".
        frac = QString(-d.Exponent, u'0') + d.Digits;
    } else {
        intPart = d.Digits.left(d.Exponent);
        while (intPart.size() < d.Exponent) intPart += u'0';
        frac = d.Digits.mid(d.Exponent);
    }
    while (frac.size() < decimals) frac += u'0';
    frac.truncate(decimals);
    return decimals > 0 ? intPart + u'.' + frac : intPart;
}

// One section of a number format, read once.
struct TSection {
    QString Prefix, Suffix;  // literal text before and after the digits
    // IntDigits counts the integer placeholders of both kinds and IntZeros only the "0" ones among
    // them. Fraction placeholders are split into FracZeros and FracHashes.
    int IntZeros = 0, IntDigits = 0, FracZeros = 0, FracHashes = 0;
    bool Thousands = false, Digits = false;
    // scientific: "E+", "E-", "e+" or "e-" after the digits, then up to
    // four "0" giving the exponent's least digits; its text goes at
    // ExponentAt of Suffix
    bool Scientific = false;
    QChar ExponentLetter;
    bool ExponentPlus = false;
    int ExponentZeros = 0;
    qsizetype ExponentAt = 0;
    int Decimals() const { return FracZeros + FracHashes; }
};

TSection readSection(const QString& section) {
    TSection out;
    bool point = false, afterDigits = false;
    QChar quote;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        // Literal text goes to Prefix until the first placeholder or point, and to Suffix after
        // it.
        QString& literal = out.Digits ? out.Suffix : out.Prefix;
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            // A quote after the digits ends the digit part, so any placeholders after it become
            // literal suffix text.
            if (out.Digits) afterDigits = true;
            continue;
        }
        // An E or e followed by a sign, after the digits, starts the exponent, which is recorded
        // at the current end of Suffix. Up to four "0" after the sign set its width, and a fifth
        // one stays literal.
        if ((c == u'E' || c == u'e') && out.Digits && !out.Scientific && i + 1 < n &&
            (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            out.Scientific = true;
            out.ExponentLetter = c;
            out.ExponentPlus = section[i + 1] == u'+';
            out.ExponentAt = out.Suffix.size();
            i += 1;
            while (out.ExponentZeros < 4 && i + 1 < n && section[i + 1] == u'0') {
                ++out.ExponentZeros;
                ++i;
            }
            afterDigits = true;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        if ((placeholder || c == u'.' || c == u',') && !afterDigits) {
            if (c == u',') {
                // A comma anywhere in the integer part turns on thousands grouping. Commas after
                // the point are dropped.
                if (!point) out.Thousands = true;
                continue;
            }
            if (c == u'.') {
                // A second point is literal text.
                if (point) {
                    literal += c;
                    continue;
                }
                point = true;
                out.Digits = true;
                continue;
            }
            out.Digits = true;
            if (point) (c == u'0' ? out.FracZeros : out.FracHashes)++;
            else {
                ++out.IntDigits;
                if (c == u'0') ++out.IntZeros;
            }
            continue;
        }
        // Any other character after the digits also ends the digit part, so "0.00 x 0" keeps " x
        // 0" as suffix text.
        if (out.Digits) afterDigits = true;
        literal += c;
    }
    return out;
}

// The integer and fraction digits joined as the section shows them: the
// fraction's trailing zeros dropped down to its "0" placeholders.
QString joined(const TSection& s, QString intPart, QString fracPart) {
    while (fracPart.size() > s.FracZeros && fracPart.endsWith(u'0')) fracPart.chop(1);
    // Trailing fraction zeros beyond the "0" placeholders are dropped, and an empty fraction
    // leaves out the separator. "#.##" shows 2 as "2", and "0.0#" shows 1.50 as "1.5".
    return fracPart.isEmpty() ? intPart : intPart + FormatSettings::DecimalSeparator + fracPart;
}

// Scientific: as many digits before the point as the section has
// placeholders there, the exponent making up the rest.
QString scientificText(const TSection& s, const TDigits& magnitude) {
    // keep counts every placeholder, at least one. "0.00E+00" keeps 3 digits, so 12345 becomes
    // "1.23E+04".
    const int keep = std::max(1, s.IntDigits + s.Decimals());
    const TDigits d = rounded(magnitude, keep);
    const int exponent = d.Digits.isEmpty() ? 0 : d.Exponent - s.IntDigits;
    QString digits = d.Digits;
    while (digits.size() < keep) digits += u'0';
    QString intPart = digits.left(s.IntDigits);
    // Zero shows as IntZeros zeros, at least one, with exponent 0.
    if (d.Digits.isEmpty()) intPart = QString(std::max(1, s.IntZeros), u'0');
    QString text = joined(s, intPart, digits.mid(s.IntDigits, s.Decimals()));
    QString power = QString::number(std::abs(exponent));
    if (power.size() < s.ExponentZeros) power.prepend(QString(s.ExponentZeros - power.size(), u'0'));
    // A negative exponent always shows its minus. A plus shows only under "E+".
    const QString sign = exponent < 0 ? QStringLiteral("-") : s.ExponentPlus ? QStringLiteral("+") : QString();
    QString suffix = s.Suffix;
    suffix.insert(s.ExponentAt, s.ExponentLetter + sign + power);
    return s.Prefix + text + suffix;
}

QString formatSection(const TSection& s, const TDigits& magnitude) {
    // A section without digit placeholders shows only its literal text.
    if (!s.Digits) return s.Prefix;
    if (s.Scientific) return scientificText(s, magnitude);
    const QString digits = fixedText(magnitude, s.Decimals());
    QString intPart = digits, fracPart;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        intPart = digits.left(dot);
        fracPart = digits.mid(dot + 1);
    }
    // A zero integer part is dropped when the section has no "0" before the point, so "#.00" shows
    // 0.5 as ".50".
    if (intPart == QLatin1String("0") && s.IntZeros == 0) intPart.clear();
    while (intPart.size() < s.IntZeros) intPart.prepend(u'0');
    if (s.Thousands)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, FormatSettings::ThousandSeparator);
    return s.Prefix + joined(s, intPart, fracPart) + s.Suffix;
}

// The sections split at ";" outside quotes: positive, negative (shown
// without a sign) and zero; the zero section applies to a value that shows
// as zero in the first.
QString formatNumber(const QString& format, bool negative, const TDigits& magnitude) {
    const QStringList texts = formatSections(format);
    std::vector<TSection> sections;
    for (const QString& text : texts) sections.push_back(readSection(text));
    const TSection& first = sections[0];
    // The zero test uses the first section's rounding, so 0.004 under "0.00;;zero" counts as zero.
    const bool showsZero = first.Scientific ? magnitude.Digits.isEmpty()
                                             : rounded(magnitude, magnitude.Exponent + first.Decimals()).Digits.isEmpty();
    // The zero section gets an empty magnitude, so any placeholders it has show zero.
    if (showsZero && sections.size() >= 3 && !texts[2].isEmpty()) return formatSection(sections[2], {});
    if (negative) {
        // A negative section gets the magnitude without a minus, so any sign must be part of its
        // literal text.
        if (sections.size() >= 2 && !texts[1].isEmpty()) return formatSection(sections[1], magnitude);
        const QString text = formatSection(first, magnitude);
        // Without a negative section a minus goes in front, unless the value shows as zero: -0.001
        // under "0.00" shows "0.00".
        return showsZero ? text : QStringLiteral("-") + text;
    }
    return formatSection(first, magnitude);
}
} // namespace

QString FormatFloat(const QString& format, double value) {
    // An empty format falls back to FloatToStr, as do NaN and the infinities below.
    if (format.isEmpty()) return FloatToStr(value);
    if (std::isnan(value) || std::isinf(value)) return FloatToStr(value);
    return formatNumber(format, value < 0, digitsOf(std::abs(value)));
}

QString FormatDecimal(const QString& format, const QString& plain) {
    // An empty format returns the plain decimal text unchanged.
    if (format.isEmpty()) return plain;
    const bool negative = plain.startsWith(u'-');
    // Only a leading "-" is taken as the sign. The rest must be the unsigned text that
    // digitsOfPlain expects.
    return formatNumber(format, negative, digitsOfPlain(negative ? plain.mid(1) : plain));
}
