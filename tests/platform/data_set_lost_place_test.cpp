// Walks that lose their place (another program deletes or changes the
// record a walk goes on from, or compacts the file), then go on after a
// Refresh; and marks of records another program moved or numbered anew.
// Each against an SQLite file and a private PostgreSQL server.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {
class LostPlace : public TBackendTest {
protected:
    static constexpr int kCount = 7000;
    void SetUp() override {
        TBackendTest::SetUp();
        openOther();
    }
    // The table p without a key: tags 1..kCount, v the tag modulo 7.
    void fill() {
        recreate(QStringLiteral("p"), QStringLiteral("tag INTEGER, v INTEGER, n INTEGER"));
        exec(NumberedInsert(sqlite(), QStringLiteral("p"), QStringLiteral("i, i % 7, 0"), kCount));
    }
    // The tags in the order a query or the table shows them.
    static std::vector<int> order(bool query) {
        std::vector<int> tags;
        for (int i = 1; i <= kCount; ++i) tags.push_back(i);
        if (query) std::stable_sort(tags.begin(), tags.end(), [](int a, int b) { return a % 7 < b % 7; });
        return tags;
    }
    std::unique_ptr<TSqlDataSet> open(bool query) {
        std::unique_ptr<TSqlDataSet> set;
        if (query) {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = QStringLiteral("SELECT tag, v, n FROM p ORDER BY v, tag");
            set = std::move(q);
        } else {
            auto t = std::make_unique<TADOTable>();
            t->TableName = QStringLiteral("p");
            set = std::move(t);
        }
        set->SetConnection(db_);
        set->Open();
        return set;
    }
    // The table p with a key (tag) or without, open as a table (in the
    // order of its key when it has one, read the way given) or through the
    // query.
    std::unique_ptr<TSqlDataSet> fillAndOpen(bool keyed, bool query, TSqlReadingWay way = TSqlReadingWay::Chosen) {
        recreate(QStringLiteral("p"), keyed ? QStringLiteral("tag INTEGER PRIMARY KEY, v INTEGER, n INTEGER")
                                            : QStringLiteral("tag INTEGER, v INTEGER, n INTEGER"));
        exec(NumberedInsert(sqlite(), QStringLiteral("p"), QStringLiteral("i, i % 7, 0"), kCount));
        if (query) return open(true);
        auto t = std::make_unique<TADOTable>();
        t->SetConnection(db_);
        t->TableName = QStringLiteral("p");
        t->IndexFieldNames = keyed ? QStringLiteral("tag") : QString();
        t->Reading = way;
        t->Open();
        return t;
    }
    static QString tagList(const std::set<int>& tags) {
        QStringList list;
        for (const int t : tags) list << QString::number(t);
        return list.join(QStringLiteral(", "));
    }
};

