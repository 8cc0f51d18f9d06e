/*
 * Checks the argument readers and result writers that methods use on their slots, together with
 * the align and cursor name tables. Read runs one Get*Argument reader inside ErrorOf and turns its
 * outcome into text, and Write runs one Set*Result writer with a fixed sample value, so a table
 * row can state a whole outcome. Readers are checked not to change their argument, writers are
 * checked field by field on the target, and the project's script type, locale and application type
 * are set by the tests that depend on them.
 */
#include "catalogue/arguments.h"

#include "tests/catalogue/catalogue_fixture.h"

#include <QtCore/QDate>

namespace {

// Fills the integer, float and string fields whatever the type, so a case can see that a reader
// uses only the field of its type and that a writer changes only one field.
PVariable Typed(const char* name, TVariableType type, int32_t i = 0, double f = 0, const char* s = "") {
    auto v = NewVariable(QString::fromLatin1(name), type);
    v->IntValue = i;
    v->FloatValue = f;
    v->StringValue = QString::fromLatin1(s);
    return v;
}

// One entry per Get*Argument reader; kAllReaders lets a test run every reader over one slot.
enum class TReader { String, Integer, Float, Color, DateTime, Boolean, Object };
constexpr TReader kAllReaders[] = {TReader::String, TReader::Integer, TReader::Float, TReader::Color,
                                   TReader::DateTime, TReader::Boolean, TReader::Object};

struct TReadOutcome {
    bool ok = false;
    QString value;  // the value read, as text; '' when nothing was read
    // The message the reader raised, if any, as captured by ErrorOf.
    std::optional<QString> error;
};

// Gives "object" for a live object, "nil" for a null object pointer or any other alternative, and
// "variable" for an element reference, so object reads can be compared as text.
QString Render(const TPointerValue& p) {
    if (std::holds_alternative<QPointer<QObject>>(p))
        return std::get<QPointer<QObject>>(p) ? QStringLiteral("object") : QStringLiteral("nil");
    if (std::holds_alternative<std::weak_ptr<TVariable>>(p)) return QStringLiteral("variable");
    return QStringLiteral("nil");
}

TReadOutcome Read(TReader reader, const TVariable* v) {
    TReadOutcome out;
    // The reader runs inside ErrorOf, so a message it raises is returned as out.error instead of
    // reaching the test.
    out.error = ErrorOf([&] {
        switch (reader) {
        case TReader::String: {
            QString s;
            // The assignment inside the condition records the reader's answer; value is set only
            // when it succeeded, otherwise it stays empty.
            if ((out.ok = GetStringArgument(v, s))) out.value = s;
            break;
        }
        case TReader::Integer: {
            int32_t i = 0;
            if ((out.ok = GetIntegerArgument(v, i))) out.value = QString::number(i);
            break;
        }
        case TReader::Float: {
            double d = 0;
            // Seventeen significant digits print the double exactly, so 0.25 reads as "0.25" and
            // -2.5e3 as "-2500".
            if ((out.ok = GetFloatArgument(v, d))) out.value = QString::number(d, 'g', 17);
            break;
        }
        case TReader::Color: {
            int32_t c = 0;
            if ((out.ok = GetColorArgument(v, c))) out.value = QString::number(c);
            break;
        }
        case TReader::DateTime: {
            double d = 0;
            if ((out.ok = GetDateTimeArgument(v, d))) out.value = QString::number(d, 'g', 17);
            break;
        }
        case TReader::Boolean: {
            bool b = false;
            if ((out.ok = GetBooleanArgument(v, b))) out.value = b ? QStringLiteral("true") : QStringLiteral("false");
            break;
        }
        case TReader::Object: {
            TPointerValue p;
            if ((out.ok = GetObjectArgument(v, p))) out.value = Render(p);
            break;
        }
        }
    });
    return out;
}

using ArgumentsTest = CatalogueTest;

TEST_F(ArgumentsTest, OmittedArgumentsReadAsNothingWithoutMessage) {
    const PVariable tilde = Raw(QStringLiteral("~"));
    // A null slot and the constant "~" both count as omitted.
    for (const TVariable* v : {static_cast<const TVariable*>(nullptr), static_cast<const TVariable*>(tilde.get())}) {
        EXPECT_TRUE(IsArgumentOmitted(v));
        for (const auto reader : kAllReaders) {
            const auto out = Read(reader, v);
            // An omitted slot is read by no reader and raises no message.
            EXPECT_FALSE(out.ok) << static_cast<int>(reader);
            EXPECT_FALSE(out.error) << static_cast<int>(reader);
        }
    }
    // only the exact text "~" is omitted; a variable holding "~" is a value
    EXPECT_FALSE(IsArgumentOmitted(Raw(QStringLiteral("~~")).get()));
    EXPECT_FALSE(IsArgumentOmitted(Raw(QString()).get()));
    EXPECT_FALSE(IsArgumentOmitted(Typed("s", vtString, 0, 0, "~").get()));
}

struct TReadCase {
    const char* label;
    TReader reader;
    // A function pointer so each case builds a fresh variable.
    PVariable (*make)();
    bool script;  // the project uses script syntax
    bool ok;
    // The expected value as text, empty when the read fails.
    const char* value;
    const char* error;  // nullptr: no message
};

// Each row states one reader's outcome on one slot. Worked numbers: "$fF" reads as 255;
// "$FFFFFFFF" wraps to -1 within 32 bits while "$100000000" is refused; a leading blank is
// accepted and a trailing one is not. Readers take only their own variable type, except that
// floats also accept integers, and a quoted number stays text even in script syntax.
const TReadCase kReadCases[] = {
    // strings: constants lose one pair of matching quotes in script syntax only
    {"string constant", TReader::String, [] { return Raw("abc"); }, false, true, "abc", nullptr},
    {"single-quoted in script", TReader::String, [] { return Raw("'abc'"); }, true, true, "abc", nullptr},
    {"double-quoted in script", TReader::String, [] { return Raw("\"x\""); }, true, true, "x", nullptr},
    {"one pair only", TReader::String, [] { return Raw("''a''"); }, true, true, "'a'", nullptr},
    {"empty quotes", TReader::String, [] { return Raw("\"\""); }, true, true, "", nullptr},
    {"lone quote", TReader::String, [] { return Raw("'"); }, true, true, "'", nullptr},
    {"mismatched quotes", TReader::String, [] { return Raw("'abc\""); }, true, true, "'abc\"", nullptr},
    {"quotes kept in list syntax", TReader::String, [] { return Raw("'abc'"); }, false, true, "'abc'", nullptr},
    {"string variable keeps quotes", TReader::String, [] { return Typed("s", vtString, 0, 0, "'q'"); }, true, true, "'q'", nullptr},
    {"integer variable as string", TReader::String, [] { return Typed("n", vtInteger, 5); }, false, false, "", "Invalid variable type: \"n\"."},
    {"nil variable as string", TReader::String, [] { return Typed("u", vtNil); }, false, false, "", "Invalid variable type: \"u\"."},
    // integers
    {"decimal", TReader::Integer, [] { return Raw("12"); }, false, true, "12", nullptr},
    {"signs", TReader::Integer, [] { return Raw("-7"); }, false, true, "-7", nullptr},
    {"plus sign", TReader::Integer, [] { return Raw("+5"); }, false, true, "5", nullptr},
    {"hexadecimal", TReader::Integer, [] { return Raw("$fF"); }, false, true, "255", nullptr},
    {"hexadecimal wraps to 32 bits", TReader::Integer, [] { return Raw("$FFFFFFFF"); }, false, true, "-1", nullptr},
    {"negative hexadecimal", TReader::Integer, [] { return Raw("-$10"); }, false, true, "-16", nullptr},
    {"largest", TReader::Integer, [] { return Raw("2147483647"); }, false, true, "2147483647", nullptr},
    {"smallest", TReader::Integer, [] { return Raw("-2147483648"); }, false, true, "-2147483648", nullptr},
    {"too large", TReader::Integer, [] { return Raw("2147483648"); }, false, false, "", "Invalid integer value: \"2147483648\"."},
    {"hexadecimal too large", TReader::Integer, [] { return Raw("$100000000"); }, false, false, "", "Invalid integer value: \"$100000000\"."},
    {"fraction", TReader::Integer, [] { return Raw("1.5"); }, false, false, "", "Invalid integer value: \"1.5\"."},
    {"empty constant", TReader::Integer, [] { return Raw(""); }, false, false, "", "Invalid integer value: \"\"."},
    {"leading blank", TReader::Integer, [] { return Raw(" 1"); }, false, true, "1", nullptr},
    {"trailing blank", TReader::Integer, [] { return Raw("1 "); }, false, false, "", "Invalid integer value: \"1 \"."},
    {"dollar alone", TReader::Integer, [] { return Raw("$"); }, false, false, "", "Invalid integer value: \"$\"."},
    {"sign alone", TReader::Integer, [] { return Raw("-"); }, false, false, "", "Invalid integer value: \"-\"."},
    {"quoted number stays text", TReader::Integer, [] { return Raw("'5'"); }, true, false, "", "Invalid integer value: \"'5'\"."},
    {"integer variable", TReader::Integer, [] { return Typed("n", vtInteger, -3); }, false, true, "-3", nullptr},
    {"float variable as integer", TReader::Integer, [] { return Typed("f", vtFloat, 0, 2.0); }, false, false, "", "Invalid variable type: \"f\"."},
    {"colour variable as integer", TReader::Integer, [] { return Typed("c", vtColor, 9); }, false, false, "", "Invalid variable type: \"c\"."},
    // floats widen integers only
    {"whole constant as float", TReader::Float, [] { return Raw("12"); }, false, true, "12", nullptr},
    {"fraction constant", TReader::Float, [] { return Raw("1.5"); }, false, true, "1.5", nullptr},
    {"exponent", TReader::Float, [] { return Raw("-2.5e3"); }, false, true, "-2500", nullptr},
    {"not a number", TReader::Float, [] { return Raw("abc"); }, false, false, "", "Invalid float value: \"abc\"."},
    {"infinity refused", TReader::Float, [] { return Raw("inf"); }, false, false, "", "Invalid float value: \"inf\"."},
    {"integer variable widened", TReader::Float, [] { return Typed("n", vtInteger, 3); }, false, true, "3", nullptr},
    {"float variable", TReader::Float, [] { return Typed("f", vtFloat, 0, 0.25); }, false, true, "0.25", nullptr},
    {"date-time variable as float", TReader::Float, [] { return Typed("d", vtDateTime, 0, 1.0); }, false, false, "", "Invalid variable type: \"d\"."},
    // colours
    {"colour constant", TReader::Color, [] { return Raw("$0000FF"); }, false, true, "255", nullptr},
    {"bad colour constant", TReader::Color, [] { return Raw("red"); }, false, false, "", "Invalid color value: \"red\"."},
    {"colour variable", TReader::Color, [] { return Typed("c", vtColor, 65280); }, false, true, "65280", nullptr},
    {"integer variable as colour", TReader::Color, [] { return Typed("n", vtInteger, 1); }, false, false, "", "Invalid variable type: \"n\"."},
    // date-times: constants are day counts, never date texts
    {"day count", TReader::DateTime, [] { return Raw("12"); }, false, true, "12", nullptr},
    {"day and time", TReader::DateTime, [] { return Raw("1.5"); }, false, true, "1.5", nullptr},
    {"date text", TReader::DateTime, [] { return Raw("2020-01-15"); }, false, false, "", "Invalid datetime value: \"2020-01-15\"."},
    {"date-time variable", TReader::DateTime, [] { return Typed("d", vtDateTime, 0, 43845.5); }, false, true, "43845.5", nullptr},
    {"float variable as date-time", TReader::DateTime, [] { return Typed("f", vtFloat, 0, 1.0); }, false, false, "", "Invalid variable type: \"f\"."},
    // Booleans: the two words in any case; anything else is an integer message
    {"TRUE", TReader::Boolean, [] { return Raw("TRUE"); }, false, true, "true", nullptr},
    {"False", TReader::Boolean, [] { return Raw("False"); }, false, true, "false", nullptr},
    {"yes", TReader::Boolean, [] { return Raw("yes"); }, false, false, "", "Invalid integer value: \"yes\"."},
    {"number as Boolean", TReader::Boolean, [] { return Raw("1"); }, false, false, "", "Invalid integer value: \"1\"."},
    {"any non-zero is true", TReader::Boolean, [] { return Typed("b", vtBoolean, 5); }, false, true, "true", nullptr},
    {"zero is false", TReader::Boolean, [] { return Typed("b", vtBoolean, 0); }, false, true, "false", nullptr},
    {"integer variable as Boolean", TReader::Boolean, [] { return Typed("n", vtInteger, -1); }, false, false, "", "Invalid variable type: \"n\"."},
    // objects: constants never convert and carry no name
    {"object constant", TReader::Object, [] { return Raw("Button1"); }, false, false, "", "Invalid variable type: \"\"."},
    {"nil pointer variable", TReader::Object, [] { return Typed("p", vtPointer); }, false, true, "nil", nullptr},
    {"string variable as object", TReader::Object, [] { return Typed("s", vtString); }, false, false, "", "Invalid variable type: \"s\"."},
    {"array variable as object", TReader::Object, [] { return Typed("a", vtArray); }, false, false, "", "Invalid variable type: \"a\"."},
};

// The script setting is chosen per case because string constants drop quotes only in script
// syntax.
TEST_F(ArgumentsTest, ReadersTakeAcceptedTypesAndConvertConstants) {
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(c.label);
        Project.AppScriptType = c.script ? apstScript : apstNone;
        const PVariable v = c.make();
        // A copy taken before the read; the last check compares stored values to prove the reader
        // left its argument alone.
        const TVariable before = *v;
        const auto out = Read(c.reader, v.get());
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.value, QString::fromLatin1(c.value));
        if (c.error) {
            EXPECT_EQ(out.error.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.error));
        } else {
            EXPECT_FALSE(out.error) << out.error->toStdString();
        }
        EXPECT_TRUE(SameStoredValue(*v, before)) << "a reader changed its argument";
    }
}

