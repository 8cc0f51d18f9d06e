// An SQLite table without a key whose rows may hold the same values (twins),
// through the table and a query of it: the data set's own edit or insert
// that gives a row the values of another, before it, after it, next to it,
// far from it or of a row twinned already, then every way of reading (a
// walk from it, First and on, Last and back, Locate and on, a record
// number), with and without another program's VACUUM; and rows that come
// in twins across another program's VACUUM. Each row is one record, shown
// as often as the table holds its values.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/walk_runs.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kRows = 2500;  // past the window of records

class OwnTwins : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("own-twins-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool query() const { return GetParam(); }
    // g without a key: tags 1..kRows, id 10 * tag; twinned: the tags whose
    // row is there twice from the start
    void fill(const std::vector<int>& twinned = {}) {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("g"), QStringLiteral("10 * i, i, 0"), kRows));
        for (const int t : twinned)
            ExecOn(db_, QStringLiteral("UPDATE g SET id = %1, tag = %2 WHERE tag = %3").arg(10 * t).arg(t).arg(t + 1));
    }
    std::unique_ptr<TSqlDataSet> open() {
        return OpenTableOrQuery(db_, QStringLiteral("g"), query() ? QStringLiteral("SELECT id, tag, v FROM g") : QString());
    }
    // The tags of the table in its rows' order, as another program reads them.
    std::vector<int> table() {
        std::vector<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g ORDER BY rowid")));
        while (q.next()) out.push_back(q.value(0).toInt());
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

// The own writes: record at takes the values of tag twinOf (an edit), or a
// new record before record at does (an insert).
struct TOwnWrite {
    const char* what;
    int at;
    int twinOf;
    bool insert;
    std::vector<int> twinned;  // twins in the table from the start
};

const TOwnWrite kWrites[] = {
    {"edit 100 to a row after it", 100, 200, false, {}},
    {"edit 200 to a row before it", 200, 100, false, {}},
    {"edit 100 to the row next to it", 100, 101, false, {}},
    {"edit 101 to the row before it", 101, 100, false, {}},
    {"edit 2200 to a row after it", 2200, 2400, false, {}},
    {"edit 2400 to a row before the window", 2400, 10, false, {}},
    {"edit 100 to a row twinned already", 100, 300, false, {300}},
    {"insert at 100 a twin of a row after it", 100, 200, true, {}},
    {"insert at 200 a twin of a row before it", 200, 100, true, {}},
    {"insert at 2200 a twin of a row far after it", 2200, 2400, true, {}},
    {"insert at 100 a twin of a row twinned already", 100, 300, true, {300}},
};
} // namespace

