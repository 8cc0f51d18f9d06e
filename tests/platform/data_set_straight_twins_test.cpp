// Walks straight on and back across this data set's own write, with no jump
// between: a PostgreSQL table without a key whose rows come in twins (each
// row's values twice, side by side), a query of such rows, and beside them a
// table with a key. Part-way into the records (within the first batch, or
// past it) the data set changes, inserts or deletes one record (maybe another
// program writes far from it too); then it walks on to the end, back to the
// first record and on again, visits every record and walks on from Locate,
// and each shows every row as often as the table holds it, without a box.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/sql_rows.h"
#include "tests/support/tag_rows.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {
enum class TwinsShape {
    KeylessTable,  // rows in twins, no key, opened as a table
    TwinQuery,     // the same rows through a query
    KeyedTable     // tags in twins, each row its own key
};

std::string twinsShapeName(const testing::TestParamInfo<TwinsShape>& info) {
    switch (info.param) {
    case TwinsShape::KeylessTable: return "PostgreSQLKeylessTable";
    case TwinsShape::TwinQuery: return "PostgreSQLTwinQuery";
    case TwinsShape::KeyedTable: return "PostgreSQLKeyedTable";
    }
    return {};
}

class StraightTwins : public testing::TestWithParam<TwinsShape> {
protected:
    // pairs of rows: more than a batch and the window of records together
    static constexpr int kPairs = (TSqlDataSet::kBatch + TDataSet::kRecordWindow + 600) / 2;
    static constexpr int kAppended = 777777;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::PostgreSQL, QStringLiteral("straight-twins-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool keyed() const { return GetParam() == TwinsShape::KeyedTable; }
    // g: rows of tags 1, 1, 2, 2, ...; without a key each pair alike (10 * tag,
    // tag, 0), with one the id numbering the rows.
    void fill() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER, v INTEGER)").arg(keyed() ? " PRIMARY KEY" : ""));
        ExecOn(db_, NumberedInsert(false, QStringLiteral("g"),
                                   keyed() ? QStringLiteral("i, (i + 1) / 2, 0") : QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2, 0"),
                                   2 * kPairs));
    }
    std::unique_ptr<TSqlDataSet> open() {
        return OpenTableOrQuery(db_, QStringLiteral("g"),
                                GetParam() == TwinsShape::TwinQuery ? QStringLiteral("SELECT id, tag, v FROM g") : QString());
    }
    // The tags from `from` on shown otherwise than the table holds them, but
    // for those shown within their range of counts (least, most).
    using TRanges = std::map<int, std::pair<int, int>>;
    static std::string notAsHeld(const std::map<int, int>& shown, const std::map<int, int>& want, int from,
                                 const TRanges& ranges) {
        std::string out;
        const auto fits = [&](int t, int got, int n) {
            const auto r = ranges.find(t);
            return r == ranges.end() ? got == n : got >= r->second.first && got <= r->second.second;
        };
        for (const auto& [t, n] : want) {
            const auto it = shown.find(t);
            const int got = it == shown.end() ? 0 : it->second;
            if (t >= from && !fits(t, got, n) && out.size() < 200)
                out += " " + std::to_string(t) + "x" + std::to_string(got) + " for " + std::to_string(n);
        }
        for (const auto& [t, n] : shown)
            if (t >= from && !want.count(t) && !fits(t, n, 0) && out.size() < 200)
                out += " extra " + std::to_string(t) + "x" + std::to_string(n);
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};
} // namespace