TEST_F(ArgumentsTest, ObjectReaderGivesTheReferenceItself) {
    // The object reader hands back the stored reference itself, first an object pointer and then a
    // reference to another variable.
    QObject target;
    auto p = Typed("p", vtPointer);
    p->PointerValue = QPointer<QObject>(&target);
    TPointerValue out;
    ASSERT_TRUE(GetObjectArgument(p.get(), out));
    EXPECT_EQ(std::get<QPointer<QObject>>(out).data(), &target);

    const PVariable element = Typed("e", vtInteger, 1);
    // A weak reference to an element variable; element keeps it alive while the read locks it.
    p->PointerValue = std::weak_ptr<TVariable>(element);
    ASSERT_TRUE(GetObjectArgument(p.get(), out));
    EXPECT_EQ(std::get<std::weak_ptr<TVariable>>(out).lock(), element);
}

TEST_F(ArgumentsTest, DayTwelveIsTheEleventhOfJanuary1900) {
    double day = 0;
    // Date-time constants are day counts from 30 December 1899: 31 December is day 1 and 1 January
    // day 2, so day 12 is 11 January 1900.
    ASSERT_TRUE(GetDateTimeArgument(Raw("12").get(), day));
    EXPECT_EQ(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)), QDate(1900, 1, 11));
}

