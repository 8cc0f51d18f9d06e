/*
 * Checks the platform layer's text conversions against tables of cases: printing and parsing
 * integers and floats, printing day-count date-times in short date and long time form or by format
 * specifiers, parsing date-times against a given current year, and formatting numbers from doubles
 * or from decimal digit strings. Each row pairs an input with its expected text or value, and
 * std::nullopt marks an input whose parse must fail. Parse tests seed the output with a sentinel,
 * so a refused input can be seen to leave it untouched.
 */
#include "platform/decimal_text.h"
#include "platform/format.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// h:n:s.ms as a fraction of a day.
double TimeOf(int h, int n, int s, int ms = 0) {
    // The sum is computed in int milliseconds, at most 86399999 for 23:59:59.999, and only the
    // division by a double literal makes it fractional; TimeOf(14, 5, 9) is 50709000 / 86400000,
    // about 0.58691.
    return (((h * 60 + n) * 60 + s) * 1000 + ms) / 86400000.0;
}

TEST(Format, IntegersRoundTripThroughText) {
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    // 2147483648 does not fit a 32-bit int, so the least value is written as a negated 64-bit
    // literal.
    EXPECT_EQ(IntToStr(-2147483648LL), QStringLiteral("-2147483648"));
    EXPECT_EQ(IntToStr(2147483647), QStringLiteral("2147483647"));

    // An empty value means TryStrToInt must return false. The rows accept leading spaces and
    // refuse trailing spaces and tabs. Hex given with $ or 0x wraps as 32-bit two's complement, so
    // $FFFFFFFF is -1 while $100000000 fails.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"12", 12},
        {"012", 12},
        {"   12", 12},
        {"+7", 7},
        {"-7", -7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"12 ", std::nullopt},
        {"\t5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"abc", std::nullopt},
        {"$FG", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags a failure with its row's text, since every row shares this loop body.
        SCOPED_TRACE(c.text);
        // 12345 matches no expected value, so a success that never writes the output still fails
        // the check.
        int32_t v = 12345;
        const bool ok = TryStrToInt(QString::fromLatin1(c.text), v);
        EXPECT_EQ(ok, c.value.has_value());
        if (c.value) { EXPECT_EQ(v, *c.value); }
        else EXPECT_EQ(v, 12345) << "a failed parse leaves the output alone";
    }
}

TEST(Format, FloatsInTheGeneralFormat) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {100.0, "100"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1234.5678, "1234.5678"},
        {12345678.9, "12345678.9"},
        {3.14159265358979, "3.14159265358979"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {-2.5e15, "-2.5E15"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {5e-324, "4.94065645841247E-324"},
        {kNaN, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text));
    }
}

// Only '.' is a decimal point. Underflow such as 1e-400 reads as 0 and succeeds, while overflow
// such as 1e400 fails. INF and NAN are refused even though FloatToStr prints them, and hex forms
// are refused too.
TEST(Format, FloatTextsParseWithTheFixedDecimalPoint) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},
        {"  1.5", 1.5},
        {"-2", -2.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"12", 12.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+2", 250.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.94065645841247E-324", 5e-324},
        {"1e-400", 0.0},
        {"0.000001e-400", 0.0},
        {"1.5 ", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {"abc", std::nullopt},
        {"1e400", std::nullopt},
        {"INF", std::nullopt},
        {"NAN", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 42.0;
        const bool ok = TryStrToFloat(QString::fromLatin1(c.text), v);
        EXPECT_EQ(ok, c.value.has_value());
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a text such as 1E-2 need not
        // give the exact bits of the literal 0.01.
        if (c.value) { EXPECT_DOUBLE_EQ(v, *c.value); }
        else EXPECT_EQ(v, 42.0);
    }
    // the text of every finite double reads back as a value 15 digits near it
    for (double d : {1.0 / 3.0, -123.456, 6.02214076e23, 1.5e-300}) {
        double back = 0.0;
        ASSERT_TRUE(TryStrToFloat(FloatToStr(d), back)) << FloatToStr(d).toStdString();
        // The tolerance is relative because only 15 significant digits are printed: for 1/3 the
        // text 0.333333333333333 is off by about 3.3e-16, inside a bound of about 3.3e-15.
        EXPECT_NEAR(back, d, std::fabs(d) * 1e-14);
    }
}

