// What a post writes and what the record shows afterwards, on an SQLite file
// and a private PostgreSQL server: each field goes to the column it was read
// from, a value is kept exactly or refused with the reason, triggers show
// their work, dates a date field cannot hold show as the database writes
// them, and a refused write says what happened.

#include "platform/format.h"
#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
class Writes : public TBackendTest {
protected:
    void SetUp() override {
        TBackendTest::SetUp();
        openOther();
    }
    // Statements separated by " | " (a trigger's body holds ";").
    void run(const QString& sql) {
        for (const QString& s : sql.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) exec(s.trimmed());
    }
    std::unique_ptr<TSqlDataSet> openQuery(const QString& sql) {
        auto q = std::make_unique<TADOQuery>();
        q->SQL = sql;
        q->SetConnection(db_);
        q->Open();
        return q;
    }
    std::unique_ptr<TSqlDataSet> openTable(const QString& name) {
        auto t = std::make_unique<TADOTable>();
        t->TableName = name;
        t->SetConnection(db_);
        t->Open();
        return t;
    }
    // Every field's text of the current record, "name=text; ...".
    static std::string texts(const TDataSet& set) {
        QStringList out;
        for (const auto& f : set.Fields()) out << f->FieldName() + QLatin1Char('=') + f->AsString();
        return out.join(QStringLiteral("; ")).toStdString();
    }
    // The message of what f raises; empty when it raises nothing.
    static std::string refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const EDatabaseError& e) {
            return e.Message.toStdString();
        }
        return {};
    }
};
} // namespace

// Every way a query's result columns map to the table's columns: a field is
// written, changed or new, to the column it was read from, and a field read
// from no column of the table (an expression, another table's column) is
// refused; the record then shows what the table holds.
TEST_P(Writes, EachFieldIsWrittenToTheColumnItWasReadFrom) {
    run("DROP TABLE IF EXISTS tags | DROP TABLE IF EXISTS people"
        " | CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20), score INTEGER)"
        " | CREATE TABLE tags (id INTEGER PRIMARY KEY, label VARCHAR(20))"
        " | INSERT INTO tags VALUES (1, 'red'), (2, 'blue')");
    const struct {
        const char* what;
        const char* sql;
        const char* field;  // set on the first record; empty: none
        const char* value;
        bool refused;       // the field refuses the value
        const char* shown;  // the record after the post
    } cases[] = {
        {"swapped aliases, the name's field", "SELECT id, name AS score, score AS name FROM people ORDER BY id", "score",
         "cy", false, "id=1; score=cy; name=10"},
        {"swapped aliases, the score's field", "SELECT id, name AS score, score AS name FROM people ORDER BY id", "name",
         "11", false, "id=1; score=ann; name=11"},
        {"one column under another's name", "SELECT id, score AS name FROM people ORDER BY id", "name", "15", false,
         "id=1; name=15"},
        {"the key under another name", "SELECT id AS score, name AS id FROM people ORDER BY score", "id", "dan", false,
         "score=1; id=dan"},
        {"a quoted table and qualified columns", "SELECT p.score AS name, p.id FROM \"people\" p ORDER BY p.id", "name",
         "12", false, "name=12; id=1"},
        {"an expression", "SELECT id, name || '!' AS name, score FROM people ORDER BY id", "name", "x", true,
         "id=1; name=ann!; score=10"},
        {"another table's column", "SELECT id, (SELECT label FROM tags WHERE tags.id = people.id) AS name FROM people ORDER BY id",
         "name", "green", true, "id=1; name=red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("DELETE FROM people | INSERT INTO people VALUES (1, 'ann', 10), (2, 'bob', 20)");
        auto set = openQuery(QString::fromLatin1(c.sql));
        set->Edit();
        const std::string refused =
            refusal([&] { set->FieldByName(QString::fromLatin1(c.field))->SetText(QString::fromLatin1(c.value)); });
        EXPECT_EQ(!refused.empty(), c.refused) << refused;
        set->Post();
        EXPECT_EQ(texts(*set), c.shown);
        const std::string stored = rows("SELECT id, name, score FROM people ORDER BY id");
        set->Close();
        set->Open();
        EXPECT_EQ(texts(*set), c.shown) << "read again";
        EXPECT_EQ(rows("SELECT id, name, score FROM people WHERE id = 2"), "2|bob|20") << stored;
        EXPECT_EQ(rows("SELECT label FROM tags ORDER BY id"), "red, blue");
    }

    // a new record through swapped aliases
    auto set = openQuery("SELECT id, name AS score, score AS name FROM people ORDER BY id");
    set->Append();
    set->FieldByName("id")->SetAsInteger(3);
    set->FieldByName("score")->SetAsString("eve");
    set->FieldByName("name")->SetAsInteger(30);
    set->Post();
    EXPECT_EQ(texts(*set), "id=3; score=eve; name=30");
    EXPECT_EQ(rows("SELECT id, name, score FROM people WHERE id = 3"), "3|eve|30");
    set->Delete();
    EXPECT_EQ(rows("SELECT count(*) FROM people WHERE id = 3"), "0");

    // a join stays read-only as a whole
    set = openQuery("SELECT p.id, p.name, t.label FROM people p JOIN tags t ON t.id = p.id ORDER BY p.id");
    EXPECT_FALSE(set->CanModify());
}

// Columns whose names differ only in case (PostgreSQL keeps "name" and
// "NAME" apart; SQLite cannot hold both): each field is written to the twin
// it was read from, through "*", through aliases swapped by case and through
// aliases that are twins themselves, and the other twin is left alone.
TEST_P(Writes, CaseTwinsAreEachWrittenToTheirOwnColumn) {
    if (sqlite()) return;
    run("DROP TABLE IF EXISTS twins"
        " | CREATE TABLE twins (id INTEGER PRIMARY KEY, name VARCHAR(20), \"NAME\" VARCHAR(20))");
    const struct {
        const char* sql;
        const char* field;
        const char* stored;  // id|name|NAME after the post
    } cases[] = {
        {"SELECT * FROM twins ORDER BY id", "name", "1|typed|UPPER"},
        {"SELECT * FROM twins ORDER BY id", "NAME", "1|lower|typed"},
        {"SELECT id, name AS \"NAME\", \"NAME\" AS name FROM twins ORDER BY id", "NAME", "1|typed|UPPER"},
        {"SELECT id, name AS \"NAME\", \"NAME\" AS name FROM twins ORDER BY id", "name", "1|lower|typed"},
        {"SELECT id, \"NAME\" AS k, name AS \"K\" FROM twins ORDER BY id", "K", "1|typed|UPPER"},
        {"SELECT id, \"NAME\" AS k, name AS \"K\" FROM twins ORDER BY id", "k", "1|lower|typed"},
        {"SELECT \"NAME\", id FROM twins ORDER BY id", "NAME", "1|lower|typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " field " + c.field);
        run("DELETE FROM twins | INSERT INTO twins VALUES (1, 'lower', 'UPPER'), (2, 'b', 'B')");
        auto set = openQuery(QString::fromLatin1(c.sql));
        set->Edit();
        EXPECT_EQ(refusal([&] { set->FieldByName(QString::fromLatin1(c.field))->SetAsString("typed"); }), "");
        set->Post();
        EXPECT_EQ(rows("SELECT id, name, \"NAME\" FROM twins ORDER BY id"), std::string(c.stored) + ", 2|b|B");
        EXPECT_EQ(set->FieldByName(QString::fromLatin1(c.field))->AsString().toStdString(), "typed");
    }
}

// A query's aliases that differ only in case (SQLite takes them as one name,
// PostgreSQL apart when quoted) are the fields they name, spelt as written,
// whichever way the records are read: a value set through one is written to
// the column that alias reads.
TEST_P(Writes, AliasesThatDifferOnlyInCaseAreTheFieldsTheyName) {
    run("DROP TABLE IF EXISTS t | CREATE TABLE t (id INTEGER PRIMARY KEY, a VARCHAR(20), b VARCHAR(20))");
    const QString q = sqlite() ? QString() : QStringLiteral("\"");
    const struct {
        QString sql;
        const char* names;
        const char* field;
        const char* shows;   // the field's value before the post
        const char* stored;  // id|a|b after the post
    } cases[] = {
        {QStringLiteral("SELECT id, a AS x, b AS %1X%1 FROM t").arg(q), "id x X", "X", "B", "1|A|typed"},
        {QStringLiteral("SELECT id, a AS x, b AS %1X%1 FROM t").arg(q), "id x X", "x", "A", "1|typed|B"},
        {QStringLiteral("SELECT id, b AS %1X%1, a AS x FROM t").arg(q), "id X x", "x", "A", "1|typed|B"},
        {QStringLiteral("SELECT id, b AS %1X%1, a AS x FROM t").arg(q), "id X x", "X", "B", "1|A|typed"},
        {QStringLiteral("SELECT id, a AS b, b AS %1A%1 FROM t").arg(q), "id b A", "A", "B", "1|A|typed"},
        {QStringLiteral("SELECT id, a AS b, b AS %1A%1 FROM t").arg(q), "id b A", "b", "A", "1|typed|B"},
    };
    for (const TSqlReadingWay way : {TSqlReadingWay::Chosen, TSqlReadingWay::Whole})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sql.toStdString() + " field " + c.field + (way == TSqlReadingWay::Whole ? ", read whole" : ""));
            run("DELETE FROM t | INSERT INTO t VALUES (1, 'A', 'B')");
            TADOQuery set;
            set.SQL = c.sql;
            set.Reading = way;
            set.SetConnection(db_);
            set.Open();
            EXPECT_EQ(set.FieldNames().join(u' ').toStdString(), c.names);
            const QString field = QString::fromLatin1(c.field);
            EXPECT_EQ(set.FieldByName(field)->AsString().toStdString(), c.shows);
            set.Edit();
            EXPECT_EQ(refusal([&] { set.FieldByName(field)->SetAsString("typed"); }), "");
            set.Post();
            EXPECT_EQ(rows("SELECT id, a, b FROM t"), c.stored);
        }
}