TEST_F(ArgumentsTest, FloatConstantsMeanTheSameWhateverTheLocale) {
    // A locale that writes a decimal comma; the checks below show constants are still parsed with
    // a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double d = 0;
    EXPECT_TRUE(GetFloatArgument(Raw("1.5").get(), d));
    EXPECT_EQ(d, 1.5);
    // "1,5" is refused with a float message even under this locale.
    EXPECT_EQ(ErrorOf([&] { GetFloatArgument(Raw("1,5").get(), d); }), QStringLiteral("Invalid float value: \"1,5\"."));
    // Grouping separators are refused too.
    EXPECT_FALSE(TryParseFloat(QStringLiteral("1,000.5"), d));
}

TEST_F(ArgumentsTest, WebPlayersDropTheMessageAndReadNothing) {
    // As a web player, readers and writers fail without a message.
    RunAsWebPlayer();
    int32_t i = 42;
    std::optional<QString> error;
    // The assignment inside the check stores the ErrorOf result and asserts it is empty; the read
    // fails and leaves i at 42.
    EXPECT_FALSE(error = ErrorOf([&] { EXPECT_FALSE(GetIntegerArgument(Raw("x").get(), i)); }));
    EXPECT_EQ(i, 42);
    auto target = Typed("n", vtInteger, 7);
    // Writing a float into an integer variable fails silently here, leaving its type and its float
    // field as they were.
    EXPECT_FALSE(error = ErrorOf([&] { EXPECT_FALSE(SetFloatResult(target.get(), 2.5)); }));
    EXPECT_EQ(target->VarType, vtInteger);
    EXPECT_EQ(target->FloatValue, 0.0);
}

