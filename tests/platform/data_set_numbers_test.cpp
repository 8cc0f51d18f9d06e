// Numbers in data sets, on an SQLite file and a private PostgreSQL server:
// filters compare exact decimals and whole numbers digit for digit, a
// whole-number field takes the range of its type, and after a post the
// record shows what the database stored.

#include "platform/decimal_text.h"
#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <functional>
#include <limits>
#include <optional>

namespace {
class Numbers : public TBackendTest {
protected:
    std::unique_ptr<TADOTable> table(const QString& name) {
        auto t = std::make_unique<TADOTable>();
        t->SetConnection(db_);
        t->TableName = name;
        t->IndexFieldNames = QStringLiteral("id");
        return t;
    }
    // The ids of the records a filter lets through.
    static QList<int> ids(TDataSet& set, const QString& filter) {
        set.SetFilter(filter);
        set.SetFiltered(true);
        QList<int> found;
        for (set.First(); !set.Eof(); set.Next()) found << set.FieldByName(QStringLiteral("id"))->AsInteger();
        set.SetFiltered(false);
        return found;
    }
    // Every field's text of the current record.
    static std::string texts(const TDataSet& set) {
        QStringList out;
        for (const auto& f : set.Fields()) out << f->FieldName() + QLatin1Char('=') + f->AsString();
        return out.join(QStringLiteral("; ")).toStdString();
    }
};
} // namespace

// Values that differ only past the digits of a double are told apart by
// =, <>, <, >, <= and >=, on either side of the comparison, against number
// and text literals alike.
TEST_P(Numbers, FiltersCompareExactDecimalsAndWholeNumbersDigitForDigit) {
    recreate("exact", sqlite() ? "id INTEGER PRIMARY KEY, d CURRENCY, big BIGINT"
                               : "id INTEGER PRIMARY KEY, d NUMERIC(40,20), big BIGINT");
    // SQLite keeps a decimal as a REAL: its digits are those of a double
    const QString a = sqlite() ? "0.1" : "12345678901234567890.00000000000000000001";
    const QString b = sqlite() ? "0.2" : "12345678901234567890.00000000000000000002";
    const QString c = sqlite() ? "0.3" : "12345678901234567890.00000000000000000003";
    exec(QStringLiteral("INSERT INTO exact VALUES (1, %1, 9007199254740992), (2, %2, 9007199254740993),"
                        " (3, %3, 9007199254740994)")
             .arg(a, b, c));
    auto t = table("exact");
    t->Open();
    const struct {
        QString filter;
        QList<int> ids;
    } cases[] = {
        {"d = " + b, {2}},
        {"d > " + a, {2, 3}},
        {"d < " + b, {1}},
        {"d <= " + b, {1, 2}},
        {"d <> " + b, {1, 3}},
        {b + " = d", {2}},
        {b + " < d", {3}},
        {"d >= '" + b + "'", {2, 3}},
        {"big = 9007199254740993", {2}},
        {"big > 9007199254740992", {2, 3}},
        {"big < 9007199254740993.5", {1, 2}},
        {"big <= '9007199254740993'", {1, 2}},
        {"9007199254740993 = big", {2}},
        {"big > d", sqlite() ? QList<int>{1, 2, 3} : QList<int>{}},
    };
    for (const auto& item : cases) EXPECT_EQ(ids(*t, item.filter), item.ids) << item.filter.toStdString();
}

