// Another program changes a table's schema while a walk through it stands
// halfway: it makes the table anew (a copy in another order or the same one
// renamed over it, or the table dropped and made again under the very same
// definition), renames it away and back, compacts the file, rebuilds its
// indexes, or makes or drops an index the walk does not read by. Walking on,
// walking back, and walking both ways from a record found by Locate, each
// record still there is shown once, or the walk says it lost its place; the
// changes that leave the table and its order as they were go on without a
// box. A table without a key is read by its row ids, a query by the places
// of records whose order values repeat, a keyed table by its key; on
// PostgreSQL the first two through a held cursor.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/walk_to_end.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {
constexpr int kRebuiltRows = 2 * TSqlDataSet::kBatch + 77;
constexpr int kRebuiltWalked = kRebuiltRows / 2;

enum class TRebuiltShape { KeylessTable, TiesQuery, KeyedTable };
enum class TRebuiltWalk { On, Back, Locate };

class TableRebuilt : public testing::TestWithParam<TBackend> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam(), QStringLiteral("rebuilt-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool sqlite() const { return GetParam() == TBackend::SQLite; }
    // Runs each statement of a list split at ';' on the other program's
    // connection; %DEF stands for the table's columns.
    void otherRuns(const QString& statements, const QString& definition) {
        for (QString s : statements.split(u';', Qt::SkipEmptyParts)) ExecOn(other_, s.replace(QStringLiteral("%DEF"), definition));
    }
    std::set<int> tags() {
        std::set<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM p")));
        while (q.next()) out.insert(q.value(0).toInt());
        return out;
    }
    // Steps on or back until the end, counting each record shown; the box's
    // text where a step is refused.
    static std::string walkToEnd(TDataSet& set, bool forward, std::map<int, int>& seen) {
        return WalkToEnd(set, forward, seen, 3 * kRebuiltRows);
    }

    QTemporaryDir dir_;
    QSqlDatabase db_, other_;
};