enum class TWriter { String, Integer, Float, Color, DateTime, Boolean, Object };

// Writes the writer's sample value: "out", 7, 2.5, 255, 43845.5, true, a live object.
bool Write(TWriter writer, TVariable* v, QObject* object) {
    switch (writer) {
    case TWriter::String: return SetStringResult(v, QStringLiteral("out"));
    case TWriter::Integer: return SetIntegerResult(v, 7);
    case TWriter::Float: return SetFloatResult(v, 2.5);
    case TWriter::Color: return SetColorResult(v, 255);
    case TWriter::DateTime: return SetDateTimeResult(v, 43845.5);
    case TWriter::Boolean: return SetBooleanResult(v, true);
    case TWriter::Object: return SetObjectResult(v, QPointer<QObject>(object));
    }
    // Reached only for a value outside the enum.
    return false;
}

struct TWriteCase {
    const char* label;
    TWriter writer;
    PVariable (*make)();
    bool ok;
    const char* error;
    // the target afterwards
    TVariableType type;
    // The expected target fields after the write, one per stored field.
    int32_t i;
    double f;
    const char* s;
};

// Worked example: "string into nil" starts with 3 and 1.0 in the other fields and keeps them,
// changing only the type and the string. A true Boolean is stored as -1. An integer written into a
// float variable keeps the float type and sets the float field to 7.0 while the integer field
// keeps 9. Mismatched types raise a message naming the variable and leave it untouched; constants
// and "~" take no result and raise nothing.
const TWriteCase kWriteCases[] = {
    // a nil variable takes the writer's type; only that type's field is written
    {"string into nil", TWriter::String, [] { return Typed("u", vtNil, 3, 1.0); }, true, nullptr, vtString, 3, 1.0, "out"},
    {"integer into nil", TWriter::Integer, [] { return Typed("u", vtNil, 0, 1.0, "t"); }, true, nullptr, vtInteger, 7, 1.0, "t"},
    {"float into nil", TWriter::Float, [] { return Typed("u", vtNil, 3); }, true, nullptr, vtFloat, 3, 2.5, ""},
    {"colour into nil", TWriter::Color, [] { return Typed("u", vtNil); }, true, nullptr, vtColor, 255, 0, ""},
    {"date-time into nil", TWriter::DateTime, [] { return Typed("u", vtNil); }, true, nullptr, vtDateTime, 0, 43845.5, ""},
    {"Boolean into nil", TWriter::Boolean, [] { return Typed("u", vtNil); }, true, nullptr, vtBoolean, -1, 0, ""},
    {"object into nil", TWriter::Object, [] { return Typed("u", vtNil, 4); }, true, nullptr, vtPointer, 4, 0, ""},
    // matching types
    {"string into string", TWriter::String, [] { return Typed("s", vtString, 0, 0, "old"); }, true, nullptr, vtString, 0, 0, "out"},
    {"integer into integer", TWriter::Integer, [] { return Typed("n", vtInteger, 1); }, true, nullptr, vtInteger, 7, 0, ""},
    {"integer into float stays float", TWriter::Integer, [] { return Typed("f", vtFloat, 9, 0.5); }, true, nullptr, vtFloat, 9, 7.0, ""},
    {"float into float", TWriter::Float, [] { return Typed("f", vtFloat); }, true, nullptr, vtFloat, 0, 2.5, ""},
    {"Boolean into Boolean", TWriter::Boolean, [] { return Typed("b", vtBoolean, 0); }, true, nullptr, vtBoolean, -1, 0, ""},
    // other types are errors and stay as they were
    {"float into integer", TWriter::Float, [] { return Typed("n", vtInteger, 1); }, false, "Invalid variable type: \"n\".", vtInteger, 1, 0, ""},
    {"string into integer", TWriter::String, [] { return Typed("n", vtInteger, 1); }, false, "Invalid variable type: \"n\".", vtInteger, 1, 0, ""},
    {"colour into integer", TWriter::Color, [] { return Typed("n", vtInteger, 1); }, false, "Invalid variable type: \"n\".", vtInteger, 1, 0, ""},
    {"integer into colour", TWriter::Integer, [] { return Typed("c", vtColor, 1); }, false, "Invalid variable type: \"c\".", vtColor, 1, 0, ""},
    {"date-time into float", TWriter::DateTime, [] { return Typed("f", vtFloat, 0, 1.0); }, false, "Invalid variable type: \"f\".", vtFloat, 0, 1.0, ""},
    {"object into array", TWriter::Object, [] { return Typed("a", vtArray); }, false, "Invalid variable type: \"a\".", vtArray, 0, 0, ""},
    // constants take no result, silently
    {"into a constant", TWriter::Integer, [] { return Raw("5"); }, false, nullptr, vtRaw, 0, 0, "5"},
    {"into an omitted result", TWriter::String, [] { return Raw("~"); }, false, nullptr, vtRaw, 0, 0, "~"},
};