// Each whole-number type takes its own range, and its message states that
// range; a short text with a large exponent becomes no decimal of more
// digits than a column keeps.
TEST_P(Numbers, WholeNumberFieldsTakeTheRangeOfTheirType) {
    recreate("whole", "id INTEGER PRIMARY KEY, i INTEGER, s SMALLINT, w INTEGER, b INTEGER, sh INTEGER, lw BIGINT,"
                      " l BIGINT, d NUMERIC(40,20), m NUMERIC(19,4)");
    exec("INSERT INTO whole VALUES (1, 7, 7, 7, 7, 7, 7, 7, 7, 7)");
    auto t = table("whole");
    const std::pair<const char*, TFieldType> fields[] = {{"id", ftInteger}, {"i", ftInteger},   {"s", ftSmallint},
                                                         {"w", ftWord},     {"b", ftByte},      {"sh", ftShortint},
                                                         {"lw", ftLongWord}, {"l", ftLargeint}, {"d", ftFMTBcd},
                                                         {"m", ftCurrency}};
    for (const auto& [name, type] : fields) t->AddField(std::make_unique<TField>(QString::fromLatin1(name), type));
    t->Open();
    t->Edit();
    const struct {
        const char* field;
        const char* text;
        const char* range;  // null: taken
    } cases[] = {
        {"i", "2147483647", nullptr},
        {"i", "-2147483648", nullptr},
        {"i", "2147483648", "-2147483648 to 2147483647"},
        {"i", "4294967296", "-2147483648 to 2147483647"},
        {"s", "-32768", nullptr},
        {"s", "70000", "-32768 to 32767"},
        {"w", "65535", nullptr},
        {"w", "-1", "0 to 65535"},
        {"b", "255", nullptr},
        {"b", "300", "0 to 255"},
        {"sh", "-128", nullptr},
        {"sh", "128", "-128 to 127"},
        {"lw", "4294967295", nullptr},
        {"lw", "-1", "0 to 4294967295"},
        {"l", "-9223372036854775808", nullptr},
        {"l", "9223372036854775808", "-9223372036854775808 to 9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        TField* f = t->FieldByName(QString::fromLatin1(c.field));
        f->SetAsInteger(7);
        if (!c.range) {
            f->SetText(QString::fromLatin1(c.text));
            EXPECT_EQ(f->AsString(), QString::fromLatin1(c.text));
            continue;
        }
        try {
            f->SetText(QString::fromLatin1(c.text));
            ADD_FAILURE() << "taken";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3")
                                     .arg(QString::fromLatin1(c.text), QString::fromLatin1(c.field),
                                          QString::fromLatin1(c.range)));
        }
        EXPECT_EQ(f->AsString(), "7");
    }
    // exponents: what rounds below the places a decimal keeps is 0, what
    // would hold more whole digits than any decimal column is refused
    for (const char* field : {"d", "m"}) {
        TField* f = t->FieldByName(QString::fromLatin1(field));
        f->SetText("1e-1000009");
        EXPECT_EQ(f->AsString(), "0") << field;
        f->SetText("-1.5e-3");
        EXPECT_EQ(f->AsString(), "-0.0015") << field;
        f->SetText("7");
        EXPECT_THROW(f->SetText("1e1000009"), EDatabaseError) << field;
        EXPECT_EQ(f->AsString(), "7") << field;
    }
    t->Cancel();
}

// After a post, new or changed, every field shows what reading the record
// again shows: a real column's float, a numeric's rounding, a padded char,
// a generated column.
TEST_P(Numbers, AfterPostTheRecordShowsWhatTheDatabaseStored) {
    recreate("stored", sqlite() ? "id INTEGER PRIMARY KEY, r REAL, n NUMERIC(10,2), c CHAR(5),"
                                  " twice REAL GENERATED ALWAYS AS (n * 2) STORED"
                                : "id INTEGER PRIMARY KEY, r REAL, n NUMERIC(10,2), c CHAR(5),"
                                  " twice NUMERIC GENERATED ALWAYS AS (n * 2) STORED");
    auto t = table("stored");
    t->Open();
    const struct {
        const char *r, *n, *c;
    } edits[] = {{"1.23456789", "2.345", "ab"}, {"9.87654321", "0.005", "x"}, {"0.1", "-1.125", "abcde"}};
    bool append = true;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.r);
        if (append) {
            t->Append();
            t->FieldByName("id")->SetAsInteger(1);
        } else {
            t->Edit();
        }
        append = false;
        t->FieldByName("r")->SetText(QString::fromLatin1(e.r));
        t->FieldByName("n")->SetText(QString::fromLatin1(e.n));
        t->FieldByName("c")->SetText(QString::fromLatin1(e.c));
        t->Post();
        const std::string shown = texts(*t);
        t->Close();
        t->Open();
        EXPECT_EQ(shown, texts(*t));
    }
}

// A whole number read from a 64-bit column is the number it is, to its last
// digit and at both ends of the range, not what a double makes of it.
TEST_P(Numbers, SixtyFourBitWholeNumbersReadExactly) {
    recreate("wide", "id INTEGER PRIMARY KEY, l BIGINT");
    const qint64 values[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max() - 1, 9007199254740993, -9007199254740993,
                             3000000000, 0};
    int id = 0;
    for (const qint64 v : values) exec(QStringLiteral("INSERT INTO wide VALUES (%1, %2)").arg(++id).arg(v));
    auto t = table("wide");
    t->Open();
    id = 0;
    for (const qint64 v : values) {
        ASSERT_TRUE(t->Locate(QStringLiteral("id"), ++id));
        EXPECT_EQ(t->FieldByName(QStringLiteral("l"))->AsLargeInt(), v);
        EXPECT_EQ(t->FieldByName(QStringLiteral("l"))->AsString(), QString::number(v));
    }
}