// Day 0 is 12/30/1899 and the fraction is the time of day. For negatives the date comes from the
// integer part and the time from the absolute fraction, so -1.25 is 12/29/1899 at 6 AM. The time
// is left out at midnight: 400 ms shows no time, and 0.999999999999 lies a sliver of a millisecond
// before midnight and carries into 12/31/1899.
TEST(Format, DateTimesInTheShortDateAndLongTimeFormats) {
    // 45000 is Wednesday, 15 March 2023
    const struct {
        double value;
        const char* dateTime;
        const char* date;
        const char* time;
    } cases[] = {
        {45000.0, "3/15/2023", "3/15/2023", "12:00:00 AM"},
        {45000.5, "3/15/2023 12:00:00 PM", "3/15/2023", "12:00:00 PM"},
        {45000.0 + TimeOf(14, 5, 9), "3/15/2023 2:05:09 PM", "3/15/2023", "2:05:09 PM"},
        {45000.0 + TimeOf(0, 0, 0, 400), "3/15/2023", "3/15/2023", "12:00:00 AM"},
        {0.0, "12/30/1899", "12/30/1899", "12:00:00 AM"},
        {0.25, "12/30/1899 6:00:00 AM", "12/30/1899", "6:00:00 AM"},
        {-1.25, "12/29/1899 6:00:00 AM", "12/29/1899", "6:00:00 AM"},
        {0.999999999999, "12/31/1899", "12/31/1899", "12:00:00 AM"},
        {-693593.0, "1/1/0001", "1/1/0001", "12:00:00 AM"},
        {2958465.0 + TimeOf(23, 59, 59), "12/31/9999 11:59:59 PM", "12/31/9999", "11:59:59 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateTime);
        // The rows run from day -693593, 1/1/0001, to day 2958465, 12/31/9999.
        EXPECT_TRUE(IsValidDateTime(c.value));
        EXPECT_EQ(DateTimeToStr(c.value), QString::fromLatin1(c.dateTime));
        EXPECT_EQ(DateToStr(c.value), QString::fromLatin1(c.date));
        EXPECT_EQ(TimeToStr(c.value), QString::fromLatin1(c.time));
    }
}

// A day past either end, a huge value or a non-finite one fails IsValidDateTime, and every
// printing function then throws EConvertError instead of returning text.
TEST(Format, DateTimesOutsideTheCalendarRaiseInsteadOfPrinting) {
    for (double v : {kNaN, kInf, -kInf, 1e20, -693594.0, 2958466.0}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(IsValidDateTime(v));
        EXPECT_THROW(DateTimeToStr(v), EConvertError);
        EXPECT_THROW(DateToStr(v), EConvertError);
        EXPECT_THROW(TimeToStr(v), EConvertError);
        EXPECT_THROW(FormatDateTime(QStringLiteral("yyyy"), v), EConvertError);
    }
    try {
        DateToStr(1e20);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message quotes the value in FloatToStr's general form, so 1e20 appears as 1E20.
        EXPECT_EQ(e.Message, QStringLiteral("The date-time value is out of range: \"1E20\"."));
    }
}

// Specifiers ignore case, as MMMM and HH:MM show. An m right after h is minutes (h:m), otherwise
// month (h dd m). Any am/pm, a/p or ampm puts h on a 12-hour clock that shows midnight and noon as
// 12, and am/pm and a/p copy their case. Quoted text is copied and keeps the 24-hour clock; an
// unterminated quote runs to the end. An empty format acts as c, which omits a midnight time.
TEST(Format, FormatSpecifiers) {
    // Sunday, 5 March 2023, 9:05:07.045
    const double morning = 44990.0 + TimeOf(9, 5, 7, 45);
    // 21:05:07 on the same day, so h shows 21 alone and 9 when an am/pm specifier is present.
    const double evening = 44990.0 + TimeOf(21, 5, 7);
    const double midnight = 44990.0;
    const double noon = 44990.5;
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"d", morning, "5"},
        {"dd", morning, "05"},
        {"ddd", morning, "Sun"},
        {"dddd", morning, "Sunday"},
        {"ddddd", morning, "3/5/2023"},
        {"dddddd", morning, "Sunday, March 5, 2023"},
        {"m", morning, "3"},
        {"mm", morning, "03"},
        {"mmm", morning, "Mar"},
        {"mmmm", morning, "March"},
        {"MMMM", morning, "March"},
        {"yy", morning, "23"},
        {"yyyy", morning, "2023"},
        {"yyyy", -693593.0, "0001"},
        {"yy", -693593.0, "01"},
        {"h", morning, "9"},
        {"hh", morning, "09"},
        {"h", evening, "21"},
        {"n", morning, "5"},
        {"nn", morning, "05"},
        {"s", morning, "7"},
        {"ss", morning, "07"},
        {"z", morning, "45"},
        {"zzz", morning, "045"},
        {"h:m", morning, "9:5"},
        {"hh:mm:ss", morning, "09:05:07"},
        {"HH:MM", morning, "09:05"},
        {"h dd m", morning, "9 05 3"},
        {"yyyy/mm/dd", morning, "2023/03/05"},
        {"am/pm", morning, "am"},
        {"am/pm", evening, "pm"},
        {"AM/PM", evening, "PM"},
        {"a/p", morning, "a"},
        {"A/P", evening, "P"},
        {"ampm", evening, "PM"},
        {"h am/pm", evening, "9 pm"},
        {"hh:nn AMPM", morning, "09:05 AM"},
        {"h AMPM", midnight, "12 AM"},
        {"h AMPM", noon, "12 PM"},
        {"h a/p", evening, "9 p"},
        {"h 'am/pm'", evening, "21 am/pm"},
        {"t", evening, "9:05 PM"},
        {"tt", evening, "9:05:07 PM"},
        {"c", morning, "3/5/2023 9:05:07 AM"},
        {"c", midnight, "3/5/2023"},
        {"", morning, "3/5/2023 9:05:07 AM"},
        {"'Day' d", morning, "Day 5"},
        {"\"at\" h", morning, "at 9"},
        {"'unterminated", morning, "unterminated"},
        {"x-Q,", morning, "x-Q,"},
        {"a", morning, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.text));
    }
}