TEST_F(ArgumentsTest, WritersStoreIntoAcceptedTypesOnly) {
    QObject object;
    for (const auto& c : kWriteCases) {
        SCOPED_TRACE(c.label);
        const PVariable v = c.make();
        bool ok = false;
        // The writer runs inside ErrorOf so its message, if any, is captured; ok starts false and
        // takes the writer's answer.
        const auto error = ErrorOf([&] { ok = Write(c.writer, v.get(), &object); });
        EXPECT_EQ(ok, c.ok);
        if (c.error) {
            EXPECT_EQ(error.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.error));
        } else {
            EXPECT_FALSE(error) << error->toStdString();
        }
        EXPECT_EQ(v->VarType, c.type);
        EXPECT_EQ(v->IntValue, c.i);
        EXPECT_EQ(v->FloatValue, c.f);
        EXPECT_EQ(v->StringValue, QString::fromLatin1(c.s));
        // Only a successful object write leaves an object pointer in the target; every other case
        // must hold another alternative.
        const bool pointsAtObject = std::holds_alternative<QPointer<QObject>>(v->PointerValue);
        EXPECT_EQ(pointsAtObject, c.writer == TWriter::Object && c.ok);
    }
}

TEST_F(ArgumentsTest, WritersIgnoreANilSlot) {
    // Each writer answers false on a null slot, with no object needed.
    for (const auto writer : {TWriter::String, TWriter::Integer, TWriter::Float, TWriter::Color, TWriter::DateTime,
                              TWriter::Boolean, TWriter::Object})
        EXPECT_FALSE(Write(writer, nullptr, nullptr));
}

