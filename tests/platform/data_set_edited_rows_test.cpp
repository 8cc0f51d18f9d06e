// While a record is edited, or a new one typed, and not yet posted, the
// records of a table larger than the data set's window are read beside the
// records it holds, only to be shown (the rows a grid paints): every record
// number gives the table's record there, before, within and past the ones
// held, whichever way they are asked for, with each way of reading, against
// an SQLite file and a private PostgreSQL server. The edited record keeps its
// place and values, nothing is written until the post, and a walk after it
// shows each record once.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>

namespace edited_rows {

struct TCase {
    TBackend Backend;
    TSqlReadingWay Way;
};

class EditedRows : public testing::TestWithParam<TCase> {
protected:
    static constexpr int kRows = TDataSet::kRecordWindow * 4 + 100;
    static constexpr int kTyped = TDataSet::kRecordWindow * 2;  // the record edited, or before which one is inserted

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("edited-rows-%1").arg(++counter), dir_, db_);
    }
    void TearDown() override { CloseDb(db_); }
    bool sqlite() const { return GetParam().Backend == TBackend::SQLite; }
    int scalar(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
};

TEST_P(EditedRows, EveryRecordNumberShowsTheTablesRecordWhileOneIsTyped) {
    const TSqlReadingWay way = GetParam().Way;
    for (const bool keyed : {true, false}) {
        // a PostgreSQL table without a key has no order to read by key or position in
        if (!keyed && !sqlite() && way != TSqlReadingWay::HeldCursor) continue;
        for (const bool insert : {false, true}) {
            SCOPED_TRACE(testing::Message() << (keyed ? "keyed" : "keyless") << (insert ? ", insert" : ", edit"));
            ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
            ExecOn(db_, keyed ? QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER)")
                              : QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER)"));
            ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("i, i"), kRows));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("w");
            set.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
            set.Reading = way;
            set.Open();
            // the records held are around the one typed into: records lie
            // before them and, past the reach of a walk on, after them
            set.Last();
            set.SetRecNo(kTyped);
            ASSERT_EQ(set.FieldByName("tag")->AsInteger(), kTyped);
            if (insert) {
                set.Insert();
                set.FieldByName("id")->SetAsInteger(10 * kRows);
            } else {
                set.Edit();
            }
            set.FieldByName("tag")->SetAsInteger(-1);
            const int count = kRows + (insert ? 1 : 0);
            const auto expected = [&](int recNo) {
                if (recNo == kTyped) return -1;
                return insert && recNo > kTyped ? recNo - 1 : recNo;
            };
            // from the end back, then from the start on
            for (const int step : {-1, 1}) {
                std::map<int, int> wrong;  // record number: what it showed
                for (int recNo = step < 0 ? count : 1; recNo >= 1 && recNo <= count; recNo += step) {
                    const QVariant tag = set.FieldByName("tag")->ValueAt(recNo);
                    if (tag.isNull() || tag.toInt() != expected(recNo)) wrong.emplace(recNo, tag.isNull() ? 0 : tag.toInt());
                }
                EXPECT_TRUE(wrong.empty()) << wrong.size() << " records wrong walking " << step << ", the first "
                                           << wrong.begin()->first << " showing " << wrong.begin()->second;
                EXPECT_EQ(set.State(), insert ? dsInsert : dsEdit);
                EXPECT_EQ(set.RecNo(), kTyped);
                EXPECT_EQ(set.FieldByName("tag")->AsInteger(), -1);
            }
            EXPECT_EQ(set.FieldByName("tag")->DisplayTextAt(kTyped + 1), QString::number(expected(kTyped + 1)));
            // nothing written before the post
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w")), kRows);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w WHERE tag = -1")), 0);
            set.Post();
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w")), count);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w WHERE tag = -1")), 1);
            // the walk on from the record and one from the first show each record once
            std::map<int, int> seen;
            for (set.Next(); !set.Eof(); set.Next()) ++seen[set.FieldByName("tag")->AsInteger()];
            EXPECT_EQ(seen.size(), static_cast<size_t>(count - kTyped));
            for (const auto& [tag, times] : seen) {
                EXPECT_EQ(times, 1) << "tag " << tag;
                EXPECT_GT(tag, insert ? kTyped - 1 : kTyped) << "tag " << tag;
            }
            seen.clear();
            for (set.First(); !set.Eof(); set.Next()) ++seen[set.FieldByName("tag")->AsInteger()];
            EXPECT_EQ(seen.size(), static_cast<size_t>(count));
            for (const auto& [tag, times] : seen) EXPECT_EQ(times, 1) << "tag " << tag;
            set.Close();
            if (HasFailure()) return;
        }
    }
}

