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
