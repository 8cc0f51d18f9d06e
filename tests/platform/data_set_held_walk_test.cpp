// Walks through a PostgreSQL server-side cursor (a table without a key, a
// query) after this data set's own inserts, changes and deletes mixed with
// another program's inserts, updates and deletes: each walk from a jump to
// an end shows every record still there once, numbered one by one up to the
// count the data set gives.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
// What the data set reads through its held cursor.
enum class Shape {
    KeylessTable,  // a table without a key, opened as a table
    KeylessQuery,  // the same table through a query
    KeyedQuery     // a table with a key through a query in the key's order
};

std::string shapeName(const testing::TestParamInfo<Shape>& info) {
    switch (info.param) {
    case Shape::KeylessTable: return "KeylessTable";
    case Shape::KeylessQuery: return "KeylessQuery";
    case Shape::KeyedQuery: return "KeyedQuery";
    }
    return {};
}

class HeldWalk : public testing::TestWithParam<Shape> {
protected:
    // larger than a batch and the window of records together
    static constexpr int kRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::PostgreSQL, QStringLiteral("held-walk-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    // The table g of kRows records: ids 10, 20, ..., tags 1, 2, ...
    void fill() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        ExecOn(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER, v INTEGER)")
                        .arg(GetParam() == Shape::KeyedQuery ? QStringLiteral(" PRIMARY KEY") : QString()));
        ExecOn(db_, NumberedInsert(false, QStringLiteral("g"), QStringLiteral("10 * i, i, 0"), kRows));
    }
    std::unique_ptr<TSqlDataSet> open() {
        std::unique_ptr<TSqlDataSet> set;
        if (GetParam() == Shape::KeylessTable) {
            auto t = std::make_unique<TADOTable>();
            t->TableName = QStringLiteral("g");
            set = std::move(t);
        } else {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = GetParam() == Shape::KeyedQuery ? QStringLiteral("SELECT id, tag, v FROM g ORDER BY id")
                                                     : QStringLiteral("SELECT id, tag, v FROM g");
            set = std::move(q);
        }
        set->SetConnection(db_);
        set->Open();
        return set;
    }
    // The tags the table holds now.
    std::set<int> tags() {
        std::set<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
        while (q.next()) out.insert(q.value(0).toInt());
        return out;
    }
    // A walk from the first record to the end, or from the last to the
    // start: the tags shown, each counted, and what is wrong with the record
    // numbers on the way (RecNo one by one from 1 to RecordCount).
    struct TWalk {
        std::map<int, int> Shown;
        int Steps = 0;
        std::string Numbers;
    };
    static TWalk walk(TDataSet& set, bool forward) {
        TWalk w;
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        forward ? set.First() : set.Last();
        const int count = set.RecordCount();
        int expected = forward ? 1 : count;
        for (int n = 0; n <= 3 * kRows && !(forward ? set.Eof() : set.Bof()); ++n) {
            if (tag->IsNull()) w.Numbers += " an empty record";
            ++w.Shown[tag->AsInteger()];
            ++w.Steps;
            if (set.RecNo() != expected && w.Numbers.size() < 120)
                w.Numbers += " RecNo " + std::to_string(set.RecNo()) + " for " + std::to_string(expected);
            expected += forward ? 1 : -1;
            forward ? set.Next() : set.Prior();
        }
        if (w.Steps != count) w.Numbers += " " + std::to_string(w.Steps) + " records of a count of " + std::to_string(count);
        return w;
    }
    // The records of want not shown once, and those shown that may not be
    // (maybe: each at most once).
    static std::string notOnce(const std::map<int, int>& shown, const std::set<int>& want, const std::set<int>& maybe) {
        std::string out;
        for (const int t : want)
            if (const auto it = shown.find(t); (it == shown.end() || it->second != 1) && out.size() < 160)
                out += " " + std::to_string(t) + "x" + std::to_string(it == shown.end() ? 0 : it->second);
        for (const auto& [t, n] : shown)
            if (!want.count(t) && (!maybe.count(t) || n > 1) && out.size() < 160)
                out += " extra " + std::to_string(t) + "x" + std::to_string(n);
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};
} // namespace

