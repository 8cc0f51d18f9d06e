// The data set's own deletes, edits and inserts at the start, in the middle,
// at the end and after a jump back, on an SQLite query that the data set
// reads by position (its own ORDER BY of an expression) and, as its
// neighbours, the same query over a table without a key, a query in the
// table's order and a table without a key; another program VACUUMs or writes
// between them, or does nothing. Every step lands where the user expects and
// every walk after them shows each record once; where a step says it lost
// its place, a Refresh reads the records again and the walks go on.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/walk_runs.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kRows = 5000;  // past a batch of records

struct TShape {
    const char* Name;
    bool Keyed;
    const char* Sql;  // empty: the table itself
};

class OwnPlaces : public testing::TestWithParam<TShape> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("own-places-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    // g: tags 1..kRows, id 10 * tag, in the order of id.
    std::unique_ptr<TSqlDataSet> fillAndOpen() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, GetParam().Keyed ? QStringLiteral("CREATE TABLE g (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER)")
                                     : QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("g"), QStringLiteral("10 * i, i, 0"), kRows));
        return OpenTableOrQuery(db_, QStringLiteral("g"), QString::fromLatin1(GetParam().Sql));
    }
    // The tags in the order the data set reads them from the database now.
    std::vector<int> table() {
        QString sql = QString::fromLatin1(GetParam().Sql);
        if (sql.isEmpty()) sql = QStringLiteral("SELECT id, tag, v FROM g");
        std::vector<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM (%1)").arg(sql)));
        while (q.next()) out.push_back(q.value(0).toInt());
        return out;
    }
    // The tags a walk shows, from the current record to an end.
    static std::vector<int> walk(TDataSet& set, bool back) {
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        std::vector<int> got;
        for (int n = 0; n < 3 * kRows && !(back ? set.Bof() : set.Eof()); ++n) {
            got.push_back(tag->AsInteger());
            back ? set.Prior() : set.Next();
        }
        return got;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

// What another program does where a sequence says so.
enum class TOther { Nothing, Vacuum, Write };

// Steps, separated by spaces: D deletes the current record, E changes its v,
// I inserts a record before it (its id just before the current one's), F
// First, L Last, N<k> and P<k> walk k records on or back, R<n> goes to
// record n, O: another program's turn.
struct TSequence {
    const char* What;
    const char* Steps;
};

const TSequence kSequences[] = {
    {"two deletes at the start, First between", "D O F D"},
    {"three deletes at the start", "D D O D"},
    {"an edit and a delete at the start, First between", "E O F D"},
    {"an insert at the start, a delete after it", "I O N1 D"},
    {"deletes in the middle", "R2500 D O D"},
    {"an edit and deletes at a batch's last record", "R4096 E D O D"},
    {"an insert and a delete in the middle", "R2500 I O N2 D"},
    {"deletes at the end", "L D O D"},
    {"an insert at the end, a delete before it", "L I O P1 D"},
    {"deletes after a jump back to the start", "L F D O D"},
    {"deletes after a walk back across a batch", "R4200 P300 D O D"},
    {"deletes after a walk on to the window's end", "N2047 D O D D"},
};
} // namespace