// Each way of reading after an own write that makes a twin shows every row
// of the table once: a walk from the written record, on or back, as the
// data set shows the records (a new record where it was written), the
// others in the table's order, and a record number is the row the table
// counts there.
TEST_P(OwnTwins, EachRowIsOneRecordAfterAnOwnWriteMakingATwin) {
    for (const TOwnWrite& w : kWrites)
        for (const bool vacuum : {false, true})
            for (const char* way : {"on", "back", "First and on", "Last and back", "Locate and on", "RecNo"}) {
                // a new record: the walks from it, and the ends, which read
                // it again where the database orders it
                const std::string how = way;
                if (w.insert && (how == "Locate and on" || how == "RecNo" || (vacuum && how == "on"))) continue;
                SCOPED_TRACE(std::string(w.what) + (vacuum ? ", VACUUM, " : ", ") + way);
                fill(w.twinned);
                std::unique_ptr<TSqlDataSet> set = open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                set->SetRecNo(w.at);
                w.insert ? set->Insert() : set->Edit();
                set->FieldByName(QStringLiteral("id"))->SetAsInteger(10 * w.twinOf);
                tag->SetAsInteger(w.twinOf);
                set->FieldByName(QStringLiteral("v"))->SetAsInteger(0);
                set->Post();
                if (vacuum) ExecOn(other_, QStringLiteral("VACUUM"));
                std::vector<int> want = table();
                // as the data set shows them until a jump reads them again:
                // its new record where it was written
                std::vector<int> shown = want;
                if (w.insert) {
                    shown.pop_back();
                    shown.insert(shown.begin() + (w.at - 1), w.twinOf);
                }
                const auto walk = [&](bool back) {
                    std::vector<int> got;
                    for (int n = 0; n < 2 * kRows && !(back ? set->Bof() : set->Eof()); ++n) {
                        got.push_back(tag->AsInteger());
                        back ? set->Prior() : set->Next();
                    }
                    return got;
                };
                std::vector<int> got;
                try {
                    if (how == "on") {
                        got = walk(false);
                        want.assign(shown.begin() + (w.at - 1), shown.end());
                    } else if (how == "back") {
                        got = walk(true);
                        want.assign(shown.rend() - w.at, shown.rend());
                    } else if (how == "First and on") {
                        set->First();
                        got = walk(false);
                    } else if (how == "Last and back") {
                        set->Last();
                        got = walk(true);
                        std::reverse(want.begin(), want.end());
                    } else if (how == "Locate and on") {
                        // the first record holding the twin's values, and on
                        ASSERT_TRUE(set->Locate(QStringLiteral("tag"), w.twinOf));
                        got = walk(false);
                        want.assign(std::find(shown.begin(), shown.end(), w.twinOf), shown.end());
                    } else {
                        // the last record (a new one read again where the
                        // database orders it), then each number near the
                        // twins and at the start
                        const int numbers[] = {kRows, 1, w.at - 1, w.at, w.at + 1, w.twinOf, w.twinOf + 1};
                        std::vector<int> at;
                        for (const int recNo : numbers) {
                            set->SetRecNo(recNo);
                            got.push_back(tag->AsInteger());
                            got.push_back(set->RecNo());
                            const int n = std::min<int>(recNo, static_cast<int>(want.size()));
                            at.push_back(want[static_cast<size_t>(n - 1)]);
                            at.push_back(n);
                        }
                        want = at;
                    }
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << "box: " << e.Message.toStdString();
                }
                EXPECT_EQ(FirstDifference(got, want), "");
                set->Close();
            }
}

// A table whose rows come in twins, each row's values twice one after the
// other: the data set walks half way, another program VACUUMs (numbering
// the rows anew), after deleting rows before the current record or not;
// then each way of reading shows every row once, twins as two records, and
// none says the records cannot be told apart.
TEST_P(OwnTwins, RowsInTwinsAreTwoRecordsAcrossAnotherProgramsVacuum) {
    constexpr int kPairs = 2500;
    for (const int deleted : {0, 40})
        for (const int walked : {2500, 2501})
            for (const char* way : {"on", "chart", "Locate and on", "Last and back", "First and on"}) {
                SCOPED_TRACE(std::to_string(walked) + " walked, " + std::to_string(deleted) + " pairs deleted, " + way);
                ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
                ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
                ExecOn(db_, NumberedInsert(true, QStringLiteral("g"), QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2, 0"), 2 * kPairs));
                std::unique_ptr<TSqlDataSet> set = open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                for (int i = 1; i < walked; ++i) set->Next();
                const int here = tag->AsInteger();
                if (deleted) ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag <= %1").arg(deleted));
                ExecOn(other_, QStringLiteral("VACUUM"));
                std::vector<int> want = table();
                std::vector<int> got;
                const std::string how = way;
                try {
                    if (how == "on") {
                        // from the current record, the pair's first or second
                        const auto first = std::find(want.begin(), want.end(), here);
                        want.erase(want.begin(), first + (walked % 2 == 0 ? 1 : 0));
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) got.push_back(tag->AsInteger());
                    } else if (how == "chart") {
                        set->ForEachRecord([&](int) { got.push_back(tag->AsInteger()); });
                    } else if (how == "Locate and on") {
                        ASSERT_TRUE(set->Locate(QStringLiteral("tag"), here + 500));
                        want.erase(want.begin(), std::find(want.begin(), want.end(), here + 500));
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) got.push_back(tag->AsInteger());
                    } else if (how == "Last and back") {
                        std::reverse(want.begin(), want.end());
                        set->Last();
                        for (int n = 0; n < 4 * kPairs && !set->Bof(); ++n, set->Prior()) got.push_back(tag->AsInteger());
                    } else {
                        set->First();
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) got.push_back(tag->AsInteger());
                    }
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << "box: " << e.Message.toStdString();
                }
                EXPECT_EQ(FirstDifference(got, want), "");
                set->Close();
            }
}

INSTANTIATE_TEST_SUITE_P(Twins, OwnTwins, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Query" : "Table"; });

