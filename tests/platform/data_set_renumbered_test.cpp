// An SQLite table without a key, and a query read by position, while another
// program deletes, inserts and compacts the file (VACUUM, which numbers the
// rows anew): between any two statements this data set runs, also inside
// one step of reading, every walk (a report's, a chart's, back from the
// last) shows each record that stayed exactly once; and Locate after such a
// change finds the record asked for by a field of each kind, the walks from
// it showing each record once.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/sqlite_statements.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {
class Renumbered : public testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("renumbered-%1").arg(++counter), dir_, db_);
        // another program that gives way at once where this data set reads
        other_ = QSqlDatabase::cloneDatabase(db_, db_.connectionName() + QStringLiteral("-other"));
        other_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(other_.open());
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    // Runs sql as the other program; false where this data set's reading
    // holds the file.
    bool other(const QString& sql) { return QSqlQuery(other_).exec(sql); }
    // The table g without a key: tags 1..count, id 10 * tag, a text, a float
    // and a date of each.
    void fill(int count) {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, name TEXT, f REAL, d DATE)"));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("g"),
                                   QStringLiteral("10 * i, i, 'n' || i, i + 0.25, date('2001-01-01', '+' || i || ' days')"), count));
    }
    // The tags in the table now.
    std::set<int> tags() {
        std::set<int> out;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
        while (q.next()) out.insert(q.value(0).toInt());
        return out;
    }
    // The table, or the query that reads it by position.
    std::unique_ptr<TSqlDataSet> open(bool query) {
        return OpenTableOrQuery(db_, QStringLiteral("g"), query ? QStringLiteral("SELECT id, tag, name, f, d FROM g ORDER BY id + 0") : QString());
    }
    // The records of want not shown once, and those shown more than once.
    static std::string notOnce(const std::set<int>& want, const std::map<int, int>& seen) {
        std::string out;
        for (const int t : want)
            if (const auto it = seen.find(t); (it == seen.end() || it->second != 1) && out.size() < 200)
                out += std::to_string(t) + "x" + std::to_string(it == seen.end() ? 0 : it->second) + " ";
        for (const auto& [t, n] : seen)
            if (n > 1 && !want.count(t) && out.size() < 200) out += std::to_string(t) + "x" + std::to_string(n) + " ";
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

// What the other program does between two statements of this data set.
enum class Change { VacuumAlone, DeleteAtStartAndVacuum, DeleteAtStart, DeleteAtEndAndVacuum, InsertAndVacuum };

// A report's walk (First to Eof), a walk back from the last record and a
// chart's reading (each record once from the first) while the other program
// changes the table and compacts the file as each statement of this data
// set starts, so that its writes fall inside the steps of reading (the
// record read last found again, the next records read after it): each
// record there from start to end is shown once, one deleted or inserted
// meanwhile at most once, and no walk says it lost its place.
TEST_F(Renumbered, EachRecordOnceWhileAnotherProgramWritesBetweenAnyTwoStatements) {
    constexpr int kRows = 9000, kVictims = 1000, kEach = 50;
    const struct {
        const char* what;
        Change change;
    } changes[] = {{"VACUUM alone", Change::VacuumAlone},
                   {"deletes at the start and VACUUM", Change::DeleteAtStartAndVacuum},
                   {"deletes at the start", Change::DeleteAtStart},
                   {"deletes at the end and VACUUM", Change::DeleteAtEndAndVacuum},
                   {"inserts and VACUUM", Change::InsertAndVacuum}};
    enum Reader { Report, Back, Chart };
    for (const bool query : {false, true})
        for (const auto& c : changes)
            for (const Reader reader : {Report, Back, Chart}) {
                SCOPED_TRACE(std::string(query ? "query, " : "table, ") + c.what + (reader == Report ? ", First to Eof" : reader == Back ? ", Last to Bof" : ", a chart's reading"));
                fill(kRows);
                const std::set<int> before = tags();
                int done = 0, refused = 0, inserted = 0;
                auto set = open(query);
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                // as each statement starts: the next change, until the
                // victims are gone (or forty VACUUMs ran)
                TSqliteStatementHook hook(db_, [&](const char*) {
                    if (done >= kVictims / kEach) return;
                    QString change;
                    switch (c.change) {
                    case Change::VacuumAlone: break;
                    case Change::DeleteAtStartAndVacuum:
                    case Change::DeleteAtStart: change = QStringLiteral("DELETE FROM g WHERE tag > %1 AND tag <= %2").arg(done * kEach).arg((done + 1) * kEach); break;
                    case Change::DeleteAtEndAndVacuum: change = QStringLiteral("DELETE FROM g WHERE tag > %1 AND tag <= %2").arg(kRows - (done + 1) * kEach).arg(kRows - done * kEach); break;
                    case Change::InsertAndVacuum:
                        // at the end of the table's rows, at the start of the query's order
                        change = QStringLiteral("INSERT INTO g SELECT -id, tag + %1, name, f, d FROM g WHERE tag <= %2").arg(100000 + done * kEach).arg(kEach);
                        break;
                    }
                    if (!change.isEmpty() && !other(change)) {
                        ++refused;
                        return;
                    }
                    if (c.change != Change::DeleteAtStart && !other(QStringLiteral("VACUUM"))) ++refused;
                    ++done;
                });
                ASSERT_TRUE(hook.Works());
                std::map<int, int> seen;
                std::string box;
                try {
                    switch (reader) {
                    case Report:
                        for (set->First(); !set->Eof(); set->Next()) ++seen[tag->AsInteger()];
                        break;
                    case Back:
                        for (set->Last(); !set->Bof(); set->Prior()) ++seen[tag->AsInteger()];
                        break;
                    case Chart: set->ForEachRecord([&](int) { ++seen[tag->AsInteger()]; }); break;
                    }
                } catch (const EDatabaseError& e) {
                    box = e.Message.toStdString();
                }
                EXPECT_GE(done, 2) << "the other program wrote too little to try";
                EXPECT_EQ(box, "");
                std::set<int> stayed;
                for (const int t : tags())
                    if (before.count(t)) stayed.insert(t);
                    else ++inserted;
                EXPECT_EQ(notOnce(stayed, seen), "") << done << " changes, " << refused << " refused, " << inserted << " inserted";
                set->Close();
                if (HasFailure()) return;
            }
}

// Random sequences: a move (a record number, a walk on or back, Last), the
// other program's VACUUM alone or with rows deleted at the start, in the
// middle or at the end or added, then Locate of a record still there by a
// field of each kind (a whole number, a text, a float, a date): it is found
// and becomes current, and the walks back and on from it show each record
// once.
TEST_F(Renumbered, LocateAfterAnotherProgramsVacuumFindsTheRecord) {
    constexpr int kRows = 5000, kSequences = 16;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        const unsigned seed = 8200u + static_cast<unsigned>(sequence);
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        const bool query = sequence % 4 == 3;
        std::string log = "seed " + std::to_string(seed) + (query ? " query:" : " table:");
        fill(kRows);
        auto set = open(query);
        TField* tag = set->FieldByName(QStringLiteral("tag"));
        switch (pick(0, 2)) {
        case 0: {
            const int r = pick(1, kRows);
            set->SetRecNo(r);
            log += " RecNo(" + std::to_string(r) + ")";
            break;
        }
        case 1: {
            const int n = pick(1, 3000);
            for (int i = 0; i < n; ++i) set->Next();
            log += " walk +" + std::to_string(n);
            break;
        }
        default:
            set->Last();
            log += " Last";
            for (int i = pick(0, 2500); i > 0; --i) set->Prior();
            break;
        }
        const int here = tag->AsInteger();
        // another program, after which the current record is still there
        int deletedFrom = 0, deletedTo = -1;
        switch (pick(0, 4)) {
        case 0: log += " other:vacuum"; break;
        case 1: deletedFrom = pick(1, 100), deletedTo = deletedFrom + pick(1, 300); break;
        case 2: deletedFrom = pick(1, kRows - 200), deletedTo = deletedFrom + pick(1, 150); break;
        case 3: deletedFrom = kRows - pick(1, 300), deletedTo = kRows; break;
        default:
            EXPECT_TRUE(other(QStringLiteral("INSERT INTO g SELECT -id, tag + 100000, name, f, d FROM g WHERE tag <= %1").arg(pick(1, 200))));
            log += " other:insert";
            break;
        }
        if (here >= deletedFrom && here <= deletedTo) deletedTo = here - 1;
        if (deletedFrom <= deletedTo) {
            EXPECT_TRUE(other(QStringLiteral("DELETE FROM g WHERE tag BETWEEN %1 AND %2").arg(deletedFrom).arg(deletedTo)));
            log += " other:delete " + std::to_string(deletedFrom) + ".." + std::to_string(deletedTo);
        }
        EXPECT_TRUE(other(QStringLiteral("VACUUM")));
        const std::set<int> now = tags();
        std::vector<int> present(now.begin(), now.end());
        const int want = present[static_cast<size_t>(pick(0, static_cast<int>(present.size()) - 1))];
        const int original = want > 100000 ? want - 100000 : want;
        const struct {
            const char* field;
            QVariant value;
        } keys[] = {{"tag", want},
                    {"name", QStringLiteral("n%1").arg(original)},
                    {"f", original + 0.25},
                    {"d", QDate(2001, 1, 1).addDays(original)}};
        const auto& key = keys[pick(0, 3)];
        log += " Locate(" + std::string(key.field) + ", " + key.value.toString().toStdString() + ")";
        SCOPED_TRACE(log);
        try {
            ASSERT_TRUE(set->Locate(QString::fromLatin1(key.field), key.value));
            // twins of a text, float or date: the inserted copy, or the original
            if (want > 100000 && std::string(key.field) != "tag") EXPECT_TRUE(tag->AsInteger() == want || tag->AsInteger() == original);
            else EXPECT_EQ(tag->AsInteger(), want);
            const int found = tag->AsInteger();
            std::map<int, int> back, on;
            for (; !set->Bof(); set->Prior()) ++back[tag->AsInteger()];
            ASSERT_TRUE(set->Locate(QStringLiteral("tag"), found));
            for (; !set->Eof(); set->Next()) ++on[tag->AsInteger()];
            EXPECT_EQ(back[found], 1);
            EXPECT_EQ(on[found], 1);
            std::map<int, int> all = back;
            for (const auto& [t, n] : on) all[t] += n;
            --all[found];
            EXPECT_EQ(notOnce(now, all), "") << "back " << back.size() << ", on " << on.size();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << e.Message.toStdString();
        }
        set->Close();
        if (HasFailure()) return;
    }
}
} // namespace