namespace {
const std::string kMoved =
    "Row cannot be located for updating. The record was changed or moved by another program since it was read: "
    "read it again (Refresh) and repeat the change.";
const std::string kSkipped = "The record was not changed: a trigger of the database skipped the change.";
} // namespace

// A write refused because the row changed or moved under it, or because a
// trigger skipped it, says which, and what to do; doing it then works.
TEST_P(Writes, ARefusedWriteSaysWhatHappenedAndWhatToDo) {
    const struct {
        const char* what;
        int server;         // 0 both, 1 SQLite, 2 PostgreSQL
        const char* setup;  // " | "-separated
        const char* other;  // what another program does
        const std::string& message;
    } cases[] = {
        {"another program's UPDATE t SET a = a", 2, "CREATE TABLE t (a INTEGER, b VARCHAR(10))", "UPDATE t SET a = a", kMoved},
        {"a VACUUM", 1, "CREATE TABLE t (a INTEGER, b VARCHAR(10)) | CREATE TABLE u (x INTEGER)", "VACUUM", kMoved},
        {"another program's change of a keyed row", 0, "CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))",
         "UPDATE t SET a = 2", kMoved},
        {"a trigger that skips the row", 1,
         "CREATE TABLE t (a INTEGER, b VARCHAR(10)) | CREATE TRIGGER skip BEFORE UPDATE ON t BEGIN SELECT RAISE(IGNORE); END",
         "", kSkipped},
        {"a trigger that skips the row", 2,
         "CREATE TABLE t (a INTEGER, b VARCHAR(10))"
         " | CREATE OR REPLACE FUNCTION skip_row() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql"
         " | CREATE TRIGGER skip BEFORE UPDATE ON t FOR EACH ROW EXECUTE FUNCTION skip_row()",
         "", kSkipped},
    };
    for (const auto& c : cases) {
        if ((c.server == 1 && !sqlite()) || (c.server == 2 && sqlite())) continue;
        SCOPED_TRACE(c.what);
        run("DROP TABLE IF EXISTS t | DROP TABLE IF EXISTS u");
        run(QString::fromLatin1(c.setup));
        exec("INSERT INTO t VALUES (1, 'x')");
        auto set = openTable("t");
        if (*c.other) otherExec(QString::fromLatin1(c.other));
        set->Edit();
        set->FieldByName("b")->SetAsString("y");
        EXPECT_EQ(refusal([&] { set->Post(); }), c.message);
        set->Cancel();
        if (c.message != kMoved) continue;
        set->Refresh();
        set->Edit();
        set->FieldByName("b")->SetAsString("y");
        set->Post();
        EXPECT_EQ(rows("SELECT b FROM t"), "y");
    }
}

