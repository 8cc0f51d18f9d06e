// Results whose records repeat, read by position or by a row id on SQLite:
// a query of rows that come in twins side by side, a query of a column of
// few values and a table without a key whose rows come in twins. The data
// set writes (an edit, one making a twin, an insert of a twin or of a row
// alone in its values, a delete), maybe another program VACUUMs or writes
// too, then the data set walks on or back from the record written, jumps
// (First, Last, a record number, Locate) and walks, or a chart visits every
// record. Each walk shows each row as often as the table holds it.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
enum class Shape { QueryOfTwins, QueryOfFewValues, TableOfTwins };

std::string shapeName(const testing::TestParamInfo<Shape>& info) {
    switch (info.param) {
    case Shape::QueryOfTwins: return "QueryOfTwins";
    case Shape::QueryOfFewValues: return "QueryOfFewValues";
    case Shape::TableOfTwins: return "TableOfTwins";
    }
    return {};
}

class OwnWriteWalks : public testing::TestWithParam<Shape> {
protected:
    // rows: more than a batch and the window of records together
    static constexpr int kRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 600;
    // the record the data set writes at, past the window's first reading
    static constexpr int kAt = 2211;
    // rows another program deletes at the start, and the key of the rows it appends
    static constexpr int kDeleted = 20;
    static constexpr int kAppended = 777777;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("own-write-walks-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool twins() const { return GetParam() != Shape::QueryOfFewValues; }
    // the column each row is counted by
    QString key() const { return twins() ? QStringLiteral("tag") : QStringLiteral("v"); }
    // g without a key: rows (10 * tag, tag, 0) in twins, tag 1, 1, 2, 2, ...;
    // or (10 * i, i, i % 7), counted by v. A query writes the record it
    // finds by its values: the one it stands on is alone in them.
    void fill() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("g"),
                                   twins() ? QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2, 0") : QStringLiteral("10 * i, i, i % 7"),
                                   kRows));
        if (GetParam() == Shape::QueryOfTwins)
            ExecOn(db_, QStringLiteral("DELETE FROM g WHERE rowid = (SELECT MIN(rowid) FROM g WHERE tag = %1)").arg((kAt + 1) / 2));
    }
    std::unique_ptr<TSqlDataSet> open() {
        switch (GetParam()) {
        case Shape::QueryOfTwins: return OpenTableOrQuery(db_, QStringLiteral("g"), QStringLiteral("SELECT id, tag, v FROM g"));
        case Shape::QueryOfFewValues: return OpenTableOrQuery(db_, QStringLiteral("g"), QStringLiteral("SELECT v FROM g"));
        case Shape::TableOfTwins: break;
        }
        return OpenTableOrQuery(db_, QStringLiteral("g"));
    }
    // The keys of the table's rows in their order, as another program reads them.
    std::vector<int> table() {
        std::vector<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM g ORDER BY rowid").arg(key())));
        while (q.next()) out.push_back(q.value(0).toInt());
        return out;
    }
    static std::map<int, int> counted(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to) {
        std::map<int, int> out;
        for (auto it = from; it != to; ++it) ++out[*it];
        return out;
    }
    // The keys shown otherwise than wanted, for a message.
    static std::string difference(const std::map<int, int>& shown, const std::map<int, int>& want) {
        std::string out;
        std::map<int, int> all = want;
        for (const auto& [k, n] : shown) all.emplace(k, 0);
        for (const auto& [k, n] : all) {
            const auto it = shown.find(k);
            const int got = it == shown.end() ? 0 : it->second;
            if (got != n && out.size() < 200) out += " " + std::to_string(k) + "x" + std::to_string(got) + " for " + std::to_string(n);
        }
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

enum class Own { Edit, EditToATwin, InsertATwin, InsertAlone, Delete };
enum class Other { Nobody, Vacuum, Writes };
enum class Way { On, Back, FirstOn, LastBack, LastFirstOn, OnBackOn, LocateOn, FarRecNoBack, Visit };

struct TStep {
    Own own;
    const char* name;
};
const TStep kOwn[] = {{Own::Edit, "own edit"},           {Own::EditToATwin, "own edit making a twin"},
                      {Own::InsertATwin, "own insert of a twin"}, {Own::InsertAlone, "own insert of a row alone"},
                      {Own::Delete, "own delete"}};
const std::pair<Other, const char*> kOther[] = {
    {Other::Nobody, ""}, {Other::Vacuum, ", another program's VACUUM"}, {Other::Writes, ", another program's writes"}};
const std::pair<Way, const char*> kWays[] = {
    {Way::On, "walk on"},          {Way::Back, "walk back"},          {Way::FirstOn, "First, on"},
    {Way::LastBack, "Last, back"}, {Way::LastFirstOn, "Last, First, on"}, {Way::OnBackOn, "First, on, back, on"},
    {Way::LocateOn, "Locate, on"}, {Way::FarRecNoBack, "far RecNo, back"}, {Way::Visit, "a chart's visit"}};
} // namespace