// A walk forward from the first record or back from the last, on a query
// whose records have no key and on a table without one: another program
// deletes the record the walk will go on from (and records around it,
// before the window or ahead of it), inserts, changes values ahead,
// compacts the file. Where the walk says it lost its place, a Refresh goes
// on from the first record after it still there; the walk shows every
// record still there once.
TEST_P(LostPlace, AWalkGoesOnOnceAfterARefreshWhereItLostItsPlace) {
    // what another program does while the walk stands at its 101st record;
    // deleted: runs of places counted from the record the walk goes on from
    // when it reads past its records (kEnd: to the last)
    constexpr int kEnd = kCount;
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> deleted;
        int inserted;     // records added that the query shows first
        bool changeAhead; // the values of 100 records ahead changed
        bool vacuum;
    } cases[] = {
        {"it and the 700 before it deleted", {{-700, 0}}, 0, false, false},
        {"it and the 700 before it deleted, then a VACUUM", {{-700, 0}}, 0, false, true},
        {"it deleted with records before and ahead of it, then a VACUUM", {{-10, 500}}, 0, false, true},
        {"it deleted, records far before it deleted, records added, records ahead changed", {{-3000, -2500}, {0, 0}}, 300, true, true},
        {"it and every record after it deleted", {{0, kEnd}}, 0, false, true},
    };
    for (const bool query : {true, false})
        for (const bool forward : {true, false})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (query ? ", query" : ", table") + (forward ? ", forward" : ", back"));
                fill();
                std::vector<int> places = order(query);
                if (!forward) std::reverse(places.begin(), places.end());
                // forward the record a batch ends with, back the first one the window holds
                const int from = forward ? TSqlDataSet::kBatch - 1 : TDataSet::kRecordWindow - 1;
                std::set<int> deleted, changed;
                for (const auto& [a, b] : c.deleted)
                    for (int p = std::max(0, from + a); p <= std::min(kCount - 1, from + b); ++p) deleted.insert(places[p]);
                for (int p = from + 1; c.changeAhead && p <= from + 100; ++p)
                    if (!deleted.count(places[p])) changed.insert(places[p]);
                auto set = open(query);
                if (forward) set->First();
                else set->Last();
                std::map<int, int> shown;
                int refreshes = 0;
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                for (int step = 0; (forward ? !set->Eof() : !set->Bof()) && step < 2 * kCount; ++step) {
                    ++shown[tag->AsInteger()];
                    if (step == 100) {
                        otherExec(QStringLiteral("DELETE FROM p WHERE tag IN (%1)").arg(tagList(deleted)));
                        if (c.inserted)
                            otherExec(QStringLiteral("INSERT INTO p SELECT tag + %1, -1, 0 FROM p WHERE tag <= %2").arg(kCount).arg(c.inserted));
                        if (!changed.empty()) otherExec(QStringLiteral("UPDATE p SET n = n + 1 WHERE tag IN (%1)").arg(tagList(changed)));
                        if (c.vacuum) otherExec(sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL p"));
                    }
                    try {
                        if (forward) set->Next();
                        else set->Prior();
                    } catch (const EDatabaseError& e) {
                        ASSERT_TRUE(e.Message.contains(QStringLiteral("read it again (Refresh)"))) << e.Message.toStdString();
                        ASSERT_LT(++refreshes, 3);
                        set->Refresh();
                        tag = set->FieldByName(QStringLiteral("tag"));
                        // the first record after it still there: shown now
                        if (!shown.count(tag->AsInteger())) continue;
                        if (forward) set->Next();
                        else set->Prior();
                    }
                }
                std::string wrong;
                for (int t = 1; t <= kCount + c.inserted; ++t) {
                    const int times = shown.count(t) ? shown[t] : 0;
                    const bool ok = deleted.count(t) || t > kCount ? times <= 1 : times == 1;
                    if (!ok && wrong.size() < 200) wrong += std::to_string(t) + "x" + std::to_string(times) + " ";
                }
                EXPECT_EQ(wrong, "") << refreshes << " refreshes";
                if (HasFailure()) return;
            }
}

// A mark of a record the window let go of, after another program compacted
// the file, deleted or inserted records before it (near it and far more than
// a window's reach for the record around its place), or deleted it: the mark
// finds its record while it is there, on a table with a key, one without
// and a query without one; "Record not found" only when it is gone.
TEST_P(LostPlace, AMarkFindsItsRecordWhileItIsThere) {
    constexpr int kMarked = 3000;
    const struct {
        const char* what;
        const char* change;  // %1: the marked record's tag
        bool gone;
    } cases[] = {
        {"nothing changed", "", false},
        {"the file compacted", "VACUUM", false},
        {"ten records before it deleted", "DELETE FROM p WHERE tag BETWEEN 100 AND 109", false},
        {"300 records before it deleted", "DELETE FROM p WHERE tag BETWEEN 100 AND 399", false},
        {"300 records before it deleted, the file compacted", "DELETE FROM p WHERE tag BETWEEN 100 AND 399; VACUUM", false},
        {"2,500 records before it deleted", "DELETE FROM p WHERE tag < 2600", false},
        {"300 records inserted before it", "INSERT", false},
        {"it deleted", "DELETE FROM p WHERE tag = %1", true},
        {"it deleted, the file compacted", "DELETE FROM p WHERE tag = %1; VACUUM", true},
    };
    enum { Keyed, Keyless, Query };
    for (const int kind : {Keyed, Keyless, Query})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == Keyed ? ", keyed" : kind == Keyless ? ", without a key" : ", a query without a key"));
            const bool keyed = kind == Keyed;
            const std::unique_ptr<TSqlDataSet> owned = fillAndOpen(keyed, kind == Query);
            TSqlDataSet& set = *owned;
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            set.SetRecNo(kMarked);
            const int marked = tag->AsInteger();
            ASSERT_EQ(marked, order(kind == Query)[kMarked - 1]);
            const TBookmark mark = set.GetBookmark();
            set.Last();
            for (const QString& sql : QString::fromLatin1(c.change).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
                if (sql == QLatin1String("INSERT")) {
                    // records the table orders first: lower keys, lower row ids
                    otherExec(kind != Keyless || !sqlite() ? QStringLiteral("INSERT INTO p SELECT tag - 100000, v, 1 FROM p WHERE tag <= 300")
                                                           : QStringLiteral("INSERT INTO p (rowid, tag, v, n) SELECT rowid - 100000, tag + 100000, v, 1 FROM p WHERE tag <= 300"));
                } else if (sql == QLatin1String("VACUUM")) {
                    otherExec(sqlite() ? sql : QStringLiteral("VACUUM FULL p"));
                } else {
                    otherExec(sql.contains(QStringLiteral("%1")) ? sql.arg(marked) : sql);
                }
            }
            set.First();
            // a PostgreSQL table without a key is read through a cursor that
            // keeps its rows as they were
            const bool gone = c.gone && (keyed || sqlite());
            try {
                set.GotoBookmark(mark);
                EXPECT_FALSE(gone) << "went to " << tag->AsInteger();
                EXPECT_EQ(tag->AsInteger(), marked);
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(gone) << e.Message.toStdString();
                EXPECT_EQ(e.Message, QStringLiteral("Record not found"));
            }
        }
}