// The third argument of TryStrToDateTime is the current year: 74 becomes 2074 (day 63628) and 75
// becomes 1975, and a missing year takes 2025, so 3/15 is 45000 + 731 = 45731. A lone 12 is noon,
// AM or PM may come before or after the time, and up to three fraction digits of seconds are read.
// Hours given with AM/PM must lie in 1 to 12, so 0:30 AM fails.
TEST(Format, DateTimeTextsParse) {
    // with 2025 as the current year two-digit years run from 1975 to 2074
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"3/15/2023", 45000.0},
        {" 3/15/2023 ", 45000.0},
        {"3 / 15 / 2023", 45000.0},
        {"3/15/2023 2:05:09 PM", 45000.0 + TimeOf(14, 5, 9)},
        {"3/15/2023 14:05", 45000.0 + TimeOf(14, 5, 0)},
        {"3/15/2023 12", 45000.5},
        {"3/15/2023 pm 2:05", 45000.0 + TimeOf(14, 5, 0)},
        {"3/15/23", 45000.0},
        {"3/15/74", 63628.0},
        {"3/15/75", 27468.0},
        {"3/15", 45731.0},
        {"12/30/1899", 0.0},
        {"12/29/1899 6:00 AM", -1.25},
        {"1/1/0001", -693593.0},
        {"14:05", TimeOf(14, 5, 0)},
        {"2:05 PM", TimeOf(14, 5, 0)},
        {"PM 2:05", TimeOf(14, 5, 0)},
        {"12:00 AM", 0.0},
        {"12:30 PM", TimeOf(12, 30, 0)},
        {"12", 0.5},
        {"9:00:00.250", TimeOf(9, 0, 0, 250)},
        {"9:00:00.5", TimeOf(9, 0, 0, 500)},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"13/1/2023", std::nullopt},
        {"2/30/2023", std::nullopt},
        {"2/29/2023", std::nullopt},
        {"3/15/2023x", std::nullopt},
        {"3/15/20231:00", std::nullopt},
        {"3/15/2023 25:00", std::nullopt},
        {"3/15/", std::nullopt},
        {"25:00", std::nullopt},
        {"1:60", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"0:30 AM", std::nullopt},
        {"9:00:00.1234", std::nullopt},
        {"3-15-2023", std::nullopt},
        {"2023-03-15", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 7.0;
        const bool ok = TryStrToDateTime(QString::fromLatin1(c.text), v, 2025);
        EXPECT_EQ(ok, c.value.has_value());
        // 1e-9 of a day is about 86 microseconds, well below the one-millisecond step of the
        // parsed times.
        if (c.value) { EXPECT_NEAR(v, *c.value, 1e-9); }
        else EXPECT_EQ(v, 7.0);
    }
    // the short date and long time texts read back
    const double v = 45000.0 + TimeOf(14, 5, 9);
    double back = 0.0;
    // DateTimeToStr's own output must parse back to the same instant.
    ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(v), back, 2025));
    EXPECT_NEAR(back, v, 1e-9);
}

} // namespace

