// The table and query objects' blocks and records: golden bytes of every
// version, what older versions keep, the field records, the calculated
// field arithmetic and the binding of SQL parameters.

#include "model/kinds/database.h"
#include "tests/model/fixtures.h"
#include "tests/support/sqlite_db.h"

#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Each Latin-1 byte becomes UTF-16 little-endian hex, the byte followed by "00", so "Ab" gives
// "41006200".
QByteArray utf16Hex(const QByteArray& latin1) {
    QByteArray out;
    for (char c : latin1) out += QByteArray(1, c).toHex() + "00";
    return out;
}
// A stored string is a four-byte little-endian character count followed by UTF-16 text. The count
// is built as two hex digits plus "000000", so this works only below 256 characters: str("P1") is
// "02000000" "50003100".
QByteArray str(const QByteArray& latin1) {
    return QByteArray::number(latin1.size(), 16).rightJustified(2, '0') + "000000" + utf16Hex(latin1);
}
// One empty action list named name, as a group stores it.
QByteArray list(const QByteArray& name) {
    // The fixed hex before the name is copied as it is for every empty list. Four zero bytes
    // follow the name.
    return QByteArray("ffffffff" "01000000" "00000000" "00000000" "08" "00000000" "0000000000000000" "00000000"
                      "00000000") +
           str(name) + "00000000";
}
// A group is four zero bytes, then the list count in one hex byte padded to four bytes, then each
// list in order.
QByteArray group(std::initializer_list<const char*> names) {
    QByteArray out = QByteArray("00000000") + QByteArray::number(int(names.size()), 16).rightJustified(2, '0') + "000000";
    for (const char* n : names) out += list(n);
    return out;
}
// These five event lists are what a current table or query block stores by default.
const QByteArray kFiveEvents = group({"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields"});
const QByteArray kEmpty = "00000000";

// The result is hex so it compares directly with the strings built here. A failing save is
// recorded without stopping the test.
template <typename Block> QByteArray bytesOf(const Block& b) {
    TMemoryStream s;
    EXPECT_TRUE(b.SaveToStream(s));
    return s.Bytes().toHex();
}
// A successful read must also use up every byte, so a golden body with bytes left over fails even
// though the load succeeded.
template <typename Block> bool readHex(Block& b, const QByteArray& hex) {
    TMemoryStream s(QByteArray::fromHex(hex));
    const bool ok = b.LoadFromStream(s);
    if (ok) { EXPECT_EQ(s.Remaining(), 0); }
    return ok;
}

// A lookup field record and a calculated field record with one minus term.
const QByteArray kLookup = QByteArray("00000000") + str("CityName") + "18" "14000000" + str("City") + str("Cities") +
                           str("Code") + str("Title");
// The record starts with a zero version word, then the name, type byte 07 and size 0x0a = 10.
// After that come zero plus terms and one minus term, whose multiply, field and divide texts are
// "2", "Price" and "" (kEmpty is str("")).
const QByteArray kCal = QByteArray("00000000") + str("Total") + "07" "0a000000" + "00000000" + "01000000" + str("2") +
                        str("Price") + kEmpty;

// The table block body after the version, from the calculated fields on.
QByteArray tableTail(const QByteArray& cal, const QByteArray& active = "01") {
    // After the calculated fields the table block stores the following, in order. They are the
    // connection, the active byte, the filter, the filtered byte, the index field names and the
    // index name (empty here). Then come the master fields, the table name, the master source, and
    // a field count of 1 with one lookup record.
    return cal + str("Conn") + active + str("a = 1") + "01" + str("Name") + str("") + str("Id") + str("Customers") +
           str("Master") + "01000000" + kLookup;
}

class DBBlocks : public ModelTest {};
} // namespace

// The table is version 4 and the query version 5. Both hold no formats, the five events and a byte
// 03 read into the lock type; every other part is an empty string, a false byte or a zero count.
TEST_F(DBBlocks, DefaultBlocksGoldenBytes) {
    TZxDBTableBlock table;
    EXPECT_EQ(bytesOf(table), QByteArray("04000000") + kEmpty + kFiveEvents + "03" + kEmpty + kEmpty + "00" + kEmpty +
                                  "00" + kEmpty + kEmpty + kEmpty + kEmpty + kEmpty + kEmpty);
    TZxDBQueryBlock query;
    EXPECT_EQ(bytesOf(query),
              QByteArray("05000000") + kEmpty + kFiveEvents + "03" + kEmpty + kEmpty + kEmpty + "00" + kEmpty + kEmpty);
    EXPECT_EQ(table.ObjectType(), otDBTable);
    EXPECT_EQ(query.ObjectType(), otDBQuery);
}