// Where nobody writes, a result whose records repeat (a column of few
// values, rows alike side by side) is read by position batch after batch:
// every walk shows each record as often as the result holds it, never
// saying it lost its place, nor showing a record at a batch's end again.
TEST_F(Renumbered, AResultOfRecordsAlikeIsWalkedWholeWhereNobodyWrites) {
    constexpr int kRows = 20000, kPairs = 9000;
    ExecOn(db_, QStringLiteral("CREATE TABLE r (id INTEGER, v INTEGER)"));
    ExecOn(db_, NumberedInsert(true, QStringLiteral("r"), QStringLiteral("i, i % 7"), kRows));
    // each row twice, the two side by side
    ExecOn(db_, QStringLiteral("CREATE TABLE p (id INTEGER, tag INTEGER)"));
    ExecOn(db_, NumberedInsert(true, QStringLiteral("p"), QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2"), 2 * kPairs));
    const char* statements[] = {"SELECT v FROM r", "SELECT v FROM r ORDER BY v", "SELECT v, v % 2 AS w FROM r ORDER BY w",
                                "SELECT id, tag AS v FROM p", "SELECT tag AS v FROM p ORDER BY tag"};
    enum Walk { OnFromOpen, OnAfterAFarMoveAndFirst, BackFromLast, Chart };
    for (const char* sql : statements) {
        // how often the result holds each value
        std::map<int, int> want;
        QSqlQuery all(db_);
        ASSERT_TRUE(all.exec(QString::fromLatin1(sql)));
        const int at = all.record().indexOf(QStringLiteral("v"));
        while (all.next()) ++want[all.value(at).toInt()];
        all.finish();
        for (const Walk walk : {OnFromOpen, OnAfterAFarMoveAndFirst, BackFromLast, Chart}) {
            SCOPED_TRACE(std::string(sql) + ", walk " + std::to_string(walk));
            TADOQuery set;
            set.SQL = QString::fromLatin1(sql);
            set.SetConnection(db_);
            set.Open();
            TField* v = set.FieldByName(QStringLiteral("v"));
            std::map<int, int> seen;
            std::string box;
            try {
                switch (walk) {
                case OnFromOpen:
                    for (; !set.Eof(); set.Next()) ++seen[v->AsInteger()];
                    break;
                case OnAfterAFarMoveAndFirst:
                    for (int i = 0; i < 2210; ++i) set.Next();
                    for (set.First(); !set.Eof(); set.Next()) ++seen[v->AsInteger()];
                    break;
                case BackFromLast:
                    for (set.Last(); !set.Bof(); set.Prior()) ++seen[v->AsInteger()];
                    break;
                case Chart:
                    for (int i = 0; i < 2210; ++i) set.Next();
                    set.ForEachRecord([&](int) { ++seen[v->AsInteger()]; });
                    break;
                }
            } catch (const EDatabaseError& e) {
                box = e.Message.toStdString();
            }
            EXPECT_EQ(box, "");
            EXPECT_EQ(seen, want);
            if (HasFailure()) return;
        }
    }
}
