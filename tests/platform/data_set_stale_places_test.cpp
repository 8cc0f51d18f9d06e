// Places a walk by position counted before another program changed an
// SQLite file: the data set's own connection closed and opened again while
// the other program wrote (a new connection counts its changes from nothing),
// and an order with records alike in it that the database runs another way
// after an index was made or dropped. Each walk shows every record still
// there once, or says it lost its place; none goes on silently by places that
// no longer hold.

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
class StalePlaces : public testing::Test {
protected:
    static constexpr int kRows = 20000;
    static constexpr int kWalked = 10000;
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("stale-places-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    // The table p without a key: tags 1..kRows, v the tag modulo 7 and w
    // modulo 5, so that many records are alike in v and in (v, w). Made by
    // the other program, whose schema changes come after it.
    void fill(const QString& before = {}) {
        ExecOn(other_, QStringLiteral("DROP TABLE IF EXISTS p"));
        ExecOn(other_, QStringLiteral("CREATE TABLE p (tag INTEGER, v INTEGER, w INTEGER)"));
        ExecOn(other_, NumberedInsert(true, QStringLiteral("p"), QStringLiteral("i, i % 7, i % 5"), kRows));
        if (!before.isEmpty()) ExecOn(other_, before);
    }
    std::set<int> tags() {
        std::set<int> out;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM p")));
        while (q.next()) out.insert(q.value(0).toInt());
        return out;
    }
    std::unique_ptr<TADOQuery> open(const QString& sql) {
        auto set = std::make_unique<TADOQuery>();
        set->SQL = sql;
        set->SetConnection(db_);
        set->Open();
        return set;
    }
    // Steps on or back until the end, counting each record shown; the box's
    // text where a step is refused.
    static std::string walkToEnd(TDataSet& set, bool forward, std::map<int, int>& seen) {
        return WalkToEnd(set, forward, seen, 3 * kRows);
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

// The data set's connection is closed; another program deletes, inserts or
// moves 100 records at the start of the order, or compacts the file; the
// connection is opened again (its count of changes, like the file's version
// it reads, starts again from where a fresh connection starts). A walk that
// had read half the records goes on, on or back, and Locate finds a record
// past the ones read and walks from it both ways: every record still there
// is shown once, without a box, the records read by position found again
// where they are now.
TEST_F(StalePlaces, AWalkAcrossItsConnectionOpenedAgainShowsEachRecordOnce) {
    const struct {
        const char* what;
        const char* sql;
    } changes[] = {
        {"100 deleted at the start", "DELETE FROM p WHERE tag <= 100"},
        {"100 inserted at the start", "INSERT INTO p SELECT -tag, v, w FROM p WHERE tag <= 100"},
        {"100 moved from the start to the end", "UPDATE p SET tag = tag + 100000 WHERE tag <= 100"},
        {"the file compacted", "VACUUM"},
    };
    enum Reader { On, Back, Locate };
    for (const auto& c : changes)
        for (const Reader reader : {On, Back, Locate}) {
            SCOPED_TRACE(std::string(c.what) + (reader == On ? ", walking on" : reader == Back ? ", walking back" : ", Locate"));
            fill();
            const std::set<int> before = tags();
            // a connection of its own from the start, as a player's is
            db_.close();
            ASSERT_TRUE(db_.open());
            auto set = open(QStringLiteral("SELECT tag, v, w FROM p ORDER BY tag + 0"));
            TField* tag = set->FieldByName(QStringLiteral("tag"));
            std::map<int, int> seen;
            if (reader == Back) set->Last();
            else set->First();
            for (int i = 0; i < kWalked; ++i) {
                ++seen[tag->AsInteger()];
                if (reader == Back) set->Prior();
                else set->Next();
            }
            db_.close();
            ASSERT_TRUE(QSqlQuery(other_).exec(QString::fromLatin1(c.sql)));
            ASSERT_TRUE(db_.open());
            std::string box;
            if (reader == Locate) {
                seen.clear();
                // a record in the batch after the ones read
                constexpr int kFar = 12300;
                ASSERT_TRUE(set->Locate(QStringLiteral("tag"), kFar));
                EXPECT_EQ(tag->AsInteger(), kFar);
                box = walkToEnd(*set, false, seen);
                ASSERT_TRUE(set->Locate(QStringLiteral("tag"), kFar));
                set->Next();
                if (box.empty()) box = walkToEnd(*set, true, seen);
            } else {
                box = walkToEnd(*set, reader != Back, seen);
            }
            EXPECT_EQ(box, "");
            std::set<int> stayed;
            for (const int t : tags())
                if (before.count(t)) stayed.insert(t);
            EXPECT_EQ(NotOnce(stayed, seen), "");
            set->Close();
            if (HasFailure()) return;
        }
}

// Another program makes or drops an index, gathers the statistics or
// compacts the file while a walk through a query ordered by columns whose
// values repeat stands halfway: the database may then give the records
// alike in the order in another order, so that the records after the one
// read last are no longer the ones not yet shown. Walking on and back, each
// record is shown once, or the walk says it lost its place; a change that
// leaves the order as it ran (a compacted file) goes on without a box.
TEST_F(StalePlaces, RecordsAlikeInTheOrderAreShownOnceOrTheWalkSaysItLostItsPlace) {
    const QString index = QStringLiteral("CREATE INDEX pi ON p (v, w DESC, tag DESC)");
    const struct {
        const char* what;
        QString before, change;
        bool goesOn;  // the order runs as before: no box
    } changes[] = {
        {"an index made", {}, index, false},
        {"an index dropped", index, QStringLiteral("DROP INDEX pi"), false},
        {"statistics gathered", index, QStringLiteral("ANALYZE"), false},
        {"the file compacted", {}, QStringLiteral("VACUUM"), true},
    };
    const char* orders[] = {"ORDER BY v", "ORDER BY v, w", "ORDER BY v DESC"};
    for (const auto& c : changes)
        for (const char* order : orders)
            for (const bool forward : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + ", " + order + (forward ? ", walking on" : ", walking back"));
                fill(c.before);
                auto set = open(QStringLiteral("SELECT tag, v, w FROM p ") + QLatin1String(order));
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                std::map<int, int> seen;
                if (forward) set->First();
                else set->Last();
                for (int i = 0; i < kWalked; ++i) {
                    ++seen[tag->AsInteger()];
                    if (forward) set->Next();
                    else set->Prior();
                }
                ExecOn(other_, c.change);
                const std::string box = walkToEnd(*set, forward, seen);
                if (box.empty() || c.goesOn) {
                    EXPECT_EQ(box, "");
                    EXPECT_EQ(NotOnce(tags(), seen), "");
                } else {
                    EXPECT_NE(box.find("read it again (Refresh)"), std::string::npos) << box;
                }
                set->Close();
                if (HasFailure()) return;
            }
}
} // namespace