// Triggers: a write through a view's INSTEAD OF trigger is accepted when the
// trigger ran, and after a post the record shows what the database holds
// with every trigger's work, so that the next post finds it again; on keyed
// and keyless tables, through a table and a query.
TEST_P(Writes, TriggersShowTheirWorkAfterAPost) {
    const QString afterLite = "CREATE TRIGGER note AFTER UPDATE OF a ON t BEGIN"
                              " UPDATE t SET note = 'after ' || NEW.a WHERE k = NEW.k; END";
    const QString afterPg = "CREATE OR REPLACE FUNCTION note_row() RETURNS trigger AS $$ BEGIN"
                            " UPDATE t SET note = 'after ' || NEW.a WHERE k = NEW.k; RETURN NULL; END $$ LANGUAGE plpgsql"
                            " | CREATE TRIGGER note AFTER UPDATE OF a ON t FOR EACH ROW EXECUTE FUNCTION note_row()";
    const QString insteadLite = "CREATE VIEW v AS SELECT k, a, note FROM t"
                                " | CREATE TRIGGER through INSTEAD OF UPDATE ON v BEGIN"
                                " UPDATE t SET a = NEW.a, note = 'via view ' || NEW.a WHERE k = OLD.k; END";
    const QString insteadPg = "CREATE VIEW v AS SELECT k, a, note FROM t"
                              " | CREATE OR REPLACE FUNCTION through_view() RETURNS trigger AS $$ BEGIN"
                              " UPDATE t SET a = NEW.a, note = 'via view ' || NEW.a WHERE k = OLD.k;"
                              " NEW.note := 'via view ' || NEW.a; RETURN NEW; END $$ LANGUAGE plpgsql"
                              " | CREATE TRIGGER through INSTEAD OF UPDATE ON v FOR EACH ROW EXECUTE FUNCTION through_view()";
    const struct {
        const char* what;
        bool keyed;
        bool view;
        bool query;
        const char* note;  // what the record's note shows after a = 5
    } cases[] = {
        {"AFTER UPDATE, keyed table", true, false, false, "after %1"},
        {"AFTER UPDATE, keyless table", false, false, false, "after %1"},
        {"AFTER UPDATE, keyed query", true, false, true, "after %1"},
        {"INSTEAD OF UPDATE, a view of a keyed table", true, true, false, "via view %1"},
        {"INSTEAD OF UPDATE, a view through a query", true, true, true, "via view %1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("DROP VIEW IF EXISTS v | DROP TABLE IF EXISTS t");
        exec(c.keyed ? "CREATE TABLE t (k VARCHAR(5) PRIMARY KEY, a INTEGER, note VARCHAR(20))"
                     : "CREATE TABLE t (k VARCHAR(5), a INTEGER, note VARCHAR(20))");
        exec("INSERT INTO t VALUES ('one', 1, ''), ('two', 2, '')");
        run(c.view ? (sqlite() ? insteadLite : insteadPg) : (sqlite() ? afterLite : afterPg));
        const QString from = c.view ? "v" : "t";
        auto set = c.query ? openQuery(QStringLiteral("SELECT k, a, note FROM %1 ORDER BY k").arg(from)) : openTable(from);
        for (const int a : {5, 6}) {
            set->Edit();
            set->FieldByName("a")->SetAsInteger(a);
            EXPECT_EQ(refusal([&] { set->Post(); }), "") << a;
            EXPECT_EQ(set->FieldByName("note")->AsString(), QString::fromLatin1(c.note).arg(a)) << a;
        }
        EXPECT_EQ(rows("SELECT k, a, note FROM t ORDER BY k"), QStringLiteral("one|6|%1, two|2|").arg(QString::fromLatin1(c.note).arg(6)).toStdString());
        set->Close();
    }
}

// Values at and past each type's range: a value is stored and read back
// exactly, or refused with the reason; never wrapped or rounded.
TEST_P(Writes, ValuesAreKeptExactlyOrRefusedWithTheReason) {
    recreate("nums", "id INTEGER PRIMARY KEY, i INTEGER, n NUMERIC, d DECIMAL(30,2), b BIGINT, s SMALLINT");
    exec("INSERT INTO nums VALUES (1, 0, 0, 0, 0, 0)");
    const QString range64 = "The allowed range is -9223372036854775808 to 9223372036854775807";
    const struct {
        int server;  // 1 SQLite, 2 PostgreSQL
        const char* field;
        const char* text;
        const char* stored;  // as the database gives it back (SQLite: with its storage class); null: refused
        QString reason;      // a part of the refusal
    } cases[] = {
        {1, "i", "12345678901234567", "integer 12345678901234567", {}},
        {1, "i", "9223372036854775807", "integer 9223372036854775807", {}},
        {1, "i", "-9223372036854775808", "integer -9223372036854775808", {}},
        {1, "i", "9223372036854775808", nullptr, range64},
        {1, "b", "-9223372036854775808", "integer -9223372036854775808", {}},
        {1, "b", "-9223372036854775809", nullptr, range64},
        {1, "s", "-32768", "integer -32768", {}},
        {1, "s", "32768", nullptr, "The allowed range is -32768 to 32767"},
        {1, "n", "9223372036854775807", "integer 9223372036854775807", {}},
        {1, "n", "9223372036854775809", nullptr, "has more digits than field 'n' keeps exactly"},
        {1, "n", "1.5", "real 1.5", {}},
        {1, "d", "12345678901234567", "integer 12345678901234567", {}},
        {1, "d", "-9223372036854775809", nullptr, "has more digits than field 'd' keeps exactly"},
        {2, "i", "2147483647", "2147483647", {}},
        {2, "i", "2147483648", nullptr, "The allowed range is -2147483648 to 2147483647"},
        {2, "b", "9223372036854775807", "9223372036854775807", {}},
        {2, "b", "9223372036854775808", nullptr, range64},
        {2, "s", "-32768", "-32768", {}},
        {2, "s", "32768", nullptr, "smallint out of range"},  // the database says so
        {2, "n", "9223372036854775808.000000000000000001", "9223372036854775808.000000000000000001", {}},
        {2, "d", "1234567890123456789012345678.25", "1234567890123456789012345678.25", {}},
    };
    auto t = openTable("nums");
    for (const auto& c : cases) {
        if ((c.server == 1) != sqlite()) continue;
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const QString field = QString::fromLatin1(c.field);
        const QString column = sqlite() ? QStringLiteral("typeof(%1) || ' ' || %1").arg(field) : field + "::text";
        const std::string before = rows(QStringLiteral("SELECT %1 FROM nums").arg(column));
        t->Edit();
        const std::string refused = refusal([&] {
            t->FieldByName(field)->SetText(QString::fromLatin1(c.text));
            t->Post();
        });
        if (t->State() != dsBrowse) t->Cancel();
        if (!c.stored) {
            EXPECT_NE(refused.find(c.reason.toStdString()), std::string::npos) << refused;
            EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM nums").arg(column)), before);
            continue;
        }
        EXPECT_EQ(refused, "");
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM nums").arg(column)), c.stored);
        t->Refresh();
        EXPECT_EQ(t->FieldByName(field)->AsString().toStdString(), QString::fromLatin1(c.text).toStdString());
    }
    // a whole number an integer variable cannot hold is refused, not wrapped
    exec("UPDATE nums SET b = 3000000000");
    t->Refresh();
    TField* f = t->FieldByName("b");
    EXPECT_EQ(f->AsLargeInt(), 3000000000LL);
    EXPECT_EQ(refusal([&] { (void)f->AsInteger(); }),
              "Field 'b' holds 3000000000, which is outside the range of an integer (-2147483648 to 2147483647)");
}

namespace {
const std::string kWrittenAway =
    "The change was written, but a trigger of the database then changed or removed the record, so that it can no "
    "longer be found: it is no longer shown. Read the records again (Refresh) to see what the database holds.";

// What a trigger does to the row an update of v writes, on the table tr
// itself (AFTER, BEFORE) or as a view's INSTEAD OF trigger.
enum class TTriggerShape { Plain, Doubles, DoublesBefore, Deletes, Rekeys, Skips };

// The statements (" | "-separated) that give tr, or the view tv of it,
// the trigger of this shape.
QString TriggerStatements(TTriggerShape shape, bool sqlite, bool view) {
    QString body;  // what the trigger does, of the row written
    const QString row = view ? QStringLiteral("id = OLD.id") : sqlite ? QStringLiteral("rowid = NEW.rowid") : QStringLiteral("ctid = NEW.ctid");
    switch (shape) {
    case TTriggerShape::Plain: body = view ? QStringLiteral("UPDATE tr SET v = NEW.v WHERE ") + row : QString(); break;
    case TTriggerShape::Doubles:
    case TTriggerShape::DoublesBefore: body = QStringLiteral("UPDATE tr SET v = NEW.v * 2 WHERE ") + row; break;
    case TTriggerShape::Deletes: body = QStringLiteral("DELETE FROM tr WHERE ") + row; break;
    case TTriggerShape::Rekeys: body = QStringLiteral("UPDATE tr SET v = NEW.v, id = OLD.id + 1000 WHERE ") + row; break;
    case TTriggerShape::Skips: break;
    }
    if (shape == TTriggerShape::Plain && !view) return {};
    if (sqlite) {
        if (view)
            return shape == TTriggerShape::Skips ? QStringLiteral("CREATE TRIGGER trg INSTEAD OF UPDATE ON tv WHEN 0 BEGIN SELECT 1; END")
                                                 : QStringLiteral("CREATE TRIGGER trg INSTEAD OF UPDATE ON tv BEGIN %1; END").arg(body);
        if (shape == TTriggerShape::Skips) return QStringLiteral("CREATE TRIGGER trg BEFORE UPDATE ON tr BEGIN SELECT RAISE(IGNORE); END");
        return QStringLiteral("CREATE TRIGGER trg AFTER UPDATE ON tr WHEN NEW.id < 1000 BEGIN %1; END").arg(body);
    }
    QString function;
    if (view)
        function = shape == TTriggerShape::Skips ? QStringLiteral("RETURN NULL;") : body + QStringLiteral("; RETURN NEW;");
    else if (shape == TTriggerShape::Skips)
        function = QStringLiteral("RETURN NULL;");
    else if (shape == TTriggerShape::DoublesBefore)
        function = QStringLiteral("NEW.v := NEW.v * 2; RETURN NEW;");
    else
        function = QStringLiteral("IF pg_trigger_depth() = 1 THEN %1; END IF; RETURN NULL;").arg(body);
    const QString when = view ? QStringLiteral("INSTEAD OF") : shape == TTriggerShape::Skips || shape == TTriggerShape::DoublesBefore ? QStringLiteral("BEFORE") : QStringLiteral("AFTER");
    return QStringLiteral("CREATE OR REPLACE FUNCTION trg() RETURNS trigger AS $$ BEGIN %1 END $$ LANGUAGE plpgsql"
                          " | CREATE TRIGGER trg %2 UPDATE ON %3 FOR EACH ROW EXECUTE FUNCTION trg()")
        .arg(function, when, view ? QStringLiteral("tv") : QStringLiteral("tr"));
}
// Every record of a data set over tr, "id|v|tag", in the order of id.
std::string TriggerTableRecords(TDataSet& set) {
    QStringList out;
    for (set.First(); !set.Eof(); set.Next())
        out << QStringLiteral("%1|%2|%3").arg(set.FieldByName("id")->AsString(), set.FieldByName("v")->AsString(), set.FieldByName("tag")->AsString());
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.section('|', 0, 0).toInt() < b.section('|', 0, 0).toInt(); });
    return out.join(QStringLiteral(", ")).toStdString();
}
} // namespace