// Each version adds a part in front of the previous layout. Version 1 adds the calculated fields,
// version 2 the lock byte 01 and version 3 a three-event group. Version 4 adds the field formats
// and the full five-event group.
TEST_F(DBBlocks, TableBlocksOfEveryVersion) {
    const QByteArray formats = QByteArray("01000000") + str("PRICE") + str("0.00");
    const QByteArray threeEvents = group({"AfterScroll", "AfterInsert", "OnCalcFields"});
    const QByteArray bodies[] = {
        tableTail(""),
        tableTail("01000000" + kCal),
        QByteArray("01") + tableTail("01000000" + kCal),
        threeEvents + "01" + tableTail("01000000" + kCal),
        formats + kFiveEvents + "01" + tableTail("01000000" + kCal),
    };
    for (int version = 0; version <= 4; ++version) {
        SCOPED_TRACE(version);
        TZxDBTableBlock b;
        ASSERT_TRUE(readHex(b, QByteArray::number(version, 16).rightJustified(2, '0') + "000000" + bodies[version]));
        EXPECT_EQ(b.DatabaseName, "Conn");
        EXPECT_TRUE(b.Active);
        EXPECT_FALSE(b.Table.Active());  // not opened by reading
        EXPECT_EQ(b.Table.Filter(), "a = 1");
        EXPECT_TRUE(b.Table.Filtered());
        EXPECT_EQ(b.Table.IndexFieldNames, "Name");
        EXPECT_EQ(b.Table.MasterFields(), "Id");
        EXPECT_EQ(b.Table.TableName, "Customers");
        EXPECT_EQ(b.MasterSource, "Master");
        ASSERT_EQ(b.Fields.size(), 1u);
        EXPECT_EQ(b.Fields[0].LookupResultField, "Title");
        EXPECT_EQ(b.Fields[0].FieldType, ftWideString);
        // Versions without the lock byte keep ltOptimistic.
        EXPECT_EQ(b.Table.LockType, version >= 2 ? ltReadOnly : ltOptimistic);
        EXPECT_EQ(b.CalFields.size(), version >= 1 ? 1u : 0u);
        EXPECT_EQ(b.FieldFormats.size(), version >= 4 ? 1u : 0u);
        ASSERT_EQ(b.CustomEvents.ActionsGroup.size(), 5u);
        // a version 3 block with three events gets the two later ones at its end
        const QString fourth = b.CustomEvents.ActionsGroup[3].StringParam;
        EXPECT_EQ(fourth, version == 3 ? "AfterPost" : "AfterDelete");
        // the writer stores whether the data set is open now: it is closed
        if (version == 4) {
            // The output matches the version 4 input except for the active byte, which becomes 00.
            EXPECT_EQ(bytesOf(b), QByteArray("04000000") + formats + kFiveEvents + "01" + tableTail("01000000" + kCal, "00"));
        }
    }
}

// The query's versions add params (1), calculated fields before them (2), the lock byte 02 (3),
// events (4) and formats (5). Each param record is name, object and an empty third string.
TEST_F(DBBlocks, QueryBlocksOfEveryVersion) {
    const QByteArray param = str("P1") + str("Edit1") + str("");
    // stored closed, so what is read writes back unchanged
    const QByteArray tail = str("Conn") + "00" + str("SELECT * FROM t WHERE a = P1") + "01000000" + kLookup;
    const QByteArray bodies[] = {
        tail,
        "01000000" + param + tail,
        "01000000" + kCal + "01000000" + param + tail,
        "02" "01000000" + kCal + "01000000" + param + tail,
        kFiveEvents + "02" "01000000" + kCal + "01000000" + param + tail,
        QByteArray("01000000") + str("Total") + str("#,##0") + kFiveEvents + "02" "01000000" + kCal + "01000000" + param + tail,
    };
    for (int version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        TZxDBQueryBlock b;
        ASSERT_TRUE(readHex(b, QByteArray::number(version, 16).rightJustified(2, '0') + "000000" + bodies[version]));
        EXPECT_EQ(b.SQL, "SELECT * FROM t WHERE a = P1");
        EXPECT_TRUE(b.Query.SQL.isEmpty());  // the designed text stays in the object
        EXPECT_EQ(b.Params.size(), version >= 1 ? 1u : 0u);
        EXPECT_EQ(b.CalFields.size(), version >= 2 ? 1u : 0u);
        EXPECT_EQ(b.Query.LockType, version >= 3 ? ltPessimistic : ltOptimistic);
        EXPECT_EQ(b.CustomEvents.ActionsGroup.size(), 5u);
        EXPECT_EQ(b.FieldFormats.size(), version >= 5 ? 1u : 0u);
        // Only version 5 is the current layout, so only it is compared byte for byte after
        // writing.
        if (version == 5) { EXPECT_EQ(bytesOf(b), QByteArray("05000000") + bodies[5]); }
    }
}