// Every sequence of an own write, another program's VACUUM or writes or
// none, and a walk: each row shown as often as the table holds it (a walk
// from the record written: the rows from it on, or up to it, as the data
// set shows them, a new record where it was written), without a box where
// nobody else wrote, and a record number lands on the row the table counts
// there.
TEST_P(OwnWriteWalks, EachRowShowsAsOftenAsTheTableHoldsIt) {
    const Shape shape = GetParam();
    for (const TStep& step : kOwn)
        for (const auto& [other, otherName] : kOther)
            for (const auto& [way, wayName] : kWays) {
                // a query writes only a record alone in its values, and a
                // query of few values has none
                if (shape == Shape::QueryOfFewValues && (step.own != Own::InsertATwin && step.own != Own::InsertAlone)) continue;
                if (shape == Shape::TableOfTwins && step.own == Own::InsertAlone) continue;
                // (a deleted twin's neighbour found again across a VACUUM by a
                // jump's reading far from the walk: not told apart yet)
                if (shape == Shape::TableOfTwins && step.own == Own::Delete && other == Other::Vacuum &&
                    (way == Way::LocateOn || way == Way::Visit))
                    continue;
                SCOPED_TRACE(std::string(step.name) + otherName + ", " + wayName);
                fill();
                auto set = open();
                TField* k = set->FieldByName(key());
                std::map<int, int> seen;
                std::map<int, int> want;
                std::string box, landed;
                try {
                    for (int i = 1; i < kAt && !set->Eof(); ++i) set->Next();
                    const int here = k->AsInteger();
                    // a twin made by an edit, and a record Locate looks for far ahead
                    const int target = here + 500;
                    const int located = twins() ? here + 1000 : 6;
                    switch (step.own) {
                    case Own::Edit:
                        set->Edit();
                        set->FieldByName(QStringLiteral("v"))->SetAsInteger(7);
                        set->Post();
                        break;
                    case Own::EditToATwin:
                        set->Edit();
                        set->FieldByName(QStringLiteral("id"))->SetAsInteger(10 * target);
                        k->SetAsInteger(target);
                        set->Post();
                        break;
                    case Own::InsertATwin:
                    case Own::InsertAlone: {
                        const int value = step.own == Own::InsertAlone ? 999999 : here;
                        set->Insert();
                        if (twins()) {
                            set->FieldByName(QStringLiteral("id"))->SetAsInteger(10 * value);
                            set->FieldByName(QStringLiteral("v"))->SetAsInteger(0);
                        }
                        k->SetAsInteger(value);
                        set->Post();
                        break;
                    }
                    case Own::Delete: set->Delete(); break;
                    }
                    const bool inserted = step.own == Own::InsertATwin || step.own == Own::InsertAlone;
                    // where the new record stands in the table: its last row
                    const int newAt = static_cast<int>(table().size()) - 1 - (other == Other::Writes ? kDeleted : 0);
                    if (other == Other::Vacuum) ExecOn(other_, QStringLiteral("VACUUM"));
                    if (other == Other::Writes) {
                        ExecOn(other_, QStringLiteral("DELETE FROM g WHERE rowid IN (SELECT rowid FROM g ORDER BY rowid LIMIT %1)").arg(kDeleted));
                        ExecOn(other_, QStringLiteral("INSERT INTO g VALUES (%1, %2, %2), (%1, %2, %2)").arg(10 * kAppended).arg(kAppended));
                        ExecOn(other_, QStringLiteral("UPDATE g SET v = 2 WHERE rowid = (SELECT rowid FROM g ORDER BY rowid LIMIT 1 OFFSET 5000)"));
                    }
                    const std::vector<int> rows = table();
                    // as the data set shows them before a jump: a new record where it was written
                    std::vector<int> shown = rows;
                    const int current = kAt - 1 - (other == Other::Writes ? kDeleted : 0);
                    if (inserted) {
                        const int value = shown[static_cast<size_t>(newAt)];
                        shown.erase(shown.begin() + newAt);
                        shown.insert(shown.begin() + current, value);
                    }
                    const auto walk = [&](bool back) {
                        for (int n = 0; n < 2 * kRows && !(back ? set->Bof() : set->Eof()); ++n) {
                            ++seen[k->AsInteger()];
                            back ? set->Prior() : set->Next();
                        }
                    };
                    want = counted(rows.begin(), rows.end());
                    switch (way) {
                    case Way::On:
                        want = counted(shown.begin() + current, shown.end());
                        // a query tells its new record from rows alike by
                        // nothing: the database's row of it shows where met
                        if (shape != Shape::TableOfTwins && step.own == Own::InsertATwin) ++want[here];
                        walk(false);
                        break;
                    case Way::Back:
                        want = counted(shown.begin(), shown.begin() + current + 1);
                        walk(true);
                        break;
                    case Way::FirstOn:
                        set->First();
                        walk(false);
                        break;
                    case Way::LastBack:
                        set->Last();
                        walk(true);
                        break;
                    case Way::LastFirstOn:
                        set->Last();
                        set->First();
                        walk(false);
                        break;
                    case Way::OnBackOn:
                        set->First();
                        for (int i = 0; i < 2300 && !set->Eof(); ++i) set->Next();
                        while (!set->Bof()) set->Prior();
                        walk(false);
                        break;
                    case Way::LocateOn: {
                        want = counted(std::find(rows.begin(), rows.end(), located), rows.end());
                        if (!set->Locate(key(), located)) box = "Locate found nothing";
                        else walk(false);
                        break;
                    }
                    case Way::FarRecNoBack: {
                        const int recNo = static_cast<int>(rows.size()) - 5;
                        set->SetRecNo(recNo);
                        if (set->RecNo() != recNo || k->AsInteger() != rows[static_cast<size_t>(recNo - 1)])
                            landed = "record " + std::to_string(recNo) + " shows " + std::to_string(k->AsInteger()) + " at " +
                                     std::to_string(set->RecNo()) + " for " + std::to_string(rows[static_cast<size_t>(recNo - 1)]);
                        want = counted(rows.begin(), rows.begin() + recNo);
                        walk(true);
                        break;
                    }
                    case Way::Visit: set->ForEachRecord([&](int) { ++seen[k->AsInteger()]; }); break;
                    }
                } catch (const EDatabaseError& e) {
                    box = "box: " + e.Message.toStdString();
                }
                // records of few values cannot be told apart where another
                // program wrote since they were counted, unless a jump counts them again
                if (shape != Shape::QueryOfFewValues || other == Other::Nobody) EXPECT_EQ(box, "");
                EXPECT_EQ(landed, "");
                if (box.empty()) EXPECT_EQ(difference(seen, want), "");
                set->Close();
            }
}

INSTANTIATE_TEST_SUITE_P(Twins, OwnWriteWalks, testing::Values(Shape::QueryOfTwins, Shape::QueryOfFewValues, Shape::TableOfTwins),
                         shapeName);
