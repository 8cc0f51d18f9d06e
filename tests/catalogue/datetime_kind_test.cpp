/*
 * Checks the date-time kind of the catalogue through GetMethodNames, GetMethodArguments and
 * ExecuteMethod, with date-times held as day counts in a double. Each Methods case is given as
 * TSlot values, which Make turns into argument variables before the call. After the call Render
 * turns every slot back into text, and the result is compared with the expected slots and with the
 * error reported through ErrorOf. The constants give exact day counts, so expected values can be
 * written with Dt in the same text form Render produces. The last test switches the fixture to a
 * web player with RunAsWebPlayer.
 */
#include "catalogue/datetime_kind.h"

#include "platform/datetime.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <cmath>

namespace {

// 1 January 2020 and 15 January 2020 in days since 30 December 1899.
constexpr double k2020Jan1 = 43831.0;
constexpr double k2020Jan15 = 43845.0;
// Half a day, added to a day count to give 12:00 on that day, as the "i:12" hour from
// DecodeDateTime shows.
constexpr double kNoon = 0.5;
// 1:02:03.456 as a fraction of a day
constexpr double k010203456 = 3723456.0 / 86400000.0;

// One argument slot: a variable of the running application or a raw constant.
struct TSlot {
    TVariableType type;
    QString text;  // vtRaw: the constant; vtString: the value
    // Payload for vtInteger, vtFloat and vtDateTime slots; Make truncates it to int32 for integers
    // and stores it unchanged as FloatValue for the other two.
    double number = 0;
};
// Slot builders for the case table; a raw "~" from R marks a slot that the cases expect the method
// neither to read nor to write.
TSlot Nil() { return {vtNil, {}}; }
TSlot R(const char* text) { return {vtRaw, QString::fromLatin1(text)}; }
TSlot S(const char* text) { return {vtString, QString::fromLatin1(text)}; }
TSlot I(int v) { return {vtInteger, {}, static_cast<double>(v)}; }
TSlot F(double v) { return {vtFloat, {}, v}; }
TSlot D(double v) { return {vtDateTime, {}, v}; }

// Raw slots become unnamed constants from ::Raw and every other slot a new variable named "v" plus
// its index, which is why a type error on the second slot reads "Invalid variable type: \"v1\"".
PVariable Make(const TSlot& s, int index) {
    if (s.type == vtRaw) return ::Raw(s.text);
    auto v = NewVariable(QStringLiteral("v%1").arg(index), s.type);
    v->StringValue = s.text;
    if (s.type == vtInteger) v->IntValue = static_cast<int32_t>(s.number);
    if (s.type == vtFloat || s.type == vtDateTime) v->FloatValue = s.number;
    return v;
}

// A slot after the call, as text: "nil", "raw", "s:text", "i:5", "f:1.5", or
// "d:" and the day count to the millisecond ("d:now" for the current time).
QString Render(const TVariable& v) {
    // Picks the text by the variable's type after the call, so a method that changes a slot's type
    // shows up as a different prefix rather than only a different value.
    switch (v.VarType) {
    case vtNil: return QStringLiteral("nil");
    case vtRaw: return QStringLiteral("raw");
    case vtString: return QStringLiteral("s:") + v.StringValue;
    case vtInteger: return QStringLiteral("i:%1").arg(v.IntValue);
    case vtFloat: return QStringLiteral("f:%1").arg(v.FloatValue, 0, 'g', 12);
    case vtDateTime:
        // A date-time within five seconds of DateTimeNow (5/86400 of a day) prints as "d:now", so
        // the Now cases can match without knowing the exact instant.
        if (std::fabs(v.FloatValue - DateTimeNow()) < 5.0 / 86400.0) return QStringLiteral("d:now");
        // Eight decimals of a day resolve about 0.86 ms, enough to tell apart values one
        // millisecond apart.
        return QStringLiteral("d:%1").arg(v.FloatValue, 0, 'f', 8);
    default: return QStringLiteral("type %1").arg(static_cast<int>(v.VarType));
    }
}

// Formats an expected date-time exactly as Render does but without the "d:now" shortcut, so it is
// only used for fixed values far from the current time.
QString Dt(double value) { return QStringLiteral("d:%1").arg(value, 0, 'f', 8); }

using DateTimeKindTest = CatalogueTest;

// The same expectations run for desktop and web, so every name list and argument row must be
// identical in both modes.
TEST_F(DateTimeKindTest, ListAndRowsAreTheSameOnTheWeb) {
    for (const bool isWeb : {false, true}) {
        QStringList names;
        GetMethodNames(mkDateTime, names, false, isWeb);
        EXPECT_EQ(names, QStringList({"Now", "FormatDateTime", "DecodeDateTime", "EncodeDateTime"})) << isWeb;
        QStringList rows;
        GetMethodArguments(rows, mkDateTime, QStringLiteral("FormatDateTime"), isWeb);
        EXPECT_EQ(rows, QStringList({"vsor:~~ResultString", "dor:~~DateTime", "so:~~FormatString"}));
        rows.clear();
        GetMethodArguments(rows, mkDateTime, QStringLiteral("EncodeDateTime"), isWeb);
        EXPECT_EQ(rows, QStringList({"vdor:~~DateTime", "io:~~Year", "io:~~Month", "io:~~Day", "io:~~Hour",
                                     "io:~~Minute", "io:~~Second", "io:~~MilliSecond"}));
        rows.clear();
        GetMethodArguments(rows, mkDateTime, QStringLiteral("DecodeDateTime"), isWeb);
        EXPECT_EQ(rows.value(0), QStringLiteral("dor:~~DateTime"));
        EXPECT_EQ(rows.value(7), QStringLiteral("vio:~~MilliSecond"));
        rows.clear();
        GetMethodArguments(rows, mkDateTime, QStringLiteral("Now"), isWeb);
        EXPECT_EQ(rows, QStringList({"vdor:~~Now"}));
        rows.clear();
        // The lowercase name gets no rows, so method names are matched with case.
        GetMethodArguments(rows, mkDateTime, QStringLiteral("now"), isWeb);
        EXPECT_TRUE(rows.isEmpty());
    }
}

TEST_F(DateTimeKindTest, Methods) {
    // Error for a value of 1e20 days, outside the range a date-time can hold; FormatDateTime,
    // DecodeDateTime and EncodeDateTime all report it in these words.
    const QString outOfRange = QStringLiteral("The date-time value is out of range: \"1E20\".");
    const struct {
        const char* method;
        std::vector<TSlot> args;
        // Number of slots passed to ExecuteMethod; trailing slots beyond it are not given to the
        // method, so FormatDateTime with 2 slots writes no result and DecodeDateTime with 3 leaves
        // the day and hour slots nil.
        int count;  // -1: every slot
        // Worked examples: DecodeDateTime of -1.25 gives 1899-12-29 06:00, because day -1 is the
        // day before day 0 and the fraction counts forward from its midnight; EncodeDateTime with
        // hour 18 on it gives -1.75 for the same reason; raw "12" decodes to 1900-01-11; year
        // "67557" keeps 16 bits, 67557 - 65536 = 2021, giving 44211, which is 15 January 2021.
        std::vector<QString> after;  // the slots after the call
        // Expected error text, or empty when the call must succeed; in every erroring case the
        // expected slots equal the ones given. Raw year "-1" also goes through 16 bits, which is
        // why its error names year 65535.
        std::optional<QString> error;
    } cases[] = {
        // Now
        {"Now", {Nil()}, -1, {"d:now"}, {}},
        {"Now", {D(1)}, -1, {"d:now"}, {}},
        {"Now", {R("~")}, -1, {"raw"}, {}},
        {"Now", {S("x")}, -1, {"s:x"}, QStringLiteral("Invalid variable type: \"v0\".")},
        {"now", {Nil()}, -1, {"nil"}, {}},
        // FormatDateTime: fixed format settings whatever the locale
        {"FormatDateTime", {Nil(), D(k2020Jan15), R("yyyy-mm-dd")}, -1, {"s:2020-01-15", Dt(k2020Jan15), "raw"}, {}},
        {"FormatDateTime", {S("old"), R("43845.5"), S("dddd hh:nn")}, -1, {"s:Wednesday 12:00", "raw", "s:dddd hh:nn"}, {}},
        {"FormatDateTime", {Nil(), D(k2020Jan15), S("")}, -1, {"s:1/15/2020", Dt(k2020Jan15), "s:"}, {}},
        {"FormatDateTime", {S("old"), D(k2020Jan15), R("~")}, -1, {"s:old", Dt(k2020Jan15), "raw"}, {}},
        {"FormatDateTime", {S("old"), D(k2020Jan15), R("yyyy")}, 2, {"s:old", Dt(k2020Jan15), "raw"}, {}},
        {"FormatDateTime", {R("~"), D(k2020Jan15), R("yyyy")}, -1, {"raw", Dt(k2020Jan15), "raw"}, {}},
        {"FormatDateTime", {S("old"), I(3), R("yyyy")}, -1, {"s:old", "i:3", "raw"},
         QStringLiteral("Invalid variable type: \"v1\".")},
        {"FormatDateTime", {S("old"), R("soon"), R("yyyy")}, -1, {"s:old", "raw", "raw"},
         QStringLiteral("Invalid datetime value: \"soon\".")},
        {"FormatDateTime", {S("old"), D(1e20), R("yyyy")}, -1, {"s:old", Dt(1e20), "raw"}, outOfRange},
        {"FormatDateTime", {I(1), D(k2020Jan15), R("yyyy")}, -1, {"i:1", Dt(k2020Jan15), "raw"},
         QStringLiteral("Invalid variable type: \"v0\".")},
        // DecodeDateTime
        {"DecodeDateTime", {D(k2020Jan15 + kNoon), Nil(), Nil(), Nil(), Nil(), Nil(), Nil(), Nil()}, -1,
         {Dt(k2020Jan15 + kNoon), "i:2020", "i:1", "i:15", "i:12", "i:0", "i:0", "i:0"}, {}},
        {"DecodeDateTime", {D(k2020Jan1 + k010203456), R("~"), R("~"), Nil(), Nil(), Nil(), Nil(), F(0)}, -1,
         {Dt(k2020Jan1 + k010203456), "raw", "raw", "i:1", "i:1", "i:2", "i:3", "f:456"}, {}},
        {"DecodeDateTime", {D(k2020Jan15), Nil(), Nil(), Nil(), Nil()}, 3, {Dt(k2020Jan15), "i:2020", "i:1", "nil", "nil"}, {}},
        {"DecodeDateTime", {D(-1.25), Nil(), Nil(), Nil(), Nil()}, -1, {Dt(-1.25), "i:1899", "i:12", "i:29", "i:6"}, {}},
        {"DecodeDateTime", {R("12"), Nil(), Nil(), Nil()}, -1, {"raw", "i:1900", "i:1", "i:11"}, {}},
        {"DecodeDateTime", {D(1e20), Nil()}, -1, {Dt(1e20), "nil"}, outOfRange},
        {"DecodeDateTime", {R("~"), Nil()}, -1, {"raw", "nil"}, {}},
        {"DecodeDateTime", {D(k2020Jan15), S("y")}, -1, {Dt(k2020Jan15), "s:y"},
         QStringLiteral("Invalid variable type: \"v1\".")},
        // EncodeDateTime: the parts given replace those of the variable's value
        {"EncodeDateTime", {D(k2020Jan1 + kNoon), R("~"), R("~"), R("15")}, -1, {Dt(k2020Jan15 + kNoon), "raw", "raw", "raw"}, {}},
        {"EncodeDateTime", {D(k2020Jan15 + kNoon), I(2021), I(2), R("~"), I(1), I(2), I(3), I(456)}, -1,
         {Dt(44242.0 + k010203456), "i:2021", "i:2", "raw", "i:1", "i:2", "i:3", "i:456"}, {}},
        {"EncodeDateTime", {D(k2020Jan15), R("67557")}, -1, {Dt(44211.0), "raw"}, {}},  // 65536 + 2021 as 16 bits: 2021
        {"EncodeDateTime", {D(k2020Jan15), R("2020")}, 1, {Dt(k2020Jan15), "raw"}, {}},
        {"EncodeDateTime", {D(-1.25), R("~"), R("~"), R("~"), R("18")}, -1, {Dt(-1.75), "raw", "raw", "raw", "raw"}, {}},
        {"EncodeDateTime", {D(k2020Jan15 + kNoon), R("~"), R("13")}, -1, {Dt(k2020Jan15 + kNoon), "raw", "raw"},
         QStringLiteral("Invalid date or time: 2020-13-15 12:0:0.0.")},
        {"EncodeDateTime", {D(k2020Jan15), R("~"), R("2"), R("30")}, -1, {Dt(k2020Jan15), "raw", "raw", "raw"},
         QStringLiteral("Invalid date or time: 2020-2-30 0:0:0.0.")},
        {"EncodeDateTime", {D(k2020Jan15), R("~"), R("~"), R("~"), R("~"), R("60")}, -1,
         {Dt(k2020Jan15), "raw", "raw", "raw", "raw", "raw"}, QStringLiteral("Invalid date or time: 2020-1-15 0:60:0.0.")},
        {"EncodeDateTime", {D(k2020Jan15), R("-1")}, -1, {Dt(k2020Jan15), "raw"},
         QStringLiteral("Invalid date or time: 65535-1-15 0:0:0.0.")},
        {"EncodeDateTime", {Nil(), R("2020")}, -1, {"nil", "raw"}, QStringLiteral("Invalid variable type: \"v0\".")},
        {"EncodeDateTime", {D(k2020Jan15), S("2020")}, -1, {Dt(k2020Jan15), "s:2020"},
         QStringLiteral("Invalid variable type: \"v1\".")},
        {"EncodeDateTime", {D(k2020Jan15), R("1.5")}, -1, {Dt(k2020Jan15), "raw"},
         QStringLiteral("Invalid integer value: \"1.5\".")},
        {"EncodeDateTime", {D(1e20), R("2020")}, -1, {Dt(1e20), "raw"}, outOfRange},
    };
    // Each case builds its own variables, so a value written by one case never reaches the next.
    for (const auto& c : cases) {
        TMethodArgs args;
        for (size_t k = 0; k < c.args.size(); ++k) args.push_back(Make(c.args[k], static_cast<int>(k)));
        const int count = c.count < 0 ? static_cast<int>(args.size()) : c.count;
        // ErrorOf runs the call and returns the reported message, or no value when none was
        // reported; false selects the desktop branch.
        const auto error = ErrorOf([&] { ExecuteMethod(mkDateTime, QString::fromLatin1(c.method), args, count, false); });
        std::vector<QString> after;
        // Every slot is rendered, including those beyond count, so the test also shows that slots
        // not passed keep their values.
        for (const PVariable& v : args) after.push_back(Render(*v));
        const QString label = QStringLiteral("%1 with %2 slots, first after: %3")
                                  .arg(QString::fromLatin1(c.method)).arg(count).arg(after.front());
        EXPECT_EQ(error, c.error) << label.toStdString();
        EXPECT_EQ(after, c.after) << label.toStdString();
    }
}

// In a web player, EncodeDateTime with month 13 reports no error and leaves the variable's value
// and type as they were, while Now still writes the current time.
TEST_F(DateTimeKindTest, ErrorsAreSilentInAWebPlayer) {
    RunAsWebPlayer();
    TMethodArgs args = {NewVariable(QStringLiteral("d"), vtDateTime), ::Raw(QStringLiteral("~")), ::Raw(QStringLiteral("13"))};
    args[0]->FloatValue = k2020Jan15;
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkDateTime, QStringLiteral("EncodeDateTime"), args, 3, true); }), std::nullopt);
    EXPECT_EQ(args[0]->FloatValue, k2020Jan15);
    EXPECT_EQ(args[0]->VarType, vtDateTime);
    TMethodArgs now = {NewVariable(QStringLiteral("n"), vtNil)};
    ExecuteMethod(mkDateTime, QStringLiteral("Now"), now, 1, true);
    EXPECT_EQ(Render(*now[0]), QStringLiteral("d:now"));
}

} // namespace