// The version 0 body has an empty index field list and the index name "ByName". Reading the empty
// list must not clear the name read after it.
TEST_F(DBBlocks, EmptyIndexTextsLeaveTheOtherInPlace) {
    TZxDBTableBlock b;
    const QByteArray body = QByteArray("00000000") + str("") + "00" + str("") + "00" + str("") + str("ByName") + str("") +
                            str("T") + str("") + kEmpty;
    ASSERT_TRUE(readHex(b, body));
    EXPECT_EQ(b.Table.IndexName, "ByName");
    EXPECT_TRUE(b.Table.IndexFieldNames.isEmpty());
}

// A stored filter that does not read (written by hand, or by another
// program) no longer keeps the page from loading: the block loads, copies
// and saves it as written, and only opening the table with filtering on
// fails, with the reason.
TEST_F(DBBlocks, AStoredFilterThatDoesNotReadIsKeptAndOnlyTheOpenFails) {
    // The filter text has an unclosed quote and the filtered byte is 01.
    TZxDBTableBlock b;
    const QByteArray body = QByteArray("00000000") + str("") + "00" + str("name = 'x") + "01" + str("") + str("") +
                            str("") + str("T") + str("") + kEmpty;
    ASSERT_TRUE(readHex(b, body));
    EXPECT_EQ(b.Table.Filter(), QStringLiteral("name = 'x"));
    EXPECT_TRUE(b.Table.Filtered());
    auto copy = b.Clone();
    TMemoryStream again;
    ASSERT_TRUE(copy->SaveToStream(again));
    EXPECT_EQ(bytesOf(b), again.Bytes().toHex());
    // body.mid(8) skips the version word's 8 hex digits, since the writer stores version 4 where
    // this body said 0.
    EXPECT_TRUE(bytesOf(b).endsWith(body.mid(8))) << bytesOf(b).toStdString();  // after the version
    // Opening with filtering on throws EDatabaseError and leaves the table closed.
    EXPECT_THROW(b.Table.Open(), EDatabaseError);
    EXPECT_FALSE(b.Table.Active());
    // a filter that reads takes its place
    b.Table.SetFilter(QStringLiteral("name = 'x'"));
    EXPECT_EQ(b.Table.Filter(), QStringLiteral("name = 'x'"));
}

// Table version 5 and query version 6 are one past the newest each reader accepts. Each is refused
// with one "Data Error" box.
TEST_F(DBBlocks, BadVersionsAndShortBlocksFailWithOneBox) {
    TestDialogs().Expect(QStringLiteral("Data Error"));
    TZxDBTableBlock t;
    EXPECT_FALSE(readHex(t, "05000000"));
    TestDialogs().Expect(QStringLiteral("Data Error"));
    TZxDBQueryBlock q;
    EXPECT_FALSE(readHex(q, "06000000"));
    // a lookup field record of version 1 fails the block
    TestDialogs().Expect(QStringLiteral("Data Error"));
    TZxDBTableBlock t2;
    QByteArray bad = tableTail("");
    // kLookup.mid(2) drops the first byte's two hex digits, so the lookup record's version word
    // becomes 1.
    bad.replace(kLookup, "01" + kLookup.mid(2));
    EXPECT_FALSE(readHex(t2, "00000000" + bad));

    TZxDBQueryBlock full;
    full.Params.push_back({"P", "Edit1", ""});
    full.CalFields.push_back({"C", ftFloat, 0, {{"2", "x", ""}}, {}});
    full.Fields.push_back({"L", ftString, 10, "k", "T", "lk", "r"});
    full.FieldFormats.push_back({"C", "0.00"});
    const QByteArray bytes = QByteArray::fromHex(bytesOf(full));
    // Every cut from 0 up to one byte short must fail with exactly one box. Reset clears the count
    // before each try.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TMemoryStream s(bytes.left(cut));
        TZxDBQueryBlock b;
        ASSERT_FALSE(b.LoadFromStream(s));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    }
    // a forged count larger than the bytes left is refused, not allocated
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    TZxDBTableBlock forged;
    // After the version comes a field-format count of 0x7FFFFFFF with no bytes behind it.
    EXPECT_FALSE(readHex(forged, "04000000" "ffffff7f"));
}