// A mark made before Refresh: of the current record, of one the window
// still holds, of one it let go of; on a table with a key, one without, a
// query and a table read whole; with nothing changed, after another program
// deleted or inserted records before it or deleted it, and after this data
// set's own insert, which moves the records it read to other places: the
// mark finds its record while it is there (never another record at its
// place), "Record not found" only when it is gone.
TEST_P(LostPlace, AMarkFindsItsRecordAfterARefresh) {
    constexpr int kMarked = 3000;
    enum Kind { Keyed, Keyless, Query, Whole };
    const char* const kindNames[] = {"keyed", "without a key", "a query", "read whole"};
    enum Then { Stay, Near, Far };
    const char* const thenNames[] = {"the current record", "one the window holds", "one the window let go of"};
    const struct {
        const char* what;
        const char* change;  // %1: the marked record's tag
        bool own;            // this data set inserts a record first
        bool gone;
    } cases[] = {
        {"nothing changed", "", false, false},
        {"ten records before it deleted", "DELETE FROM p WHERE tag BETWEEN 100 AND 109", false, false},
        {"300 records inserted before it", "INSERT INTO p SELECT tag - 100000, v, 1 FROM p WHERE tag <= 300", false, false},
        {"an own insert, ten records before it deleted", "DELETE FROM p WHERE tag BETWEEN 100 AND 109", true, false},
        {"it deleted", "DELETE FROM p WHERE tag = %1", false, true},
    };
    for (const Kind kind : {Keyed, Keyless, Query, Whole})
        for (const auto& c : cases)
            for (const Then then : {Stay, Near, Far}) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << kindNames[kind] << ", a mark of " << thenNames[then]);
                const std::unique_ptr<TSqlDataSet> owned =
                    fillAndOpen(kind == Keyed, kind == Query, kind == Whole ? TSqlReadingWay::Whole : TSqlReadingWay::Chosen);
                TSqlDataSet& set = *owned;
                TField* tag = set.FieldByName(QStringLiteral("tag"));
                if (c.own) {
                    // a record the database orders last, written before the first
                    set.Insert();
                    tag->SetAsInteger(kCount + 1);
                    set.FieldByName(QStringLiteral("v"))->SetAsInteger(9);
                    set.Post();
                }
                set.MoveBy(kMarked - 1);
                const int marked = tag->AsInteger();
                const TBookmark mark = set.GetBookmark();
                if (then == Near) set.MoveBy(-100);
                if (then == Far) set.First();
                const QString change = QString::fromLatin1(c.change);
                if (!change.isEmpty()) otherExec(change.contains(QStringLiteral("%1")) ? change.arg(marked) : change);
                set.Refresh();
                try {
                    set.GotoBookmark(mark);
                    EXPECT_FALSE(c.gone) << "went to " << tag->AsInteger();
                    EXPECT_EQ(tag->AsInteger(), marked);
                    EXPECT_TRUE(set.BookmarkValid(mark));
                } catch (const EDatabaseError& e) {
                    EXPECT_TRUE(c.gone) << e.Message.toStdString();
                    EXPECT_EQ(e.Message, QStringLiteral("Record not found"));
                }
                if (HasFailure()) return;
            }
}

INSTANTIATE_TEST_SUITE_P(Servers, LostPlace, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);
} // namespace
