// A table without a key whose rows come in twins (each row's values twice,
// side by side), read through a held cursor on PostgreSQL and by batches on
// SQLite: after this data set's own insert, change or delete of a twin (of a
// record alone in its values through a query, which finds by values), a
// jump (Last, First, a far record number) reads the records again, and every
// walk, Locate and visit from there shows each row as often as the table
// holds it, without a box, also after another program's writes.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/sql_rows.h"
#include "tests/support/tag_rows.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {
struct TTwinsCase {
    TBackend Backend;
    bool Query;  // through a query, else opened as a table
};

std::string twinsCaseName(const testing::TestParamInfo<TTwinsCase>& info) {
    return std::string(info.param.Backend == TBackend::SQLite ? "SQLite" : "PostgreSQL") + (info.param.Query ? "Query" : "Table");
}

class HeldTwins : public testing::TestWithParam<TTwinsCase> {
protected:
    // pairs of twins: more rows than a batch and the window of records together
    static constexpr int kPairs = (TSqlDataSet::kBatch + TDataSet::kRecordWindow + 600) / 2;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("held-twins-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool sqlite() const { return GetParam().Backend == TBackend::SQLite; }
    // g: the pairs of rows (10 * tag, tag, 0), tag 1, 1, 2, 2, ...
    void fill() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
        ExecOn(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2, 0"), 2 * kPairs));
    }
    std::unique_ptr<TSqlDataSet> open() {
        return OpenTableOrQuery(db_, QStringLiteral("g"), GetParam().Query ? QStringLiteral("SELECT id, tag, v FROM g") : QString());
    }
    // The tags shown otherwise than the table holds them (maybe: tags another
    // program wrote, shown at most twice).
    static std::string notAsHeld(const std::map<int, int>& shown, const std::map<int, int>& want, int maybeFrom) {
        std::string out;
        const auto maybe = [&](int t) { return t <= 10 || t == 5000 || t >= maybeFrom; };
        for (const auto& [t, n] : want)
            if (const auto it = shown.find(t); !maybe(t) && (it == shown.end() || it->second != n) && out.size() < 160)
                out += " " + std::to_string(t) + "x" + std::to_string(it == shown.end() ? 0 : it->second) + " for " + std::to_string(n);
        for (const auto& [t, n] : shown)
            if ((!want.count(t) && !maybe(t)) || (maybe(t) && n > 2))
                if (out.size() < 160) out += " extra " + std::to_string(t) + "x" + std::to_string(n);
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};
} // namespace

// Far into the table, the data set changes, inserts or deletes one twin (and
// maybe another program deletes pairs, appends a pair and changes one), then
// jumps and walks as a grid, a report, Locate or a chart does.
TEST_P(HeldTwins, EachRowShowsAsOftenAsTheTableHoldsItAfterAnOwnWrite) {
    using enum TOwnTagWrite;
    enum Jump { LastFirst, LastBackFirst, FarRecNoFirst, FirstOnly };
    enum Then { WalkOn, WalkBack, OnBackOn, LocateOn, Visit };
    const char* const ownNames[] = {"edit", "insert", "delete"};
    const char* const jumpNames[] = {"Last, First", "Last, walk back, First", "far RecNo, First", "First"};
    const char* const thenNames[] = {"walk on", "walk back", "on, back, on", "Locate, on", "visit"};
    constexpr int kAppended = 777777;
    int sequence = 0;
    for (const TOwnTagWrite own : {Edit, Insert, Delete})
        for (const Jump jump : {LastFirst, LastBackFirst, FarRecNoFirst, FirstOnly})
            for (const Then then : {WalkOn, WalkBack, OnBackOn, LocateOn, Visit}) {
                // another program writes in every third sequence
                const bool other = ++sequence % 3 == 0;
                const bool grid = sequence % 2 == 0;
                const std::string what = std::string("own ") + ownNames[static_cast<int>(own)] + (other ? " and others" : "") + ", " +
                                         jumpNames[jump] + ", " + thenNames[then] + (grid ? " (as a grid)" : "");
                SCOPED_TRACE(what);
                fill();
                if (GetParam().Query) {
                    // a query finds the record it writes by its values, so twins refuse a
                    // write: the record it stands on there is alone in its values
                    const int lone = grid ? 1126 : 1106;
                    ExecOn(db_, QStringLiteral("DELETE FROM g WHERE %1 = (SELECT MIN(%1) FROM g WHERE tag = %2)")
                                    .arg(sqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid")).arg(lone));
                }
                auto set = open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                const auto shown = [&] {
                    if (!grid) return;
                    for (int r = set->RecNo(); r < set->RecNo() + 10 && r <= set->FetchedCount(); ++r) (void)tag->ValueAt(r);
                };
                std::map<int, int> seen;
                std::string box;
                try {
                    if (grid) {
                        set->FetchMore(100);
                        while (set->RecNo() < 2251) {
                            if (set->RecNo() + 20 > set->FetchedCount() && set->CanFetchMore()) set->FetchMore(100);
                            set->SetRecNo(set->RecNo() + 9);
                            shown();
                        }
                    } else {
                        for (int i = 1; i < 2211 && !set->Eof(); ++i) set->Next();
                    }
                    WriteOwnTag(*set, own, 10 * tag->AsInteger());
                    if (other) {
                        ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag <= 10"));
                        ExecOn(other_, QStringLiteral("INSERT INTO g VALUES (%1, %2, 0), (%1, %2, 0)").arg(10 * kAppended).arg(kAppended));
                        ExecOn(other_, QStringLiteral("UPDATE g SET v = 2 WHERE tag = 5000"));
                    }
                    switch (jump) {
                    case LastFirst: set->Last(); break;
                    case LastBackFirst:
                        set->Last();
                        for (int i = 0; i < 2 * kPairs - 2300 && !set->Bof(); ++i) set->Prior();
                        break;
                    case FarRecNoFirst: set->SetRecNo(2 * kPairs - 5); break;
                    case FirstOnly: break;
                    }
                    shown();
                    set->First();
                    if (grid) {
                        set->FetchMore(256);
                        shown();
                    }
                    switch (then) {
                    case WalkOn:
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) ++seen[tag->AsInteger()];
                        break;
                    case WalkBack:
                        set->Last();
                        for (int n = 0; n < 4 * kPairs && !set->Bof(); ++n, set->Prior()) ++seen[tag->AsInteger()];
                        break;
                    case OnBackOn:
                        for (int i = 0; i < 2300 && !set->Eof(); ++i) set->Next();
                        while (!set->Bof()) set->Prior();
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) ++seen[tag->AsInteger()];
                        break;
                    case LocateOn: {
                        const int target = kPairs - 200;
                        if (!set->Locate(QStringLiteral("tag"), target)) box = "Locate found nothing";
                        else if (tag->AsInteger() != target) box = "Locate on tag " + std::to_string(tag->AsInteger());
                        set->First();
                        for (int n = 0; n < 4 * kPairs && !set->Eof(); ++n, set->Next()) ++seen[tag->AsInteger()];
                        break;
                    }
                    case Visit: set->ForEachRecord([&](int) { ++seen[tag->AsInteger()]; }); break;
                    }
                } catch (const EDatabaseError& e) {
                    box = "box: " + e.Message.toStdString();
                }
                EXPECT_EQ(box.empty() ? notAsHeld(seen, TagCounts(other_), kAppended) : box, "");
                set->Close();
            }
}

INSTANTIATE_TEST_SUITE_P(Cursor, HeldTwins,
                         testing::Values(TTwinsCase{TBackend::PostgreSQL, false}, TTwinsCase{TBackend::PostgreSQL, true},
                                         TTwinsCase{TBackend::SQLite, false}),
                         twinsCaseName);