TEST_F(ArgumentsTest, AlignNamesConvertExactly) {
    // The names text lists the six values in order, comma-separated.
    EXPECT_EQ(GetAlignNamesText(), QStringLiteral("None,Top,Bottom,Left,Right,Client"));
    const struct {
        const char* name;
        TAlign value;
    } names[] = {{"None", alNone}, {"Top", alTop}, {"Bottom", alBottom}, {"Left", alLeft}, {"Right", alRight},
                 {"Client", alClient}, {"client", alNone}, {"", alNone}, {"Custom", alNone}};
    for (const auto& n : names) EXPECT_EQ(GetAlignFromName(QString::fromLatin1(n.name)), n.value) << n.name;
    // Each value 0 to 5 survives a round trip through its name.
    for (int v = 0; v <= 5; ++v) EXPECT_EQ(GetAlignFromName(GetAlignName(v)), v);
    EXPECT_EQ(GetAlignName(5), QStringLiteral("Client"));
    // Values outside 0 to 5 have no name and give an empty string.
    EXPECT_EQ(GetAlignName(6), QString());
    EXPECT_EQ(GetAlignName(-1), QString());
}

TEST_F(ArgumentsTest, CursorNamesDependOnTheProjectKind) {
    // The eight names a web project offers.
    const QString web = QStringLiteral("Default,Arrow,HandPoint,IBeam,Help,HourGlass,Cross,Size");
    // A desktop project lists 22 names, beginning with the eight web ones in the same order.
    EXPECT_EQ(GetCursorNamesText().split(u',').size(), 22);
    EXPECT_TRUE(GetCursorNamesText().startsWith(web + u','));
    // A web stand-alone project narrows the list to the web names alone.
    Project.ApplicationType = atWebStandAlone;
    EXPECT_EQ(GetCursorNamesText(), web);
}

TEST_F(ArgumentsTest, CursorsMapBetweenDesktopAndWeb) {
    const struct {
        TCursor desktop;
        TWebCursor web;
    } pairs[] = {{-3, TWebCursor::crCrossHair}, {-2, TWebCursor::crDefault}, {-21, TWebCursor::crPointer},
                 {-22, TWebCursor::crMove},     {-4, TWebCursor::crText},    {-11, TWebCursor::crWait},
                 {-20, TWebCursor::crHelp}};
    // Each pair maps in both directions.
    for (const auto& p : pairs) {
        EXPECT_EQ(CursorToWebCursor(p.desktop), p.web) << p.desktop;
        EXPECT_EQ(WebCursorToCursor(p.web), p.desktop) << p.desktop;
    }
    // without a counterpart: the automatic web cursor one way, the default the other
    for (const int desktop : {0, -1, -5, -12, 1, 1000}) EXPECT_EQ(CursorToWebCursor(desktop), TWebCursor::crAuto) << desktop;
    // Web cursors without a desktop counterpart map back to 0.
    EXPECT_EQ(WebCursorToCursor(TWebCursor::crHandPoint), 0);
    EXPECT_EQ(WebCursorToCursor(TWebCursor::crAuto), 0);
}

} // namespace