TEST_F(DBBlocks, CalculatedFieldRecordsRoundTrip) {
    TTableCalField f{"Net", ftCurrency, 8, {}, {{"a", "b", "c"}, {"", "Price", "2"}}};
    TMemoryStream s;
    ASSERT_TRUE(WriteTableCalField(s, f));
    s.SetPosition(0);
    TTableCalField back;
    ASSERT_TRUE(ReadTableCalField(s, back));
    EXPECT_EQ(back, f);
    EXPECT_TRUE(back.PlusFields.empty());
    EXPECT_EQ(back.MinusFields.size(), 2u);
    // There are no plus terms (kEmpty), then a minus count of 2 and each term's multiply, field
    // and divide texts in that order.
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("00000000") + str("Net") + "07" "08000000" + kEmpty + "02000000" + str("a") +
                                     str("b") + str("c") + str("") + str("Price") + str("2"));
}

TEST_F(DBBlocks, FieldTypeNamesAndDefaultFields) {
    // Several types share one name, such as both time stamp types giving "SQLTimeStamp".
    EXPECT_EQ(GetFieldTypeName(ftUnknown), "Unknown");
    EXPECT_EQ(GetFieldTypeName(ftOraBlob), "HugeBlob");
    EXPECT_EQ(GetFieldTypeName(ftTimeStamp), "SQLTimeStamp");
    EXPECT_EQ(GetFieldTypeName(ftOraTimeStamp), "SQLTimeStamp");
    EXPECT_EQ(GetFieldTypeName(ftOraInterval), "String");
    EXPECT_EQ(GetFieldTypeName(ftSingle), "Single");
    // These types have no default field, so nullptr comes back.
    for (TFieldType t : {ftUnknown, ftCursor, ftConnection, ftParams, ftStream, ftObject})
        EXPECT_EQ(CreateDefaultField(t), nullptr) << int(t);
    auto f = CreateDefaultField(ftWideString, "Name");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DataType(), ftWideString);
    EXPECT_EQ(f->DataSet(), nullptr);  // not attached
}

TEST_F(DBBlocks, CalculatedTermsResolveFieldsAndNumbers) {
    TSqliteDb sqlite;
    QSqlDatabase& db = sqlite.Db();
    {
        TADOQuery q;
        q.SetConnection(db);
        q.SQL = "SELECT 21 AS i, 2.5 AS f, '12' AS s, 0 AS z, NULL AS n";
        // On a closed query the term gives 0 even with a number to multiply by.
        EXPECT_EQ(GetCalFieldParamValue(&q, {"2", "i", ""}), 0);  // closed
        q.Open();
        struct Case {
            TCalFieldParam term;
            double value;
        } cases[] = {
            {{"2", "i", ""}, 42},   {{"2", "i", "4"}, 10.5}, {{"2", "i", "0"}, 0},   {{"2", "i", "z"}, 0},
            {{"abc", "f", ""}, 2.5}, {{"abc", "", "4"}, 0},   {{"3", "s", ""}, 3},    {{"i", "2", ""}, 42},
            {{"", "", ""}, 0},       {{"1e1", "", "-4"}, -2.5},
            // a column without a numeric type is found but does not resolve, nor is its name read as a number
            {{"n", "5", ""}, 5},
        };
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(GetCalFieldParamValue(&q, c.term), c.value)
                << c.term.Multiply.toStdString() << "|" << c.term.FieldName.toStdString() << "|" << c.term.Divide.toStdString();
        // Plus terms 10 and 5 and minus term 3 give 10 + 5 − 3 = 12.
        TTableCalField total{"T", ftFloat, 0, {{"10", "", ""}, {"5", "", ""}}, {{"3", "", ""}}};
        EXPECT_DOUBLE_EQ(CalculatedFieldValue(&q, total), 12);
    }
}