TEST_P(StraightTwins, WalksOnAndBackAcrossAnOwnWriteShowEachRowAsOftenAsTheTableHoldsIt) {
    using enum TOwnTagWrite;
    const char* const ownNames[] = {"edit", "insert", "delete"};
    // the records passed before the write: within the first batch, past it
    for (const int stop : {1100, TSqlDataSet::kBatch + 404})
        for (const TOwnTagWrite own : {Edit, Insert, Delete})
            for (const bool other : {false, true}) {
                const std::string what = "after " + std::to_string(stop) + " records, own " + ownNames[static_cast<int>(own)] +
                                         (other ? ", another program's writes" : "");
                SCOPED_TRACE(what);
                fill();
                const int stopTag = stop / 2 + 1;
                if (GetParam() == TwinsShape::TwinQuery && own != Insert) {
                    // a query finds the record it writes by its values: the one
                    // written is alone in them, its twin deleted beforehand
                    ExecOn(db_, QStringLiteral("DELETE FROM g WHERE ctid = (SELECT MIN(ctid) FROM g WHERE tag = %1)").arg(stopTag));
                }
                // the rows another program wrote show as they were or as they are
                TRanges maybe;
                if (other)
                    for (const int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kPairs - 100, kAppended}) maybe[t] = {0, 2};
                auto set = open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                std::map<int, int> onward, back, again, visited, located;
                std::string box;
                const char* phase = "the write";
                try {
                    for (int i = 0; i < stop; ++i) set->Next();
                    EXPECT_EQ(tag->AsInteger(), stopTag);
                    WriteOwnTag(*set, own, keyed() ? 10 * kAppended : 10 * stopTag);
                    if (other) {
                        ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag <= 10"));
                        ExecOn(other_, QStringLiteral("INSERT INTO g VALUES (%1, %2, 0), (%3, %2, 0)")
                                           .arg(keyed() ? kAppended : 10 * kAppended)
                                           .arg(kAppended)
                                           .arg(keyed() ? kAppended + 1 : 10 * kAppended));
                        ExecOn(other_, QStringLiteral("UPDATE g SET v = 2 WHERE tag = %1").arg(kPairs - 100));
                    }
                    constexpr int kMost = 4 * kPairs;
                    phase = "walk on";
                    for (int n = 0; n < kMost && !set->Eof(); ++n, set->Next()) ++onward[tag->AsInteger()];
                    phase = "walk back";
                    for (int n = 0; n < kMost && !set->Bof(); ++n, set->Prior()) ++back[tag->AsInteger()];
                    phase = "walk on again";
                    for (int n = 0; n < kMost && !set->Eof(); ++n, set->Next()) ++again[tag->AsInteger()];
                    phase = "visit";
                    set->ForEachRecord([&](int) { ++visited[tag->AsInteger()]; });
                    phase = "Locate";
                    const int target = stopTag + 3;
                    if (!set->Locate(QStringLiteral("tag"), target)) box = "Locate found nothing";
                    else if (tag->AsInteger() != target) box = "Locate on tag " + std::to_string(tag->AsInteger());
                    for (int n = 0; n < kMost && !set->Eof(); ++n, set->Next()) ++located[tag->AsInteger()];
                } catch (const EDatabaseError& e) {
                    box = std::string("box in ") + phase + ": " + e.Message.toStdString();
                }
                EXPECT_EQ(box, "");
                if (box.empty()) {
                    const std::map<int, int> want = TagCounts(other_);
                    // a walk that passed the record it inserted, or changed where the
                    // cursor holds it written anew (no jump since), does not show the
                    // database's row of it a second time
                    TRanges passed = maybe;
                    if (own == Insert || (own == Edit && !keyed())) passed[stopTag] = {want.at(stopTag) - 1, want.at(stopTag)};
                    EXPECT_EQ(notAsHeld(onward, want, stopTag + 1, passed), "") << "walk on";
                    EXPECT_EQ(notAsHeld(back, want, 0, passed), "") << "walk back";
                    EXPECT_EQ(notAsHeld(again, want, 0, passed), "") << "walk on again";
                    EXPECT_EQ(notAsHeld(visited, want, 0, maybe), "") << "visit";
                    EXPECT_EQ(notAsHeld(located, want, stopTag + 3, maybe), "") << "walk on from Locate";
                }
                set->Close();
            }
}

INSTANTIATE_TEST_SUITE_P(Cursor, StraightTwins, testing::Values(TwinsShape::KeylessTable, TwinsShape::TwinQuery, TwinsShape::KeyedTable),
                         twinsShapeName);