// Whatever a trigger does to the row a post writes, the record then shows
// what the database holds, so that the next post of it writes; where the
// row is no longer to be found as written, the post says so and the record
// leaves the data set; a skipped write says a trigger skipped it. For each
// shape of trigger on keyed and keyless tables, a query and views.
TEST_P(Writes, ARecordShowsWhatItsTriggersMadeOfItOrLeaves) {
    enum TOutcome { Shows, Gone, Skipped };
    const struct {
        const char* what;
        bool keyed;
        const char* from;  // what the data set reads: "tr", "tv" or a query
        TTriggerShape shape;
        TOutcome outcome;
        int server = 0;  // 0 both, 2 PostgreSQL
    } cases[] = {
        {"keyed table, no trigger", true, "tr", TTriggerShape::Plain, Shows},
        {"keyed table, AFTER doubles v", true, "tr", TTriggerShape::Doubles, Shows},
        {"keyed table, BEFORE doubles v", true, "tr", TTriggerShape::DoublesBefore, Shows, 2},
        {"keyed table, AFTER deletes the row", true, "tr", TTriggerShape::Deletes, Gone},
        {"keyed table, AFTER changes the key", true, "tr", TTriggerShape::Rekeys, Gone},
        {"keyed table, BEFORE skips", true, "tr", TTriggerShape::Skips, Skipped},
        {"keyless table, AFTER doubles v", false, "tr", TTriggerShape::Doubles, Shows},
        {"keyless table, BEFORE doubles v", false, "tr", TTriggerShape::DoublesBefore, Shows, 2},
        {"keyless table, AFTER deletes the row", false, "tr", TTriggerShape::Deletes, Gone},
        {"keyless table, AFTER changes id", false, "tr", TTriggerShape::Rekeys, Shows},
        {"keyless table, BEFORE skips", false, "tr", TTriggerShape::Skips, Skipped},
        {"keyless query, AFTER doubles v", false, "SELECT id, v, tag FROM tr ORDER BY id", TTriggerShape::Doubles, Shows},
        {"keyless query, AFTER deletes the row", false, "SELECT id, v, tag FROM tr ORDER BY id", TTriggerShape::Deletes, Gone},
        {"keyless query, AFTER changes id", false, "SELECT id, v, tag FROM tr ORDER BY id", TTriggerShape::Rekeys, Gone},
        {"view of a keyed table, INSTEAD OF writes v", true, "tv", TTriggerShape::Plain, Shows},
        {"view of a keyed table, INSTEAD OF doubles v", true, "tv", TTriggerShape::Doubles, Shows},
        {"view of a keyed table, INSTEAD OF deletes the row", true, "tv", TTriggerShape::Deletes, Gone},
        {"view of a keyed table, INSTEAD OF changes the key", true, "tv", TTriggerShape::Rekeys, Gone},
        {"view of a keyed table, INSTEAD OF skips", true, "tv", TTriggerShape::Skips, Skipped},
        {"view of a keyless table, INSTEAD OF writes v", false, "tv", TTriggerShape::Plain, Shows},
        {"view of a keyless table, INSTEAD OF doubles v", false, "tv", TTriggerShape::Doubles, Shows},
        {"view of a keyless table, INSTEAD OF deletes the row", false, "tv", TTriggerShape::Deletes, Gone},
        {"view of a keyless table, INSTEAD OF changes id", false, "tv", TTriggerShape::Rekeys, Gone},
        {"view of a keyless table, INSTEAD OF skips", false, "tv", TTriggerShape::Skips, Skipped},
    };
    const auto records = [](TDataSet& set) { return TriggerTableRecords(set); };
    const auto held = [&](const char* where) {
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT id, v, tag FROM tr %1 ORDER BY id").arg(QLatin1String(where))));
        return RowsText(q);
    };
    for (const auto& c : cases) {
        if (c.server == 2 && sqlite()) continue;
        SCOPED_TRACE(c.what);
        run("DROP VIEW IF EXISTS tv | DROP TABLE IF EXISTS tr");
        exec(c.keyed ? "CREATE TABLE tr (id INTEGER PRIMARY KEY, v INTEGER, tag VARCHAR(10))"
                     : "CREATE TABLE tr (id INTEGER, v INTEGER, tag VARCHAR(10))");
        exec("INSERT INTO tr VALUES (1, 1, 'one'), (2, 2, 'two'), (3, 3, 'three')");
        const bool view = QLatin1String(c.from) == QLatin1String("tv");
        if (view) exec("CREATE VIEW tv AS SELECT id, v, tag FROM tr");
        run(TriggerStatements(c.shape, sqlite(), view));
        const QString from = QString::fromLatin1(c.from);
        auto set = from.startsWith(QLatin1String("SELECT")) ? openQuery(from) : openTable(from);
        for (const int v : {5, 6}) {
            ASSERT_TRUE(set->Locate("tag", "one")) << v;
            const std::string before = held("");
            set->Edit();
            set->FieldByName("v")->SetAsInteger(v);
            const std::string message = refusal([&] { set->Post(); });
            if (c.outcome == Skipped) {
                EXPECT_EQ(message, kSkipped);
                set->Cancel();
                EXPECT_EQ(set->FieldByName("v")->AsInteger(), 1);
                EXPECT_EQ(held(""), before);
                break;
            }
            if (c.outcome == Gone) {
                // the record left; the others stay (a row the trigger moved
                // ahead shows where the database orders it), and a Refresh
                // shows the table
                EXPECT_EQ(message, kWrittenAway);
                EXPECT_EQ(set->State(), dsBrowse);
                const std::string walked = records(*set);
                EXPECT_TRUE(walked == held("") || walked == held("WHERE tag <> 'one'")) << walked;
                set->Refresh();
                EXPECT_EQ(records(*set), held(""));
                break;
            }
            EXPECT_EQ(message, "") << v;
            if (!message.empty()) set->Cancel();
            EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(set->FieldByName("id")->AsString(), set->FieldByName("v")->AsString(),
                                                     set->FieldByName("tag")->AsString()).toStdString(),
                      held("WHERE tag = 'one'")) << v;
            EXPECT_EQ(records(*set), held("")) << v;
        }
        set->Close();
    }
}