// Names match whole words with case, so P1 never matches inside P10, xP1 or [p]. Where a value
// goes, a name becomes "?" with the value bound. A quoted text holding names becomes one bound
// value with them filled in, and comments stay as written.
TEST(SQLParameters, OneLeftToRightPassOverWholeNames) {
    // without a database: names are quoted in double quotes, none is known
    const TSqlDialect standard = SqlDialectOf(QSqlDatabase());
    const std::vector<std::pair<QString, QString>> values = {
        {"P1", "v1"}, {"P10", "v10"}, {"[P]", "x"}, {":id", "7"}, {"N", "it's"}};
    struct Case {
        const char* sql;
        const char* text;
        QStringList bound;
    } cases[] = {
        {"SELECT * FROM t WHERE a = P1 AND b = P10", "SELECT * FROM t WHERE a = ? AND b = ?", {"v1", "v10"}},
        {"WHERE a = [P] OR b = [P]", "WHERE a = ? OR b = ?", {"x", "x"}},
        {"WHERE a = [p]", "WHERE a = [p]", {}},
        // a quoted text holding names is one value; "..." is a quoted name
        {"WHERE a = 'P1' AND b LIKE '%P1%' AND c = 'a''P1' AND d = \"P1\"",
         "WHERE a = ? AND b LIKE ? AND c = ? AND d = \"v1\"", {"v1", "%v1%", "a'v1"}},
        {"WHERE a = 'N' AND b = 'P10 P1'", "WHERE a = ? AND b = ?", {"it's", "v10 v1"}},
        {"WHERE a = 'it''s' AND b = P1 -- P1\n AND c = /* P1 */ P1",
         "WHERE a = 'it''s' AND b = ? -- P1\n AND c = /* P1 */ ?", {"v1", "v1"}},
        {"WHERE a=:id+1", "WHERE a=?+1", {"7"}},
        {"WHERE xP1 = P1x AND 'xP1' = 'P1x'", "WHERE xP1 = P1x AND 'xP1' = 'P1x'", {}},
        // where a name stands the value goes in as a quoted name
        {"SELECT a FROM P1 ORDER BY P10, b", "SELECT a FROM \"v1\" ORDER BY \"v10\", b", {}},
        {"SELECT P1.a FROM t JOIN P10 ON t.P1 = P10.b GROUP BY P1 LIMIT P1",
         "SELECT \"v1\".a FROM t JOIN \"v10\" ON t.\"v1\" = \"v10\".b GROUP BY \"v1\" LIMIT ?", {"v1"}},
        {"SELECT P1, P10 FROM t WHERE a IN (P1, P10)", "SELECT ?, ? FROM t WHERE a IN (?, ?)", {"v1", "v10", "v1", "v10"}},
        // a FROM within an expression is followed by a value; one that begins
        // a subquery's or a statement's tables by a name
        {"SELECT a FROM t WHERE a IS DISTINCT FROM P1 AND b IS NOT DISTINCT FROM P10",
         "SELECT a FROM t WHERE a IS DISTINCT FROM ? AND b IS NOT DISTINCT FROM ?", {"v1", "v10"}},
        {"SELECT EXTRACT(YEAR FROM P1), trim(BOTH 'x' FROM P1) FROM P10",
         "SELECT EXTRACT(YEAR FROM ?), trim(BOTH 'x' FROM ?) FROM \"v10\"", {"v1", "v1"}},
        {"SELECT substring(a FROM P1 FOR 2), overlay(a PLACING 'y' FROM (P1 + 1)) FROM t",
         "SELECT substring(a FROM ? FOR 2), overlay(a PLACING 'y' FROM (? + 1)) FROM t", {"v1", "v1"}},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM P1 WHERE d = EXTRACT(DAY FROM P10)) AND e = (P1)",
         "SELECT a FROM t WHERE b IN (SELECT c FROM \"v1\" WHERE d = EXTRACT(DAY FROM ?)) AND e = (?)", {"v10", "v1"}},
        {"WITH w AS (DELETE FROM P1 RETURNING *) SELECT * FROM w", "WITH w AS (DELETE FROM \"v1\" RETURNING *) SELECT * FROM w", {}},
    };
    for (const Case& c : cases) {
        const TBoundStatement b = BindSQLParameters(QString::fromLatin1(c.sql), values, standard);
        // Values are bound in the order of the "?" marks in Text.
        EXPECT_EQ(b.Text, QString::fromLatin1(c.text)) << c.sql;
        QStringList bound;
        for (const QVariant& v : b.Values) bound << v.toString();
        EXPECT_EQ(bound, c.bound) << c.sql;
        EXPECT_TRUE(b.RefusedName.isEmpty()) << c.sql;
    }
    // a value that is no plain name never stands where a name goes
    for (const char* value : {"1; DROP TABLE t", "a b", "\"x", "x\"", "1a", ""}) {
        for (const char* sql : {"SELECT * FROM t ORDER BY P1", "SELECT * FROM t WHERE \"P1\" = 1"}) {
            const TBoundStatement b = BindSQLParameters(QString::fromLatin1(sql), {{"P1", value}}, standard);
            EXPECT_EQ(b.RefusedName, "P1") << sql << " / " << value;
            EXPECT_EQ(b.RefusedValue, value);
            EXPECT_TRUE(b.Text.isEmpty());
        }
    }
    // A use counts inside quoted text, but not in a comment or inside a longer name such as P10.
    EXPECT_TRUE(SQLUsesParameter("a = P1", "P1"));
    EXPECT_TRUE(SQLUsesParameter("a LIKE '%P1%'", "P1"));
    EXPECT_TRUE(SQLUsesParameter("ORDER BY P1", "P1"));
    EXPECT_FALSE(SQLUsesParameter("a = P10 -- P1", "P1"));
}