// Each step lands on the record the user expects, and every walk from
// there (on, back, First and on, Last and back, record numbers) shows each
// record the table holds once: a deleted one never, a new one where it was
// written until a jump reads the records again.
TEST_P(OwnPlaces, EveryWalkShowsEachRecordOnceAfterOwnWrites) {
    for (const TSequence& s : kSequences)
        for (const TOther other : {TOther::Nothing, TOther::Vacuum, TOther::Write})
            for (const char* way : {"on", "back", "First and on", "Last and back", "RecNo"}) {
                const QStringList steps = QString::fromLatin1(s.Steps).split(u' ');
                const bool inserts = steps.contains(QStringLiteral("I"));
                const std::string how = way;
                // a new record shows where it was written until a jump, so a
                // record number counts the records as the table orders them
                // only without one
                if (inserts && how == "RecNo") continue;
                // a row of a table without a key read before a VACUUM, which
                // numbers the rows anew, is no longer written to
                if (!GetParam().Keyed && GetParam().Sql[0] == '\0' && other == TOther::Vacuum) continue;
                SCOPED_TRACE(std::string(s.What) + ", another program " +
                             (other == TOther::Nothing ? "idle" : other == TOther::Vacuum ? "VACUUMs" : "writes") + ", " + way);
                std::unique_ptr<TSqlDataSet> set = fillAndOpen();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                // the records as the data set shows them, and the current one
                std::vector<int> shown = table();
                size_t at = 0;
                int inserted = 0;
                std::string box;
                try {
                    for (const QString& step : steps) {
                        const int n = step.mid(1).toInt();
                        switch (step.at(0).toLatin1()) {
                        case 'D':
                            set->Delete();
                            shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(at));
                            at = std::min(at, shown.size() - 1);
                            break;
                        case 'E':
                            set->Edit();
                            set->FieldByName(QStringLiteral("v"))->SetAsInteger(7);
                            set->Post();
                            break;
                        case 'I': {
                            const int id = 10 * tag->AsInteger() - 5;
                            const int t = 100000 + ++inserted;
                            set->Insert();
                            set->FieldByName(QStringLiteral("id"))->SetAsInteger(id);
                            tag->SetAsInteger(t);
                            set->FieldByName(QStringLiteral("v"))->SetAsInteger(0);
                            set->Post();
                            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), t);
                            break;
                        }
                        case 'F':
                            set->First();
                            shown = table();
                            at = 0;
                            break;
                        case 'L':
                            set->Last();
                            shown = table();
                            at = shown.size() - 1;
                            break;
                        case 'N':
                            set->MoveBy(n);
                            at = std::min(at + static_cast<size_t>(n), shown.size() - 1);
                            break;
                        case 'P':
                            set->MoveBy(-n);
                            at -= std::min(at, static_cast<size_t>(n));
                            break;
                        case 'R':
                            set->SetRecNo(n);
                            at = static_cast<size_t>(n - 1);
                            break;
                        case 'O':
                            if (other == TOther::Vacuum) ExecOn(other_, QStringLiteral("VACUUM"));
                            // a value changed ahead: the database counts a change
                            if (other == TOther::Write) ExecOn(other_, QStringLiteral("UPDATE g SET v = v + 1 WHERE tag = 4500"));
                            break;
                        }
                        ASSERT_EQ(tag->AsInteger(), shown[at]) << "after " << step.toStdString();
                    }
                    std::vector<int> got, want;
                    if (how == "on") {
                        got = walk(*set, false);
                        want.assign(shown.begin() + static_cast<std::ptrdiff_t>(at), shown.end());
                    } else if (how == "back") {
                        got = walk(*set, true);
                        want.assign(shown.rend() - static_cast<std::ptrdiff_t>(at) - 1, shown.rend());
                    } else if (how == "First and on") {
                        set->First();
                        got = walk(*set, false);
                        want = table();
                    } else if (how == "Last and back") {
                        set->Last();
                        got = walk(*set, true);
                        want = table();
                        std::reverse(want.begin(), want.end());
                    } else {
                        const std::vector<int> now = table();
                        const int count = static_cast<int>(now.size());
                        for (const int recNo : {count, 1, 2, static_cast<int>(at) + 1, count / 2, count - 1}) {
                            set->SetRecNo(recNo);
                            got.push_back(tag->AsInteger());
                            got.push_back(set->RecNo());
                            want.push_back(now[static_cast<size_t>(recNo - 1)]);
                            want.push_back(recNo);
                        }
                    }
                    EXPECT_EQ(FirstDifference(got, want), "");
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << "box: " << e.Message.toStdString();
                }
                set->Close();
                if (HasFailure()) return;
            }
}

// Another program deletes the record before the current one and VACUUMs (or
// not) while the current record is the last one read; the data set then
// deletes the current record, after which it may say it lost its place. A
// Refresh, which that box asks for, never says so itself: it reads the
// records again and lands on a record the table holds, from which every walk
// shows each record once.
TEST_P(OwnPlaces, ARefreshReadsTheRecordsAgainAfterAStepLostItsPlace) {
    for (const bool vacuum : {false, true})
        for (const char* way : {"on", "First and on", "Last and back"}) {
            SCOPED_TRACE(std::string(vacuum ? "VACUUM, " : "") + way);
            std::unique_ptr<TSqlDataSet> set = fillAndOpen();
            TField* tag = set->FieldByName(QStringLiteral("tag"));
            std::string step;
            try {
                // the window ends with the current record, the next batch
                // goes on after it
                step = "Next";
                set->Next();
                step = "First";
                set->First();
                step = "Next again";
                set->Next();
                ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag = 1"));
                if (vacuum) ExecOn(other_, QStringLiteral("VACUUM"));
                step = "Delete";
                set->Delete();
                step = "the current record";
                (void)tag->AsInteger();
            } catch (const EDatabaseError& e) {
                ASSERT_TRUE(e.Message.contains(QStringLiteral("read it again (Refresh)"))) << step << ": " << e.Message.toStdString();
            }
            try {
                set->Refresh();
                tag = set->FieldByName(QStringLiteral("tag"));
                const std::vector<int> now = table();
                ASSERT_NE(std::find(now.begin(), now.end(), tag->AsInteger()), now.end()) << tag->AsInteger();
                const std::string how = way;
                std::vector<int> got, want = now;
                if (how == "on") {
                    want.erase(want.begin(), std::find(want.begin(), want.end(), tag->AsInteger()));
                    got = walk(*set, false);
                } else if (how == "First and on") {
                    set->First();
                    got = walk(*set, false);
                } else {
                    set->Last();
                    got = walk(*set, true);
                    std::reverse(want.begin(), want.end());
                }
                EXPECT_EQ(FirstDifference(got, want), "");
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "box after Refresh: " << e.Message.toStdString();
            }
            set->Close();
            if (HasFailure()) return;
        }
}

INSTANTIATE_TEST_SUITE_P(Places, OwnPlaces,
                         testing::Values(TShape{"QueryByPosition", true, "SELECT id, tag, v FROM g ORDER BY id + 0"},
                                         TShape{"KeylessQueryByPosition", false, "SELECT id, tag, v FROM g ORDER BY id + 0"},
                                         TShape{"QueryInTheTablesOrder", true, "SELECT id, tag, v FROM g"},
                                         TShape{"KeylessTable", false, ""}),
                         [](const testing::TestParamInfo<TShape>& info) { return std::string(info.param.Name); });