// A whole number asked of a float field is the float rounded where it is
// within the type's range, else refused naming the float the field holds
// (as the field shows it), never wrapped to the smallest whole number.
TEST_P(Numbers, AWholeNumberAskedOfAFloatIsItOrARefusalNamingIt) {
    recreate("floats", sqlite() ? "id INTEGER PRIMARY KEY, r REAL" : "id INTEGER PRIMARY KEY, r DOUBLE PRECISION");
    const struct {
        const char* stored;
        std::optional<qint64> large, integer;  // nullopt: refused
    } cases[] = {
        {"1e20", std::nullopt, std::nullopt},
        {"-1e20", std::nullopt, std::nullopt},
        {"9.3e18", std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},  // 2^63
        {"-9223372036854775808", std::numeric_limits<qint64>::min(), std::nullopt},
        {"9223372036854774784", 9223372036854774784, std::nullopt},  // the largest double below 2^63
        {"3e9", 3000000000, std::nullopt},
        {"2147483647.4", 2147483647, 2147483647},
        {"2147483647.5", 2147483648, std::nullopt},
        {"-2147483648.4", -2147483648, -2147483648},
        {"-2147483648.5", -2147483649, std::nullopt},
        {"-2.5", -3, -3},
        {"0.4", 0, 0},
    };
    int id = 0;
    for (const auto& c : cases) exec(QStringLiteral("INSERT INTO floats VALUES (%1, %2)").arg(++id).arg(QLatin1String(c.stored)));
    if (!sqlite()) {
        exec(QStringLiteral("INSERT INTO floats VALUES (%1, 'Infinity'), (%2, '-Infinity'), (%3, 'NaN')").arg(id + 1).arg(id + 2).arg(id + 3));
    } else {
        exec(QStringLiteral("INSERT INTO floats VALUES (%1, 1e400), (%2, -1e400), (%3, NULL)").arg(id + 1).arg(id + 2).arg(id + 3));
    }
    auto t = table("floats");
    t->Open();
    const auto asked = [](const std::function<qint64()>& ask) -> std::string {
        try {
            return std::to_string(ask());
        } catch (const EDatabaseError& e) {
            return "refused: " + e.Message.toStdString();
        }
    };
    const auto expectRefusedNaming = [](const std::string& got, const QString& held, const char* range) {
        const std::string want = "refused: Field 'r' holds " + held.toStdString() + ", which is outside the range of " + range;
        EXPECT_EQ(got.substr(0, want.size()), want) << got;
    };
    id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(t->Locate(QStringLiteral("id"), ++id));
        TField* r = t->FieldByName(QStringLiteral("r"));
        const std::string large = asked([&] { return r->AsLargeInt(); });
        const std::string integer = asked([&] { return r->AsInteger(); });
        if (c.large) EXPECT_EQ(large, std::to_string(*c.large));
        else expectRefusedNaming(large, r->AsString(), "a large integer");
        if (c.integer) EXPECT_EQ(integer, std::to_string(*c.integer));
        else expectRefusedNaming(integer, r->AsString(), "an integer (-2147483648 to 2147483647)");
    }
    // infinities and no number at all are no whole number either
    for (int k = 1; k <= 2 + (sqlite() ? 0 : 1); ++k) {
        ASSERT_TRUE(t->Locate(QStringLiteral("id"), id + k));
        TField* r = t->FieldByName(QStringLiteral("r"));
        SCOPED_TRACE(r->AsString().toStdString());
        expectRefusedNaming(asked([&] { return r->AsLargeInt(); }), r->AsString(), "a large integer");
        expectRefusedNaming(asked([&] { return r->AsInteger(); }), r->AsString(), "an integer (-2147483648 to 2147483647)");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Numbers, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);

// The one comparison and sum of exact decimals the data sets, filters and
// charts share: signs, zeros and lengths of either part.
TEST(DecimalText, ComparesAndAddsDigitForDigit) {
    const struct {
        const char *a, *b;
        int order;
        const char* sum;
    } cases[] = {
        {"0.1", "0.2", -1, "0.3"},
        {"10", "9.99999999999999999999", 1, "19.99999999999999999999"},
        {"-1.5", "1.5", -1, "0"},
        {"-0.001", "-0.01", 1, "-0.011"},
        {"-2", "0.5", -1, "-1.5"},
        {"0.5", "-2", 1, "-1.5"},
        {"100", "100.000", 0, "200"},
        {"-0", "0", 0, "0"},
        {"12345678901234567890.00000000000000000001", "12345678901234567890.00000000000000000002", -1,
         "24691357802469135780.00000000000000000003"},
        {"999.999", "0.001", 1, "1000"},
        {"-999.999", "1000", -1, "0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(CompareDecimals(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order);
        EXPECT_EQ(CompareDecimals(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order);
        EXPECT_EQ(DecimalSum(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.sum));
    }
    // a short text never becomes a decimal longer than a column keeps
    EXPECT_EQ(PlainDecimal("5e-16384", u'.'), "0." + QString(kDecimalPlaces - 1, u'0') + "1");
    EXPECT_EQ(PlainDecimal("4e-16384", u'.'), "0");
    EXPECT_EQ(PlainDecimal("-1e-99999999999999999999", u'.'), "0");
    bool beyond = false;
    EXPECT_EQ(PlainDecimal("1e131072", u'.', &beyond), std::nullopt);
    EXPECT_TRUE(beyond);
    EXPECT_EQ(PlainDecimal("0e99999999", u'.', &beyond), "0");
    EXPECT_FALSE(beyond);
}