namespace {
const std::string kInsertedAway =
    "The new record was written, but a trigger of the database then changed or removed it, so that it can no "
    "longer be found: it is no longer shown. Read the records again (Refresh) to see what the database holds.";
const std::string kInsertSkipped =
    "The record was not inserted: the database skipped it (a trigger, or a rule of the table that ignores a record "
    "conflicting with one it holds).";

// The statements (" | "-separated) that give tr, or the view tv of it, a
// trigger of this shape on what an insert writes. A view's trigger on
// PostgreSQL returns the row as it stored it, as RETURNING then shows; an
// SQLite view also gets an INSTEAD OF UPDATE trigger that writes the record
// as typed.
QString InsertTriggerStatements(TTriggerShape shape, bool sqlite, bool view) {
    if (shape == TTriggerShape::Plain && !view) return {};
    if (view) {
        QString body;  // what the view's trigger does with NEW
        switch (shape) {
        case TTriggerShape::Plain: body = QStringLiteral("INSERT INTO tr VALUES (NEW.id, NEW.v, NEW.tag)"); break;
        case TTriggerShape::Doubles:
        case TTriggerShape::DoublesBefore:
            body = sqlite ? QStringLiteral("INSERT INTO tr VALUES (NEW.id, NEW.v * 2, NEW.tag)")
                          : QStringLiteral("NEW.v := NEW.v * 2; INSERT INTO tr VALUES (NEW.id, NEW.v, NEW.tag)");
            break;
        case TTriggerShape::Deletes:
            body = QStringLiteral("INSERT INTO tr VALUES (NEW.id, NEW.v, NEW.tag); DELETE FROM tr WHERE id = NEW.id");
            break;
        case TTriggerShape::Rekeys:
            body = sqlite ? QStringLiteral("INSERT INTO tr VALUES (NEW.id + 1000, NEW.v, NEW.tag)")
                          : QStringLiteral("NEW.id := NEW.id + 1000; INSERT INTO tr VALUES (NEW.id, NEW.v, NEW.tag)");
            break;
        case TTriggerShape::Skips: break;
        }
        if (sqlite)
            return (shape == TTriggerShape::Skips ? QStringLiteral("CREATE TRIGGER trg INSTEAD OF INSERT ON tv WHEN 0 BEGIN SELECT 1; END")
                                                  : QStringLiteral("CREATE TRIGGER trg INSTEAD OF INSERT ON tv BEGIN %1; END").arg(body)) +
                   QStringLiteral(" | CREATE TRIGGER trgu INSTEAD OF UPDATE ON tv BEGIN UPDATE tr SET id = NEW.id, v = NEW.v, tag = NEW.tag"
                                  " WHERE id = OLD.id AND v = OLD.v AND tag = OLD.tag; END");
        return QStringLiteral("CREATE OR REPLACE FUNCTION trg() RETURNS trigger AS $$ BEGIN %1 END $$ LANGUAGE plpgsql"
                              " | CREATE TRIGGER trg INSTEAD OF INSERT ON tv FOR EACH ROW EXECUTE FUNCTION trg()")
            .arg(shape == TTriggerShape::Skips ? QStringLiteral("RETURN NULL;") : body + QStringLiteral("; RETURN NEW;"));
    }
    const QString row = sqlite ? QStringLiteral("rowid = NEW.rowid") : QStringLiteral("ctid = NEW.ctid");
    QString body;  // what an AFTER INSERT trigger does to the row written
    switch (shape) {
    case TTriggerShape::Doubles: body = QStringLiteral("UPDATE tr SET v = NEW.v * 2 WHERE ") + row; break;
    case TTriggerShape::Deletes: body = QStringLiteral("DELETE FROM tr WHERE ") + row; break;
    case TTriggerShape::Rekeys: body = QStringLiteral("UPDATE tr SET id = NEW.id + 1000 WHERE ") + row; break;
    default: break;
    }
    if (sqlite)
        return shape == TTriggerShape::Skips ? QStringLiteral("CREATE TRIGGER trg BEFORE INSERT ON tr BEGIN SELECT RAISE(IGNORE); END")
                                             : QStringLiteral("CREATE TRIGGER trg AFTER INSERT ON tr BEGIN %1; END").arg(body);
    const bool before = shape == TTriggerShape::Skips || shape == TTriggerShape::DoublesBefore;
    const QString function = shape == TTriggerShape::Skips           ? QStringLiteral("RETURN NULL;")
                             : shape == TTriggerShape::DoublesBefore ? QStringLiteral("NEW.v := NEW.v * 2; RETURN NEW;")
                                                                     : body + QStringLiteral("; RETURN NULL;");
    return QStringLiteral("CREATE OR REPLACE FUNCTION trg() RETURNS trigger AS $$ BEGIN %1 END $$ LANGUAGE plpgsql"
                          " | CREATE TRIGGER trg %2 INSERT ON tr FOR EACH ROW EXECUTE FUNCTION trg()")
        .arg(function, before ? QStringLiteral("BEFORE") : QStringLiteral("AFTER"));
}
} // namespace

// Whatever a trigger does to the row an insert writes, the new record then
// shows what the database holds, so that a post of it afterwards writes;
// where the row is no longer to be found, the post says so and the record
// leaves the data set; an insert a trigger skipped says so and stays to be
// posted again or cancelled. For each shape of trigger on keyed and keyless
// tables, queries and views.
TEST_P(Writes, ANewRecordShowsWhatItsTriggersMadeOfItOrLeaves) {
    enum TOutcome { Shows, Gone, Skipped, NotHere };
    const QString query = QStringLiteral("SELECT id, v, tag FROM tr ORDER BY id");
    const struct {
        const char* what;
        bool keyed;
        QString from;  // what the data set reads: "tr", "tv" or a query
        TTriggerShape shape;
        TOutcome lite, pg;  // on SQLite, on PostgreSQL (NotHere: no such trigger there)
    } cases[] = {
        {"keyed table, no trigger", true, "tr", TTriggerShape::Plain, Shows, Shows},
        {"keyed table, AFTER doubles v", true, "tr", TTriggerShape::Doubles, Shows, Shows},
        {"keyed table, BEFORE doubles v", true, "tr", TTriggerShape::DoublesBefore, NotHere, Shows},
        {"keyed table, AFTER deletes the row", true, "tr", TTriggerShape::Deletes, Gone, Gone},
        {"keyed table, AFTER changes the key", true, "tr", TTriggerShape::Rekeys, Gone, Gone},
        {"keyed table, BEFORE skips", true, "tr", TTriggerShape::Skips, Skipped, Skipped},
        {"keyless table, AFTER doubles v", false, "tr", TTriggerShape::Doubles, Shows, Shows},
        {"keyless table, BEFORE doubles v", false, "tr", TTriggerShape::DoublesBefore, NotHere, Shows},
        {"keyless table, AFTER deletes the row", false, "tr", TTriggerShape::Deletes, Gone, Gone},
        {"keyless table, AFTER changes id", false, "tr", TTriggerShape::Rekeys, Shows, Shows},
        {"keyless table, BEFORE skips", false, "tr", TTriggerShape::Skips, Skipped, Skipped},
        {"keyed query, AFTER doubles v", true, query, TTriggerShape::Doubles, Shows, Shows},
        {"keyless query, AFTER doubles v", false, query, TTriggerShape::Doubles, Shows, Shows},
        {"keyless query, AFTER deletes the row", false, query, TTriggerShape::Deletes, Gone, Gone},
        {"keyless query, AFTER changes id", false, query, TTriggerShape::Rekeys, Shows, Shows},
        {"keyless query, BEFORE skips", false, query, TTriggerShape::Skips, Skipped, Skipped},
        {"view of a keyed table, INSTEAD OF writes the record", true, "tv", TTriggerShape::Plain, Shows, Shows},
        {"view of a keyed table, INSTEAD OF doubles v", true, "tv", TTriggerShape::Doubles, Shows, Shows},
        {"view of a keyed table, INSTEAD OF deletes the row", true, "tv", TTriggerShape::Deletes, Gone, Gone},
        {"view of a keyed table, INSTEAD OF changes the key", true, "tv", TTriggerShape::Rekeys, Gone, Shows},
        {"view of a keyed table, INSTEAD OF skips", true, "tv", TTriggerShape::Skips, Skipped, Skipped},
        {"view of a keyless table, INSTEAD OF writes the record", false, "tv", TTriggerShape::Plain, Shows, Shows},
        {"view of a keyless table, INSTEAD OF doubles v", false, "tv", TTriggerShape::Doubles, Gone, Shows},
        {"view of a keyless table, INSTEAD OF deletes the row", false, "tv", TTriggerShape::Deletes, Gone, Gone},
        {"view of a keyless table, INSTEAD OF skips", false, "tv", TTriggerShape::Skips, Skipped, Skipped},
    };
    const auto held = [&](const char* where) {
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT id, v, tag FROM tr %1 ORDER BY id").arg(QLatin1String(where))));
        return RowsText(q);
    };
    for (const auto& c : cases) {
        const TOutcome outcome = sqlite() ? c.lite : c.pg;
        if (outcome == NotHere) continue;
        SCOPED_TRACE(c.what);
        run("DROP VIEW IF EXISTS tv | DROP TABLE IF EXISTS tr");
        exec(c.keyed ? "CREATE TABLE tr (id INTEGER PRIMARY KEY, v INTEGER, tag VARCHAR(10))"
                     : "CREATE TABLE tr (id INTEGER, v INTEGER, tag VARCHAR(10))");
        exec("INSERT INTO tr VALUES (1, 1, 'one'), (2, 2, 'two')");
        const bool view = c.from == QLatin1String("tv");
        if (view) exec("CREATE VIEW tv AS SELECT id, v, tag FROM tr");
        run(InsertTriggerStatements(c.shape, sqlite(), view));
        auto set = c.from.startsWith(QLatin1String("SELECT")) ? openQuery(c.from) : openTable(c.from);
        const std::string before = held("");
        set->Append();
        set->FieldByName("id")->SetAsInteger(7);
        set->FieldByName("v")->SetAsInteger(5);
        set->FieldByName("tag")->SetAsString("new");
        const std::string message = refusal([&] { set->Post(); });
        if (outcome == Skipped) {
            // nothing written; the record stays being inserted
            EXPECT_EQ(message, kInsertSkipped);
            EXPECT_EQ(set->State(), dsInsert);
            set->Cancel();
            EXPECT_EQ(held(""), before);
            EXPECT_EQ(TriggerTableRecords(*set), before);
            continue;
        }
        if (outcome == Gone) {
            // the record left; a row the trigger moved shows where the
            // database orders it, and a Refresh shows the table
            EXPECT_EQ(message, kInsertedAway);
            EXPECT_EQ(set->State(), dsBrowse);
            const std::string walked = TriggerTableRecords(*set);
            EXPECT_TRUE(walked == held("") || walked == held("WHERE tag <> 'new'")) << walked;
            set->Refresh();
            EXPECT_EQ(TriggerTableRecords(*set), held(""));
            continue;
        }
        EXPECT_EQ(message, "");
        if (!message.empty()) {
            set->Cancel();
            continue;
        }
        const auto shown = [&] {
            return QStringLiteral("%1|%2|%3").arg(set->FieldByName("id")->AsString(), set->FieldByName("v")->AsString(),
                                                  set->FieldByName("tag")->AsString()).toStdString();
        };
        EXPECT_EQ(shown(), held("WHERE tag = 'new'")) << "after the insert";
        // the record as shown is the one the next post finds
        set->Edit();
        set->FieldByName("v")->SetAsInteger(6);
        EXPECT_EQ(refusal([&] { set->Post(); }), "");
        if (set->State() != dsBrowse) set->Cancel();
        EXPECT_EQ(rows("SELECT v FROM tr WHERE tag = 'new'"), "6");
        EXPECT_EQ(shown(), held("WHERE tag = 'new'")) << "after the edit";
        EXPECT_EQ(TriggerTableRecords(*set), held(""));
        set->Close();
    }
    if (!sqlite()) return;
    // a key the table ignores a second record of skips the insert so too
    run("DROP VIEW IF EXISTS tv | DROP TABLE IF EXISTS tr"
        " | CREATE TABLE tr (id INTEGER PRIMARY KEY ON CONFLICT IGNORE, v INTEGER, tag VARCHAR(10))"
        " | INSERT INTO tr VALUES (1, 1, 'one')");
    auto set = openTable("tr");
    set->Append();
    set->FieldByName("id")->SetAsInteger(1);
    set->FieldByName("tag")->SetAsString("new");
    EXPECT_EQ(refusal([&] { set->Post(); }), kInsertSkipped);
    EXPECT_EQ(set->State(), dsInsert);
    set->Cancel();
    EXPECT_EQ(TriggerTableRecords(*set), "1|1|one");
}