TEST(Format, NumberFormats) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 2, "2.00"},          {"0.00", 2.345, "2.35"},        {"0.00", -1.5, "-1.50"},
        {"#,##0.##", 1234.5, "1,234.5"}, {"#,##0.##", 1234567, "1,234,567"}, {"#,##0.##", 0.5, "0.5"},
        {"#.##", 0.5, ".5"},          {"000", 7, "007"},              {"0", 2.5, "3"},
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"}, {"0.0 'kg'", 3, "3.0 kg"},
        {"0.00;(0.00)", -4.2, "(4.20)"}, {"0.00;(0.00);\"zero\"", 0, "zero"}, {"0.00;;\"zero\"", 0.001, "zero"},
        {"", 1.5, "1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.text)) << c.format << " " << c.value;
}

// The scientific specifiers E+, E-, e+ and e-: as many digits before the
// point as the section has placeholders there, rounded halves away from
// zero (a carry moves the exponent), the exponent's least digits given by the
// zeros after the sign, whose "+" shows with E+ and e+ only. A double and the
// same number given by its digits print alike; only the digits' form keeps
// digits past a double's fifteen.
TEST(Format, ScientificNumberFormats) {
    // plain is read both as a double and as digits. Rows with a quoted E+0, or with E followed by
    // a digit, show that these are literal text and leave the section non-scientific.
    struct Case {
        const char* format;
        const char* plain;
        const char* text;
    } cases[] = {
        {"0.00E+00", "1234.5", "1.23E+03"},       {"0.00E+00", "0.00012", "1.20E-04"},
        {"0.00E+00", "-1234.5", "-1.23E+03"},     {"0.00E+00", "0", "0.00E+00"},
        {"0.00E+00", "9.995", "1.00E+01"},        {"0.00E+00", "-9.995", "-1.00E+01"},
        {"0.00E+00", "1e100", "1.00E+100"},       {"0.00E+00", "9007199254740993", "9.01E+15"},
        {"0.###E-0", "1234.5", "1.235E3"},        {"0.###E-0", "0.5", "5E-1"},
        {"0.###E-0", "0.00012", "1.2E-4"},        {"#.###E-0", "0", "0E0"},
        {"##0.0E+0", "1234.5", "123.5E+1"},       {"##0.0E+0", "0.00012", "120.0E-6"},
        {"0.00e+00", "1234.5", "1.23e+03"},       {"0.0E-00", "1234.5", "1.2E03"},
        {"0.0E-00", "-0.00012", "-1.2E-04"},      {"0.0E+0000", "1234.5", "1.2E+0003"},
        {"0.00E+00;(0.00E+00)", "-1234.5", "(1.23E+03)"}, {"0.00E+00;;\"zero\"", "0", "zero"},
        {"0.00E+00;;\"zero\"", "0.00012", "1.20E-04"},   {"\"x\"0.0E+0\" m\"", "1234.5", "x1.2E+3 m"},
        {"0.0 E+0", "1234.5", "1.2 E+3"},          {"0.0\"E+0\"", "1234.5", "1234.5E+0"},
        {"00.00E+00", "1234.5", "12.35E+02"},      {"0.0E5", "1234.5", "1234.5E5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.plain);
        double value = 0;
        // Parsing first means 9007199254740993 becomes the nearest double, 9007199254740992; both
        // paths must still print 9.01E+15.
        ASSERT_TRUE(TryStrToFloat(QString::fromLatin1(c.plain), value));
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), value), QString::fromLatin1(c.text));
        // FormatDecimal takes digits without an exponent, so 1e100 is spelled out as a 1 followed
        // by 100 zeros.
        const QString plain = QString::fromLatin1(c.plain).replace(QStringLiteral("1e100"), u'1' + QString(100, u'0'));
        EXPECT_EQ(FormatDecimal(QString::fromLatin1(c.format), plain), QString::fromLatin1(c.text));
    }
    // Eighteen decimals go past a double's 15 significant digits: FormatDecimal keeps every digit,
    // while FormatFloat rounds at the fifteenth and pads with zeros.
    const QString eighteen = QStringLiteral("0.000000000000000000E+0");
    EXPECT_EQ(FormatDecimal(eighteen, QStringLiteral("1234567890123456789012")), QStringLiteral("1.234567890123456789E+21"));
    EXPECT_EQ(FormatFloat(eighteen, 1234567890123456789012.0), QStringLiteral("1.234567890123460000E+21"));
}

