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
#include <algorithm>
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

class HeldWhileTyping : public EditedRows {};

// While a record is typed into (edited, its key too, or new), near the first
// record or past the first window, the rest of a table of more than 100,000
// records is read (a grid painting every record number on, the count of
// records, a visit of every record, more records fetched): what the data set
// holds stays within what a walk holds, each record number shows the
// table's record there, the typed record keeps its place and values, and
// after the post (or a cancel) every walk shows each record once.
TEST_P(HeldWhileTyping, WhatIsHeldStaysBoundedWhileTheRestIsReadDuringAnEdit) {
    constexpr int kBig = TDataSet::kRecordWindow * 50 + 100;
    const TSqlReadingWay way = GetParam().Way;
    enum Read { NumbersOn, Count, Visit, Fetch };
    const struct {
        const char* what;
        bool insert;
        int at;
        Read read;
        bool newKey;
        bool keyless;  // also on a table without a key
        bool cancel;   // the edit cancelled instead of posted
    } cases[] = {
        {"edit of the fifth record, every record number on and back", false, 5, NumbersOn, false, false, false},
        {"its key typed anew at the fifth record, the count", false, 5, Count, true, true, false},
        {"insert before the fifth record, a visit of every record", true, 5, Visit, false, true, false},
        {"edit past the first window, more fetched", false, kTyped, Fetch, false, false, false},
        {"insert past the first window, every record number on and back", true, kTyped, NumbersOn, false, false, false},
        {"its key typed anew at the fifth record, the count, cancelled", false, 5, Count, true, true, true},
        {"insert past the first window, more fetched, cancelled", true, kTyped, Fetch, false, false, true},
    };
    for (const bool keyed : {true, false}) {
        if (!keyed && !sqlite() && way != TSqlReadingWay::HeldCursor) continue;
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
        ExecOn(db_, keyed ? QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER)")
                          : QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER)"));
        // what a walk holds: a window's worth of these records
        size_t walkHolds = 0;
        {
            ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("i, i"), kBig));
            TADOTable walk;
            walk.SetConnection(db_);
            walk.TableName = QStringLiteral("w");
            walk.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
            walk.Reading = way;
            walk.Open();
            walk.MoveBy(3 * TDataSet::kRecordWindow);
            walkHolds = walk.RecordsHeldBytes();
        }
        for (const auto& c : cases) {
            if (!keyed && !c.keyless) continue;
            SCOPED_TRACE(testing::Message() << (keyed ? "keyed: " : "keyless: ") << c.what);
            ExecOn(db_, QStringLiteral("DELETE FROM w"));
            ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("i, i"), kBig));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("w");
            set.IndexFieldNames = keyed ? QStringLiteral("id") : QString();
            set.Reading = way;
            set.Open();
            TField* tag = set.FieldByName("tag");
            set.MoveBy(c.at - 1);
            ASSERT_EQ(tag->AsInteger(), c.at);
            if (c.insert) {
                set.Insert();
                set.FieldByName("id")->SetAsInteger(10 * kBig);
            } else {
                set.Edit();
                if (c.newKey) set.FieldByName("id")->SetAsInteger(20 * kBig);
            }
            tag->SetAsInteger(-1);
            const int count = kBig + (c.insert ? 1 : 0);
            const auto expected = [&](int recNo) {
                if (recNo == c.at) return -1;
                return c.insert && recNo > c.at ? recNo - 1 : recNo;
            };
            size_t most = 0;  // the most held at any time
            switch (c.read) {
            case NumbersOn:
                for (const int step : {1, -1}) {
                    int wrong = 0, firstWrong = 0;
                    for (int recNo = step > 0 ? 1 : count; recNo >= 1 && recNo <= count; recNo += step) {
                        // as a grid fetches the records it comes to
                        if (recNo > set.FetchedCount() && set.CanFetchMore()) set.FetchMore(256);
                        const QVariant value = tag->ValueAt(recNo);
                        if (value.isNull() || value.toInt() != expected(recNo)) {
                            if (wrong++ == 0) firstWrong = recNo;
                        }
                        if (recNo % 1000 == 0) most = std::max(most, set.RecordsHeldBytes());
                    }
                    EXPECT_EQ(wrong, 0) << "walking " << step << ", the first at record " << firstWrong;
                }
                break;
            case Count:
                EXPECT_EQ(set.RecordCount(), count);
                break;
            case Visit: {
                std::map<int, int> seen;
                set.ForEachRecord([&](int) { ++seen[tag->AsInteger()]; });
                EXPECT_EQ(seen.size(), static_cast<size_t>(count));
                EXPECT_EQ(seen[-1], 1);
                break;
            }
            case Fetch:
                for (int n = 0; n < count && set.CanFetchMore(); n += 1000) {
                    set.FetchMore(1000);
                    most = std::max(most, set.RecordsHeldBytes());
                }
                EXPECT_EQ(set.RecordCount(), count);
                break;
            }
            most = std::max(most, set.RecordsHeldBytes());
            EXPECT_LE(most, 2 * walkHolds) << "held while typing, against " << walkHolds << " a walk holds";
            // the edit stays as it was; the post writes it, a cancel leaves the record as it was
            EXPECT_EQ(set.State(), c.insert ? dsInsert : dsEdit);
            EXPECT_EQ(set.RecNo(), c.at);
            EXPECT_EQ(tag->AsInteger(), -1);
            const int typed = c.cancel ? 0 : 1;  // the typed record's times in a walk
            if (c.cancel) {
                set.Cancel();
                EXPECT_EQ(set.RecNo(), c.at);
                EXPECT_EQ(tag->AsInteger(), c.at);
            } else {
                set.Post();
            }
            const int stored = c.cancel ? kBig : count;
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w")), stored);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM w WHERE tag = -1")), typed);
            // on from the record, and from the last back: each record once
            std::map<int, int> seen;
            for (set.Next(); !set.Eof(); set.Next()) ++seen[tag->AsInteger()];
            int twice = 0;
            for (const auto& [t, times] : seen) twice += times > 1 || t == -1;
            EXPECT_EQ(twice, 0) << "walking on from the typed record";
            seen.clear();
            for (set.Last(); !set.Bof(); set.Prior()) ++seen[tag->AsInteger()];
            int notOnce = 0;
            for (const auto& [t, times] : seen) notOnce += times != 1;
            EXPECT_EQ(seen.size(), static_cast<size_t>(stored)) << "from the last back";
            EXPECT_EQ(notOnce, 0) << "from the last back";
            EXPECT_EQ(seen.count(-1), static_cast<size_t>(typed));
            EXPECT_LE(set.RecordsHeldBytes(), 2 * walkHolds) << "held after the walks";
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
INSTANTIATE_TEST_SUITE_P(Ways, HeldWhileTyping,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::ByKey},
                                         TCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByKey},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
                         caseName);
} // namespace edited_rows
