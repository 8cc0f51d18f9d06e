// A visit of every record (a chart's points, a lookup list) while a record is
// typed into, near the first record or far from it, and another program
// inserts, deletes, changes keys or other values before the place the visit
// has reached, at it or after it, while the visit reads: each record that
// stays is visited once, the one typed into as typed, one the other program
// deleted or added at most once, whatever way the records are read. The edit
// stays; after the post a walk shows the table's records once each.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace visit_written {

struct TCase {
    TBackend Backend;
    TSqlReadingWay Way;
};

// The rows the other program writes: ten of them, from the tag named on.
enum class TWrite { Insert, Delete, KeyChange, Update };
struct TOtherWrite {
    TWrite Kind;
    int From;  // the first tag
    const char* Where;
};

class VisitWhileWritten : public testing::TestWithParam<TCase> {
protected:
    // more than two batches of the reading's, and windows before the far edit
    static constexpr int kRows = TDataSet::kRecordWindow * 4 + 1000;
    static constexpr int kWriteAt = 1000;  // the visit's place when the other program writes
    static constexpr int kWritten = 10;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("visit-written-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool sqlite() const { return GetParam().Backend == TBackend::SQLite; }
    void write(const TOtherWrite& w) {
        const int to = w.From + kWritten - 1;
        QString sql;
        switch (w.Kind) {
        case TWrite::Insert:  // between the rows of those tags (odd ids), tags of their own
            sql = QStringLiteral("INSERT INTO w SELECT id + 1, 100000 + tag, 0 FROM w WHERE tag BETWEEN %1 AND %2");
            break;
        case TWrite::Delete: sql = QStringLiteral("DELETE FROM w WHERE tag BETWEEN %1 AND %2"); break;
        case TWrite::KeyChange:  // each a place on, before the next row still
            sql = QStringLiteral("UPDATE w SET id = id + 1 WHERE tag BETWEEN %1 AND %2");
            break;
        case TWrite::Update: sql = QStringLiteral("UPDATE w SET v = v + 1 WHERE tag BETWEEN %1 AND %2"); break;
        }
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(sql.arg(w.From).arg(to))) << q.lastError().text().toStdString();
    }
    std::map<int, int> tableTags() {
        std::map<int, int> tags;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w")));
        while (q.next()) ++tags[q.value(0).toInt()];
        return tags;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_, other_;
};

TEST_P(VisitWhileWritten, EachRecordThatStaysIsVisitedOnce) {
    const TSqlReadingWay way = GetParam().Way;
    enum TTyped { EditNear, EditFar, KeyEditFar, InsertFar };
    const std::vector<TOtherWrite> writes = [] {
        std::vector<TOtherWrite> all;
        for (const TWrite kind : {TWrite::Insert, TWrite::Delete, TWrite::KeyChange, TWrite::Update})
            for (const auto& [from, where] : {std::pair{100, "before"}, std::pair{kWriteAt - 5, "at"}, std::pair{kRows - 500, "after"}})
                all.push_back({kind, from, where});
        return all;
    }();
    static const char* kinds[] = {"insert", "delete", "key change", "update"};
    static const char* typedNames[] = {"edit near the first", "edit far", "key edit far", "insert far"};
    for (const bool keyed : {true, false}) {
        // a PostgreSQL table without a key has no order to read by key or position in
        if (!keyed && !sqlite() && way != TSqlReadingWay::HeldCursor) continue;
        for (const TTyped typed : {EditNear, EditFar, KeyEditFar, InsertFar}) {
            if (!keyed && typed == KeyEditFar) continue;
            for (const TOtherWrite& w : writes) {
                SCOPED_TRACE(testing::Message() << (keyed ? "keyed, " : "keyless, ") << typedNames[typed] << ", another program's "
                                                << kinds[int(w.Kind)] << " " << w.Where << " the visit's place");
                ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
                ExecOn(db_, keyed ? QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER)")
                                  : QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER, v INTEGER)"));
                ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("2 * i, i, 0"), kRows));
                TADOTable set;
                set.SetConnection(db_);
                set.TableName = QStringLiteral("w");
                set.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
                set.Reading = way;
                set.Open();
                TField* tag = set.FieldByName("tag");
                if (typed == EditNear) {
                    set.MoveBy(4);
                } else {
                    set.Last();
                    set.MoveBy(-100);
                }
                const int typedTag = tag->AsInteger();
                const int recNo = set.RecNo();
                if (typed == InsertFar) {
                    set.Insert();
                    set.FieldByName("id")->SetAsInteger(2 * typedTag - 1);
                } else {
                    set.Edit();
                    if (typed == KeyEditFar) set.FieldByName("id")->SetAsInteger(-7);
                }
                tag->SetAsInteger(-1);

                std::map<int, int> seen;
                bool wrote = false;
                set.ForEachRecord([&](int index) {
                    ++seen[tag->AsInteger()];
                    if (index == kWriteAt && !wrote) {
                        wrote = true;
                        write(w);
                    }
                });
                ASSERT_TRUE(wrote);
                // the rows written: at most once; every other row once, the
                // one typed into as typed
                std::set<int> touched;
                for (int t = w.From; t < w.From + kWritten; ++t)
                    touched.insert(w.Kind == TWrite::Insert ? 100000 + t : t);
                const bool atMostOnce = w.Kind == TWrite::Insert || w.Kind == TWrite::Delete;
                int wrong = 0;
                for (int t = 1; t <= kRows; ++t) {
                    const int want = t == typedTag && typed != InsertFar ? 0 : 1;
                    const int got = seen.count(t) ? seen[t] : 0;
                    const bool ok = atMostOnce && touched.count(t) ? got <= 1 : got == want;
                    if (!ok && ++wrong <= 5) ADD_FAILURE() << "tag " << t << " visited " << got << " times";
                }
                for (const auto& [t, n] : seen)
                    if ((t > kRows || t < 1) && t != -1 && !(touched.count(t) && n <= 1) && ++wrong <= 10)
                        ADD_FAILURE() << "tag " << t << " visited " << n << " times";
                EXPECT_EQ(seen[-1], 1) << "the record typed into";
                // the edit stays as it was
                EXPECT_EQ(set.State(), typed == InsertFar ? dsInsert : dsEdit);
                EXPECT_EQ(set.RecNo(), recNo);
                EXPECT_EQ(tag->AsInteger(), -1);
                set.Post();
                // a walk from the first shows the table's records once each
                std::map<int, int> walked;
                for (set.First(); !set.Eof(); set.Next()) ++walked[tag->AsInteger()];
                EXPECT_TRUE(walked == tableTags()) << walked.size() << " tags walked";
                set.Close();
                if (HasFailure()) return;
            }
        }
    }
}