// A number given as its decimal digits is formatted from them, as a double
// would be, and sums of such numbers are exact.
TEST(Format, DecimalNumberFormats) {
    // The empty format echoes every digit, far beyond a double's precision, and 0.000 rounds them
    // to three places. A result that rounds to zero has no sign, as -0.04 under 0.0 shows, and
    // 9.999 under 0.00 carries into 10.00.
    struct Case {
        const char* format;
        const char* plain;
        const char* text;
    } cases[] = {
        {"", "12345678901234567.12345678901234567891", "12345678901234567.12345678901234567891"},
        {"0.00", "2", "2.00"},          {"0.00", "2.345", "2.35"},          {"0.00", "-1.5", "-1.50"},
        {"#,##0.##", "1234.5", "1,234.5"}, {"#,##0", "-9223372036854775808", "-9,223,372,036,854,775,808"},
        {"#.##", "0.5", ".5"},          {"000", "7", "007"},                {"0", "2.5", "3"},
        {"0", "0.4", "0"},              {"0.0", "-0.04", "0.0"},            {"0.00", "9.999", "10.00"},
        {"\"$\"#,##0.00", "1234.5", "$1,234.50"}, {"0.00;(0.00)", "-4.2", "(4.20)"},
        {"0.00;(0.00);\"zero\"", "0", "zero"}, {"0.00;;\"zero\"", "0.001", "zero"},
        {"0.000", "12345678901234567.12345678901234567891", "12345678901234567.123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(QString::fromLatin1(c.format), QString::fromLatin1(c.plain)), QString::fromLatin1(c.text))
            << c.format << " " << c.plain;

    // Sums drop trailing fractional zeros and the sign of zero, so 9.99 + 0.01 is 10 and -1.5 +
    // 1.5 is 0, and they carry past the 64-bit maximum 9223372036854775807.
    struct Sum {
        const char* a;
        const char* b;
        const char* sum;
    } sums[] = {
        {"0", "0", "0"},           {"1", "2", "3"},          {"9.99", "0.01", "10"},     {"-1.5", "1.5", "0"},
        {"-0.25", "1", "0.75"},    {"1", "-1.25", "-0.25"},  {"-2.5", "-0.75", "-3.25"}, {"0.001", "-1000", "-999.999"},
        {"9223372036854775807", "1", "9223372036854775808"},
        {"12345678901234567.12345678901234567891", "-0.00000000000000000001", "12345678901234567.1234567890123456789"},
    };
    // Each pair is added in both orders, so the result must not depend on which operand is
    // negative or longer.
    for (const Sum& s : sums) {
        EXPECT_EQ(DecimalSum(QString::fromLatin1(s.a), QString::fromLatin1(s.b)), QString::fromLatin1(s.sum)) << s.a << " " << s.b;
        EXPECT_EQ(DecimalSum(QString::fromLatin1(s.b), QString::fromLatin1(s.a)), QString::fromLatin1(s.sum)) << s.b << " " << s.a;
    }
}