// A comma of a FROM list is followed by a table's name; one within a
// function's arguments there, or within a list after a subquery's FROM, by
// a value, which a number is too.
TEST(SQLParameters, ACommaWithinAFunctionOrAListAfterAFromIsFollowedByAValue) {
    const TSqlDialect standard = SqlDialectOf(QSqlDatabase());
    // T is a table name. P1 and P2 are numbers, which must still be bound as values inside a
    // function's arguments or a list.
    const std::vector<std::pair<QString, QString>> values = {{"T", "tab"}, {"P1", "1"}, {"P2", "20"}};
    const struct {
        const char* sql;
        const char* text;
        QStringList bound;
    } cases[] = {
        {"SELECT * FROM a, T, generate_series(P1, P2) AS g", "SELECT * FROM a, \"tab\", generate_series(?, ?) AS g", {"1", "20"}},
        {"SELECT * FROM generate_series(P1, P2, P1), T", "SELECT * FROM generate_series(?, ?, ?), \"tab\"", {"1", "20", "1"}},
        {"SELECT x FROM a WHERE b IN (SELECT c FROM u, T) AND e IN (0, P1, P2)",
         "SELECT x FROM a WHERE b IN (SELECT c FROM u, \"tab\") AND e IN (0, ?, ?)", {"1", "20"}},
        {"SELECT x FROM a JOIN u ON u.k IN (P1, P2) WHERE coalesce(x, P1, P2) > 0",
         "SELECT x FROM a JOIN u ON u.k IN (?, ?) WHERE coalesce(x, ?, ?) > 0", {"1", "20", "1", "20"}},
        {"SELECT * FROM (SELECT * FROM a, T) AS s, T ORDER BY x, T", "SELECT * FROM (SELECT * FROM a, \"tab\") AS s, \"tab\" ORDER BY x, \"tab\"", {}},
    };
    // A refusal is checked first, because a number standing where a name goes would be refused and
    // leave Text empty.
    for (const auto& c : cases) {
        const TBoundStatement b = BindSQLParameters(QString::fromLatin1(c.sql), values, standard);
        EXPECT_TRUE(b.RefusedName.isEmpty()) << c.sql << ": refused " << b.RefusedName.toStdString();
        EXPECT_EQ(b.Text, QString::fromLatin1(c.text)) << c.sql;
        QStringList bound;
        for (const QVariant& v : b.Values) bound << v.toString();
        EXPECT_EQ(bound, c.bound) << c.sql;
    }
}