// Another program's schema change that leaves the rows of a table without a
// key where they were (an index, a table or a view made or dropped, even an
// index of this table) lets a write reach the record read, its own row
// among equal ones; where the rows may have been numbered anew (a VACUUM
// among the changes) the write is refused, never made to another row.
TEST_P(Writes, AKeylessRecordIsWrittenAfterSchemaChangesThatLeaveItsRow) {
    const struct {
        const char* what;
        int server;         // 0 both, 1 SQLite
        const char* other;  // ";"-separated
        int record;         // the record written: the first or the second of two equal ones
        bool written;
    } cases[] = {
        {"an index made on another table", 0, "CREATE INDEX kux ON ku (x)", 2, true},
        {"an index made on another table, the first of two equal records", 0, "CREATE INDEX kux ON ku (x)", 1, true},
        {"a table made", 0, "CREATE TABLE kw (y INTEGER)", 2, true},
        {"another table dropped", 0, "DROP TABLE ku", 2, true},
        {"a view made", 0, "CREATE VIEW kv AS SELECT x FROM ku", 2, true},
        {"a column added to another table", 0, "ALTER TABLE ku ADD COLUMN y INTEGER", 2, true},
        {"an index made on this table", 0, "CREATE INDEX kta ON ks (a)", 2, true},
        {"the table's statistics gathered", 0, "ANALYZE", 2, true},
        {"the file compacted", 1, "VACUUM", 2, false},
        {"an index made, the file compacted", 1, "CREATE INDEX kux ON ku (x); VACUUM", 2, false},
        {"it deleted, its twin numbered in its place, an index made", 1,
         "DELETE FROM ks WHERE _rowid_ = 2; VACUUM; CREATE INDEX kux ON ku (x)", 1, false},
    };
    for (const auto& c : cases) {
        if (c.server == 1 && !sqlite()) continue;
        for (const bool remove : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (remove ? ", Delete" : ", Edit"));
            // made by the other program, whose statements then meet the schema as it is
            for (const char* sql : {"DROP VIEW IF EXISTS kv", "DROP TABLE IF EXISTS ks", "DROP TABLE IF EXISTS ku", "DROP TABLE IF EXISTS kw",
                                    "CREATE TABLE ks (a INTEGER, b VARCHAR(10))", "CREATE TABLE ku (x INTEGER)",
                                    "INSERT INTO ks VALUES (1, 'x'), (2, 'y'), (2, 'y'), (3, 'z')"})
                otherExec(QString::fromLatin1(sql));
            auto set = openTable("ks");
            set->MoveBy(c.record);
            for (const QString& sql : QString::fromLatin1(c.other).split(u';')) otherExec(sql.trimmed());
            const std::string table = rows("SELECT a, b FROM ks ORDER BY a, b");
            const std::string message = refusal([&] {
                if (remove) {
                    set->Delete();
                } else {
                    set->Edit();
                    set->FieldByName("b")->SetAsString("new");
                    set->Post();
                }
            });
            if (!c.written) {
                EXPECT_EQ(message, remove ? "Row cannot be located for deleting. The record was changed or moved by another "
                                            "program since it was read: read it again (Refresh) and repeat the change."
                                          : kMoved);
                if (set->State() != dsBrowse) set->Cancel();
                EXPECT_EQ(rows("SELECT a, b FROM ks ORDER BY a, b"), table);
                continue;
            }
            EXPECT_EQ(message, "");
            EXPECT_EQ(rows("SELECT a, b FROM ks ORDER BY a, b"), remove ? "1|x, 2|y, 3|z" : "1|x, 2|new, 2|y, 3|z");
            // its own row among the equal ones
            if (sqlite()) {
                EXPECT_EQ(rows("SELECT _rowid_ FROM ks WHERE a = 2 ORDER BY b"), remove ? (c.record == 1 ? "3" : "2") : (c.record == 1 ? "2, 3" : "3, 2"));
            }
            if (remove) continue;
            set->Edit();
            set->FieldByName("b")->SetAsString("again");
            EXPECT_EQ(refusal([&] { set->Post(); }), "");
            EXPECT_EQ(rows("SELECT a, b FROM ks ORDER BY a, b"), "1|x, 2|again, 2|y, 3|z");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Writes, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);

namespace {
class PgWrites : public Writes {};
} // namespace

// Dates a date field cannot hold (before Christ, past the year 9999,
// infinity) show as the database writes them, a date asked of them is
// refused with the reason, and their rows are edited through their other
// columns; so are rows of a type without "=" (jsonpath).
TEST_P(PgWrites, DatesADateFieldCannotHoldShowTheDatabasesOwnText) {
    recreate("days", "k VARCHAR(5), day DATE, at TIMESTAMP, note VARCHAR(10)");
    exec("INSERT INTO days VALUES ('bc', '0044-03-15 BC', '0044-03-15 12:30 BC', ''), ('far', '12000-01-01', '12000-01-01 08:00', ''),"
         " ('inf', 'infinity', 'infinity', ''), ('-inf', '-infinity', '-infinity', ''), ('now', '2024-02-29', '2024-02-29 13:45', '')");
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query ? "query" : "table");
        auto set = query ? openQuery("SELECT * FROM days") : openTable("days");
        for (set->First(); !set->Eof(); set->Next()) {
            const QString k = set->FieldByName("k")->AsString();
            SCOPED_TRACE(k.toStdString());
            for (const char* column : {"day", "at"}) {
                TField* f = set->FieldByName(QString::fromLatin1(column));
                const std::string own = rows(QStringLiteral("SELECT %1::text FROM days WHERE k = '%2'").arg(column, k));
                if (k == "now") {
                    EXPECT_EQ(refusal([&] { (void)f->AsDateTime(); }), "") << column;
                    continue;
                }
                EXPECT_EQ(f->AsString().toStdString(), own) << column;
                EXPECT_EQ(f->DisplayText().toStdString(), own) << column;
                EXPECT_NE(refusal([&] { (void)f->AsDateTime(); }).find(own), std::string::npos) << column;
            }
            set->Edit();
            set->FieldByName("note")->SetAsString(query ? "q" : "t");
            EXPECT_EQ(refusal([&] { set->Post(); }), "");
            if (set->State() != dsBrowse) set->Cancel();
        }
        EXPECT_EQ(rows("SELECT DISTINCT note FROM days"), query ? "q" : "t");
    }
    recreate("paths", "p JSONPATH, note VARCHAR(10)");
    exec("INSERT INTO paths VALUES ('$.a[*] ? (@ > 1)', '')");
    auto set = openTable("paths");
    set->Edit();
    set->FieldByName("note")->SetAsString("edited");
    EXPECT_EQ(refusal([&] { set->Post(); }), "");
    EXPECT_EQ(rows("SELECT note FROM paths"), "edited");
}