namespace {
// Walks after an own write of either twin and the moves made before them.
class TwinMoves : public StraightTwins {
protected:
    // How often each tag shows in a walk otherwise than the table holds it:
    // every tag where the walk reached that end (fromStart, toEnd), else the
    // ones between the least and the greatest it showed; loose: the tags
    // another program wrote, shown as they were or as they are. The record
    // the data set wrote (of tag written) shows where it was written or
    // where the database orders it, so a walk that did not reach both ends
    // may pass it by.
    // least: the walk started on the first record of that tag (Locate).
    static std::string walkDiffers(const std::map<int, int>& shown, const std::map<int, int>& want, bool fromStart,
                                   bool toEnd, TRanges loose, int written, std::optional<int> least = std::nullopt) {
        int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
        for (const auto& [t, n] : shown)
            if (!loose.count(t) && t != written) {
                lo = std::min(lo, t);
                hi = std::max(hi, t);
            }
        if (least) lo = *least - 1;
        if (fromStart) lo = std::numeric_limits<int>::min();
        if (toEnd) hi = std::numeric_limits<int>::max();
        if (!fromStart || !toEnd) {
            // among the records walked: at least its twins; else maybe itself
            const auto it = want.find(written);
            const int n = it == want.end() ? 0 : it->second;
            loose.emplace(written, std::pair(written > lo && written < hi ? std::max(n - 1, 0) : 0, n));
        }
        const auto within = [&](int t) { return loose.count(t) || (t > lo && t < hi); };
        std::map<int, int> inside, seen;
        for (const auto& [t, n] : want)
            if (within(t)) inside[t] = n;
        for (const auto& [t, n] : shown)
            if (within(t)) seen[t] = n;
        return notAsHeld(seen, inside, std::numeric_limits<int>::min(), loose);
    }
};

enum class TwinMove { None, Next, Prior, NextPrior, RecNoJump, LocateBack };
enum class TwinWalk { OnBackOn, BackOn, ShortBackOn, LocateOn, Visit };
} // namespace