// A lookup (a lookup field's value, a lookup list's text) while a record is
// typed into near the first record or far from it finds the first record of
// the values asked for, before the records the data set holds, among them
// and after them, and the one typed into by what was typed.
TEST_P(VisitWhileWritten, ALookupFindsEachRecordWhileOneIsTyped) {
    const TSqlReadingWay way = GetParam().Way;
    enum TTyped { EditNear, EditFar, InsertFar };
    static const char* typedNames[] = {"edit near the first", "edit far", "insert far"};
    for (const bool keyed : {true, false}) {
        if (!keyed && !sqlite() && way != TSqlReadingWay::HeldCursor) continue;
        for (const TTyped typed : {EditNear, EditFar, InsertFar}) {
            SCOPED_TRACE(testing::Message() << (keyed ? "keyed, " : "keyless, ") << typedNames[typed]);
            ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
            ExecOn(db_, keyed ? QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER)")
                              : QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER, v INTEGER)"));
            ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("2 * i, i, 0"), kRows));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("w");
            set.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
            set.Reading = way;
            set.Open();
            TField* tag = set.FieldByName("tag");
            if (typed == EditNear) {
                set.MoveBy(4);
            } else {
                set.Last();
                set.MoveBy(-100);
            }
            const int typedTag = tag->AsInteger();
            const int recNo = set.RecNo();
            if (typed == InsertFar) {
                set.Insert();
                set.FieldByName("id")->SetAsInteger(2 * typedTag - 1);
            } else {
                set.Edit();
            }
            tag->SetAsInteger(-1);
            // the id found, -1 for none
            const auto idOf = [&](int t) {
                const QVariant id = set.Lookup(QStringLiteral("tag"), t, QStringLiteral("id"));
                return id.isNull() ? -1 : id.toInt();
            };
            for (const int t : {1, 50, 3000, typedTag - 1, typedTag + 1, kRows}) EXPECT_EQ(idOf(t), 2 * t) << "tag " << t;
            EXPECT_EQ(idOf(-1), typed == InsertFar ? 2 * typedTag - 1 : 2 * typedTag) << "the record typed into";
            EXPECT_EQ(idOf(typedTag), typed == InsertFar ? 2 * typedTag : -1) << "its tag before the typing";
            EXPECT_EQ(idOf(kRows + 1), -1);
            EXPECT_EQ(set.State(), typed == InsertFar ? dsInsert : dsEdit);
            EXPECT_EQ(set.RecNo(), recNo);
            EXPECT_EQ(tag->AsInteger(), -1);
            set.Cancel();
            set.Close();
        }
    }
}

std::string caseName(const testing::TestParamInfo<TCase>& info) {
    const char* way = "";
    switch (info.param.Way) {
    case TSqlReadingWay::Chosen: way = "Chosen"; break;
    case TSqlReadingWay::Whole: way = "Whole"; break;
    case TSqlReadingWay::HeldCursor: way = "HeldCursor"; break;
    case TSqlReadingWay::ByKey: way = "ByKey"; break;
    case TSqlReadingWay::ByPosition: way = "ByPosition"; break;
    }
    return std::string(info.param.Backend == TBackend::SQLite ? "SQLite" : "PostgreSQL") + way;
}

INSTANTIATE_TEST_SUITE_P(Ways, VisitWhileWritten,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::ByKey},
                                         TCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByKey},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
                         caseName);
} // namespace visit_written