INSTANTIATE_TEST_SUITE_P(Backends, PgWrites, testing::Values(TBackend::PostgreSQL), BackendName);

namespace {
// What one connection reads of a query's first column, or "-" for no row.
std::string firstText(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q.next() ? q.value(0).toString().toStdString() : std::string("-");
}

// The text a field shows, or what it raised.
std::string shownText(const TField& f) {
    try {
        return f.AsString().toStdString();
    } catch (const Exception& e) {
        return "raised " + e.Message.toStdString();
    }
}

// Moments written finer than a millisecond, at the end of a day, a year, a
// second and elsewhere: the date and time a field shows of each, and its
// milliseconds, rounded to the nearest one but never carried into the next
// day: the day's last half millisecond is its last millisecond.
struct TFineMoment {
    const char* written;
    const char* shown;  // as a date-time field shows it
    const char* read;   // to the millisecond
};
constexpr TFineMoment kFineMoments[] = {
    {"2020-01-01 23:59:59.9999", "1/1/2020 11:59:59 PM", "2020-01-01 23:59:59.999"},
    {"2020-01-01 23:59:59.999999", "1/1/2020 11:59:59 PM", "2020-01-01 23:59:59.999"},
    {"2020-01-01 23:59:59.9995", "1/1/2020 11:59:59 PM", "2020-01-01 23:59:59.999"},
    {"2020-02-28 23:59:59.99951", "2/28/2020 11:59:59 PM", "2020-02-28 23:59:59.999"},
    {"2020-12-31 23:59:59.9996", "12/31/2020 11:59:59 PM", "2020-12-31 23:59:59.999"},
    {"2020-01-01 12:34:59.9996", "1/1/2020 12:35:00 PM", "2020-01-01 12:35:00.000"},
    {"2020-01-01 12:34:56.1239", "1/1/2020 12:34:56 PM", "2020-01-01 12:34:56.124"},
    {"2020-01-01 12:34:56.1234", "1/1/2020 12:34:56 PM", "2020-01-01 12:34:56.123"},
    {"2020-01-01 00:00:00.0004", "1/1/2020", "2020-01-01 00:00:00.000"},
    {"2020-01-01 23:59:59.999", "1/1/2020 11:59:59 PM", "2020-01-01 23:59:59.999"},
};

// The moment of a date-time (or time) field to the millisecond, or what
// asking for it raised.
std::string millisecondsOf(const TField& f, const char* format) {
    try {
        return FormatDateTime(QString::fromLatin1(format), f.AsDateTime()).toStdString();
    } catch (const Exception& e) {
        return "raised " + e.Message.toStdString();
    }
}
} // namespace

// Dates and times a field cannot hold (before Christ, past the year 9999,
// infinity, PostgreSQL's end of day, a moment that would round past the year
// 9999, a time with its zone) and times kept to the microsecond, in keyed and
// keyless tables and a query: each shows after a Post and an Insert what a
// fresh read shows (the database's own text where the field cannot hold it),
// never raises, and its row is written through its other columns again and
// again.
TEST_P(PgWrites, DatesAndTimesAFieldCannotHoldShowAlikeAfterEveryWrite) {
    struct TType {
        const char* name;
        std::vector<const char*> values;
    };
    const std::vector<const char*> days = {"0044-03-15 BC", "4713-01-01 BC", "12000-01-01", "294276-12-31", "infinity",
                                           "-infinity", "2020-02-29", "9999-12-31 23:59:59.999999",
                                           "2020-01-01 23:59:59.9999", "2021-06-01 12:00:00.123456"};
    const std::vector<const char*> times = {"24:00:00", "23:59:59.999999", "00:00:00.123456", "12:34:56", "23:59:59.9996"};
    const TType types[] = {{"date", days}, {"timestamp", days}, {"timestamptz", days}, {"time", times}, {"timetz", times}};
    static const QRegularExpression far(QStringLiteral(R"(BC|infinity|^\d{5}|^24:|^9999-12-31 23:59:59\.9999|^\d\d:\d\d:[\d.]+[+-])"));
    enum TShape { kKeyedTable, kKeylessTable, kQuery };
    for (const TType& type : types) {
        for (const TShape shape : {kKeyedTable, kKeylessTable, kQuery}) {
            const char* shapeName[] = {"keyed table", "keyless table", "query"};
            SCOPED_TRACE(std::string(type.name) + ", " + shapeName[shape]);
            recreate("fd", QStringLiteral("id int%1, d %2, tag text")
                               .arg(shape == kKeyedTable ? QStringLiteral(" PRIMARY KEY") : QString(), QLatin1String(type.name)));
            const auto open = [&]() -> std::unique_ptr<TSqlDataSet> {
                if (shape == kQuery) return openQuery("SELECT * FROM fd ORDER BY id");
                auto t = std::make_unique<TADOTable>();
                t->TableName = QStringLiteral("fd");
                if (shape == kKeyedTable) t->IndexFieldNames = QStringLiteral("id");
                t->SetConnection(db_);
                t->Open();
                return t;
            };
            const int count = static_cast<int>(type.values.size());
            for (int k = 0; k < count; ++k)
                otherExec(QStringLiteral("INSERT INTO fd VALUES (%1, '%2', 'read')").arg(k + 1).arg(QLatin1String(type.values[k])));
            auto set = open();
            // another connection's text of row id, and what a fresh read shows of it
            const auto stored = [&](int id) { return firstText(other_, QStringLiteral("SELECT d::text FROM fd WHERE id = %1").arg(id)); };
            const auto fresh = [&](int id) {
                auto again = open();
                return again->Locate(QStringLiteral("id"), id) ? shownText(*again->FieldByName("d")) : std::string("no row");
            };
            const auto expectShown = [&](int id, const std::string& when) {
                const std::string text = stored(id);
                const std::string shown = shownText(*set->FieldByName("d"));
                EXPECT_EQ(shown.rfind("raised", 0), std::string::npos) << text << " " << when << ": " << shown;
                if (far.match(QString::fromStdString(text)).hasMatch()) {
                    EXPECT_EQ(shown, text) << when;
                }
                EXPECT_EQ(shown, fresh(id)) << text << " " << when;
            };
            for (int id = 1; id <= count; ++id) {
                ASSERT_TRUE(set->Locate(QStringLiteral("id"), id)) << type.values[id - 1];
                expectShown(id, "read");
                for (int round = 1; round <= 3; ++round) {
                    const std::string tag = "post " + std::to_string(round);
                    set->Edit();
                    set->FieldByName("tag")->SetAsString(QString::fromStdString(tag));
                    EXPECT_EQ(refusal([&] { set->Post(); }), "") << stored(id) << " " << tag;
                    if (set->State() != dsBrowse) set->Cancel();
                    EXPECT_EQ(firstText(other_, QStringLiteral("SELECT tag FROM fd WHERE id = %1").arg(id)), tag) << stored(id);
                    expectShown(id, "after " + tag);
                }
                EXPECT_EQ(stored(id), firstText(other_, QStringLiteral("SELECT CAST('%1' AS %2)::text")
                                                             .arg(QLatin1String(type.values[id - 1]), QLatin1String(type.name))))
                    << "the value stays as it was";
            }
            // a row inserted beside them, whose value the database gives
            for (int k = 0; k < count; ++k) {
                const int id = 100 + k;
                otherExec(QStringLiteral("ALTER TABLE fd ALTER d SET DEFAULT '%1'").arg(QLatin1String(type.values[k])));
                set->Append();
                set->FieldByName("id")->SetAsInteger(id);
                set->FieldByName("tag")->SetAsString("new");
                EXPECT_EQ(refusal([&] { set->Post(); }), "") << type.values[k];
                if (set->State() != dsBrowse) set->Cancel();
                expectShown(id, "after the insert");
                set->Edit();
                set->FieldByName("tag")->SetAsString("new, edited");
                EXPECT_EQ(refusal([&] { set->Post(); }), "") << stored(id);
                if (set->State() != dsBrowse) set->Cancel();
                EXPECT_EQ(firstText(other_, QStringLiteral("SELECT tag FROM fd WHERE id = %1").arg(id)), "new, edited") << stored(id);
            }
        }
    }
}