// Either twin written (edited, a twin inserted before it, deleted), moves or
// none before the walk, then a walk of each shape, with and without another
// program's writes meanwhile: each walk shows each row as often as the table
// holds it (where it reached an end, every row; else the rows between the
// first and the last it showed).
TEST_P(TwinMoves, EitherTwinWrittenThenMovesThenEachWalkShowsEachRowAsOftenAsTheTableHoldsIt) {
    using enum TOwnTagWrite;
    const std::pair<TOwnTagWrite, const char*> owns[] = {{Edit, "edit"}, {Insert, "insert"}, {Delete, "delete"}};
    const std::pair<TwinMove, const char*> moves[] = {{TwinMove::None, "no move"},       {TwinMove::Next, "Next"},
                                                      {TwinMove::Prior, "Prior"},         {TwinMove::NextPrior, "Next, Prior"},
                                                      {TwinMove::RecNoJump, "a jump by record number"},
                                                      {TwinMove::LocateBack, "Locate back"}};
    const std::pair<TwinWalk, const char*> walks[] = {{TwinWalk::OnBackOn, "on, back, on"},
                                                      {TwinWalk::BackOn, "back, on"},
                                                      {TwinWalk::ShortBackOn, "short back, on"},
                                                      {TwinWalk::LocateOn, "Locate, on"},
                                                      {TwinWalk::Visit, "a visit"}};
    const bool query = GetParam() == TwinsShape::TwinQuery;
    // where the data set writes (within the first batch, or past it) and
    // whether another program writes too: drawn for each sequence
    std::mt19937 random(8211);
    for (const bool second : {false, true})
        for (const auto& [own, ownName] : owns)
            for (const auto& [move, moveName] : moves)
                for (const auto& [walkShape, walkName] : walks) {
                    const int stop = random() % 2 == 0 ? 1100 : TSqlDataSet::kBatch + 404;
                    const bool other = random() % 2 == 1;
                    const std::string what = "after " + std::to_string(stop) + " records, own " + ownName + " of the " +
                                             (second ? "second" : "first") + " twin, " + moveName + ", " + walkName +
                                             (other ? ", another program's writes" : "");
                    SCOPED_TRACE(what);
                    // the record written stands at place at, the first or second of its pair
                    const int at = second ? stop + (stop % 2 == 0 ? 1 : 0) : stop - (stop % 2 == 0 ? 0 : 1);
                    const int stopTag = at / 2 + 1;
                    // a query finds the record it writes by its values: the one
                    // written holds v = 1, its twin beside it v = 0
                    ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
                    ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
                    ExecOn(db_, NumberedInsert(false, QStringLiteral("g"),
                                               QStringLiteral("10 * ((i + 1) / 2), (i + 1) / 2, CASE WHEN i = %1 THEN 1 ELSE 0 END")
                                                   .arg(query && own != Insert ? at + 1 : 0),
                                               2 * kPairs));
                    TRanges loose;
                    if (other)
                        for (const int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kPairs - 100, kAppended}) loose[t] = {0, 2};
                    auto set = open();
                    TField* tag = set->FieldByName(QStringLiteral("tag"));
                    std::map<int, int> first, then, again;
                    bool firstStart = false, firstEnd = false, thenStart = false, twice = false, thrice = false;
                    std::string box;
                    const char* phase = "the write";
                    const auto walk = [&](std::map<int, int>& seen, bool back, int most = 4 * kPairs) {
                        for (int n = 0; n < most && !(back ? set->Bof() : set->Eof()); ++n) {
                            ++seen[tag->AsInteger()];
                            back ? set->Prior() : set->Next();
                        }
                    };
                    try {
                        for (int i = 0; i < at; ++i) set->Next();
                        EXPECT_EQ(tag->AsInteger(), stopTag);
                        WriteOwnTag(*set, own, 10 * stopTag);
                        if (other) {
                            ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag <= 10"));
                            ExecOn(other_, QStringLiteral("INSERT INTO g VALUES (%1, %2, 0), (%1, %2, 0)").arg(10 * kAppended).arg(kAppended));
                            ExecOn(other_, QStringLiteral("UPDATE g SET v = 2 WHERE tag = %1").arg(kPairs - 100));
                        }
                        phase = "the move";
                        switch (move) {
                        case TwinMove::None: break;
                        case TwinMove::Next: set->Next(); break;
                        case TwinMove::Prior: set->Prior(); break;
                        case TwinMove::NextPrior:
                            set->Next();
                            set->Prior();
                            break;
                        case TwinMove::RecNoJump: set->SetRecNo(set->RecNo() + 3); break;
                        case TwinMove::LocateBack:
                            if (!set->Locate(QStringLiteral("tag"), stopTag - 2)) box = "Locate back found nothing";
                            break;
                        }
                        phase = "the walk";
                        switch (walkShape) {
                        case TwinWalk::OnBackOn:
                            walk(first, false);
                            firstEnd = true;
                            walk(then, true);
                            thenStart = twice = true;
                            walk(again, false);
                            thrice = true;
                            break;
                        case TwinWalk::BackOn:
                            walk(first, true);
                            firstStart = true;
                            walk(then, false);
                            thenStart = twice = true;
                            break;
                        case TwinWalk::ShortBackOn:
                            // back, past the records in memory where the write is past them, not to the first
                            walk(first, true, std::max(set->RecNo() - 100, 1));
                            walk(then, false);
                            twice = true;
                            break;
                        case TwinWalk::LocateOn:
                            if (!set->Locate(QStringLiteral("tag"), stopTag + 3)) box = "Locate found nothing";
                            else if (tag->AsInteger() != stopTag + 3) box = "Locate on tag " + std::to_string(tag->AsInteger());
                            walk(first, false);
                            firstEnd = true;
                            break;
                        case TwinWalk::Visit:
                            set->ForEachRecord([&](int) { ++first[tag->AsInteger()]; });
                            firstStart = firstEnd = true;
                            break;
                        }
                    } catch (const EDatabaseError& e) {
                        box = std::string("box in ") + phase + ": " + e.Message.toStdString();
                    }
                    EXPECT_EQ(box, "");
                    if (box.empty()) {
                        const std::map<int, int> want = TagCounts(other_);
                        const std::string a =
                            walkDiffers(first, want, firstStart, firstEnd, loose, stopTag,
                                        walkShape == TwinWalk::LocateOn ? std::optional(stopTag + 3) : std::nullopt);
                        const std::string b = twice ? walkDiffers(then, want, thenStart, true, loose, stopTag) : "";
                        const std::string c = thrice ? walkDiffers(again, want, true, true, loose, stopTag) : "";
                        EXPECT_EQ(a, "") << "first walk";
                        EXPECT_EQ(b, "") << "second walk";
                        EXPECT_EQ(c, "") << "third walk";
                    }
                    set->Close();
                }
}

INSTANTIATE_TEST_SUITE_P(Cursor, TwinMoves, testing::Values(TwinsShape::KeylessTable, TwinsShape::TwinQuery), twinsShapeName);