namespace {
// The data set's own write where it stands: a delete, a change of the key to
// 5, or an insert of tag 100000.
enum class TOwn { Delete, Edit, Insert };
void ownWrite(TSqlDataSet& set, TOwn own) {
    switch (own) {
    case TOwn::Delete: set.Delete(); break;
    case TOwn::Edit:
        set.Edit();
        set.FieldByName(QStringLiteral("id"))->SetAsInteger(5);
        set.Post();
        break;
    case TOwn::Insert:
        set.Insert();
        set.FieldByName(QStringLiteral("id"))->SetAsInteger(99995);
        set.FieldByName(QStringLiteral("tag"))->SetAsInteger(100000);
        set.FieldByName(QStringLiteral("v"))->SetAsInteger(0);
        set.Post();
        break;
    }
}
} // namespace

// Another program updates a seventh of the records (PostgreSQL writes them
// anew, elsewhere in the table) and deletes a few, the data set then writes
// one record of its own; the walks from either end show each record once.
TEST_P(HeldWalk, AWalkFromAnEndAfterAnOwnWriteAndAnotherProgramsUpdates) {
    using enum TOwn;
    const struct {
        const char* what;
        int at;     // the record the data set stands on: 0 the last
        TOwn own;
    } cases[] = {
        {"own delete of the last", 0, Delete},
        {"own delete of record 280", 280, Delete},
        {"own change of the last", 0, Edit},
        {"own insert before record 3000", 3000, Insert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill();
        auto set = open();
        set->SetRecNo(280);
        set->Last();
        if (c.at > 0) set->SetRecNo(c.at);
        ExecOn(other_, QStringLiteral("UPDATE g SET v = v + 1 WHERE tag % 7 = 1"));
        ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag BETWEEN 40 AND 46"));
        std::set<int> gone;
        for (int t = 40; t <= 46; ++t) gone.insert(t);
        ownWrite(*set, c.own);
        const std::set<int> want = tags();
        for (const bool forward : {false, true}) {
            const TWalk w = walk(*set, forward);
            EXPECT_EQ(notOnce(w.Shown, want, gone) + w.Numbers, "") << (forward ? "First to the end" : "Last to the start");
        }
        set->Close();
    }
}

// After another program's updates (of other records) and deletes and the
// data set's own delete, change or insert, Locate and a bookmark made before
// land on their record,
// and the walks from it to either end together show each record once.
TEST_P(HeldWalk, ALocateOrABookmarkAfterAnOwnWriteAndTheWalksFromIt) {
    using enum TOwn;
    const char* const ownNames[] = {"own delete", "own change", "own insert"};
    for (const TOwn own : {Delete, Edit, Insert})
        for (const bool byMark : {false, true})
            for (const int target : {282, 2502}) {
                SCOPED_TRACE(testing::Message() << ownNames[static_cast<int>(own)] << (byMark ? ", bookmark of " : ", Locate of ") << target);
                fill();
                auto set = open();
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                set->SetRecNo(target);
                const TBookmark mark = set->GetBookmark();
                set->Last();
                set->SetRecNo(3000);
                ExecOn(other_, QStringLiteral("UPDATE g SET v = v + 1 WHERE tag % 7 = 1"));
                ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag BETWEEN 40 AND 46"));
                std::set<int> gone;
                for (int t = 40; t <= 46; ++t) gone.insert(t);
                ownWrite(*set, own);
                const std::set<int> want = tags();
                if (byMark) set->GotoBookmark(mark);
                else EXPECT_TRUE(set->Locate(QStringLiteral("tag"), target));
                EXPECT_EQ(tag->AsInteger(), target) << "lands on";
                // on from it to the end, then back from it to the start
                std::map<int, int> shown;
                for (int n = 0; n <= 3 * kRows && !set->Eof(); ++n) {
                    ++shown[tag->AsInteger()];
                    set->Next();
                }
                if (byMark) set->GotoBookmark(mark);
                else set->Locate(QStringLiteral("tag"), target);
                set->Prior();
                for (int n = 0; n <= 3 * kRows && !set->Bof(); ++n) {
                    ++shown[tag->AsInteger()];
                    set->Prior();
                }
                EXPECT_EQ(notOnce(shown, want, gone), "");
                set->Close();
                if (HasFailure()) return;
            }
}

// Random sequences of moves, the data set's own inserts, changes and
// deletes, and another program's inserts, updates and deletes, then the
// walks from either end: each record that stayed once, one another program
// added or deleted at most once, one the data set deleted never, and the
// record numbers one by one up to the count.
TEST_P(HeldWalk, OwnAndOtherWritesAmongMovesShowEachRecordOnceFromAnEnd) {
    constexpr int kSequences = 12;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        const unsigned seed = 7100u + static_cast<unsigned>(sequence);
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::string log = "seed " + std::to_string(seed) + ":";
        fill();
        auto set = open();
        TField* tag = set->FieldByName(QStringLiteral("tag"));
        TField* id = set->FieldByName(QStringLiteral("id"));
        std::set<int> maybe;  // tags another program added or deleted
        std::set<int> updated;  // another program changed the records of these tags modulo 7
        int nextTag = 100000, nextId = 10 * kRows + 5;
        const int steps = pick(4, 9);
        for (int s = 0; s < steps; ++s) {
            try {
                switch (pick(0, 10)) {
                case 0: set->First(); log += " First"; break;
                case 1: set->Last(); log += " Last"; break;
                case 2: {
                    const int r = pick(1, set->RecordCount());
                    set->SetRecNo(r);
                    log += " RecNo(" + std::to_string(r) + ")";
                    break;
                }
                case 3: {
                    const bool on = pick(0, 1) == 1;
                    const int n = pick(1, 3000);
                    for (int i = 0; i < n && !(on ? set->Eof() : set->Bof()); ++i) on ? set->Next() : set->Prior();
                    log += std::string(" walk ") + (on ? "+" : "-") + std::to_string(n);
                    break;
                }
                case 4: {
                    const int mod = pick(0, 6);
                    ExecOn(other_, QStringLiteral("UPDATE g SET v = v + 1 WHERE tag % 7 = %1").arg(mod));
                    updated.insert(mod);
                    log += " other:update";
                    break;
                }
                case 5: {
                    const int n = pick(1, 300);
                    QStringList values;
                    for (int i = 0; i < n; ++i) {
                        maybe.insert(nextTag);
                        values << QStringLiteral("(%1, %2, 0)").arg(nextId++).arg(nextTag++);
                    }
                    ExecOn(other_, QStringLiteral("INSERT INTO g (id, tag, v) VALUES %1").arg(values.join(u',')));
                    log += " other:insert " + std::to_string(n);
                    break;
                }
                case 6: {
                    const int from = pick(1, kRows), n = pick(1, 500);
                    for (int t = from; t < from + n; ++t) maybe.insert(t);
                    ExecOn(other_, QStringLiteral("DELETE FROM g WHERE tag BETWEEN %1 AND %2").arg(from).arg(from + n - 1));
                    log += " other:delete " + std::to_string(n) + "@" + std::to_string(from);
                    break;
                }
                case 7:
                    if (!set->IsEmpty()) {
                        const int t = tag->AsInteger();
                        log += " own:delete(" + std::to_string(t) + ")";
                        set->Delete();
                    }
                    break;
                case 8:
                    if (!set->IsEmpty()) {
                        log += " own:edit(" + std::to_string(tag->AsInteger()) + ")";
                        set->Edit();
                        id->SetAsInteger(nextId++);
                        set->Post();
                    }
                    break;
                default:
                    log += " own:insert(" + std::to_string(nextTag) + ")";
                    set->Insert();
                    id->SetAsInteger(nextId++);
                    tag->SetAsInteger(nextTag++);
                    set->FieldByName(QStringLiteral("v"))->SetAsInteger(0);
                    set->Post();
                    break;
                }
            } catch (const EDatabaseError& e) {
                // a write of a record another program changed or deleted since it was read
                const bool changed = !set->IsEmpty() && (updated.count(tag->AsInteger() % 7) || maybe.count(tag->AsInteger()));
                if (!e.Message.startsWith(QStringLiteral("Row cannot be located")) || !changed)
                    ADD_FAILURE() << log << ": " << e.Message.toStdString();
                log += "=refused";
                if (set->State() == dsEdit || set->State() == dsInsert) set->Cancel();
            }
        }
        const std::set<int> want = [&] {
            std::set<int> stayed;
            for (const int t : tags())
                if (!maybe.count(t)) stayed.insert(t);
            return stayed;
        }();
        for (const bool forward : {false, true}) {
            const TWalk w = walk(*set, forward);
            EXPECT_EQ(notOnce(w.Shown, want, maybe) + w.Numbers, "") << log << (forward ? ": First to the end" : ": Last to the start");
        }
        set->Close();
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Cursor, HeldWalk, testing::Values(Shape::KeylessTable, Shape::KeylessQuery, Shape::KeyedQuery), shapeName);