// PostgreSQL timestamps and times finer than a millisecond, which the
// driver rounds, show on their own day, to the nearest millisecond within
// it, in a query, a keyed and a keyless table, and their rows stay writable.
TEST_P(PgWrites, AMomentFinerThanAMillisecondShowsOnItsOwnDay) {
    for (const bool time : {false, true}) {
        SCOPED_TRACE(time ? "time" : "timestamp");
        for (const char* shape : {"query", "keyed", "keyless"}) {
            SCOPED_TRACE(shape);
            recreate("fine", QStringLiteral("id int%1, d %2, note text")
                                 .arg(QLatin1String(strcmp(shape, "keyed") == 0 ? " PRIMARY KEY" : ""),
                                      QLatin1String(time ? "time" : "timestamp")));
            int id = 0;
            for (const TFineMoment& m : kFineMoments)
                otherExec(QStringLiteral("INSERT INTO fine VALUES (%1, '%2', '')").arg(++id).arg(QLatin1String(time ? m.written + 11 : m.written)));
            std::unique_ptr<TSqlDataSet> set;
            if (strcmp(shape, "query") == 0) {
                set = openQuery("SELECT * FROM fine ORDER BY id");
            } else {
                set = std::make_unique<TADOTable>();
                static_cast<TADOTable&>(*set).TableName = QStringLiteral("fine");
                if (strcmp(shape, "keyed") == 0) static_cast<TADOTable&>(*set).IndexFieldNames = QStringLiteral("id");
                set->SetConnection(db_);
                set->Open();
            }
            id = 0;
            for (const TFineMoment& m : kFineMoments) {
                SCOPED_TRACE(m.written);
                ASSERT_TRUE(set->Locate(QStringLiteral("id"), ++id));
                TField* d = set->FieldByName("d");
                // a time field shows the time alone, and midnight as 12:00:00 AM
                const std::string shown = !time ? m.shown : QString::fromLatin1(m.shown).contains(u':')
                                                                ? QString::fromLatin1(m.shown).section(u' ', 1, -1).toStdString()
                                                                : std::string("12:00:00 AM");
                EXPECT_EQ(shownText(*d), shown);
                EXPECT_EQ(millisecondsOf(*d, time ? "hh:nn:ss.zzz" : "yyyy-mm-dd hh:nn:ss.zzz"), time ? m.read + 11 : m.read);
                for (int round = 1; round <= 2; ++round) {
                    set->Edit();
                    set->FieldByName("note")->SetAsString(QStringLiteral("post %1").arg(round));
                    EXPECT_EQ(refusal([&] { set->Post(); }), "") << round;
                    if (set->State() != dsBrowse) set->Cancel();
                    EXPECT_EQ(shownText(*d), shown) << "after post " << round;
                }
                EXPECT_EQ(firstText(other_, QStringLiteral("SELECT note || ' ' || d FROM fine WHERE id = %1").arg(id)),
                          std::string("post 2 ") + (time ? m.written + 11 : m.written));
            }
        }
    }
}

namespace {
class SqliteWrites : public Writes {};
} // namespace

// Texts in an SQLite date-time column that no date field holds (a moment
// that rounds past the year 9999, the end of a day) show as written, in the
// field's text and in a grid's, never raise, and their rows stay writable;
// the moments around them show as dates.
TEST_P(SqliteWrites, DateTimeTextsAFieldCannotHoldShowAsWritten) {
    recreate("w", "id INTEGER, d DATETIME, note TEXT");
    const struct {
        const char* stored;
        const char* shown;  // empty: the stored text
    } cases[] = {{"9999-12-31 23:59:59.9995", ""}, {"9999-12-31 23:59:59.9999", ""}, {"9999-12-31 23:59:59.999999", ""},
                 {"24:00:00", ""}, {"9999-12-31 23:59:59.999", "12/31/9999 11:59:59 PM"},
                 {"2020-01-01 23:59:59.9999", "1/1/2020 11:59:59 PM"}, {"23:59:59", "12/30/1899 11:59:59 PM"}};
    int id = 0;
    for (const auto& c : cases) otherExec(QStringLiteral("INSERT INTO w VALUES (%1, '%2', '')").arg(++id).arg(QLatin1String(c.stored)));
    auto set = openQuery("SELECT * FROM w ORDER BY id");
    id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(set->Locate(QStringLiteral("id"), ++id));
        const std::string want = *c.shown ? c.shown : c.stored;
        EXPECT_EQ(shownText(*set->FieldByName("d")), want);
        EXPECT_EQ(set->FieldByName("d")->DisplayText().toStdString(), want);
        set->Edit();
        set->FieldByName("note")->SetAsString("edited");
        EXPECT_EQ(refusal([&] { set->Post(); }), "");
        if (set->State() != dsBrowse) set->Cancel();
        EXPECT_EQ(firstText(other_, QStringLiteral("SELECT note || ' ' || d FROM w WHERE id = %1").arg(id)), std::string("edited ") + c.stored);
    }
}

// Texts of moments finer than a millisecond in an SQLite date-time column
// show on their own day, to the nearest millisecond within it, in a query
// and a table without a key, and their rows stay writable.
TEST_P(SqliteWrites, AMomentFinerThanAMillisecondShowsOnItsOwnDay) {
    recreate("fine", "id INTEGER, d DATETIME, note TEXT");
    int id = 0;
    for (const TFineMoment& m : kFineMoments) otherExec(QStringLiteral("INSERT INTO fine VALUES (%1, '%2', '')").arg(++id).arg(QLatin1String(m.written)));
    for (const bool query : {true, false}) {
        SCOPED_TRACE(query ? "query" : "table");
        auto set = query ? openQuery("SELECT * FROM fine ORDER BY id") : openTable("fine");
        id = 0;
        for (const TFineMoment& m : kFineMoments) {
            SCOPED_TRACE(m.written);
            ASSERT_TRUE(set->Locate(QStringLiteral("id"), ++id));
            TField* d = set->FieldByName("d");
            EXPECT_EQ(shownText(*d), m.shown);
            EXPECT_EQ(d->DisplayText().toStdString(), m.shown);
            EXPECT_EQ(millisecondsOf(*d, "yyyy-mm-dd hh:nn:ss.zzz"), m.read);
            set->Edit();
            set->FieldByName("note")->SetAsString(query ? "q" : "t");
            EXPECT_EQ(refusal([&] { set->Post(); }), "");
            if (set->State() != dsBrowse) set->Cancel();
            EXPECT_EQ(firstText(other_, QStringLiteral("SELECT note || ' ' || d FROM fine WHERE id = %1").arg(id)),
                      std::string(query ? "q " : "t ") + m.written);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SqliteWrites, testing::Values(TBackend::SQLite), BackendName);