TEST_P(TableRebuilt, EachRecordIsShownOnceOrTheWalkSaysItLostItsPlace) {
    // the other program's copy in another order: records alike in v come
    // reversed, and the row ids run along tag modulo 13
    const QString otherOrder = QStringLiteral("ORDER BY tag % 13 DESC, tag DESC");
    const struct {
        const char* what;
        QString before, change;
        bool goesOn;  // the table and its order are as they were: no box
        bool onSqlite = true, onPostgres = true;
    } changes[] = {
        {"made anew in another order", {},
         QStringLiteral("CREATE TABLE q AS SELECT * FROM p ") + otherOrder + QStringLiteral("; DROP TABLE p; ALTER TABLE q RENAME TO p"),
         false},
        {"made anew in the same order", {},
         QStringLiteral("CREATE TABLE q (%DEF); INSERT INTO q SELECT * FROM p; DROP TABLE p; ALTER TABLE q RENAME TO p"), false,
         true, false},
        {"renamed away and back", {}, QStringLiteral("ALTER TABLE p RENAME TO q; ALTER TABLE q RENAME TO p"), false},
        {"dropped and made again alike, the rows in another order", {},
         QStringLiteral("CREATE TEMP TABLE keep AS SELECT * FROM p; DROP TABLE p; CREATE TABLE p (%DEF);"
                        " INSERT INTO p SELECT * FROM keep ") +
             otherOrder + QStringLiteral("; DROP TABLE keep"),
         false},
        {"dropped and made again alike, the rows in the same order", {},
         QStringLiteral("CREATE TEMP TABLE keep AS SELECT * FROM p; DROP TABLE p; CREATE TABLE p (%DEF);"
                        " INSERT INTO p SELECT * FROM keep; DROP TABLE keep"),
         false, true, false},
        {"50 deleted, the file compacted", {}, QStringLiteral("DELETE FROM p WHERE tag % 97 = 0; VACUUM"), true},
        {"indexes rebuilt", QStringLiteral("CREATE INDEX pw ON p (w)"), QStringLiteral("REINDEX"), true, true, false},
        {"an index made that the walk does not read by", {}, QStringLiteral("CREATE INDEX pw ON p (w)"), true},
        {"an index dropped that the walk did not read by", QStringLiteral("CREATE INDEX pw ON p (w)"),
         QStringLiteral("DROP INDEX pw"), true},
    };
    const struct {
        const char* what;
        TRebuiltShape shape;
    } shapes[] = {
        {"table without a key", TRebuiltShape::KeylessTable},
        {"query ordered by a column whose values repeat", TRebuiltShape::TiesQuery},
        {"keyed table", TRebuiltShape::KeyedTable},
    };
    for (const auto& c : changes) {
        if (!(sqlite() ? c.onSqlite : c.onPostgres)) continue;
        for (const auto& s : shapes)
            for (const bool ownDelete : {false, true})
            for (const TRebuiltWalk walk : {TRebuiltWalk::On, TRebuiltWalk::Back, TRebuiltWalk::Locate}) {
                // the data set's own delete before the change: a table read by row ids
                if (ownDelete && s.shape != TRebuiltShape::KeylessTable) continue;
                const char* walked = walk == TRebuiltWalk::On ? ", walking on" : walk == TRebuiltWalk::Back ? ", walking back" : ", Locate";
                SCOPED_TRACE(std::string(c.what) + ", " + s.what + walked + (ownDelete ? ", an own delete before" : ""));
                const QString definition = s.shape == TRebuiltShape::KeyedTable
                                               ? QStringLiteral("tag INTEGER PRIMARY KEY, v INTEGER, w INTEGER")
                                               : QStringLiteral("tag INTEGER, v INTEGER, w INTEGER");
                ExecOn(other_, QStringLiteral("DROP TABLE IF EXISTS p"));
                ExecOn(other_, QStringLiteral("CREATE TABLE p (%1)").arg(definition));
                ExecOn(other_, NumberedInsert(sqlite(), QStringLiteral("p"), QStringLiteral("i, i % 7, i % 5"), kRebuiltRows));
                otherRuns(c.before, definition);
                std::unique_ptr<TSqlDataSet> set;
                if (s.shape == TRebuiltShape::TiesQuery) {
                    auto q = std::make_unique<TADOQuery>();
                    q->SQL = QStringLiteral("SELECT tag, v, w FROM p ORDER BY v");
                    set = std::move(q);
                } else {
                    auto t = std::make_unique<TADOTable>();
                    t->TableName = QStringLiteral("p");
                    set = std::move(t);
                }
                set->SetConnection(db_);
                set->Open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                std::map<int, int> seen;
                const bool forward = walk != TRebuiltWalk::Back;
                if (forward) set->First();
                else set->Last();
                for (int i = 0; i < kRebuiltWalked; ++i) {
                    ++seen[tag->AsInteger()];
                    if (forward) set->Next();
                    else set->Prior();
                }
                if (ownDelete) {
                    set->Delete();
                    // walking back, the record shown after it is one shown before
                    if (!forward && seen.count(tag->AsInteger())) set->Prior();
                }
                otherRuns(c.change, definition);
                const std::set<int> stayed = tags();
                std::string box;
                if (walk == TRebuiltWalk::Locate) {
                    // a record not shown yet, then every record before it
                    // and after it
                    int far = 0;
                    for (const int t : stayed)
                        if (!seen.count(t)) {
                            far = t;
                            break;
                        }
                    seen.clear();
                    try {
                        ASSERT_TRUE(set->Locate(QStringLiteral("tag"), far));
                        EXPECT_EQ(tag->AsInteger(), far);
                        box = walkToEnd(*set, false, seen);
                        if (box.empty()) {
                            ASSERT_TRUE(set->Locate(QStringLiteral("tag"), far));
                            set->Next();
                            box = walkToEnd(*set, true, seen);
                        }
                    } catch (const EDatabaseError& e) {
                        box = e.Message.toStdString();
                    }
                } else {
                    box = walkToEnd(*set, forward, seen);
                }
                if (box.empty()) {
                    EXPECT_EQ(NotOnce(stayed, seen), "");
                } else {
                    EXPECT_FALSE(c.goesOn) << box;
                    EXPECT_NE(box.find("read it again (Refresh)"), std::string::npos) << box;
                    if (walk != TRebuiltWalk::Locate) {
                        // the next move says so again, never going on from there
                        std::string again;
                        try {
                            if (forward) set->Next();
                            else set->Prior();
                        } catch (const EDatabaseError& e) {
                            again = e.Message.toStdString();
                        }
                        EXPECT_EQ(again, box);
                    }
                    // Refresh reads the records again: each shown once
                    set->Refresh();
                    seen.clear();
                    set->First();
                    EXPECT_EQ(walkToEnd(*set, true, seen), "");
                    EXPECT_EQ(NotOnce(stayed, seen), "");
                }
                set->Close();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Rebuilt, TableRebuilt, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);
} // namespace