// A visit of every record (a chart's, a lookup list's) while a record far
// from the first is edited or a new one typed: each record of the table
// once, the one typed into as typed so far, whatever another program
// inserted or deleted before, among and after the records held; the edit
// stays, with its place and values, until it is posted.
TEST_P(EditedRows, AVisitShowsEachRecordOnceWhileOneIsTyped) {
    const TSqlReadingWay way = GetParam().Way;
    QSqlDatabase other;
    OpenOtherConnection(db_, other);
    for (const bool keyed : {true, false}) {
        if (!keyed && !sqlite() && way != TSqlReadingWay::HeldCursor) continue;
        for (const bool insert : {false, true})
            for (const bool fromEnd : {false, true})  // the records held reached from the end back, or walked on to
                for (const bool otherWrites : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (keyed ? "keyed" : "keyless") << (insert ? ", insert" : ", edit")
                                                    << (fromEnd ? ", from the end" : ", walked on")
                                                    << (otherWrites ? ", another program writes" : ""));
                    ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
                    ExecOn(db_, keyed ? QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER)")
                                      : QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER)"));
                    ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("2 * i, i"), kRows));
                    TADOTable set;
                    set.SetConnection(db_);
                    set.TableName = QStringLiteral("w");
                    set.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
                    set.Reading = way;
                    set.Open();
                    TField* tag = set.FieldByName("tag");
                    if (fromEnd) {
                        set.Last();
                        set.SetRecNo(kTyped);
                    } else {
                        set.MoveBy(kTyped - 1);
                    }
                    ASSERT_EQ(tag->AsInteger(), kTyped);
                    if (otherWrites) {
                        // before the records held, among them and after them
                        ExecOn(other, QStringLiteral("DELETE FROM w WHERE tag BETWEEN 10 AND 60"));
                        ExecOn(other, QStringLiteral("DELETE FROM w WHERE tag BETWEEN %1 AND %2").arg(kTyped + 5).arg(kTyped + 40));
                        ExecOn(other, QStringLiteral("DELETE FROM w WHERE tag > %1").arg(kRows - 30));
                        ExecOn(other, QStringLiteral("INSERT INTO w VALUES (3, 900001), (%1, 900002), (%2, 900003)")
                                          .arg(2 * kTyped + 3)
                                          .arg(2 * kRows + 7));
                    }
                    if (insert) {
                        set.Insert();
                        set.FieldByName("id")->SetAsInteger(2 * kTyped - 1);
                    } else {
                        set.Edit();
                    }
                    tag->SetAsInteger(-1);
                    // the table's tags now, the one typed into as typed
                    std::map<int, int> expected;
                    {
                        QSqlQuery q(other);
                        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w")));
                        while (q.next()) ++expected[q.value(0).toInt()];
                    }
                    if (insert) ++expected[-1];
                    else if (--expected[kTyped] == 0) expected.erase(kTyped), ++expected[-1];
                    std::map<int, int> seen;
                    int visits = 0;
                    set.ForEachRecord([&](int index) {
                        EXPECT_EQ(index, visits);
                        ++visits;
                        ++seen[tag->AsInteger()];
                    });
                    EXPECT_EQ(visits, static_cast<int>(kRows + (insert ? 1 : 0) + (otherWrites ? 3 - 51 - 36 - 30 : 0)));
                    EXPECT_TRUE(seen == expected) << seen.size() << " tags seen, " << expected.size() << " in the table";
                    // the edit stays as it was, and the post writes it
                    EXPECT_EQ(set.State(), insert ? dsInsert : dsEdit);
                    EXPECT_EQ(set.RecNo(), kTyped);
                    EXPECT_EQ(tag->AsInteger(), -1);
                    set.Post();
                    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w WHERE tag = -1")), 1);
                    set.Close();
                    if (HasFailure()) break;
                }
    }
    CloseDb(other);
}

std::string caseName(const testing::TestParamInfo<TCase>& info) {
    const char* way = "";
    switch (info.param.Way) {
    case TSqlReadingWay::HeldCursor: way = "HeldCursor"; break;
    case TSqlReadingWay::ByKey: way = "ByKey"; break;
    case TSqlReadingWay::ByPosition: way = "ByPosition"; break;
    default: way = "Chosen"; break;
    }
    return std::string(info.param.Backend == TBackend::SQLite ? "SQLite" : "PostgreSQL") + way;
}

INSTANTIATE_TEST_SUITE_P(Ways, EditedRows,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::ByKey},
                                         TCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByKey},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
                         caseName);
} // namespace edited_rows
