// Walks forward and back through tables larger than a batch while this data
// set writes (inserts, key changes, deletes) and another program inserts,
// deletes, changes keys and values and compacts the file (VACUUM), at
// random points of random, seeded sequences; on keyed, keyless and case-twin
// tables, with each way of reading alike, against an SQLite file and a
// private PostgreSQL server. Every walk is checked against the table: a
// record that stayed is shown exactly once; a record another program added
// or removed meanwhile at most once; a record whose key another program
// moved meanwhile at most twice (docs/platform.md); and a walk that cannot
// tell where it is says so instead of skipping records.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace walk_test {
enum class Kind { Keyed, Keyless, CaseTwins };

// Inserts a record of id k tagged tagValue, as a random sequence's step
// written down in log.
void InsertTagged(TDataSet& set, TField& id, TField& tag, int k, int tagValue, std::string& log) {
    set.Insert();
    id.SetAsInteger(k);
    tag.SetAsInteger(tagValue);
    set.Post();
    log += " insert(" + std::to_string(tagValue) + " at " + std::to_string(k) + ")";
}

struct TCase {
    TBackend Backend;
    TSqlReadingWay Way;
};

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

// What one record is at a moment: its key and whether it is in the table.
struct TRow {
    int Key = 0;
    bool Present = true;
};

// What happened to a record during a walk.
struct THistory {
    bool AtStart = false;
    bool Added = false;         // by another program
    bool RemovedByOther = false;
    bool MovedByOther = false;  // its key changed by another program
    bool Own = false;           // inserted or its key changed by this data set
};

class WalkOnce : public testing::TestWithParam<TCase> {
protected:
    static constexpr int kRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;

    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("walk-test-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool sqlite() const { return GetParam().Backend == TBackend::SQLite; }
    void run(const QSqlDatabase& db, const QString& sql) { ExecOn(db, sql); }
    // Whether the way of reading reads this kind of table.
    bool reads(Kind kind) const {
        const TSqlReadingWay way = GetParam().Way;
        if (sqlite()) return kind != Kind::CaseTwins && way != TSqlReadingWay::HeldCursor;
        // a PostgreSQL table without a key has no order to read by key or position in
        return kind != Kind::Keyless || way == TSqlReadingWay::Whole || way == TSqlReadingWay::HeldCursor ||
               way == TSqlReadingWay::Chosen;
    }
    QString key(Kind kind) const { return kind == Kind::CaseTwins ? QStringLiteral("\"NAME\"") : QStringLiteral("id"); }

    // The table w of kRows records, keys 2, 4, ... and tags 1, 2, ...; the
    // case twins' text column runs the other way, so that an order by it is
    // seen.
    void fill(Kind kind) {
        run(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
        switch (kind) {
        case Kind::Keyed: run(db_, QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER)")); break;
        case Kind::Keyless: run(db_, QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER, v INTEGER)")); break;
        case Kind::CaseTwins: run(db_, QStringLiteral("CREATE TABLE w (name TEXT, \"NAME\" INTEGER PRIMARY KEY, tag INTEGER)")); break;
        }
        const QString values = kind == Kind::CaseTwins ? QStringLiteral("lpad((%1 - i)::text, 6, '0'), 2 * i, i").arg(kRows)
                                                       : QStringLiteral("2 * i, i, 0");
        run(db_, NumberedInsert(sqlite(), QStringLiteral("w"), values, kRows));
        rows_.clear();
        keys_.clear();
        for (int i = 1; i <= kRows; ++i) {
            rows_[i] = {2 * i, true};
            keys_.insert(2 * i);
        }
        nextTag_ = kRows + 1;
    }

    std::unique_ptr<TADOTable> open(Kind kind) {
        auto t = std::make_unique<TADOTable>();
        t->SetConnection(db_);
        t->TableName = QStringLiteral("w");
        t->IndexFieldNames = kind == Kind::Keyless ? QString() : (kind == Kind::CaseTwins ? QStringLiteral("NAME") : QStringLiteral("id"));
        t->Reading = GetParam().Way;
        t->Open();
        return t;
    }

    // A key no record has, anywhere in the table's range or past it.
    int freeKey(std::mt19937& random) {
        std::uniform_int_distribution<int> pick(0, 2 * kRows + 400);
        for (;;) {
            const int k = pick(random) | 1;
            if (keys_.insert(k).second) return k;
        }
    }
    // A record in the table.
    int someTag(std::mt19937& random) {
        std::uniform_int_distribution<int> pick(1, nextTag_ - 1);
        for (;;) {
            const int tag = pick(random);
            if (rows_.count(tag) && rows_[tag].Present) return tag;
        }
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
    std::map<int, TRow> rows_;  // by tag
    std::set<int> keys_;        // every key given out
    int nextTag_ = 1;
};

// A post (or a delete) of the current record; false, and the edit
// cancelled, where another program changed or renumbered the record read, so
// that the write finds it no more.
bool posted(TDataSet& set, bool remove = false) {
    try {
        if (remove) set.Delete();
        else set.Post();
        return true;
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Row cannot be located"))) << e.Message.toStdString();
        set.Cancel();
        return false;
    }
}

// The message of a walk that cannot tell which records follow.
bool saysItLostItsPlace(const EDatabaseError& e) { return e.Message.contains(QStringLiteral("read it again")); }

TEST_P(WalkOnce, EveryRecordOnceWhateverThisDataSetAndAnotherProgramWrite) {
    constexpr int kSequences = 8;
    constexpr qint64 kBudgetMs = 40000;
    QElapsedTimer clock;
    clock.start();
    int walks = 0, lost = 0;
    for (const Kind kind : {Kind::Keyed, Kind::Keyless, Kind::CaseTwins}) {
        if (!reads(kind)) continue;
        for (int sequence = 0; sequence < kSequences && clock.elapsed() < kBudgetMs; ++sequence) {
            const unsigned seed = 1000u * static_cast<unsigned>(kind) + static_cast<unsigned>(sequence);
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", seed " << seed);
            std::mt19937 random(seed);
            fill(kind);
            auto set = open(kind);
            const QString keyName = kind == Kind::CaseTwins ? QStringLiteral("NAME") : QStringLiteral("id");
            TField* keyField = set->FieldByName(keyName);
            TField* tagField = set->FieldByName(QStringLiteral("tag"));
            ASSERT_EQ(keyField->FieldName(), keyName);
            const bool forward = random() % 2 == 0;
            // the steps at which something is written
            std::set<int> events;
            std::uniform_int_distribution<int> step(0, kRows);
            while (events.size() < 8) events.insert(step(random));
            std::map<int, THistory> history;
            for (const auto& entry : rows_) history[entry.first].AtStart = true;
            std::map<int, int> shown;  // tag: times shown
            std::vector<int> order;    // the keys shown, in the walk's order (own key changes left out)
            bool saidSo = false;
            const QString k = key(kind);
            try {
                if (forward) set->First();
                else set->Last();
                int last = -1;  // the tag shown last
                for (int at = 0; forward ? !set->Eof() : !set->Bof(); ++at) {
                    const int tag = tagField->AsInteger();
                    if (tag != last) {
                        ++shown[tag];
                        if (!history[tag].Own) order.push_back(keyField->AsInteger());
                    }
                    last = tag;
                    bool moved = false;
                    if (events.count(at)) {
                        switch (random() % 9) {
                        case 0: {  // another program adds a record
                            const int t = nextTag_++;
                            const int key = freeKey(random);
                            rows_[t] = {key, true};
                            history[t].Added = true;
                            run(other_, kind == Kind::CaseTwins
                                            ? QStringLiteral("INSERT INTO w VALUES ('x', %1, %2)").arg(key).arg(t)
                                            : QStringLiteral("INSERT INTO w VALUES (%1, %2, 0)").arg(key).arg(t));
                            break;
                        }
                        case 1: {  // another program deletes a run of up to 100 records
                            const int from = rows_[someTag(random)].Key;
                            const int to = from + 2 * static_cast<int>(random() % 100);
                            for (auto& [t, row] : rows_)
                                if (row.Present && row.Key >= from && row.Key <= to) {
                                    row.Present = false;
                                    history[t].RemovedByOther = true;
                                }
                            run(other_, QStringLiteral("DELETE FROM w WHERE %1 BETWEEN %2 AND %3").arg(k).arg(from).arg(to));
                            break;
                        }
                        case 2: {  // another program changes a record's key
                            const int t = someTag(random);
                            const int key = freeKey(random);
                            run(other_, QStringLiteral("UPDATE w SET %1 = %2 WHERE tag = %3").arg(k).arg(key).arg(t));
                            rows_[t].Key = key;
                            // PostgreSQL keeps a changed row of a table without a key elsewhere
                            if (kind != Kind::Keyless || !sqlite()) history[t].MovedByOther = true;
                            break;
                        }
                        case 3: {  // another program changes a value
                            const int t = someTag(random);
                            run(other_, kind == Kind::CaseTwins ? QStringLiteral("UPDATE w SET name = 'changed' WHERE tag = %1").arg(t)
                                                                : QStringLiteral("UPDATE w SET v = v + 1 WHERE tag = %1").arg(t));
                            if (kind == Kind::Keyless && !sqlite()) history[t].MovedByOther = true;
                            break;
                        }
                        case 4:  // another program compacts the table
                            run(other_, sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL w"));
                            break;
                        case 5: {  // this data set inserts a record before the current one
                            const int t = nextTag_++;
                            const int key = freeKey(random);
                            set->Insert();
                            keyField->SetAsInteger(key);
                            tagField->SetAsInteger(t);
                            if (!posted(*set)) break;
                            rows_[t] = {key, true};
                            history[t].Own = true;
                            ++shown[t];
                            last = t;
                            // forward: the record it was inserted before comes next, shown already
                            if (forward) {
                                set->Next();
                                last = tag;
                            }
                            break;
                        }
                        case 6: {  // this data set changes the current record's key
                            const int key = freeKey(random);
                            set->Edit();
                            keyField->SetAsInteger(key);
                            if (!posted(*set)) break;
                            rows_[tag].Key = key;
                            history[tag].Own = true;
                            break;
                        }
                        case 7:  // this data set deletes the current record
                            if (!posted(*set, true)) break;
                            rows_[tag].Present = false;
                            // the record that is current now is shown next unless it was already
                            moved = !set->IsEmpty() && shown.count(tagField->AsInteger()) == 0;
                            last = -1;
                            break;
                        default: {  // another program deletes the record read last... or one ahead
                            const int t = someTag(random);
                            rows_[t].Present = false;
                            history[t].RemovedByOther = true;
                            run(other_, QStringLiteral("DELETE FROM w WHERE tag = %1").arg(t));
                            break;
                        }
                        }
                    }
                    if (moved) continue;
                    if (forward) set->Next();
                    else set->Prior();
                }
            } catch (const EDatabaseError& e) {
                ASSERT_TRUE(saysItLostItsPlace(e)) << e.Message.toStdString();
                saidSo = true;
                ++lost;
            }
            ++walks;
            for (const auto& [tag, h] : history) {
                const int times = shown.count(tag) ? shown[tag] : 0;
                SCOPED_TRACE(testing::Message() << "tag " << tag << " key " << rows_[tag].Key);
                if (h.MovedByOther) {
                    EXPECT_LE(times, 2);
                } else if (h.Added || h.RemovedByOther || saidSo) {
                    EXPECT_LE(times, 1);
                } else {
                    EXPECT_EQ(times, 1);
                }
            }
            // a walk goes in the order of the keys
            if (kind != Kind::Keyless)
                for (size_t i = 1; i < order.size(); ++i)
                    if (forward ? order[i] <= order[i - 1] : order[i] >= order[i - 1]) {
                        ADD_FAILURE() << "key " << order[i] << " after " << order[i - 1];
                        break;
                    }
            set->Close();
            if (HasFailure()) return;
        }
    }
    std::printf("%d walks, %d of them said they lost their place\n", walks, lost);
    EXPECT_LE(lost * 4, walks) << "most walks should know where they are";
}

// Random sequences of this data set's own inserts, key changes and deletes
// (and another program's inserts and deletes between them) at random places,
// each followed by First or Last: the jump lands on the record the database
// orders first or last, and the walk from there to the other end shows the
// records exactly as the database orders them (a result read whole keeps its
// own records where they were written: each once).
TEST_P(WalkOnce, AJumpToAnEndAfterOwnWritesLandsWhereTheDatabaseOrders) {
    constexpr int kSequences = 6;
    const bool whole = GetParam().Way == TSqlReadingWay::Whole;
    for (const Kind kind : {Kind::Keyed, Kind::Keyless, Kind::CaseTwins}) {
        if (!reads(kind)) continue;
        // PostgreSQL shows a table without a key in no order of its own
        const bool ordered = !whole && (kind != Kind::Keyless || sqlite());
        const QString keyName = kind == Kind::CaseTwins ? QStringLiteral("NAME") : QStringLiteral("id");
        const QString k = key(kind);
        fill(kind);
        for (int sequence = 0; sequence < kSequences; ++sequence) {
            const unsigned seed = 5000u + 100u * static_cast<unsigned>(kind) + static_cast<unsigned>(sequence);
            std::mt19937 random(seed);
            std::string log = "seed " + std::to_string(seed) + ":";
            SCOPED_TRACE(testing::Message() << "kind " << int(kind));
            auto set = open(kind);
            TField* keyField = set->FieldByName(keyName);
            TField* tagField = set->FieldByName(QStringLiteral("tag"));
            // the tags as the database orders them now
            const auto table = [&] {
                std::vector<int> tags;
                QSqlQuery q(other_);
                const QString order = kind == Kind::Keyless ? (sqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid")) : k;
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w ORDER BY %1").arg(order))) << q.lastError().text().toStdString();
                while (q.next()) tags.push_back(q.value(0).toInt());
                return tags;
            };
            const int writes = 1 + static_cast<int>(random() % 3);
            for (int w = 0; w < writes; ++w) {
                // somewhere: near the start, in the middle, near the end
                switch (random() % 4) {
                case 0: set->First(); set->MoveBy(static_cast<int>(random() % 20)); log += " first"; break;
                case 1: set->SetRecNo(1 + static_cast<int>(random() % kRows)); log += " recno"; break;
                case 2: set->Last(); set->MoveBy(-static_cast<int>(random() % 20)); log += " last"; break;
                default: break;
                }
                // a key near the start, near the end or anywhere
                const auto ownKey = [&] {
                    const int where = static_cast<int>(random() % 3);
                    for (;;) {
                        const int key = where == 0 ? 1 + 2 * static_cast<int>(random() % 100)
                                      : where == 1 ? 2 * kRows + 1 + 2 * static_cast<int>(random() % 200)
                                                   : freeKey(random);
                        if (keys_.insert(key).second || where == 2) return key;
                    }
                };
                switch (random() % 5) {
                case 0: case 1: {
                    const int t = nextTag_++;
                    const int key = ownKey();
                    set->Insert();
                    keyField->SetAsInteger(key);
                    tagField->SetAsInteger(t);
                    if (kind == Kind::CaseTwins) set->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("own"));
                    ASSERT_TRUE(posted(*set));
                    log += " insert(" + std::to_string(key) + ")";
                    break;
                }
                case 2: case 3: {
                    const int key = ownKey();
                    set->Edit();
                    keyField->SetAsInteger(key);
                    ASSERT_TRUE(posted(*set));
                    log += " rekey(" + std::to_string(key) + ")";
                    break;
                }
                default:
                    ASSERT_TRUE(posted(*set, true));
                    log += " delete";
                    break;
                }
                // another program now and then, before the window or after it
                // (a result read whole, and a held cursor, show the records as
                // they were when it ran)
                if (random() % 3 == 0 && !whole && GetParam().Way != TSqlReadingWay::HeldCursor) {
                    const int t = nextTag_++;
                    const int key = freeKey(random);
                    run(other_, kind == Kind::CaseTwins ? QStringLiteral("INSERT INTO w VALUES ('x', %1, %2)").arg(key).arg(t)
                                                        : QStringLiteral("INSERT INTO w VALUES (%1, %2, 0)").arg(key).arg(t));
                    log += " other:insert(" + std::to_string(key) + ")";
                }
            }
            const bool toFirst = random() % 2 == 0;
            log += toFirst ? " First" : " Last";
            SCOPED_TRACE(log);
            const std::vector<int> now = table();
            if (toFirst) set->First();
            else set->Last();
            if (ordered) {
                EXPECT_EQ(tagField->AsInteger(), toFirst ? now.front() : now.back()) << "lands on";
            }
            EXPECT_EQ(set->RecNo(), toFirst ? 1 : set->RecordCount());
            // on to the other end, then the whole table the other way
            for (const bool forward : {toFirst, !toFirst}) {
                std::vector<int> shown;
                if (forward != toFirst) forward ? set->First() : set->Last();
                for (int n = 0; n <= 2 * kRows && !(forward ? set->Eof() : set->Bof()); ++n) {
                    shown.push_back(tagField->AsInteger());
                    forward ? set->Next() : set->Prior();
                }
                if (!forward) std::reverse(shown.begin(), shown.end());
                if (ordered) {
                    EXPECT_TRUE(shown == now) << (forward ? "forward" : "back") << ": " << shown.size() << " shown of " << now.size();
                } else {
                    std::vector<int> a = shown, b = now;
                    std::sort(a.begin(), a.end());
                    std::sort(b.begin(), b.end());
                    EXPECT_TRUE(a == b) << (forward ? "forward" : "back") << ": " << shown.size() << " shown of " << now.size();
                }
            }
            set->Close();
            if (HasFailure()) return;
        }
    }
}

// Random sequences of moves (First, Last, a record number near or far,
// Locate, MoveBy, walks on and back) and this data set's own writes (a value
// or the key changed, an insert, a delete), most followed by another
// program's VACUUM, now and then with rows it adds and deletes: no move says
// it lost its place unless another program deleted records (the one a walk
// goes on from among them), and the walks from either end then show each
// record once, in the database's order where the way of reading keeps one.
TEST_P(WalkOnce, MovesAfterOwnWritesAndAnotherProgramsVacuumShowEachRecordOnce) {
    constexpr int kSequences = 5, kSteps = 8;
    constexpr qint64 kBudgetMs = 40000;
    QElapsedTimer clock;
    clock.start();
    const TSqlReadingWay way = GetParam().Way;
    const bool whole = way == TSqlReadingWay::Whole;
    // a result read whole, and a held cursor, show the rows of their start
    const bool others = !whole && way != TSqlReadingWay::HeldCursor;
    for (const Kind kind : {Kind::Keyed, Kind::Keyless, Kind::CaseTwins}) {
        if (!reads(kind)) continue;
        // PostgreSQL shows a table without a key in no order of its own
        const bool ordered = !whole && (kind != Kind::Keyless || sqlite());
        const QString keyName = kind == Kind::CaseTwins ? QStringLiteral("NAME") : QStringLiteral("id");
        const QString k = key(kind);
        for (int sequence = 0; sequence < kSequences && clock.elapsed() < kBudgetMs; ++sequence) {
            const unsigned seed = 7000u + 100u * static_cast<unsigned>(kind) + static_cast<unsigned>(sequence);
            std::mt19937 random(seed);
            const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            std::string log = "seed " + std::to_string(seed) + ":";
            fill(kind);
            auto set = open(kind);
            TField* keyField = set->FieldByName(keyName);
            TField* tagField = set->FieldByName(QStringLiteral("tag"));
            std::set<int> added, removed;  // by another program
            std::set<int> deleted;         // by this data set
            // the tags as the database orders them now
            const auto table = [&] {
                std::vector<int> tags;
                QSqlQuery q(other_);
                const QString order = kind == Kind::Keyless ? (sqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid")) : k;
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w ORDER BY %1").arg(order))) << q.lastError().text().toStdString();
                while (q.next()) tags.push_back(q.value(0).toInt());
                return tags;
            };
            // a box only where another program deleted records (and a
            // write of a record without a key read before a VACUUM refused)
            const auto said = [&](const EDatabaseError& e) {
                if (!saysItLostItsPlace(e) || removed.empty()) ADD_FAILURE() << log << ": " << e.Message.toStdString();
                log += " box";
                if (set->State() == dsEdit || set->State() == dsInsert) set->Cancel();
                set->Refresh();
            };
            for (int step = 0; step < kSteps && !HasFailure(); ++step) {
                try {
                    const std::vector<int> now = table();
                    const int count = static_cast<int>(now.size());
                    switch (pick(0, 7)) {
                    case 0: set->First(); log += " First"; EXPECT_EQ(set->RecNo(), 1) << log; break;
                    case 1: set->Last(); log += " Last"; EXPECT_EQ(set->RecNo(), set->RecordCount()) << log; break;
                    case 2:
                    case 3: {
                        // within the records it counts (those another program
                        // added past an end read before are not among them)
                        const int most = std::min(count, set->RecordCount());
                        const int r = pick(0, 1) ? pick(1, most) : std::clamp(set->RecNo() + pick(-10, 10), 1, most);
                        set->SetRecNo(r);
                        log += " RecNo(" + std::to_string(r) + ")";
                        EXPECT_EQ(set->RecNo(), r) << log;
                        break;
                    }
                    case 4: {
                        const int t = someTag(random);
                        log += " Locate(" + std::to_string(t) + ")";
                        EXPECT_TRUE(set->Locate(QStringLiteral("tag"), t)) << log;
                        EXPECT_EQ(tagField->AsInteger(), t) << log;
                        break;
                    }
                    case 5: {
                        const int by = pick(-3 * kRows, 3 * kRows);
                        set->MoveBy(by);
                        log += " MoveBy(" + std::to_string(by) + ")";
                        break;
                    }
                    default: {
                        const bool on = pick(0, 1) == 1;
                        const int n = pick(1, 3000);
                        for (int i = 0; i < n && !(on ? set->Eof() : set->Bof()); ++i) on ? set->Next() : set->Prior();
                        log += std::string(" walk ") + (on ? "+" : "-") + std::to_string(n);
                        break;
                    }
                    }
                    EXPECT_FALSE(set->IsEmpty() || tagField->IsNull()) << log << ": a record of nothing";
                    // this data set writes
                    const int tag = tagField->AsInteger();
                    bool wrote = true;
                    switch (pick(0, 4)) {
                    case 0:
                        set->Edit();
                        if (kind == Kind::CaseTwins) set->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("own"));
                        else set->FieldByName(QStringLiteral("v"))->SetAsInteger(pick(1, 1000));
                        wrote = posted(*set);
                        log += " own:value";
                        break;
                    case 1: {
                        const int newKey = freeKey(random);
                        set->Edit();
                        keyField->SetAsInteger(newKey);
                        if ((wrote = posted(*set))) rows_[tag].Key = newKey;
                        log += " own:key(" + std::to_string(newKey) + ")";
                        break;
                    }
                    case 2:
                    case 3: {
                        const int t = nextTag_++;
                        const int newKey = freeKey(random);
                        set->Insert();
                        keyField->SetAsInteger(newKey);
                        tagField->SetAsInteger(t);
                        if (kind == Kind::CaseTwins) set->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("own"));
                        if ((wrote = posted(*set))) rows_[t] = {newKey, true};
                        log += " own:insert(" + std::to_string(t) + ")";
                        break;
                    }
                    default:
                        if ((wrote = posted(*set, true))) {
                            rows_[tag].Present = false;
                            deleted.insert(tag);
                        }
                        log += " own:delete(" + std::to_string(tag) + ")";
                        break;
                    }
                    // refused only where a VACUUM gave the row read a new identity
                    if (!wrote) {
                        EXPECT_EQ(kind, Kind::Keyless) << log << ": refused";
                        log += "=refused";
                    }
                    // another program
                    if (pick(0, 3) > 0) {
                        run(other_, sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL w"));
                        log += " other:vacuum";
                    }
                    if (others && pick(0, 2) == 0) {
                        const int n = pick(1, 20);
                        for (int i = 0; i < n; ++i) {
                            const int t = nextTag_++;
                            const int newKey = freeKey(random);
                            rows_[t] = {newKey, true};
                            added.insert(t);
                            run(other_, kind == Kind::CaseTwins ? QStringLiteral("INSERT INTO w VALUES ('x', %1, %2)").arg(newKey).arg(t)
                                                                : QStringLiteral("INSERT INTO w VALUES (%1, %2, 0)").arg(newKey).arg(t));
                        }
                        log += " other:insert " + std::to_string(n);
                    }
                    if (others && pick(0, 2) == 0) {
                        const int n = pick(1, 20);
                        for (int i = 0; i < n; ++i) {
                            const int t = someTag(random);
                            rows_[t].Present = false;
                            removed.insert(t);
                            run(other_, QStringLiteral("DELETE FROM w WHERE tag = %1").arg(t));
                        }
                        log += " other:delete " + std::to_string(n);
                    }
                } catch (const EDatabaseError& e) {
                    said(e);
                }
            }
            // the walks from either end: each record that stayed once, one
            // another program added or deleted at most once, one this data
            // set deleted never
            for (const bool forward : {false, true}) {
                std::vector<int> shown;
                try {
                    if (forward)
                        for (set->First(); !set->Eof(); set->Next()) shown.push_back(tagField->AsInteger());
                    else
                        for (set->Last(); !set->Bof(); set->Prior()) shown.push_back(tagField->AsInteger());
                } catch (const EDatabaseError& e) {
                    said(e);
                    continue;
                }
                if (!forward) std::reverse(shown.begin(), shown.end());
                std::map<int, int> times;
                for (const int t : shown) ++times[t];
                std::string wrong;
                for (const auto& [t, row] : rows_) {
                    const int n = times.count(t) ? times[t] : 0;
                    const bool once = row.Present && !added.count(t) && !removed.count(t);
                    const int most = deleted.count(t) ? 0 : 1;
                    if ((once ? n != 1 : n > most) && wrong.size() < 200) wrong += std::to_string(t) + "x" + std::to_string(n) + " ";
                }
                EXPECT_EQ(wrong, "") << log << (forward ? ": First to the end" : ": Last to the start");
                if (ordered) {
                    // in the database's order, leaving out what another program added or deleted
                    const auto stable = [&](std::vector<int> tags) {
                        std::erase_if(tags, [&](int t) { return added.count(t) || removed.count(t); });
                        return tags;
                    };
                    EXPECT_TRUE(stable(shown) == stable(table())) << log << (forward ? ": First to the end" : ": Last to the start") << " in order";
                }
            }
            set->Close();
            if (HasFailure()) return;
        }
    }
}

// The cases the walks above found at random, as users met them.
class WalkCases : public WalkOnce {
protected:
    // The table t (id, name) with the ids 1 to count.
    void fillT(int count, bool keyed) {
        run(db_, QStringLiteral("DROP TABLE IF EXISTS t"));
        run(db_, keyed ? QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))")
                       : QStringLiteral("CREATE TABLE t (id INTEGER, name VARCHAR(20))"));
        run(db_, NumberedInsert(sqlite(), QStringLiteral("t"), QStringLiteral("i, 'n' || i"), count));
    }
    // The records of want a walk did not show once, and those it showed
    // that are not in want (empty: each once).
    static std::string notOnceOf(const std::set<int>& want, const std::map<int, int>& seen) {
        std::string out;
        for (const int w : want)
            if (const auto it = seen.find(w); (it == seen.end() || it->second != 1) && out.size() < 200)
                out += std::to_string(w) + "x" + std::to_string(it == seen.end() ? 0 : it->second) + " ";
        for (const auto& [w, n] : seen)
            if (!want.count(w) && out.size() < 200) out += "extra " + std::to_string(w) + "x" + std::to_string(n) + " ";
        return out;
    }
    // The table g of count records (ids 10, 20, ..., tags 1, 2, ...), open in
    // t in the order of its key.
    void openKeyedG(TADOTable& t, int count) {
        run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        run(db_, QStringLiteral("CREATE TABLE g (id INTEGER PRIMARY KEY, tag INTEGER)"));
        run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), count));
        t.SetConnection(db_);
        t.TableName = QStringLiteral("g");
        t.IndexFieldNames = QStringLiteral("id");
        t.Open();
    }
    // The table g of count records (ids 10, 20, ..., tags 1, 2, ...), with a
    // primary key or none, open in t (in the order of its key when it has one).
    void openG(TADOTable& t, int count, bool keyed) {
        run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER)").arg(keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
        run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), count));
        t.SetConnection(db_);
        t.TableName = QStringLiteral("g");
        if (keyed) t.IndexFieldNames = QStringLiteral("id");
        t.Open();
    }
    // The table g of count records (ids 10, 20, ..., tags 1, 2, ...), with a
    // primary key or none, open as a table (in the order of its key when it
    // has one, read the way given) or through the query "SELECT id, tag FROM
    // g ORDER BY id + 0", which is read by position.
    std::unique_ptr<TSqlDataSet> openGAs(int count, bool keyed, bool query, TSqlReadingWay way = TSqlReadingWay::Chosen) {
        run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
        run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER)").arg(keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
        run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), count));
        std::unique_ptr<TSqlDataSet> set;
        if (query) {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = QStringLiteral("SELECT id, tag FROM g ORDER BY id + 0");
            set = std::move(q);
        } else {
            auto t = std::make_unique<TADOTable>();
            t->TableName = QStringLiteral("g");
            if (keyed) t->IndexFieldNames = QStringLiteral("id");
            t->Reading = way;
            set = std::move(t);
        }
        set->SetConnection(db_);
        set->Open();
        return set;
    }
    // What this data set does, in turn, on g: a record inserted (the key
    // Value, the tag after the last one given), the current one's key changed
    // to Value or the current one deleted, and the moves.
    enum Step { Insert, ReKey, Delete, ToFirst, ToLast, ToRecNo };
    struct TStep {
        Step What;
        int Value = 0;  // the key written, the record number gone to
    };
    void apply(TADOTable& t, const std::vector<TStep>& steps, int& lastTag) {
        TField* id = t.FieldByName(QStringLiteral("id"));
        TField* tag = t.FieldByName(QStringLiteral("tag"));
        for (const TStep& step : steps) {
            switch (step.What) {
            case Insert:
                t.Insert();
                id->SetAsInteger(step.Value);
                tag->SetAsInteger(++lastTag);
                t.Post();
                break;
            case ReKey:
                t.Edit();
                id->SetAsInteger(step.Value);
                t.Post();
                break;
            case Delete: t.Delete(); break;
            case ToFirst: t.First(); break;
            case ToLast: t.Last(); break;
            case ToRecNo: t.SetRecNo(step.Value); break;
            }
        }
    }
    // The ids a walk shows (forward from the first record, or back from the
    // last), each name counted.
    std::map<int, int> walk(TDataSet& set, bool forward, const QString& field = QStringLiteral("id")) {
        std::map<int, int> seen;
        TField* id = set.FieldByName(field);
        if (forward)
            for (set.First(); !set.Eof(); set.Next()) ++seen[id->AsInteger()];
        else
            for (set.Last(); !set.Bof(); set.Prior()) ++seen[id->AsInteger()];
        return seen;
    }
    // The table k of count records (ids 10, 20, ..., tags 1, 2, ...) and
    // its view kv, whose INSTEAD OF triggers write to k (on PostgreSQL one
    // trigger function).
    void fillViewed(int count) {
        run(db_, QStringLiteral("DROP VIEW IF EXISTS kv"));
        run(db_, QStringLiteral("DROP TABLE IF EXISTS k"));
        run(db_, QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER)"));
        run(db_, NumberedInsert(sqlite(), QStringLiteral("k"), QStringLiteral("10 * i, i, 0"), count));
        run(db_, QStringLiteral("CREATE VIEW kv AS SELECT id, tag, v FROM k"));
        if (!sqlite()) {
            run(db_, QStringLiteral("CREATE OR REPLACE FUNCTION kv_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                    "IF TG_OP = 'INSERT' THEN INSERT INTO k VALUES (NEW.id, NEW.tag, NEW.v); RETURN NEW; "
                                    "ELSIF TG_OP = 'UPDATE' THEN UPDATE k SET id = NEW.id, tag = NEW.tag, v = NEW.v WHERE id = OLD.id; RETURN NEW; "
                                    "ELSE DELETE FROM k WHERE id = OLD.id; RETURN OLD; END IF; END $$"));
            run(db_, QStringLiteral("CREATE TRIGGER kv_w INSTEAD OF INSERT OR UPDATE OR DELETE ON kv FOR EACH ROW EXECUTE FUNCTION kv_write()"));
            return;
        }
        run(db_, QStringLiteral("CREATE TRIGGER kv_u INSTEAD OF UPDATE ON kv BEGIN UPDATE k SET id = NEW.id, tag = NEW.tag, v = NEW.v WHERE id = OLD.id; END"));
        run(db_, QStringLiteral("CREATE TRIGGER kv_i INSTEAD OF INSERT ON kv BEGIN INSERT INTO k VALUES (NEW.id, NEW.tag, NEW.v); END"));
        run(db_, QStringLiteral("CREATE TRIGGER kv_d INSTEAD OF DELETE ON kv BEGIN DELETE FROM k WHERE id = OLD.id; END"));
    }
    // The table (or view) open as a table, or through the query sql when
    // one is given.
    std::unique_ptr<TSqlDataSet> openAs(const QString& table, const QString& sql = {}) {
        std::unique_ptr<TSqlDataSet> set;
        if (!sql.isEmpty()) {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = sql;
            set = std::move(q);
        } else {
            auto t = std::make_unique<TADOTable>();
            t->TableName = table;
            set = std::move(t);
        }
        set->SetConnection(db_);
        set->Open();
        return set;
    }
    // The view kv open as a table, or through the query "SELECT * FROM kv".
    std::unique_ptr<TSqlDataSet> openView(bool asQuery) {
        return openAs(QStringLiteral("kv"), asQuery ? QStringLiteral("SELECT * FROM kv") : QString());
    }
    // A walk from the current record on (or back) to an end, or for steps
    // records at most: the tags it showed more than once or that are not in
    // want, and where it ran from one end to the other (whole) the tags of
    // want it never showed; a tag of loose (another program added or
    // removed it) may show once or never.
    static std::string walkOnce(TDataSet& set, bool forward, int steps, bool whole, const std::set<int>& want, const std::set<int>& loose) {
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        std::map<int, int> seen;
        for (int n = 0; n < steps && !(forward ? set.Eof() : set.Bof()); ++n) {
            ++seen[tag->AsInteger()];
            forward ? set.Next() : set.Prior();
        }
        std::string out;
        for (const auto& [t, times] : seen)
            if ((times > 1 || !want.count(t)) && !(times == 1 && loose.count(t)) && out.size() < 200)
                out += std::to_string(t) + "x" + std::to_string(times) + " ";
        if (whole)
            for (const int t : want)
                if (!seen.count(t) && !loose.count(t) && out.size() < 200) out += std::to_string(t) + "x0 ";
        return out;
    }
    // The ids of seen that do not show once (none shown: 0).
    static std::string notOnce(const std::map<int, int>& seen, int from, int to, int step = 1) {
        std::string out;
        for (int i = from; i <= to; i += step)
            if (const auto it = seen.find(i); it == seen.end() || it->second != 1)
                out += std::to_string(i) + "x" + std::to_string(it == seen.end() ? 0 : it->second) + " ";
        for (const auto& [i, times] : seen)
            if (i < from || i > to) out += "extra " + std::to_string(i) + " ";
        return out;
    }
};

// A table without a key, half walked when another program deletes records
// before the walk and compacts the file: the walk goes on, or back from the
// last record, showing each record that is left once.
TEST_P(WalkCases, AKeylessWalkAcrossAnotherProgramsDeleteAndVacuum) {
    constexpr int kCount = 20000;
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "back");
        fillT(kCount, false);
        TADOTable t;
        t.SetConnection(db_);
        t.TableName = QStringLiteral("t");
        t.Open();
        std::map<int, int> seen;
        TField* id = t.FieldByName(QStringLiteral("id"));
        if (forward) {
            for (int i = 0; i < kCount / 2; ++i, t.Next()) ++seen[id->AsInteger()];
        } else {
            t.Last();
        }
        run(other_, QStringLiteral("DELETE FROM t WHERE id <= 100"));
        run(other_, sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL t"));
        if (forward)
            for (; !t.Eof(); t.Next()) ++seen[id->AsInteger()];
        else
            for (; !t.Bof(); t.Prior()) ++seen[id->AsInteger()];
        // walking back, the ones deleted show once (read before) or not at all
        if (!forward)
            for (int i = 1; i <= 100; ++i)
                if (seen.count(i) && seen[i] == 1) seen.erase(i);
        EXPECT_EQ(notOnce(seen, forward ? 1 : 101, kCount), "");
    }
}

// The record a walk goes on from changed by another program that also
// compacts the file, so that no row id and no value finds it: the walk says
// so instead of skipping records, and a refresh reads the table again.
TEST_P(WalkCases, AWalkThatCannotTellWhereItIsSaysSo) {
    if (!sqlite()) GTEST_SKIP() << "PostgreSQL reads a table without a key through a cursor that keeps its rows";
    constexpr int kCount = 2 * TSqlDataSet::kBatch;
    fillT(kCount, false);
    TADOTable t;
    t.SetConnection(db_);
    t.TableName = QStringLiteral("t");
    t.Open();
    TField* id = t.FieldByName(QStringLiteral("id"));
    for (int i = 1; i < TSqlDataSet::kBatch; ++i) t.Next();
    ASSERT_EQ(id->AsInteger(), TSqlDataSet::kBatch);
    run(other_, QStringLiteral("UPDATE t SET name = 'changed' WHERE id = %1").arg(TSqlDataSet::kBatch));
    run(other_, QStringLiteral("DELETE FROM t WHERE id < 10"));
    run(other_, QStringLiteral("VACUUM"));
    try {
        t.Next();
        ADD_FAILURE() << "went on to " << id->AsInteger();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(saysItLostItsPlace(e)) << e.Message.toStdString();
    }
    EXPECT_EQ(id->AsInteger(), TSqlDataSet::kBatch);
    t.Refresh();
    EXPECT_EQ(notOnce(walk(t, true), 10, kCount), "");
}

// A Refresh in the middle of a walk, after another program deleted or
// changed the current record or records around it: the walk goes on from
// the record it was at, else from the first of the ones after it still
// there, so that it shows each record still there once.
TEST_P(WalkCases, AWalkGoesOnAfterARefreshFromWhereItWas) {
    constexpr int kCount = 6000, kAt = 4500;
    const struct {
        const char* what;
        const char* other;  // %1: the current record's id
        int then;           // the record current after the Refresh
    } cases[] = {
        {"nothing changed", "UPDATE t SET name = name WHERE id = 0", kAt},
        {"the current record deleted", "DELETE FROM t WHERE id = %1", kAt + 1},
        {"it and the ten after it deleted", "DELETE FROM t WHERE id BETWEEN %1 AND %1 + 10", kAt + 11},
        {"the records before it deleted", "DELETE FROM t WHERE id BETWEEN %1 - 700 AND %1", kAt + 1},
        {"records inserted before it", "INSERT INTO t SELECT id - 100000, name FROM t WHERE id < 500", kAt},
        {"it and the ones after it deleted", "DELETE FROM t WHERE id >= %1", kAt - 1},
    };
    for (const bool keyed : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keyed ? ", keyed" : ", without a key"));
            fillT(kCount, keyed);
            TADOQuery t;
            t.SetConnection(db_);
            t.SQL = QStringLiteral("SELECT id, name FROM t ORDER BY id");
            t.Open();
            std::map<int, int> seen;
            for (t.First(); t.FieldByName(QStringLiteral("id"))->AsInteger() < kAt; t.Next())
                ++seen[t.FieldByName(QStringLiteral("id"))->AsInteger()];
            ++seen[kAt];
            run(other_, QString::fromLatin1(c.other).arg(kAt));
            t.Refresh();
            TField* id = t.FieldByName(QStringLiteral("id"));
            EXPECT_EQ(id->AsInteger(), c.then);
            if (seen.count(id->AsInteger())) t.Next();
            for (; !t.Eof(); t.Next()) ++seen[id->AsInteger()];
            // every record of the table but the new ones before the place, once
            QSqlQuery all(db_);
            ASSERT_TRUE(all.exec(QStringLiteral("SELECT id FROM t WHERE id > 0")));
            std::string wrong;
            int left = 0;
            while (all.next()) {
                const int i = all.value(0).toInt();
                ++left;
                if (seen[i] != 1 && wrong.size() < 200) wrong += std::to_string(i) + "x" + std::to_string(seen[i]) + " ";
            }
            EXPECT_EQ(wrong, "") << left << " records left";
            t.Close();
        }
}

// The data set's own key change, then a walk far enough that the window of
// records lets the record go, then a jump to the first or the last record:
// every walk shows the record once at its new place, and no record of
// nothing.
TEST_P(WalkCases, AKeyChangedBeforeAWalkPastTheWindowShowsOnceAfterAJump) {
    const std::pair<int, int> tables[] = {{3000, -5}, {3000, 15005}, {3000, 20005}, {3000, 90005}, {9000, 15005}, {9000, 90005}};
    for (const auto& [count, key] : tables)
        for (const int then : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << count << " records, key " << key << ", "
                                            << (then == 0 ? "First at once" : then == 1 ? "a step, then First" : "to the end, then First"));
            TADOTable t;
            openKeyedG(t, count);
            for (int i = 0; i < 10; ++i) t.Next();
            t.Edit();
            t.FieldByName(QStringLiteral("id"))->SetAsInteger(key);
            t.Post();
            if (then == 1) t.Next();
            if (then == 2)
                while (!t.Eof()) t.Next();
            t.First();
            EXPECT_EQ(t.RecNo(), 1);
            EXPECT_FALSE(t.FieldByName(QStringLiteral("tag"))->IsNull()) << "a record of nothing";
            EXPECT_EQ(notOnce(walk(t, true, QStringLiteral("tag")), 1, count), "") << "forward";
            EXPECT_EQ(notOnce(walk(t, false, QStringLiteral("tag")), 1, count), "") << "back";
            t.Close();
            if (HasFailure()) return;
        }
}

// The data set's own key change, insert and delete on a keyed table: a walk
// from the first record to the last shows each record once.
TEST_P(WalkCases, OwnWritesOfAKeyedTableShowEachRecordOnce) {
    constexpr int kCount = 10000;
    struct Case {
        const char* what;
        void (*write)(TDataSet&);
        int shown;            // the key the record written shows with (0: none)
        const char* missing;  // the keys of the table no longer there
    };
    const Case cases[] = {
        {"key changed",
         [](TDataSet& t) {
             t.Edit();
             t.FieldByName(QStringLiteral("id"))->SetAsInteger(20000);
             t.Post();
         },
         20000, "11x0 "},
        {"inserted",
         [](TDataSet& t) {
             t.Insert();
             t.FieldByName(QStringLiteral("id"))->SetAsInteger(20001);
             t.Post();
         },
         20001, ""},
        {"deleted", [](TDataSet& t) { t.Delete(); }, 0, "11x0 "},
    };
    for (const Case& c : cases) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? " forward" : " back"));
            fillT(kCount, true);
            TADOTable t;
            t.SetConnection(db_);
            t.TableName = QStringLiteral("t");
            t.Open();
            t.First();
            for (int i = 0; i < 10; ++i) t.Next();
            c.write(t);
            std::map<int, int> seen = walk(t, forward);
            if (c.shown) {
                EXPECT_EQ(seen[c.shown], 1);
                seen.erase(c.shown);
            }
            EXPECT_EQ(notOnce(seen, 1, kCount), c.missing);
        }
    }
}

// The data set's own key change, insert and delete through a view whose
// INSTEAD OF triggers write its table, opened as a table and as a query, in
// the middle of a walk past the window: the walk going on, and walks from
// either end after it, show each record once, the one written at its new key.
TEST_P(WalkCases, OwnWritesThroughAViewShowEachRecordOnce) {
    constexpr int kCount = 6000;
    constexpr int kStep = 2500;  // the write, past the first window's records
    enum class Write { Key, Insert, Delete };
    // the new key: before the first record, among the records passed, among
    // those not read yet, past the last
    const int keys[] = {-5, 10 * 500 + 5, 10 * (kCount - 500) + 5, 10 * kCount + 5};
    const int walked[] = {0, 1, 2, 3};
    for (const Write write : {Write::Key, Write::Insert, Write::Delete})
        for (const bool asQuery : {false, true})
            for (const bool forward : {true, false})
                for (const int k : walked) {
                    if (write == Write::Delete && k > 0) continue;
                    const int key = keys[k];
                    SCOPED_TRACE(testing::Message() << (write == Write::Key ? "key changed to " : write == Write::Insert ? "inserted at " : "deleted")
                                                    << (write == Write::Delete ? 0 : key) << (asQuery ? ", query" : ", table")
                                                    << (forward ? ", forward" : ", back"));
                    fillViewed(kCount);
                    std::unique_ptr<TSqlDataSet> set = openView(asQuery);
                    TField* tag = set->FieldByName(QStringLiteral("tag"));
                    std::map<int, int> seen;
                    if (forward) set->First();
                    else set->Last();
                    for (int step = 0; forward ? !set->Eof() : !set->Bof(); ++step) {
                        ++seen[tag->AsInteger()];
                        if (step == kStep) {
                            if (write == Write::Insert) {
                                set->Insert();  // before the current record, which was shown
                                set->FieldByName(QStringLiteral("id"))->SetAsInteger(key);
                                tag->SetAsInteger(kCount + 1);
                                set->Post();
                                ++seen[tag->AsInteger()];
                                if (forward) set->Next();
                            } else if (write == Write::Key) {
                                set->Edit();
                                set->FieldByName(QStringLiteral("id"))->SetAsInteger(key);
                                set->Post();
                            } else {
                                set->Delete();  // the record after it is current, not shown yet
                                if (forward) continue;
                            }
                        }
                        if (forward) set->Next();
                        else set->Prior();
                    }
                    const int last = write == Write::Insert ? kCount + 1 : kCount;
                    const std::string gone = write == Write::Delete ? std::to_string(forward ? kStep + 1 : kCount - kStep) + "x0 " : "";
                    // the walk going on: the record deleted shown before the delete
                    EXPECT_EQ(notOnce(seen, 1, last), write == Write::Delete ? "" : gone) << "the walk with the write";
                    EXPECT_EQ(notOnce(walk(*set, true, QStringLiteral("tag")), 1, last), gone) << "from the first";
                    EXPECT_EQ(notOnce(walk(*set, false, QStringLiteral("tag")), 1, last), gone) << "from the last";
                    if (write != Write::Delete) {
                        QSqlQuery q(other_);
                        ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM k WHERE id = %1").arg(key)) && q.next());
                        EXPECT_EQ(q.value(0).toInt(), write == Write::Insert ? kCount + 1 : (forward ? kStep + 1 : kCount - kStep));
                    }
                    if (HasFailure()) return;
                }
}

// The same view under a walk while another program deletes, changes and
// inserts rows of its table and this data set changes values and a key
// through it: every record that stayed once, each deleted one at most once,
// and the values written through the trigger are in the table.
TEST_P(WalkCases, AViewWithTriggersUnderAWalkWhileAnotherProgramWrites) {
    if (!sqlite()) GTEST_SKIP() << "SQLite views";
    constexpr int kCount = 12000;
    for (const bool forward : {true, false})
        for (const bool asQuery : {false, true}) {
            SCOPED_TRACE(std::string(forward ? "forward" : "back") + (asQuery ? ", query" : ", table"));
            fillViewed(kCount);
            std::unique_ptr<TSqlDataSet> set = openView(asQuery);
            TField* tag = set->FieldByName(QStringLiteral("tag"));
            std::set<int> gone;
            std::map<int, int> seen;
            if (forward) set->First();
            else set->Last();
            for (int step = 0; forward ? !set->Eof() : !set->Bof(); ++step) {
                ++seen[tag->AsInteger()];
                if (step == 2000) {
                    // passed, in the read-ahead and far ahead
                    for (const int t : {forward ? 100 : kCount - 100, forward ? 5000 : kCount - 5000, forward ? 9000 : kCount - 9000}) {
                        run(other_, QStringLiteral("DELETE FROM k WHERE tag BETWEEN %1 AND %2").arg(t).arg(t + 49));
                        for (int i = t; i < t + 50; ++i) gone.insert(i);
                    }
                    run(other_, QStringLiteral("UPDATE k SET v = 9 WHERE tag %1").arg(forward ? "> 8000" : "< 4000"));
                    run(other_, QStringLiteral("INSERT INTO k VALUES (5, %1, 0), (%2, %3, 0)").arg(kCount + 1).arg(10 * kCount + 5).arg(kCount + 2));
                }
                if (step == 2001 || step == 6000) {
                    set->Edit();
                    set->FieldByName(QStringLiteral("v"))->SetAsInteger(-1);
                    set->Post();
                }
                if (step == 2002) {
                    set->Edit();
                    set->FieldByName(QStringLiteral("id"))->SetAsInteger(forward ? 10 * kCount + 100 : -100);
                    set->Post();
                }
                if (forward) set->Next();
                else set->Prior();
            }
            std::string wrong;
            for (int t = 1; t <= kCount; ++t)
                if (gone.count(t) ? seen[t] > 1 : seen[t] != 1) wrong += std::to_string(t) + "x" + std::to_string(seen[t]) + " ";
            EXPECT_EQ(wrong, "");
            QSqlQuery check(other_);
            ASSERT_TRUE(check.exec(QStringLiteral("SELECT count(*) FROM k WHERE v = -1")) && check.next());
            EXPECT_EQ(check.value(0).toInt(), 2);
            if (HasFailure()) return;
        }
}

// A view whose records may show one key several times (a join, a union)
// tells none of them by it: an own insert through it hides no other record
// of its key that the walk meets.
TEST_P(WalkCases, AViewThatShowsAKeyTwiceHidesNoRecordOfIt) {
    if (!sqlite()) GTEST_SKIP() << "SQLite views";
    constexpr int kCount = 3000;
    run(db_, QStringLiteral("DROP VIEW IF EXISTS kj"));
    run(db_, QStringLiteral("DROP TABLE IF EXISTS k"));
    run(db_, QStringLiteral("DROP TABLE IF EXISTS j"));
    run(db_, QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY, tag INTEGER)"));
    run(db_, QStringLiteral("CREATE TABLE j (kid INTEGER, x INTEGER)"));
    run(db_, NumberedInsert(true, QStringLiteral("k"), QStringLiteral("10 * i, i"), kCount));
    run(db_, QStringLiteral("INSERT INTO j SELECT id, 1 FROM k UNION ALL SELECT id, 2 FROM k"));
    const std::pair<QString, std::vector<int>> views[] = {
        {QStringLiteral("SELECT k.id, k.tag, j.x FROM k JOIN j ON j.kid = k.id ORDER BY k.id, j.x"), {1, 2}},
        {QStringLiteral("SELECT id, tag, 0 AS x FROM k UNION ALL SELECT kid, kid / 10, x FROM j ORDER BY id, x"), {0, 1, 2}}};
    for (const auto& [view, xs] : views) {
        SCOPED_TRACE(view.toStdString());
        run(db_, QStringLiteral("DROP VIEW IF EXISTS kj"));
        run(db_, QStringLiteral("CREATE VIEW kj AS ") + view);
        run(db_, QStringLiteral("CREATE TRIGGER kj_i INSTEAD OF INSERT ON kj BEGIN INSERT INTO j VALUES (NEW.id, NEW.x); END"));
        TADOTable t;
        t.SetConnection(db_);
        t.TableName = QStringLiteral("kj");
        t.Open();
        TField* id = t.FieldByName(QStringLiteral("id"));
        TField* x = t.FieldByName(QStringLiteral("x"));
        std::map<int, int> seen;  // 10 * id + x
        for (int step = 0; !t.Eof(); ++step) {
            ++seen[10 * id->AsInteger() + x->AsInteger()];
            if (step == 1000) {
                // another record of a key the walk has not reached
                t.Insert();
                id->SetAsInteger(10 * 2000);
                x->SetAsInteger(3);
                t.Post();
                ++seen[10 * id->AsInteger() + x->AsInteger()];
                t.Next();
            }
            t.Next();
        }
        std::string wrong;
        for (int i = 1; i <= kCount; ++i)
            for (const int v : xs)
                if (seen[100 * i + v] != 1) wrong += std::to_string(i) + "/" + std::to_string(v) + "x" + std::to_string(seen[100 * i + v]) + " ";
        EXPECT_EQ(wrong, "");
        EXPECT_GE(seen[100 * 2000 + 3], 1);
        t.Close();
        run(db_, QStringLiteral("DELETE FROM j WHERE x = 3"));
    }
}

// A walk goes on past its second batch after its connection was closed and
// opened again, and back from the last record: each record once, with each
// way of reading that reads from the connection as it goes. (A way that
// keeps its rows with the server's session ends with the connection.)
TEST_P(WalkCases, AWalkGoesOnAcrossItsConnectionOpenedAgain) {
    constexpr int kCount = 2 * TSqlDataSet::kBatch + 500;
    for (const TSqlReadingWay way : {TSqlReadingWay::Chosen, TSqlReadingWay::Whole, TSqlReadingWay::ByKey, TSqlReadingWay::ByPosition}) {
        for (const bool keyed : {true, false}) {
            if (!sqlite() && (!keyed || way == TSqlReadingWay::Whole)) continue;
            SCOPED_TRACE(testing::Message() << "way " << int(way) << (keyed ? ", keyed" : ", keyless"));
            fillT(kCount, keyed);
            TADOTable t;
            t.SetConnection(db_);
            t.TableName = QStringLiteral("t");
            t.Reading = way;
            t.Open();
            TField* id = t.FieldByName(QStringLiteral("id"));
            std::map<int, int> forward;
            for (int i = 0; i < TSqlDataSet::kBatch + 10; ++i, t.Next()) ++forward[id->AsInteger()];
            db_.close();
            ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
            for (; !t.Eof(); t.Next()) ++forward[id->AsInteger()];
            EXPECT_EQ(notOnce(forward, 1, kCount), "");
            EXPECT_EQ(notOnce(walk(t, false), 1, kCount), "");
        }
    }
}

// Listeners connected in the middle of a walk, to the data set or through a
// data source, hear of every step after: the move, the record's values, and
// the record read on the way.
TEST_P(WalkCases, ListenersConnectedDuringAWalkHearEachStep) {
    constexpr int kCount = TSqlDataSet::kBatch + 100;
    fillT(kCount, true);
    TADOTable t;
    t.SetConnection(db_);
    t.TableName = QStringLiteral("t");
    t.Open();
    for (int i = 0; i < 50; ++i) t.Next();
    int scrolled = 0, changed = 0, records = 0, sourceChanged = 0;
    QObject::connect(&t, &TDataSet::Scrolled, [&] { ++scrolled; });
    QObject::connect(&t, &TDataSet::FieldChanged, [&](TField* f) { changed += f == nullptr; });
    QObject::connect(&t, &TDataSet::RecordsChanged, [&] { ++records; });
    TDataSource source;
    source.SetDataSet(&t);
    QObject::connect(&source, &TDataSource::DataChange, [&](TField* f) { sourceChanged += f == nullptr; });
    constexpr int kSteps = TSqlDataSet::kBatch;  // into the next batch
    for (int i = 0; i < kSteps; ++i) t.Next();
    EXPECT_EQ(t.FieldByName(QStringLiteral("id"))->AsInteger(), 51 + kSteps);
    EXPECT_EQ(scrolled, kSteps);
    EXPECT_EQ(changed, kSteps);
    EXPECT_EQ(sourceChanged, kSteps);
    EXPECT_EQ(records, kSteps);  // each step read the record it went to
}

// Columns whose names differ only in case are the ones their names spell:
// the key "NAME" orders the walk, not the text column name.
TEST_P(WalkCases, ColumnsThatDifferOnlyInCaseAreTheOnesTheirNamesSpell) {
    if (sqlite()) GTEST_SKIP() << "SQLite takes no two columns whose names differ only in case";
    constexpr int kCount = 9000;
    run(db_, QStringLiteral("DROP TABLE IF EXISTS k3"));
    run(db_, QStringLiteral("CREATE TABLE k3 (name TEXT, \"NAME\" INT PRIMARY KEY, n INT)"));
    run(db_, NumberedInsert(false, QStringLiteral("k3"), QStringLiteral("lpad((%1 - i)::text, 6, '0'), i, i").arg(kCount), kCount));
    for (const char* order : {"", "NAME"}) {
        SCOPED_TRACE(order);
        TADOTable t;
        t.SetConnection(db_);
        t.TableName = QStringLiteral("k3");
        t.IndexFieldNames = QString::fromLatin1(order);
        t.Open();
        EXPECT_EQ(t.FieldByName(QStringLiteral("NAME"))->DataType(), ftInteger);
        EXPECT_EQ(t.FieldByName(QStringLiteral("name"))->DataType(), ftWideString);
        EXPECT_EQ(notOnce(walk(t, true, QStringLiteral("NAME")), 1, kCount), "");
        EXPECT_EQ(notOnce(walk(t, false, QStringLiteral("NAME")), 1, kCount), "");
        // a write reaches the record by its key
        ASSERT_TRUE(t.Locate(QStringLiteral("NAME"), 5));
        t.Edit();
        t.FieldByName(QStringLiteral("n"))->SetAsInteger(-5);
        t.Post();
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"NAME\" FROM k3 WHERE n = -5")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 5);
        run(db_, QStringLiteral("UPDATE k3 SET n = 5 WHERE n = -5"));
    }
}

// Jumps (First, Last, a record number, Locate, a bookmark, MoveBy) across a
// table larger than the window of records, after another program deleted or
// inserted records before, in or after the window, or deleted the first or
// last record: the jump lands on the record asked for, record numbers count
// from the first record as it now is, and walks from there and from either
// end show each record still there once.
TEST_P(WalkCases, AJumpAfterAnotherProgramChangedTheTableShowsEachRecordOnce) {
    constexpr int kCount = 3000;
    enum Table { Keyed, Keyless, Query };
    enum Jump { First, Last, RecNo1, RecNoMiddle, Locate, Bookmark, MoveBack, MoveOn };
    const char* const jumpNames[] = {"First", "Last", "RecNo 1", "RecNo 1500", "Locate", "bookmark", "MoveBy back", "MoveBy on"};
    const struct {
        const char* what;
        const char* other;  // on the table g (id 10 * tag, tag 1..kCount)
        bool nearStart;     // where the change is: the window is then left at the other end
        bool inWindow = false;  // records the window holds: a record deleted there may show, one added not
    } changes[] = {
        {"five deleted near the start", "DELETE FROM g WHERE tag BETWEEN 3 AND 7", true},
        {"five inserted near the start", "INSERT INTO g SELECT 10 * tag + 5, tag + 5000 FROM g WHERE tag BETWEEN 3 AND 7", true},
        {"the first deleted", "DELETE FROM g WHERE tag = 1", true},
        {"two inserted before the first", "INSERT INTO g VALUES (1, 5001), (2, 5002)", true},
        {"five deleted near the end", "DELETE FROM g WHERE tag BETWEEN 2993 AND 2997", false},
        {"five inserted near the end", "INSERT INTO g SELECT 10 * tag + 5, tag + 5000 FROM g WHERE tag BETWEEN 2993 AND 2997", false},
        {"the last deleted", "DELETE FROM g WHERE tag = 3000", false},
        {"a hundred deleted in the middle", "DELETE FROM g WHERE tag BETWEEN 1400 AND 1499", true, true},
        {"a hundred deleted in the middle", "DELETE FROM g WHERE tag BETWEEN 1400 AND 1499", false, true},
    };
    for (const Table table : {Keyed, Keyless, Query}) {
        // PostgreSQL reads a table without a key, and a query by position,
        // through a cursor that keeps its rows
        if (table != Keyed && !sqlite()) continue;
        for (const auto& c : changes)
            for (const bool walked : {false, true}) {
                // a table without a key takes new rows at its end
                if (table == Keyless && QByteArray(c.other).startsWith("INSERT")) continue;
                for (int jump = First; jump <= MoveOn; ++jump) {
                    SCOPED_TRACE(testing::Message() << c.what << (table == Keyed ? ", keyed" : table == Keyless ? ", without a key" : ", a query")
                                                    << ", from " << (c.nearStart ? "the end" : "the start") << (walked ? " walked to" : "")
                                                    << ", " << jumpNames[jump]);
                    std::unique_ptr<TSqlDataSet> set = openGAs(kCount, table == Keyed, table == Query);
                    TField* id = set->FieldByName(QStringLiteral("id"));
                    TField* tag = set->FieldByName(QStringLiteral("tag"));
                    // a mark of the second record, or of the one before the last
                    if (c.nearStart) set->Next();
                    else set->MoveBy(kCount - 2);
                    const TBookmark mark = set->GetBookmark();
                    const int markedTag = tag->AsInteger();
                    // the window goes to the other end
                    if (c.nearStart) {
                        if (walked) while (!set->Eof()) set->Next();
                        else set->Last();
                    } else {
                        if (walked) while (!set->Bof()) set->Prior();
                        else set->First();
                    }
                    run(other_, QString::fromLatin1(c.other));
                    // what the table holds now, in order
                    std::vector<int> now;
                    QSqlQuery q(other_);
                    ASSERT_TRUE(q.exec(table == Keyless ? QStringLiteral("SELECT tag FROM g ORDER BY rowid") : QStringLiteral("SELECT tag FROM g ORDER BY id")));
                    while (q.next()) now.push_back(q.value(0).toInt());
                    const int count = static_cast<int>(now.size());
                    // where the jump lands: the record of that number now
                    const auto indexOf = [&](int t) { return static_cast<int>(std::find(now.begin(), now.end(), t) - now.begin()); };
                    const int far = c.nearStart ? 1 : count - 2;  // a record at the other end from the window
                    int want = 0;                                 // its index in now
                    switch (jump) {
                    case First: set->First(); want = 0; break;
                    case Last: set->Last(); want = count - 1; break;
                    case RecNo1: set->SetRecNo(1); want = 0; break;
                    case RecNoMiddle: set->SetRecNo(1500); want = 1499; break;
                    case Locate:
                        EXPECT_TRUE(set->Locate(QStringLiteral("tag"), now[static_cast<size_t>(far)]));
                        want = far;
                        break;
                    case Bookmark:
                        try {
                            set->GotoBookmark(mark);
                            want = indexOf(markedTag);
                        } catch (const EDatabaseError& e) {
                            // a mark whose record was numbered again says so, and the walk stays
                            EXPECT_EQ(e.Message, QStringLiteral("Record not found"));
                            set->First();
                            want = 0;
                        }
                        break;
                    case MoveBack: set->MoveBy(-2 * kCount); want = 0; break;
                    case MoveOn: set->MoveBy(2 * kCount); want = count - 1; break;
                    }
                    ASSERT_LT(want, count);
                    // a number jump lands on the record this data set numbers so:
                    // it learns of records another program deleted or added far
                    // from its window when it reads there
                    const bool toFirst = jump == First || jump == RecNo1 || jump == MoveBack;
                    if (jump != RecNoMiddle && (!c.inWindow || toFirst)) {
                        EXPECT_EQ(tag->AsInteger(), now[static_cast<size_t>(want)]) << "landed on";
                    }
                    if (toFirst) {
                        EXPECT_EQ(set->RecNo(), 1);
                    }
                    if (jump == RecNoMiddle) {
                        EXPECT_EQ(set->RecNo(), 1500);
                    }
                    // from there to the end, back from the last, on from the first:
                    // each record still there once; record numbers within 1 to the
                    // count, one by one from the first (else they move where the
                    // data set learns of records another program deleted or added
                    // before)
                    std::string wrong;
                    const auto check = [&](int from, int to, int step, bool strict = false) {
                        std::map<int, int> seen;
                        int recNo = set->RecNo();
                        for (int n = 0; n <= 2 * kCount; ++n) {
                            ++seen[tag->AsInteger()];
                            if (set->RecNo() < 1 || set->RecNo() > set->FetchedCount() || (n > 0 && strict && set->RecNo() != recNo + 1))
                                if (wrong.size() < 300)
                                    wrong += "RecNo " + std::to_string(set->RecNo()) + " after " + std::to_string(recNo) + " of " +
                                             std::to_string(set->FetchedCount()) + " ";
                            recNo = set->RecNo();
                            if (step > 0) set->Next();
                            else set->Prior();
                            if (step > 0 ? set->Eof() : set->Bof()) break;
                        }
                        if (recNo != (step > 0 ? set->RecordCount() : 1)) wrong += "ends at RecNo " + std::to_string(recNo) + " ";
                        for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
                            const int t = now[static_cast<size_t>(i)];
                            if (seen[t] != 1 && wrong.size() < 300) wrong += std::to_string(t) + "x" + std::to_string(seen[t]) + " ";
                            seen.erase(t);
                        }
                        for (const auto& [t, n] : seen)
                            if ((!c.inWindow || n > 1 || t > kCount) && wrong.size() < 300)
                                wrong += "extra " + std::to_string(t) + "x" + std::to_string(n) + " ";
                    };
                    check(indexOf(tag->AsInteger()), count - 1, 1);
                    EXPECT_EQ(wrong, "") << "on to the end";
                    wrong.clear();
                    set->Last();
                    EXPECT_EQ(tag->AsInteger(), now.back());
                    EXPECT_EQ(set->RecNo(), set->RecordCount());
                    check(count - 1, 0, -1);
                    EXPECT_EQ(wrong, "") << "back from the last";
                    wrong.clear();
                    set->First();
                    check(0, count - 1, 1, true);
                    EXPECT_EQ(wrong, "") << "from the first";
                    (void)id;
                    set->Close();
                    if (HasFailure()) return;
                }
            }
    }
}

// The data set's own writes (an insert, a key changed, a delete, a value
// changed) near one end of a table larger than the window, a walk on to the
// other end, then walks from either end: each record once, the written one
// where the database orders it, no record of nothing. And the same while a
// grid reads far ahead of the current record: each record in one row.
TEST_P(WalkCases, OwnWritesThenAWalkPastTheWindowShowEachRecordOnce) {
    const char* const kinds[] = {"insert", "key changed", "delete", "value changed"};
    for (const bool keyed : {true, false})
        for (const char* kind : kinds)
            for (const int then : {0, 1, 2, 3, 4}) {  // the walk on; reading ahead 1,000, 3,000 or 6,000; the mirror
                const QByteArray k(kind);
                if (!keyed && (!sqlite() || k == "key changed")) continue;
                const bool back = then == 4;
                // reading ahead past the written record's new place, which lies past the window
                const int kCount = then >= 1 && then <= 3 ? 9000 : 3000;
                SCOPED_TRACE(testing::Message() << kind << (keyed ? ", keyed" : ", without a key") << ", "
                                                << (then == 0 ? "a walk on" : back ? "a walk back" : "reading ahead"));
                TADOTable t;
                openG(t, kCount, keyed);
                TField* id = t.FieldByName(QStringLiteral("id"));
                TField* tag = t.FieldByName(QStringLiteral("tag"));
                if (back) {
                    t.Last();
                    for (int i = 0; i < 10; ++i) t.Prior();
                } else {
                    for (int i = 0; i < 10; ++i) t.Next();
                }
                const int newKey = back ? 5005 : then == 0 ? 20005 : 50005;  // the way of the walk, past the window
                std::set<int> want;
                for (int i = 1; i <= kCount; ++i) want.insert(i);
                if (k == "insert") {
                    t.Insert();
                    id->SetAsInteger(newKey);
                    tag->SetAsInteger(kCount + 1);
                    t.Post();
                    want.insert(kCount + 1);
                } else if (k == "delete") {
                    want.erase(tag->AsInteger());
                    t.Delete();
                } else {
                    t.Edit();
                    if (k == "key changed") id->SetAsInteger(newKey);
                    else t.FieldByName(QStringLiteral("tag"))->SetAsInteger(tag->AsInteger());
                    t.Post();
                }
                std::string wrong;
                const auto compare = [&](const std::map<int, int>& seen, const char* what) {
                    const std::string out = notOnceOf(want, seen);
                    if (!out.empty()) wrong += std::string(what) + ": " + out;
                };
                if (then >= 1 && then <= 3) {
                    // a grid reads ahead without moving the current record: each record in one row
                    t.FetchMore(then == 1 ? 1000 : then == 2 ? 3000 : 6000);
                    std::map<int, int> rows;
                    for (int rec = 1; rec <= t.FetchedCount(); ++rec) {
                        const QVariant v = tag->ValueAt(rec);
                        ++rows[v.isNull() ? 0 : v.toInt()];
                    }
                    for (auto& [w, n] : rows)
                        if ((n != 1 || w == 0) && wrong.size() < 200) wrong += "row " + std::to_string(w) + "x" + std::to_string(n) + " ";
                    // and as many rows as records once all are read
                    EXPECT_EQ(t.RecordCount(), static_cast<int>(want.size()));
                    rows.clear();
                    for (int rec = 1; rec <= t.FetchedCount(); ++rec) {
                        const QVariant v = tag->ValueAt(rec);
                        ++rows[v.isNull() ? 0 : v.toInt()];
                    }
                    for (auto& [w, n] : rows)
                        if ((n != 1 || w == 0) && wrong.size() < 200) wrong += "all rows " + std::to_string(w) + "x" + std::to_string(n) + " ";
                }
                if (back) while (!t.Bof()) t.Prior();
                else while (!t.Eof()) t.Next();
                t.First();
                EXPECT_FALSE(tag->IsNull()) << "First shows a record of nothing";
                compare(walk(t, true, QStringLiteral("tag")), "First to the end");
                compare(walk(t, false, QStringLiteral("tag")), "Last to the start");
                t.Last();
                EXPECT_FALSE(tag->IsNull()) << "Last shows a record of nothing";
                EXPECT_EQ(wrong, "");
                t.Close();
                if (HasFailure()) return;
            }
}

// The data set's own key change or insert to a place ahead, past the
// window (after an own delete or not), then Last: the walk back shows each
// record once, the written one where the database orders it, and so does the
// walk from the first.
TEST_P(WalkCases, OwnWritesAheadThenLastShowEachRecordOnceWalkingBack) {
    constexpr int kCount = 5000;
    const struct {
        const char* what;
        bool deleteFirst;  // delete the first record before the walk
        int walk;          // Next this many times before the write
        bool insert;       // insert a record (else change the current one's key)
        int newId;
    } cases[] = {
        {"key far ahead", false, 1000, false, 38795},
        {"key just ahead", false, 1000, false, 10015},
        {"key ahead near the end", false, 1000, false, 49995},
        {"delete the first, key far ahead", true, 1000, false, 38795},
        {"insert far ahead", false, 1000, true, 30867},
        {"delete the first, insert far ahead", true, 1000, true, 33994},
        {"key behind", false, 3000, false, 5},
        // the database's row met while the window still holds the record
        {"key far ahead from record 2,445", false, 2444, false, 44367},
        {"insert far ahead at record 2,445", false, 2444, true, 44367},
        {"delete the first, key far ahead from record 2,445", true, 2444, false, 44367},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TADOTable t;
        openKeyedG(t, kCount);
        TField* id = t.FieldByName(QStringLiteral("id"));
        TField* tag = t.FieldByName(QStringLiteral("tag"));
        std::set<int> want;
        for (int i = 1; i <= kCount; ++i) want.insert(i);
        if (c.deleteFirst) {
            want.erase(tag->AsInteger());
            t.Delete();
        }
        t.MoveBy(c.walk);
        if (c.insert) {
            t.Insert();
            id->SetAsInteger(c.newId);
            tag->SetAsInteger(kCount + 1);
            want.insert(kCount + 1);
        } else {
            t.Edit();
            id->SetAsInteger(c.newId);
        }
        t.Post();
        const auto compare = [&](const std::map<int, int>& seen) { return notOnceOf(want, seen); };
        EXPECT_EQ(compare(walk(t, false, QStringLiteral("tag"))), "") << "Last to the start";
        EXPECT_EQ(compare(walk(t, true, QStringLiteral("tag"))), "") << "First to the end";
        EXPECT_EQ(compare(walk(t, false, QStringLiteral("tag"))), "") << "Last to the start again";
        t.Close();
        if (HasFailure()) return;
    }
}

// This data set's own writes near the end it then jumps to: First or Last
// lands on the record the database orders there, not on the record written
// where it was written, and the walks from either end show the table in the
// database's order (a table without a key: by row id, where a new row comes
// last).
TEST_P(WalkCases, AJumpToAnEndAfterAnOwnWriteLandsWhereTheDatabaseOrders) {
    constexpr int kCount = 5000;
    const struct {
        const char* what;
        bool keyed;
        std::vector<TStep> steps;  // then the jump of the last step
        int landsOnTag;            // 0: the record this data set inserted
    } cases[] = {
        {"insert 13289 before the first, re-key it to 16, First", true, {{Insert, 13289}, {ReKey, 16}, {ToFirst}}, 1},
        {"re-key the first to 48207, First", true, {{ReKey, 48207}, {ToFirst}}, 2},
        {"insert 5 at record 100, re-key it to 49995, First", true, {{ToRecNo, 100}, {Insert, 5}, {ReKey, 49995}, {ToFirst}}, 1},
        {"Last, re-key the last to 5338, insert 27051, Last", true, {{ToLast}, {ReKey, 5338}, {Insert, 27051}, {ToLast}}, 4999},
        {"Last, insert 5 before it, Last", true, {{ToLast}, {Insert, 5}, {ToLast}}, kCount},
        {"Last, re-key the one before the last to 50005, First", true, {{ToLast}, {ToRecNo, kCount - 1}, {ReKey, 50005}, {ToFirst}}, 1},
        {"insert at record 3,078, Last", false, {{ToRecNo, 3078}, {Insert, 17098}, {ToLast}}, 0},
        {"insert before the first, First", false, {{Insert, 4867}, {ToFirst}}, 1},
        {"Last, insert before it, Last", false, {{ToLast}, {Insert, 3}, {ToLast}}, 0},
    };
    for (const auto& c : cases) {
        // PostgreSQL shows a table without a key in no order of its own
        if (!c.keyed && !sqlite()) continue;
        SCOPED_TRACE(c.what);
        TADOTable t;
        openG(t, kCount, c.keyed);
        TField* tag = t.FieldByName(QStringLiteral("tag"));
        int lastTag = kCount;
        apply(t, c.steps, lastTag);
        const int inserted = kCount + 1;
        EXPECT_EQ(tag->AsInteger(), c.landsOnTag ? c.landsOnTag : inserted) << "lands on";
        // the table as the database orders it
        std::vector<int> now;
        QSqlQuery q(other_);
        ASSERT_TRUE(q.exec(c.keyed ? QStringLiteral("SELECT tag FROM g ORDER BY id") : QStringLiteral("SELECT tag FROM g ORDER BY rowid")));
        while (q.next()) now.push_back(q.value(0).toInt());
        for (const bool forward : {true, false}) {
            std::vector<int> shown;
            if (forward)
                for (t.First(); !t.Eof(); t.Next()) shown.push_back(tag->AsInteger());
            else
                for (t.Last(); !t.Bof(); t.Prior()) shown.insert(shown.begin(), tag->AsInteger());
            EXPECT_TRUE(shown == now) << (forward ? "First to the end" : "Last to the start") << ": " << shown.size() << " of " << now.size();
        }
        t.Close();
        if (HasFailure()) return;
    }
}

// This data set's own writes near the start, then a jump by record number
// past the window: it lands on the record of that number, and the walk back
// from it counts down one by one to the first, each record once.
TEST_P(WalkCases, ARecordNumberJumpAfterOwnWritesCountsAsTheWalkBack) {
    constexpr int kCount = 5000;
    const struct {
        const char* what;
        bool keyed;
        std::vector<TStep> steps;  // then the jump of the last step
    } cases[] = {
        {"re-key record 10 far ahead, RecNo 2,500", true, {{ToRecNo, 10}, {ReKey, 40005}, {ToRecNo, 2500}}},
        {"insert far ahead at record 10, RecNo 2,500", true, {{ToRecNo, 10}, {Insert, 40005}, {ToRecNo, 2500}}},
        {"insert at the start at record 300, RecNo 4,000", true, {{ToRecNo, 300}, {Insert, 5}, {ToRecNo, 4000}}},
        {"delete record 1,045, insert at 3,761, re-key record 428, RecNo 2,484", true,
         {{ToRecNo, 1045}, {Delete}, {ToRecNo, 3761}, {Insert, 31305}, {ToRecNo, 428}, {ReKey, 40875}, {ToRecNo, 2484}}},
        {"insert at record 846, RecNo 3,133", false, {{ToRecNo, 846}, {Insert, 19741}, {ToRecNo, 3133}}},
        {"insert at record 287, delete record 1,616, RecNo 2,762", false,
         {{ToRecNo, 287}, {Insert, 26775}, {ToRecNo, 1616}, {Delete}, {ToRecNo, 2762}}},
    };
    for (const auto& c : cases) {
        // PostgreSQL shows a table without a key in no order of its own
        if (!c.keyed && !sqlite()) continue;
        SCOPED_TRACE(c.what);
        TADOTable t;
        openG(t, kCount, c.keyed);
        TField* tag = t.FieldByName(QStringLiteral("tag"));
        int lastTag = kCount;
        apply(t, c.steps, lastTag);
        const int target = c.steps.back().Value;
        EXPECT_EQ(t.RecNo(), target);
        std::string wrong;
        std::map<int, int> seen;
        int recNo = t.RecNo(), steps = 0;
        for (; !t.Bof(); t.Prior(), ++steps) {
            ++seen[tag->AsInteger()];
            if (steps > 0 && t.RecNo() != recNo - 1 && wrong.size() < 200)
                wrong += "RecNo " + std::to_string(t.RecNo()) + " after " + std::to_string(recNo) + " ";
            recNo = t.RecNo();
        }
        EXPECT_EQ(recNo, 1);
        EXPECT_EQ(steps, target) << "records from it back to the first";
        for (const auto& [k, n] : seen)
            if (n != 1 && wrong.size() < 200) wrong += std::to_string(k) + "x" + std::to_string(n) + " ";
        EXPECT_EQ(wrong, "");
        t.Close();
        if (HasFailure()) return;
    }
}

// The current record, left outside the window while a grid reads ahead,
// deleted by another program (with records before it deleted or added too):
// it stays current as it was read, the next record is the one that followed
// it, the one before it the one that came before it, and the walks from
// there show each record once.
TEST_P(WalkCases, ACurrentRecordAnotherProgramDeletesStaysCurrentUntilTheWalkGoesOn) {
    constexpr int kCount = 9000;
    const struct {
        const char* what;
        const char* other;  // besides deleting the current record (tag 100)
        bool insertsBefore;
    } changes[] = {
        {"the current record deleted", "", false},
        {"ten before it deleted too", "DELETE FROM g WHERE tag BETWEEN 10 AND 19", false},
        {"two added before it", "INSERT INTO g VALUES (5, 9001), (6, 9002)", true},
    };
    for (const bool keyed : {true, false})
        for (const auto& c : changes)
            for (const int ahead : {2100, 6000}) {  // the window just past it, or far
                // PostgreSQL reads a table without a key through a cursor that keeps its rows
                if (!keyed && !sqlite()) continue;
                // a table without a key takes new rows after the others
                if (!keyed && c.insertsBefore) continue;
                SCOPED_TRACE(testing::Message() << c.what << (keyed ? ", keyed" : ", without a key") << ", read ahead " << ahead);
                TADOTable t;
                openG(t, kCount, keyed);
                TField* tag = t.FieldByName(QStringLiteral("tag"));
                t.MoveBy(99);
                t.FetchMore(ahead);
                run(other_, QStringLiteral("DELETE FROM g WHERE tag = 100"));
                if (*c.other) run(other_, QString::fromLatin1(c.other));
                EXPECT_EQ(tag->AsInteger(), 100);
                t.Next();
                EXPECT_EQ(tag->AsInteger(), 101) << "Next";
                t.Prior();
                t.Prior();
                EXPECT_EQ(tag->AsInteger(), 99) << "Prior twice";
                // what the table holds now
                std::set<int> want;
                QSqlQuery q(other_);
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
                while (q.next()) want.insert(q.value(0).toInt());
                std::map<int, int> back;
                for (; !t.Bof(); t.Prior()) ++back[tag->AsInteger()];
                std::set<int> before;
                for (const int w : want)
                    if (w < 100 || (c.insertsBefore && w > kCount)) before.insert(w);
                EXPECT_EQ(notOnceOf(before, back), "") << "back from it";
                // the window holds it still: it may show once more, as read
                std::map<int, int> all = walk(t, true, QStringLiteral("tag"));
                if (all[100] <= 1) all.erase(100);
                EXPECT_EQ(notOnceOf(want, all), "") << "First to the end";
                t.Close();
                if (HasFailure()) return;
            }
}

// This data set's own write (a value or the id changed, a record inserted or
// deleted) in a table without a key, at the start, in the middle, at the end
// of the first batch or near the end, then another program's VACUUM (alone,
// or with rows added at the end and deleted before and after the write),
// then a move: no box, as every record still tells itself apart by its
// values; the move lands where asked, a walk on or back from there shows
// each record of its way once, and the walks from either end show the table
// (on SQLite in the order of its rows).
TEST_P(WalkCases, AMoveAfterAnOwnWriteAndAnotherProgramsVacuumShowsEachRecordOnce) {
    constexpr int kCount = 5000, kOwnTag = kCount + 1, kOtherTags = 6000;
    enum Write { Value, Id, Insert, Delete };
    enum Move { First, Last, RecNoNear, RecNoFar, Locate, MoveOn, MoveBack, WalkOn, WalkBack };
    const char* const writeNames[] = {"a value changed", "the id changed", "an insert", "a delete"};
    const char* const moveNames[] = {"First", "Last", "a record number near", "a record number far", "Locate",
                                     "MoveBy to the end", "MoveBy to the start", "Next to the end", "Prior to the start"};
    const int places[] = {1, 2500, TSqlDataSet::kBatch, kCount - 10};
    for (const bool query : {false, true})
        for (int write = Value; write <= Delete; ++write)
            for (int move = First; move <= WalkBack; ++move) {
                // the place of the write, and whether another program
                // adds and deletes rows too, go round
                const int at = places[(write + move) % 4];
                const bool more = (move + write / 2) % 2 == 1;
                // PostgreSQL reads a table without a key through a cursor
                // that keeps its rows (declared anew after this data
                // set's writes), in no order of its own
                if (!sqlite() && (query || more)) continue;
                SCOPED_TRACE(testing::Message() << (query ? "a query" : "a table") << ", " << writeNames[write] << " at record "
                                                << at << ", VACUUM" << (more ? " with inserts and deletes" : "") << ", "
                                                << moveNames[move]);
                run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
                run(db_, QStringLiteral("CREATE TABLE g (id INTEGER, tag INTEGER, v INTEGER)"));
                run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i, 0"), kCount));
                const auto set = openAs(QStringLiteral("g"), query ? QStringLiteral("SELECT id, tag, v FROM g") : QString());
                TField* id = set->FieldByName(QStringLiteral("id"));
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                if (at > TSqlDataSet::kBatch) {
                    set->Last();
                    set->MoveBy(at - kCount);
                } else {
                    set->MoveBy(at - 1);
                }
                ASSERT_EQ(tag->AsInteger(), at);
                switch (write) {
                case Value: set->Edit(); set->FieldByName(QStringLiteral("v"))->SetAsInteger(7); break;
                case Id: set->Edit(); id->SetAsInteger(7); break;
                case Insert:
                    set->Insert();
                    id->SetAsInteger(3);
                    tag->SetAsInteger(kOwnTag);
                    set->FieldByName(QStringLiteral("v"))->SetAsInteger(0);
                    break;
                case Delete: break;
                }
                if (write == Delete) set->Delete();
                else set->Post();
                run(other_, sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL g"));
                std::set<int> otherDeleted;
                if (more) {
                    run(other_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * (i + %1), i + %1, 0").arg(kOtherTags), 100));
                    run(other_, QStringLiteral("DELETE FROM g WHERE tag BETWEEN 1000 AND 1099 OR tag BETWEEN %1 AND %2").arg(at + 20).arg(at + 29));
                    for (int t = 1000; t <= 1099; ++t) otherDeleted.insert(t);
                    for (int t = at + 20; t <= at + 29; ++t) otherDeleted.insert(t);
                }
                // the table in the order of its rows
                std::vector<int> now;
                QSqlQuery q(other_);
                ASSERT_TRUE(q.exec(sqlite() ? QStringLiteral("SELECT tag FROM g ORDER BY rowid") : QStringLiteral("SELECT tag FROM g")));
                while (q.next()) now.push_back(q.value(0).toInt());
                // the records a walk on (or back) from the write's place passes
                const auto way = [&](bool on, int from) {
                    std::set<int> want;
                    for (const int t : now)
                        if (t != kOwnTag && (on ? t >= from : t <= from && t <= kCount)) want.insert(t);
                    return want;
                };
                std::string wrong;
                // a walk shows each record of want once; this data set's
                // own record at most once, one another program deleted
                // meanwhile at most once (read before), one it added
                // past the end read before at most once, none else
                const auto compare = [&](const std::map<int, int>& seen, std::set<int> want, const char* what) {
                    std::map<int, int> rest = seen;
                    const auto atMostOnce = [&](int t) {
                        want.erase(t);
                        if (rest.count(t) && rest[t] == 1) rest.erase(t);
                    };
                    atMostOnce(kOwnTag);
                    for (const int t : otherDeleted) atMostOnce(t);
                    for (int t = kOtherTags + 1; more && t <= kOtherTags + 100; ++t) atMostOnce(t);
                    const std::string out = notOnceOf(want, rest);
                    if (!out.empty() && wrong.size() < 300) wrong += std::string(what) + ": " + out;
                };
                try {
                    const int far = at < 2500 ? 4000 : 500;
                    // where a walk from the write goes on: the current record,
                    // or (an insert) the one it was inserted before
                    const bool inserted = tag->AsInteger() > kCount;
                    const int from = inserted ? at : tag->AsInteger();
                    std::map<int, int> seen;
                    switch (move) {
                    case First:
                        set->First();
                        if (sqlite()) EXPECT_EQ(tag->AsInteger(), now.front());
                        EXPECT_EQ(set->RecNo(), 1);
                        break;
                    case Last:
                        set->Last();
                        if (sqlite()) EXPECT_EQ(tag->AsInteger(), now.back());
                        EXPECT_EQ(set->RecNo(), set->RecordCount());
                        break;
                    case RecNoNear:
                    case RecNoFar: {
                        const int recNo = move == RecNoFar ? far : std::max(1, at - 5);
                        set->SetRecNo(recNo);
                        EXPECT_EQ(set->RecNo(), recNo);
                        break;
                    }
                    case Locate:
                        EXPECT_TRUE(set->Locate(QStringLiteral("tag"), far + 5));
                        EXPECT_EQ(tag->AsInteger(), far + 5);
                        break;
                    case MoveOn: set->MoveBy(3 * kCount); EXPECT_TRUE(set->Eof()); break;
                    case MoveBack: set->MoveBy(-3 * kCount); EXPECT_TRUE(set->Bof()); break;
                    case WalkOn:
                    case WalkBack:
                        // the current record, then each step on
                        for (int n = 0; n <= 2 * kCount; ++n) {
                            ++seen[tag->AsInteger()];
                            move == WalkOn ? set->Next() : set->Prior();
                            if (move == WalkOn ? set->Eof() : set->Bof()) break;
                        }
                        // on SQLite a walk goes in the order of the rows
                        if (sqlite()) compare(seen, way(move == WalkOn, move == WalkOn || !inserted ? from : from - 1), moveNames[move]);
                        break;
                    }
                    EXPECT_FALSE(tag->IsNull()) << "a record of nothing";
                    // then from either end (back from the last after
                    // the end was read: without the records another
                    // program added past it since)
                    for (const bool forward : {false, true}) {
                        std::vector<int> shown;
                        if (forward)
                            for (set->First(); !set->Eof(); set->Next()) shown.push_back(tag->AsInteger());
                        else
                            for (set->Last(); !set->Bof(); set->Prior()) shown.push_back(tag->AsInteger());
                        if (!forward) std::reverse(shown.begin(), shown.end());
                        std::erase_if(shown, [&](int t) { return otherDeleted.count(t) && !std::count(now.begin(), now.end(), t); });
                        std::vector<int> want = now;
                        if (!forward && shown.size() < want.size() && more)
                            std::erase_if(want, [&](int t) { return t > kOtherTags; });
                        if (!sqlite()) {
                            std::sort(shown.begin(), shown.end());
                            std::sort(want.begin(), want.end());
                        }
                        EXPECT_TRUE(shown == want) << (forward ? "First to the end" : "Last to the start") << ": " << shown.size() << " of " << want.size();
                    }
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << e.Message.toStdString();
                }
                EXPECT_EQ(wrong, "");
                set->Close();
                if (HasFailure()) return;
            }
}

// Another program changes the records at the end the window holds (deletes
// or adds them there, with or without this data set's own write of the
// record at that end), then a jump to that end: First or Last lands on the
// record the database has there now, numbered as the database counts, and
// the walks from it to the other end and back show the table in the
// database's order, each record once.
TEST_P(WalkCases, AJumpToAnEndTheWindowHoldsLandsOnTheRecordStillThere) {
    enum Table { Keyed, KeyedByPosition, Keyless, Query };
    const char* const tableNames[] = {"keyed", "keyed, read by position", "without a key", "a query"};
    enum Own { None, DeleteIt, EditIt, InsertOne };
    const struct {
        const char* what;
        bool last;          // Last with the window at the end, else First with it at the start
        const char* other;  // on g (id 10 * tag, tag 1..%1): %1 the count
        Own own;            // the data set's own write first (delete, edit: of the record at that end)
        int count = 5000;
        bool before = false;  // the other program adds records before the first
    } cases[] = {
        {"the last deleted", true, "DELETE FROM g WHERE id = 10 * %1", None},
        {"the last ten deleted", true, "DELETE FROM g WHERE id > 10 * (%1 - 10)", None},
        {"the window's records deleted", true, "DELETE FROM g WHERE id > 10 * (%1 - 2048)", None},
        {"more than the window's records deleted", true, "DELETE FROM g WHERE id > 10 * (%1 - 4000)", None},
        {"ten before the last deleted", true, "DELETE FROM g WHERE id BETWEEN 10 * (%1 - 10) AND 10 * (%1 - 1)", None},
        {"three added after the last", true, "INSERT INTO g VALUES (10 * %1 + 1, %1 + 1), (10 * %1 + 2, %1 + 2), (10 * %1 + 3, %1 + 3)", None},
        {"nine before the last deleted, the last deleted by the data set", true, "DELETE FROM g WHERE id BETWEEN 10 * (%1 - 9) AND 10 * (%1 - 1)", DeleteIt},
        {"the last changed by the data set, the ten before it deleted", true, "DELETE FROM g WHERE id BETWEEN 10 * (%1 - 10) AND 10 * (%1 - 1)", EditIt},
        {"a record inserted by the data set, the last ten deleted", true, "DELETE FROM g WHERE id > 10 * (%1 - 10)", InsertOne},
        {"nothing changed at the end", true, "UPDATE g SET tag = tag WHERE id = 10 * %1", None},
        {"a table the window holds whole, its last ten deleted", true, "DELETE FROM g WHERE id > 10 * (%1 - 10)", None, 100},
        {"a table the window holds whole, three added after the last", true, "INSERT INTO g VALUES (10 * %1 + 1, %1 + 1), (10 * %1 + 2, %1 + 2), (10 * %1 + 3, %1 + 3)", None, 100},
        {"the first deleted", false, "DELETE FROM g WHERE id = 10", None},
        {"the first ten deleted", false, "DELETE FROM g WHERE id <= 100", None},
        {"the window's records deleted", false, "DELETE FROM g WHERE id <= 20480", None},
        {"more than the window's records deleted", false, "DELETE FROM g WHERE id <= 40000", None},
        {"ten after the first deleted", false, "DELETE FROM g WHERE id BETWEEN 20 AND 110", None},
        {"three added before the first", false, "INSERT INTO g VALUES (1, %1 + 1), (2, %1 + 2), (3, %1 + 3)", None, 5000, true},
        {"nine after the first deleted, the first deleted by the data set", false, "DELETE FROM g WHERE id BETWEEN 20 AND 100", DeleteIt},
        {"the first changed by the data set, the ten after it deleted", false, "DELETE FROM g WHERE id BETWEEN 20 AND 110", EditIt},
        {"a record inserted by the data set, the first ten deleted", false, "DELETE FROM g WHERE id <= 100", InsertOne},
        {"nothing changed at the start", false, "UPDATE g SET tag = tag WHERE id = 10", None},
        {"a table the window holds whole, its first ten deleted", false, "DELETE FROM g WHERE id <= 100", None, 100},
    };
    for (const Table table : {Keyed, KeyedByPosition, Keyless, Query})
        for (const auto& c : cases)
            for (const bool walked : {false, true}) {
                // PostgreSQL reads a table without a key, and a query, through a
                // cursor that keeps its rows; a table without a key takes new
                // rows after the others
                if (table != Keyed && table != KeyedByPosition && !sqlite()) continue;
                if (table == Keyless && c.before) continue;
                SCOPED_TRACE(testing::Message() << c.what << ", " << tableNames[table] << (walked ? ", walked there" : ", jumped there"));
                std::unique_ptr<TSqlDataSet> set = openGAs(c.count, table != Keyless, table == Query,
                                                           table == KeyedByPosition ? TSqlReadingWay::ByPosition : TSqlReadingWay::Chosen);
                TField* id = set->FieldByName(QStringLiteral("id"));
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                // the window at that end, the current record the one there
                if (c.last) {
                    if (walked) set->MoveBy(3 * c.count);
                    else set->Last();
                } else {
                    set->Last();
                    if (walked) while (!set->Bof()) set->Prior();
                    else set->First();
                }
                const QString other = QString::fromLatin1(c.other);
                run(other_, other.contains(u'%') ? other.arg(c.count) : other);
                switch (c.own) {
                case None: break;
                case DeleteIt: set->Delete(); break;
                case EditIt:
                    set->Edit();
                    tag->SetAsInteger(tag->AsInteger() + 100000);
                    set->Post();
                    break;
                case InsertOne:
                    set->Insert();
                    id->SetAsInteger(15);
                    tag->SetAsInteger(200000);
                    set->Post();
                    break;
                }
                // what the table holds now, in order
                std::vector<int> now;
                QSqlQuery q(other_);
                ASSERT_TRUE(q.exec(table == Keyless ? QStringLiteral("SELECT tag FROM g ORDER BY rowid") : QStringLiteral("SELECT tag FROM g ORDER BY id")));
                while (q.next()) now.push_back(q.value(0).toInt());
                const int count = static_cast<int>(now.size());
                c.last ? set->Last() : set->First();
                EXPECT_EQ(tag->AsInteger(), c.last ? now.back() : now.front()) << "lands on";
                EXPECT_EQ(set->RecNo(), c.last ? count : 1);
                EXPECT_EQ(set->RecordCount(), count);
                // to the other end and back: the table in order, numbered one by one
                for (const bool forward : {!c.last, c.last}) {
                    std::vector<int> shown;
                    std::string wrong;
                    int recNo = set->RecNo();
                    for (int n = 0; n <= 2 * count; ++n) {
                        shown.push_back(tag->AsInteger());
                        if (n > 0 && set->RecNo() != recNo + (forward ? 1 : -1) && wrong.size() < 200)
                            wrong += "RecNo " + std::to_string(set->RecNo()) + " after " + std::to_string(recNo) + " ";
                        recNo = set->RecNo();
                        forward ? set->Next() : set->Prior();
                        if (forward ? set->Eof() : set->Bof()) break;
                    }
                    if (!forward) std::reverse(shown.begin(), shown.end());
                    EXPECT_TRUE(shown == now) << (forward ? "on to the end" : "back to the start") << ": " << shown.size() << " shown of " << count
                                              << ", from " << shown.front() << " to " << shown.back();
                    EXPECT_EQ(wrong, "") << (forward ? "on to the end" : "back to the start");
                }
                set->Close();
                if (HasFailure()) return;
            }
}

// Another program deletes records before the current one, after it or across
// the end, adds records after the last, or a mix of these, while the current
// record is far from the end, near it with the window reading to it, at the
// last or at the first: a jump to either end or past the last lands on the
// record still there, numbered as the database counts, and the walks from
// it show each record still there once.
class WalkJumps : public WalkCases {};

TEST_P(WalkJumps, AJumpAfterAnotherProgramsChangesLandsOnARecordStillThere) {
    constexpr int kCount = 5000;
    enum Table { Keyed, KeyedByPosition, Keyless, Query };
    const char* const tableNames[] = {"keyed", "keyed, read by position", "without a key", "a query"};
    enum Where { FarFromTheEnd, NearTheEnd, AtTheLast, AtTheFirst };
    const char* const whereNames[] = {"far from the end", "near the end", "at the last", "at the first"};
    enum Move { ToLast, ToFirst, PastTheLast, OnPastTheEnd, BackPastTheStart };
    const char* const moveNames[] = {"Last", "First", "RecNo past the last", "MoveBy past the end", "MoveBy back past the start"};
    // on g (id 10 * tag, tag 1..5000); statements apart by ';'
    const char* const tenBefore = "DELETE FROM g WHERE tag BETWEEN 819 AND 828";
    const char* const sixHundredBefore = "DELETE FROM g WHERE tag BETWEEN 819 AND 1418";
    const char* const twoThousandAround = "DELETE FROM g WHERE tag BETWEEN 819 AND 2818";
    const char* const allAfter3000 = "DELETE FROM g WHERE tag > 3000";
    const char* const appended = "INSERT INTO g SELECT 10 * tag + 50000, tag + 5000 FROM g WHERE tag <= 300";
    const char* const mix = "DELETE FROM g WHERE tag BETWEEN 18 AND 478;"
                            "INSERT INTO g SELECT 10 * tag + 50000, tag + 5000 FROM g WHERE tag BETWEEN 479 AND 687;"
                            "DELETE FROM g WHERE tag BETWEEN 4986 AND 5208";
    const char* const allButAHundred = "DELETE FROM g WHERE tag > 100";
    const struct {
        Where where;
        const char* other;
    } cases[] = {
        {FarFromTheEnd, tenBefore},     {FarFromTheEnd, sixHundredBefore}, {FarFromTheEnd, twoThousandAround},
        {FarFromTheEnd, allAfter3000},  {FarFromTheEnd, appended},         {FarFromTheEnd, mix},
        {FarFromTheEnd, allButAHundred}, {NearTheEnd, sixHundredBefore},   {NearTheEnd, allAfter3000},
        {NearTheEnd, appended},         {NearTheEnd, mix},                 {NearTheEnd, allButAHundred},
        {AtTheLast, sixHundredBefore},  {AtTheLast, appended},             {AtTheLast, mix},
        {AtTheFirst, sixHundredBefore}, {AtTheFirst, allAfter3000},        {AtTheFirst, appended},
        {AtTheFirst, mix},
    };
    for (const Table table : {Keyed, KeyedByPosition, Keyless, Query})
        for (const auto& c : cases)
            for (int move = ToLast; move <= BackPastTheStart; ++move) {
                // PostgreSQL reads a table without a key, and a query, through a
                // cursor that keeps its rows
                if (table != Keyed && table != KeyedByPosition && !sqlite()) continue;
                SCOPED_TRACE(testing::Message() << tableNames[table] << ", " << whereNames[c.where] << ", " << c.other << ", "
                                                << moveNames[move]);
                std::unique_ptr<TSqlDataSet> set = openGAs(kCount, table != Keyless, table == Query,
                                                           table == KeyedByPosition ? TSqlReadingWay::ByPosition : TSqlReadingWay::Chosen);
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                switch (c.where) {
                case FarFromTheEnd:
                    set->Last();
                    set->SetRecNo(2360);
                    break;
                case NearTheEnd: set->SetRecNo(4315); break;
                case AtTheLast: set->Last(); break;
                case AtTheFirst: break;
                }
                for (const QString& sql : QString::fromLatin1(c.other).split(u';')) run(other_, sql);
                // what the table holds now, in order
                std::vector<int> now;
                QSqlQuery q(other_);
                ASSERT_TRUE(q.exec(table == Keyless ? QStringLiteral("SELECT tag FROM g ORDER BY rowid") : QStringLiteral("SELECT tag FROM g ORDER BY id")));
                while (q.next()) now.push_back(q.value(0).toInt());
                const int count = static_cast<int>(now.size());
                const bool toEnd = move == ToLast || move == PastTheLast || move == OnPastTheEnd;
                const bool walked = move == OnPastTheEnd || move == BackPastTheStart;
                bool lost = false;
                try {
                    switch (move) {
                    case ToLast: set->Last(); break;
                    case ToFirst: set->First(); break;
                    case PastTheLast: set->SetRecNo(3 * kCount); break;
                    case OnPastTheEnd: set->MoveBy(3 * kCount); break;
                    case BackPastTheStart: set->MoveBy(-3 * kCount); break;
                    }
                } catch (const EDatabaseError& e) {
                    // a walk read by position that meets a record another program
                    // deleted, which it read last, says so (read by key, or by row
                    // id, it goes on)
                    lost = true;
                    if (!walked || table == Keyed || table == Keyless || !saysItLostItsPlace(e)) ADD_FAILURE() << e.Message.toStdString();
                }
                const std::string landed = tag->IsNull() ? std::string("an empty record") : std::to_string(tag->AsInteger());
                if (move == OnPastTheEnd && !lost) {
                    // a walk: through the records the window holds as they were read
                    EXPECT_TRUE(set->Eof() && !tag->IsNull()) << "walks on to " << landed;
                } else if (!lost) {
                    EXPECT_EQ(landed + " RecNo " + std::to_string(set->RecNo()),
                              std::to_string(toEnd ? now.back() : now.front()) + " RecNo " + std::to_string(toEnd ? count : 1))
                        << "lands on";
                }
                if (move == ToLast || move == PastTheLast) {
                    EXPECT_EQ(set->RecordCount(), count);
                }
                // from there to the other end, back from the last, on from the
                // first (after Last): each record still there once, in order;
                // one another program deleted meanwhile at most once, where the
                // window shows it as it was read; back from the last numbered
                // one by one
                const std::set<int> there(now.begin(), now.end());
                for (const int walk : {0, 1, 2}) {
                    if ((walk == 0 && lost) || (walk == 2 && move != ToLast)) continue;
                    const bool forward = walk == 0 ? !toEnd : walk == 2;
                    const char* what = walk == 0 ? "from there" : walk == 1 ? "back from the last" : "on from the first";
                    std::vector<int> shown;
                    std::map<int, int> gone;
                    std::string wrong;
                    try {
                        if (walk == 1) set->Last();
                        if (walk == 2) set->First();
                        int recNo = set->RecNo();
                        for (int n = 0; n <= 2 * kCount; ++n) {
                            const int t = tag->IsNull() ? 0 : tag->AsInteger();
                            if (there.count(t)) shown.push_back(t);
                            else ++gone[t];
                            if (walk == 1 && n > 0 && set->RecNo() != recNo - 1 && wrong.size() < 200)
                                wrong += "RecNo " + std::to_string(set->RecNo()) + " after " + std::to_string(recNo) + " ";
                            recNo = set->RecNo();
                            forward ? set->Next() : set->Prior();
                            if (forward ? set->Eof() : set->Bof()) break;
                        }
                        if (walk == 1 && recNo != 1) wrong += "ends at RecNo " + std::to_string(recNo) + " ";
                    } catch (const EDatabaseError& e) {
                        // the walk from where a walk by position lost its place may too
                        if (walk == 0 && walked && table != Keyed && table != Keyless && saysItLostItsPlace(e)) continue;
                        wrong += "box: " + e.Message.toStdString();
                    }
                    for (const auto& [t, times] : gone)
                        if ((t == 0 || times > 1) && wrong.size() < 200) wrong += std::to_string(t) + " gone x" + std::to_string(times) + " ";
                    if (!forward) std::reverse(shown.begin(), shown.end());
                    // the records still there from where the walk starts
                    std::vector<int> want = now;
                    if (walk == 0 && !shown.empty()) {
                        const auto at = std::find(want.begin(), want.end(), forward ? shown.front() : shown.back());
                        if (forward) want.erase(want.begin(), at);
                        else if (at != want.end()) want.erase(at + 1, want.end());
                    }
                    EXPECT_TRUE(shown == want) << what << ": " << shown.size() << " shown of " << want.size();
                    EXPECT_EQ(wrong, "") << what;
                }
                set->Close();
                if (HasFailure()) return;
            }
}

// Random sequences of this data set's own inserts, key changes and deletes
// (on a query ordered by an expression, changes of the column it orders by)
// with walks between them, then a jump (Locate, a bookmark made before the
// writes, First, Last) and a walk from where it lands to
// either end: the jump lands on the record asked for, and the walk shows
// the records the database orders on that side of it, in that order, each
// once, the written ones where the database orders them.
TEST_P(WalkCases, OwnWritesThenAJumpAndAWalkShowEachRecordOnce) {
    constexpr int kCount = 5000, kSequences = 60;
    enum Table { Keyed, Keyless, Query };
    const char* const tableNames[] = {"keyed", "without a key", "a query ordered by an expression"};
    enum Jump { ToLocate, ToMark, ToFirst, ToLast };
    const char* const jumpNames[] = {"Locate", "bookmark", "First", "Last"};
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        const Table table = static_cast<Table>(sequence % 3);
        const Jump jump = static_cast<Jump>(sequence / 3 % 4);
        const bool forward = sequence / 12 % 2 == 0;
        // PostgreSQL reads a table without a key, and a query by position,
        // through a cursor, in no order of its own
        if (!sqlite() && table != Keyed) continue;
        std::mt19937 random(9000u + static_cast<unsigned>(sequence));
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::string log = std::string(tableNames[table]) + ":";
        // the query orders a table without a key by its ids (10, 20, ...)
        std::unique_ptr<TSqlDataSet> set = openGAs(kCount, table == Keyed, table == Query);
        TField* id = set->FieldByName(QStringLiteral("id"));
        TField* tag = set->FieldByName(QStringLiteral("tag"));
        std::set<int> ids;
        for (int i = 1; i <= kCount; ++i) ids.insert(10 * i);
        // an id no record has: near the start, anywhere, past the end
        const auto freeId = [&] {
            for (;;) {
                const int where = pick(0, 2);
                const int k = where == 0 ? pick(0, 50) * 10 + 5 : where == 1 ? pick(0, kCount) * 10 + 5 : 10 * kCount + pick(1, 90) * 10 + 5;
                if (ids.insert(k).second) return k;
            }
        };
        set->SetRecNo(pick(1, kCount));
        const TBookmark mark = set->GetBookmark();
        const int markedTag = tag->AsInteger();
        log += " mark(" + std::to_string(markedTag) + ")";
        int nextTag = kCount + 1;
        const int writes = pick(1, 3);
        for (int w = 0; w < writes; ++w) {
            const int by = pick(-2500, 2500);
            set->MoveBy(by);
            log += " MoveBy(" + std::to_string(by) + ")";
            const int what = pick(0, 2);
            if (what == 0) {
                InsertTagged(*set, *id, *tag, freeId(), nextTag++, log);
            } else if (what == 1 || tag->AsInteger() == markedTag) {
                const int k = freeId();
                log += " id(" + std::to_string(tag->AsInteger()) + " to " + std::to_string(k) + ")";
                set->Edit();
                id->SetAsInteger(k);
                set->Post();
            } else {
                log += " delete(" + std::to_string(tag->AsInteger()) + ")";
                set->Delete();
            }
        }
        // the table as the database orders it now (without a key: by row id)
        std::vector<int> now;
        QSqlQuery q(other_);
        ASSERT_TRUE(q.exec(table == Keyless ? QStringLiteral("SELECT tag FROM g ORDER BY rowid") : QStringLiteral("SELECT tag FROM g ORDER BY id")));
        while (q.next()) now.push_back(q.value(0).toInt());
        const int count = static_cast<int>(now.size());
        int want = 0;  // where the jump lands in now
        switch (jump) {
        case ToLocate: {
            want = pick(0, count - 1);
            EXPECT_TRUE(set->Locate(QStringLiteral("tag"), now[static_cast<size_t>(want)]));
            break;
        }
        case ToMark:
            set->GotoBookmark(mark);
            want = static_cast<int>(std::find(now.begin(), now.end(), markedTag) - now.begin());
            break;
        case ToFirst: set->First(); want = 0; break;
        case ToLast: set->Last(); want = count - 1; break;
        }
        log += std::string(" ") + jumpNames[jump] + "(" + std::to_string(now[static_cast<size_t>(want)]) + "), walk " + (forward ? "on" : "back");
        SCOPED_TRACE(log);
        EXPECT_EQ(tag->AsInteger(), now[static_cast<size_t>(want)]) << "lands on";
        // the record landed on, then each step (Last leaves Eof set, First Bof)
        std::vector<int> shown;
        for (int n = 0; n <= 2 * kCount && (n == 0 || !(forward ? set->Eof() : set->Bof())); ++n) {
            shown.push_back(tag->AsInteger());
            forward ? set->Next() : set->Prior();
        }
        if (!forward) std::reverse(shown.begin(), shown.end());
        const std::vector<int> side = forward ? std::vector<int>(now.begin() + want, now.end()) : std::vector<int>(now.begin(), now.begin() + want + 1);
        std::map<int, int> times;
        for (const int t : shown) ++times[t];
        std::string wrong;
        for (const int t : side)
            if (times[t] != 1 && wrong.size() < 200) wrong += std::to_string(t) + "x" + std::to_string(times[t]) + " ";
        EXPECT_EQ(wrong, "");
        EXPECT_TRUE(shown == side) << shown.size() << " shown of " << side.size();
        set->Close();
        if (HasFailure()) return;
    }
}

class WalkTurns : public WalkCases {};

// This data set's own write at a far record it jumped to (its key changed
// before the first window, into it, behind or ahead of the write past the
// window around it, or to the far end; the record deleted and another
// inserted, or one inserted), maybe with another program's inserts and
// deletes after it, then walks that turn at either end or midway: every
// walk from one end to the other shows each record once, and a walk cut
// short none twice.
TEST_P(WalkTurns, EveryWalkAfterAnOwnWriteAtAFarRecordShowsItOnce) {
    constexpr int kCount = 7000, kAt = 3500, kNewTag = kCount + 1;
    enum Write { ReKey, DeleteInsert, Insert };
    const struct {
        const char* what;
        Write write;
        int key;
    } writes[] = {
        {"key before every record", ReKey, -5},
        {"key into the first window", ReKey, 5005},
        {"key behind, within a window of it", ReKey, 20005},
        {"key ahead, past the window around it", ReKey, 60005},
        {"key past the last record", ReKey, 90005},
        {"deleted, and one inserted in the first window", DeleteInsert, 5005},
        {"one inserted in the first window", Insert, 5005},
        {"one inserted past the last record", Insert, 90005},
    };
    enum Walk { BackOn, OnBack, PartOnBackOn, PartBackOnBack, LocateBackOnBack };
    const char* const walkNames[] = {"back, on", "on, back", "on 2500, back, on", "back 2500, on, back", "Locate near the start, back, on, back"};
    for (const auto& w : writes)
        for (const Walk how : {BackOn, OnBack, PartOnBackOn, PartBackOnBack, LocateBackOnBack})
            for (const bool others : {false, true}) {
                SCOPED_TRACE(testing::Message() << w.what << ", " << walkNames[how] << (others ? ", another program writes" : ""));
                std::unique_ptr<TSqlDataSet> set = openGAs(kCount, true, false, GetParam().Way);
                TField* id = set->FieldByName(QStringLiteral("id"));
                TField* tag = set->FieldByName(QStringLiteral("tag"));
                ASSERT_TRUE(set->Locate(QStringLiteral("id"), 10 * kAt));
                if (w.write == ReKey) {
                    set->Edit();
                    id->SetAsInteger(w.key);
                    set->Post();
                } else {
                    if (w.write == DeleteInsert) set->Delete();
                    set->Insert();
                    id->SetAsInteger(w.key);
                    tag->SetAsInteger(kNewTag);
                    set->Post();
                }
                // the records another program adds and removes: each at most once
                std::set<int> changedByOthers;
                if (others) {
                    run(other_, QStringLiteral("INSERT INTO g VALUES (-15, 9001), (30015, 9002), (99995, 9003)"));
                    run(other_, QStringLiteral("DELETE FROM g WHERE tag IN (100, %1, %2)").arg(kAt - 40).arg(kCount - 3));
                    changedByOthers = {9001, 9002, 9003, 100, kAt - 40, kCount - 3};
                }
                std::set<int> want;
                QSqlQuery q(other_);
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
                while (q.next()) want.insert(q.value(0).toInt());
                std::string wrong;
                const auto walkTo = [&](bool forward, int steps, bool whole, const char* name) {
                    const std::string out = walkOnce(*set, forward, steps, whole, want, changedByOthers);
                    if (!out.empty()) wrong += std::string(name) + ": " + out;
                };
                constexpr int kAll = 3 * kCount, kPart = 2500;
                try {
                    switch (how) {
                    case BackOn:
                        walkTo(false, kAll, false, "back");
                        walkTo(true, kAll, true, "on");
                        break;
                    case OnBack:
                        walkTo(true, kAll, false, "on");
                        walkTo(false, kAll, true, "back");
                        break;
                    case PartOnBackOn:
                        walkTo(true, kPart, false, "part on");
                        walkTo(false, kAll, false, "back");
                        walkTo(true, kAll, true, "on");
                        break;
                    case PartBackOnBack:
                        walkTo(false, kPart, false, "part back");
                        walkTo(true, kAll, false, "on");
                        walkTo(false, kAll, true, "back");
                        break;
                    case LocateBackOnBack:
                        ASSERT_TRUE(set->Locate(QStringLiteral("tag"), 30));
                        walkTo(false, kAll, false, "back from Locate");
                        walkTo(true, kAll, true, "on");
                        walkTo(false, kAll, true, "back");
                        break;
                    }
                } catch (const EDatabaseError& e) {
                    wrong += "box: " + e.Message.toStdString();
                }
                EXPECT_EQ(wrong, "");
                set->Close();
                if (HasFailure()) return;
            }
}

// Random sequences of this data set's own inserts, key changes and deletes
// at random places (near the start, in the middle, near the end, each
// reached by a jump or a walk), another program's inserts and deletes now
// and then, then walks that turn at the ends and midway: every walk from
// one end to the other shows each record once, and none shows one twice.
TEST_P(WalkTurns, RandomOwnWritesThenTurningWalksShowEachRecordOnce) {
    constexpr int kCount = 6000;
    for (const unsigned seed : {9911u, 9973u, 9902u, 9925u, 9948u, 9960u}) {
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::string log = "seed " + std::to_string(seed) + ":";
        std::unique_ptr<TSqlDataSet> set = openGAs(kCount, true, false, GetParam().Way);
        TField* id = set->FieldByName(QStringLiteral("id"));
        TField* tag = set->FieldByName(QStringLiteral("tag"));
        std::set<int> ids;
        for (int i = 1; i <= kCount; ++i) ids.insert(10 * i);
        // an id no record has: before the first, near the start, anywhere, past the end
        const auto freeId = [&] {
            for (;;) {
                const int where = pick(0, 3);
                const int k = where == 0 ? -pick(1, 50) * 10 - 5 : where == 1 ? pick(0, 150) * 10 + 5
                            : where == 2 ? pick(0, kCount) * 10 + 5 : 10 * kCount + pick(1, 90) * 10 + 5;
                if (ids.insert(k).second) return k;
            }
        };
        std::set<int> loose;  // tags another program added or removed
        int nextTag = kCount + 1, otherTag = 20000;
        std::string wrong;
        try {
            const int writes = pick(1, 4);
            for (int w = 0; w < writes; ++w) {
                switch (pick(0, 3)) {
                case 0: set->SetRecNo(pick(1, set->RecordCount())); log += " RecNo"; break;
                case 1: {
                    const int t = pick(1, kCount);
                    if (set->Locate(QStringLiteral("tag"), t)) log += " Locate(" + std::to_string(t) + ")";
                    break;
                }
                default: {
                    const int by = pick(-3000, 3000);
                    set->MoveBy(by);
                    log += " MoveBy(" + std::to_string(by) + ")";
                }
                }
                const int what = pick(0, 3);
                if (what == 0) {
                    InsertTagged(*set, *id, *tag, freeId(), nextTag++, log);
                } else if (what == 1) {
                    log += " delete(" + std::to_string(tag->AsInteger()) + ")";
                    set->Delete();
                } else {
                    const int k = freeId();
                    log += " id(" + std::to_string(tag->AsInteger()) + " to " + std::to_string(k) + ")";
                    set->Edit();
                    id->SetAsInteger(k);
                    set->Post();
                }
                if (pick(0, 2) == 0) {
                    const int k = freeId();
                    run(other_, QStringLiteral("INSERT INTO g VALUES (%1, %2)").arg(k).arg(otherTag));
                    loose.insert(otherTag);
                    log += " other:insert(" + std::to_string(otherTag++) + " at " + std::to_string(k) + ")";
                }
                if (pick(0, 2) == 0) {
                    const int t = pick(1, kCount);
                    run(other_, QStringLiteral("DELETE FROM g WHERE tag = %1").arg(t));
                    loose.insert(t);
                    log += " other:delete(" + std::to_string(t) + ")";
                }
            }
            std::set<int> want;
            QSqlQuery q(other_);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
            while (q.next()) want.insert(q.value(0).toInt());
            // to one end, to the other, part way back, on to that end again, and to the other
            const bool forward = pick(0, 1) == 0;
            const int part = pick(1, 4000);
            log += std::string(forward ? " on" : " back") + ", turn, " + std::to_string(part) + " steps, turn, turn";
            constexpr int kAll = 3 * kCount;
            const auto walkTo = [&](bool on, int steps, bool whole, const char* name) {
                const std::string out = walkOnce(*set, on, steps, whole, want, loose);
                if (!out.empty()) wrong += std::string(name) + ": " + out;
            };
            walkTo(forward, kAll, false, "to an end");
            walkTo(!forward, kAll, true, "to the other");
            walkTo(forward, part, false, "part way");
            walkTo(!forward, kAll, false, "back to that end");
            walkTo(forward, kAll, true, "to the other again");
        } catch (const EDatabaseError& e) {
            wrong += "box: " + e.Message.toStdString();
        }
        SCOPED_TRACE(log);
        EXPECT_EQ(wrong, "");
        set->Close();
        if (HasFailure()) return;
    }
}

// Random sequences of this data set's own key changes (of the columns the
// records are ordered by), inserts and deletes in the middle of a walk from
// either end, a Refresh at random points after them, the walk going on to
// the other end, then walks that turn: on a keyed table, a table without a
// key and a query ordered by a column with ties, each way of reading. Every
// walk from one end to the other, the one across the Refresh included,
// shows each record once.
TEST_P(WalkTurns, OwnWritesThenARefreshMidWalkShowEachRecordOnce) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
    enum Shape { Keyed, Keyless, Ties };
    const char* const shapeNames[] = {"keyed table", "table without a key", "query ordered with ties"};
    for (const Shape shape : {Keyed, Keyless, Ties})
        for (const unsigned seed : {4101u, 4102u, 4103u, 4104u, 4106u, 4112u}) {
            std::mt19937 random(seed * 3u + static_cast<unsigned>(shape));
            const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            std::string log = std::string(shapeNames[shape]) + ", seed " + std::to_string(seed) + ":";
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER, v INTEGER)").arg(shape == Keyless ? QString() : QStringLiteral(" PRIMARY KEY")));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i, i % 7"), kCount));
            std::unique_ptr<TSqlDataSet> set;
            if (shape == Ties) {
                auto q = std::make_unique<TADOQuery>();
                q->SQL = QStringLiteral("SELECT id, tag, v FROM g ORDER BY v");
                set = std::move(q);
            } else {
                auto t = std::make_unique<TADOTable>();
                t->TableName = QStringLiteral("g");
                if (shape == Keyed) t->IndexFieldNames = QStringLiteral("id");
                set = std::move(t);
            }
            set->SetConnection(db_);
            set->Reading = GetParam().Way;
            set->Open();
            TField* id = set->FieldByName(QStringLiteral("id"));
            TField* tag = set->FieldByName(QStringLiteral("tag"));
            std::set<int> ids;
            for (int i = 1; i <= kCount; ++i) ids.insert(10 * i);
            const auto freeId = [&] {
                for (;;) {
                    const int k = pick(0, 2) == 0 ? -pick(1, 50) * 10 - 5 : pick(0, 2) == 0 ? 10 * kCount + pick(1, 90) * 10 + 5 : pick(0, kCount) * 10 + 5;
                    if (ids.insert(k).second) return k;
                }
            };
            int nextTag = kCount + 1;
            std::map<int, int> seen;
            std::set<int> gone;  // deleted by this data set once shown
            std::string wrong;
            const bool forward = pick(0, 1) == 0;
            log += forward ? " on from First" : " back from Last";
            // the steps of the walk where it writes and where it refreshes
            std::map<int, char> at;
            for (int w = pick(1, 3); w > 0; --w) {
                const int step = pick(0, kCount - 200);
                at[step] = 'w';
                at[step + pick(1, 40)] = 'r';
                if (pick(0, 1)) at[step + pick(41, 3000)] = 'r';
            }
            try {
                forward ? set->First() : set->Last();
                for (int step = 0; !(forward ? set->Eof() : set->Bof()) && step < 3 * kCount; ++step) {
                    ++seen[tag->AsInteger()];
                    bool stay = false;
                    if (const auto it = at.find(step); it != at.end() && it->second == 'r') {
                        log += " " + std::to_string(step) + ":Refresh";
                        set->Refresh();
                    } else if (it != at.end()) {
                        log += " " + std::to_string(step) + ":";
                        switch (pick(0, 3)) {
                        case 0:
                            // before the record shown, which a walk on passes again
                            InsertTagged(*set, *id, *tag, freeId(), nextTag, log);
                            ++seen[nextTag++];
                            if (forward) set->Next();
                            break;
                        case 1:
                            log += "delete(" + std::to_string(tag->AsInteger()) + ")";
                            gone.insert(tag->AsInteger());
                            set->Delete();
                            // the record after it is current now, not shown yet
                            stay = !set->IsEmpty() && !seen.count(tag->AsInteger());
                            break;
                        default: {
                            const bool value = shape == Ties && pick(0, 1);
                            const int k = value ? pick(0, 6) : freeId();
                            log += std::string(value ? "v(" : "id(") + std::to_string(tag->AsInteger()) + " to " + std::to_string(k) + ")";
                            set->Edit();
                            set->FieldByName(value ? QStringLiteral("v") : QStringLiteral("id"))->SetAsInteger(k);
                            set->Post();
                        }
                        }
                    }
                    if (!stay) forward ? set->Next() : set->Prior();
                }
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString() + " ";
            }
            std::set<int> want;
            QSqlQuery q(other_);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
            while (q.next()) want.insert(q.value(0).toInt());
            for (const int t : want)
                if (const auto it = seen.find(t); (it == seen.end() || it->second != 1) && wrong.size() < 200)
                    wrong += std::to_string(t) + "x" + std::to_string(it == seen.end() ? 0 : it->second) + " ";
            for (const auto& [t, times] : seen)
                if (!want.count(t) && !(gone.count(t) && times == 1) && wrong.size() < 200)
                    wrong += "extra " + std::to_string(t) + "x" + std::to_string(times) + " ";
            if (!wrong.empty()) wrong = "across the Refresh: " + wrong;
            // then walks that turn, with the table as it is now
            const auto walkTo = [&](bool on, int steps, bool whole, const char* name) {
                const std::string out = walkOnce(*set, on, steps, whole, want, {});
                if (!out.empty()) wrong += std::string(name) + ": " + out;
            };
            try {
                walkTo(!forward, 3 * kCount, true, "to the other end");
                walkTo(forward, pick(1, 4000), false, "part way");
                walkTo(!forward, 3 * kCount, false, "back to that end");
                walkTo(forward, 3 * kCount, true, "to the other end again");
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString();
            }
            SCOPED_TRACE(log);
            EXPECT_EQ(wrong, "");
            set->Close();
            if (HasFailure()) return;
        }
}

// This data set's own write in the middle of a walk (an insert, a key
// changed, a value changed; on a table with a key and without one), the walk
// on a few or many records, then another program deletes that row, changes
// it, gives it another key or leaves it, and the user reads the records
// again: from there on every record shows what the table holds now (a row
// deleted is gone, a changed one shows its new values, each once), on the
// walk on, the walks that turn after it and a visit of every record.
TEST_P(WalkTurns, AnOwnWriteAnotherProgramChangedShowsAsTheTableHoldsItAfterARefresh) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
    enum Shape { Keyed, Keyless };
    enum Own { OwnInsert, OwnKey, OwnValue };
    enum Other { Nothing, Deletes, ChangesTag, MovesKey };
    const char* const ownNames[] = {"insert", "key", "value"};
    const char* const otherNames[] = {"nothing", "deletes it", "changes its tag", "moves its key"};
    for (const Shape shape : {Keyed, Keyless})
        for (unsigned seed = 5200; seed < 5212; ++seed) {
            std::mt19937 random(seed * 2u + static_cast<unsigned>(shape));
            const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            // every pair of own write and other program's change, then at random
            const int n = static_cast<int>(seed - 5200);
            const Own own = n < 12 ? static_cast<Own>(n % 3) : static_cast<Own>(pick(0, 2));
            const Other other = static_cast<Other>(n / 3 % 4);
            const bool forward = pick(0, 1) == 0;
            const int at = pick(200, kCount - 3200);
            const int on = pick(0, 1) ? pick(1, 40) : pick(41, 3000);
            // where the own write takes the record: before the first
            // records, after the last, or among them
            const int far = pick(0, 2);
            const int newId = far == 0 ? -15 : far == 1 ? 10 * kCount + 15 : pick(1, kCount - 1) * 10 + 5;
            std::string log = std::string(shape == Keyed ? "keyed" : "keyless") + ", seed " + std::to_string(seed) +
                              (forward ? ", on from First" : ", back from Last") + " " + std::to_string(at) + ": own " +
                              ownNames[own] + " (id " + std::to_string(newId) + "), on " + std::to_string(on) +
                              ", the other program " + otherNames[other];
            SCOPED_TRACE(log);
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER, v INTEGER)").arg(shape == Keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i, i % 7"), kCount));
            TADOTable set;
            set.TableName = QStringLiteral("g");
            if (shape == Keyed) set.IndexFieldNames = QStringLiteral("id");
            set.SetConnection(db_);
            set.Reading = GetParam().Way;
            set.Open();
            TField* id = set.FieldByName(QStringLiteral("id"));
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            std::string wrong;
            try {
                forward ? set.First() : set.Last();
                set.MoveBy(forward ? at : -at);
                int written = kCount + 1;
                if (own == OwnInsert) {
                    set.Insert();
                    id->SetAsInteger(newId);
                    tag->SetAsInteger(written);
                    set.FieldByName(QStringLiteral("v"))->SetAsInteger(3);
                } else {
                    written = tag->AsInteger();
                    set.Edit();
                    if (own == OwnKey)
                        id->SetAsInteger(newId);
                    else
                        set.FieldByName(QStringLiteral("v"))->SetAsInteger(9);
                }
                set.Post();
                for (int i = 0; i < on; ++i) forward ? set.Next() : set.Prior();
                const QString row = QStringLiteral(" WHERE tag = %1").arg(written);
                if (other == Deletes) run(other_, QStringLiteral("DELETE FROM g") + row);
                if (other == ChangesTag) run(other_, QStringLiteral("UPDATE g SET tag = tag + 500000") + row);
                if (other == MovesKey) run(other_, QStringLiteral("UPDATE g SET id = id + 2") + row);
                set.Refresh();
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString() + " ";
            }
            std::set<int> want;
            QSqlQuery q(other_);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
            while (q.next()) want.insert(q.value(0).toInt());
            const auto walkTo = [&](bool ahead, int steps, bool whole, const char* name) {
                const std::string out = walkOnce(set, ahead, steps, whole, want, {});
                if (!out.empty()) wrong += std::string(name) + ": " + out;
            };
            try {
                walkTo(forward, 3 * kCount, false, "on after the Refresh");
                walkTo(!forward, 3 * kCount, true, "to the other end");
                walkTo(forward, pick(1, 4000), false, "part way");
                walkTo(!forward, 3 * kCount, false, "back to that end");
                walkTo(forward, 3 * kCount, true, "to the other end again");
                std::map<int, int> visited;
                set.ForEachRecord([&](int) { ++visited[tag->AsInteger()]; });
                std::string visit;
                for (const int t : want)
                    if (visited[t] != 1 && visit.size() < 200) visit += std::to_string(t) + "x" + std::to_string(visited[t]) + " ";
                for (const auto& [t, times] : visited)
                    if (times && !want.count(t) && visit.size() < 200) visit += "extra " + std::to_string(t) + " ";
                if (!visit.empty()) wrong += "visit: " + visit;
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString();
            }
            EXPECT_EQ(wrong, "");
            set.Close();
            if (HasFailure()) return;
        }
}

// A query with parameters ordered by columns with many ties (a number
// bound, two of them, a text; ascending and descending; the key in the
// result or not first; a value in the result, one in a subquery), walked from either end while this data set changes
// a value the records are not ordered by, one they are ordered by, a key,
// inserts and deletes, with a Refresh at random points after them, then
// walks that turn: every walk from one end to the other, the one across the
// Refresh included, shows each record once.
TEST_P(WalkTurns, AQueryWithParametersOrderedWithTiesShowsEachRecordOnceAcrossOwnWritesAndARefresh) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
    const struct {
        const char* sql;
        std::vector<QVariant> values;
    } shapes[] = {
        {"SELECT id, tag, v, u, w FROM g WHERE v >= ? ORDER BY v", {0}},
        {"SELECT tag, v, id, u, w FROM g WHERE id > ? AND v < ? ORDER BY v DESC", {-100000, 7}},
        {"SELECT * FROM g WHERE w LIKE ? ORDER BY w, v", {QStringLiteral("x%")}},
        {"select tag, u, w, v, id from g where tag <> ? order by w desc", {-1}},
        {"SELECT id, tag, v, u, w, ? AS p FROM g ORDER BY v", {QStringLiteral("p")}},
        {"SELECT id, tag, v, u, w FROM g WHERE v IN (SELECT v FROM g WHERE tag > ?) ORDER BY v, w", {QStringLiteral("0")}},
    };
    for (const auto& shape : shapes)
        for (const unsigned seed : {8201u, 8202u}) {
            std::mt19937 random(seed);
            const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            std::string log = std::string(shape.sql) + ", seed " + std::to_string(seed) + ":";
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER, u INTEGER, w VARCHAR(10))"));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i, i % 7, 0, 'x' || (i % 3)"), kCount));
            auto set = std::make_unique<TADOQuery>();
            set->SQL = QString::fromLatin1(shape.sql);
            set->Parameters = shape.values;
            set->SetConnection(db_);
            set->Reading = GetParam().Way;
            set->Open();
            TField* id = set->FieldByName(QStringLiteral("id"));
            TField* tag = set->FieldByName(QStringLiteral("tag"));
            std::set<int> ids;
            for (int i = 1; i <= kCount; ++i) ids.insert(10 * i);
            const auto freeId = [&] {
                for (;;) {
                    const int k = pick(0, 2) == 0 ? -pick(1, 50) * 10 - 5 : pick(0, kCount) * 10 + 5;
                    if (ids.insert(k).second) return k;
                }
            };
            int nextTag = kCount + 1;
            std::map<int, int> seen;
            std::set<int> gone;  // deleted by this data set once shown
            std::string wrong;
            const bool forward = pick(0, 1) == 0;
            log += forward ? " on from First" : " back from Last";
            std::map<int, char> at;  // the steps of the walk where it writes and where it refreshes
            for (int w = pick(2, 4); w > 0; --w) {
                const int step = pick(0, kCount - 200);
                at[step] = 'w';
                at[step + pick(1, 40)] = 'r';
                if (pick(0, 1)) at[step + pick(41, 3000)] = 'r';
            }
            try {
                forward ? set->First() : set->Last();
                for (int step = 0; !(forward ? set->Eof() : set->Bof()) && step < 3 * kCount; ++step) {
                    ++seen[tag->AsInteger()];
                    bool stay = false;
                    if (const auto it = at.find(step); it != at.end() && it->second == 'r') {
                        log += " " + std::to_string(step) + ":Refresh";
                        set->Refresh();
                    } else if (it != at.end()) {
                        log += " " + std::to_string(step) + ":";
                        const int what = pick(0, 5);
                        if (what == 0) {
                            set->Insert();
                            id->SetAsInteger(freeId());
                            tag->SetAsInteger(nextTag);
                            set->FieldByName(QStringLiteral("v"))->SetAsInteger(pick(0, 6));
                            set->FieldByName(QStringLiteral("w"))->SetAsString(QStringLiteral("x%1").arg(pick(0, 2)));
                            set->Post();
                            log += "insert(" + std::to_string(nextTag) + ")";
                            // before the record shown, which a walk on passes again
                            ++seen[nextTag++];
                            if (forward) set->Next();
                        } else if (what == 1) {
                            log += "delete(" + std::to_string(tag->AsInteger()) + ")";
                            gone.insert(tag->AsInteger());
                            set->Delete();
                            // the record after it is current now, not shown yet
                            stay = !set->IsEmpty() && !seen.count(tag->AsInteger());
                        } else {
                            const char* field = what == 2 ? "id" : what == 3 ? "v" : "u";
                            const int k = what == 2 ? freeId() : what == 3 ? pick(0, 6) : pick(1, 1000);
                            log += std::string(field) + "(" + std::to_string(tag->AsInteger()) + " to " + std::to_string(k) + ")";
                            set->Edit();
                            set->FieldByName(QString::fromLatin1(field))->SetAsInteger(k);
                            set->Post();
                        }
                    }
                    if (!stay) forward ? set->Next() : set->Prior();
                }
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString() + " ";
            }
            // the records the statement gives now
            std::set<int> want;
            QSqlQuery q(other_);
            ASSERT_TRUE(q.prepare(QStringLiteral("SELECT tag FROM (%1) AS s").arg(QString::fromLatin1(shape.sql))));
            for (const QVariant& value : shape.values) q.addBindValue(value);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            while (q.next()) want.insert(q.value(0).toInt());
            std::erase_if(seen, [&](const auto& shown) { return gone.count(shown.first) && shown.second == 1; });
            if (const std::string out = notOnceOf(want, seen); !out.empty()) wrong += "across the Refresh: " + out;
            const auto walkTo = [&](bool on, int steps, bool whole, const char* name) {
                const std::string out = walkOnce(*set, on, steps, whole, want, {});
                if (!out.empty()) wrong += std::string(name) + ": " + out;
            };
            try {
                walkTo(!forward, 3 * kCount, true, "to the other end");
                walkTo(forward, pick(1, 4000), false, "part way");
                set->Refresh();
                walkTo(!forward, 3 * kCount, false, "back to that end after a Refresh");
                walkTo(forward, 3 * kCount, true, "to the other end again");
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString();
            }
            SCOPED_TRACE(log);
            EXPECT_EQ(wrong, "");
            set->Close();
            if (HasFailure()) return;
        }
}

// Random sequences of this data set's own key changes, inserts and deletes,
// steps back and on (a record, a screenful, far), Refresh, and a chart's
// visit of every record (ForEachRecord) among them, some while a record is
// edited or a new one typed: on a keyed table and one without a key, each
// way of reading. Every visit shows each record of the table once (the one
// typed into as typed so far) and leaves the data set on the record it was
// on, numbered where the visit met it; the walks after them show each
// record once.
TEST_P(WalkTurns, AVisitAmongOwnWritesAndStepsShowsEachRecordOnce) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
    enum Shape { Keyed, Keyless };
    const char* const shapeNames[] = {"keyed table", "table without a key"};
    // first the plain case: from the end back, a key changed to before the
    // first record or one inserted there, then a step back
    for (const bool insert : {false, true})
        for (const int step : {-1, -40}) {
            SCOPED_TRACE(testing::Message() << (insert ? "insert" : "key") << " before the first, step " << step);
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER PRIMARY KEY, tag INTEGER)"));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), kCount));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("g");
            set.IndexFieldNames = QStringLiteral("id");
            set.Reading = GetParam().Way;
            set.Open();
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            set.Last();
            set.MoveBy(-3000);
            insert ? set.Insert() : set.Edit();
            set.FieldByName(QStringLiteral("id"))->SetAsInteger(1);
            if (insert) tag->SetAsInteger(kCount + 1);
            set.Post();
            set.MoveBy(step);
            const int here = tag->AsInteger();
            std::set<int> want;
            for (int t = 1; t <= kCount + (insert ? 1 : 0); ++t) want.insert(t);
            std::map<int, int> seen;
            set.ForEachRecord([&](int) { ++seen[tag->AsInteger()]; });
            EXPECT_EQ(notOnceOf(want, seen), "");
            EXPECT_EQ(tag->AsInteger(), here);
            set.Close();
        }
    for (const Shape shape : {Keyed, Keyless})
        for (const unsigned seed : {5202u, 5204u, 5206u, 5207u}) {
            std::mt19937 random(seed * 2u + static_cast<unsigned>(shape));
            const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            std::string log = std::string(shapeNames[shape]) + ", seed " + std::to_string(seed) + ":";
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER)").arg(shape == Keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), kCount));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("g");
            if (shape == Keyed) set.IndexFieldNames = QStringLiteral("id");
            set.Reading = GetParam().Way;
            set.Open();
            TField* id = set.FieldByName(QStringLiteral("id"));
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            std::set<int> ids;
            for (int i = 1; i <= kCount; ++i) ids.insert(10 * i);
            // an id no record has: before the first, near the start, anywhere, past the end
            const auto freeId = [&] {
                for (;;) {
                    const int where = pick(0, 3);
                    const int k = where == 0 ? (pick(0, 1) ? -pick(1, 50) * 10 - 5 : 1) : where == 1 ? pick(0, 150) * 10 + 5
                                : where == 2 ? pick(0, kCount) * 10 + 5 : 10 * kCount + pick(1, 90) * 10 + 5;
                    if (ids.insert(k).second) return k;
                }
            };
            int nextTag = kCount + 1, visitsDone = 0;
            std::string wrong;
            // every record of the table once, a new one typed too; the data
            // set on the record it was on, where the visit met it
            const auto visit = [&](int typed) {
                std::set<int> want;
                QSqlQuery q(other_);
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
                while (q.next()) want.insert(q.value(0).toInt());
                if (typed) want.insert(typed);
                const int here = tag->AsInteger();
                const int recNo = set.RecNo();
                const TDataSetState state = set.State();
                std::map<int, int> seen;
                int visits = 0, hereAt = -1;
                set.ForEachRecord([&](int index) {
                    if (index != visits && wrong.size() < 400) wrong += "index " + std::to_string(index) + " for " + std::to_string(visits) + " ";
                    ++visits;
                    ++seen[tag->AsInteger()];
                    if (tag->AsInteger() == here) hereAt = index;
                });
                std::string out = notOnceOf(want, seen);
                if (tag->AsInteger() != here) out += "left on " + std::to_string(tag->AsInteger()) + " ";
                if (set.State() != state) out += "left editing ";
                // (while a record is typed the records are read beside the
                // ones held, in the database's order: it stays where it is)
                if (state == dsBrowse ? set.RecNo() != hereAt + 1 : set.RecNo() != recNo)
                    out += "at record " + std::to_string(set.RecNo()) + ", met at " + std::to_string(hereAt + 1) + " ";
                ++visitsDone;
                if (!out.empty() && wrong.size() < 400) wrong += "visit " + std::to_string(visitsDone) + " on " + std::to_string(here) + ": " + out;
            };
            try {
                switch (pick(0, 2)) {
                case 0: {
                    const int back = pick(1, 3000);
                    set.Last();
                    set.MoveBy(-back);
                    log += " Last, back " + std::to_string(back);
                    break;
                }
                case 1: {
                    const int recNo = pick(1, kCount);
                    set.SetRecNo(recNo);
                    log += " RecNo(" + std::to_string(recNo) + ")";
                    break;
                }
                default: {
                    const int on = pick(0, kCount - 1);
                    set.MoveBy(on);
                    log += " on " + std::to_string(on);
                }
                }
                for (int steps = pick(5, 9); steps > 0; --steps) {
                    bool stepped = false;
                    switch (pick(0, 9)) {
                    case 0:
                    case 1: {
                        const int k = freeId();
                        log += " id(" + std::to_string(tag->AsInteger()) + " to " + std::to_string(k) + ")";
                        set.Edit();
                        id->SetAsInteger(k);
                        set.Post();
                        break;
                    }
                    case 2: InsertTagged(set, *id, *tag, freeId(), nextTag++, log); break;
                    case 3:
                        log += " delete(" + std::to_string(tag->AsInteger()) + ")";
                        set.Delete();
                        break;
                    case 4:
                    case 5: {
                        const int moves[] = {-1, 1, -40, 40, -2, pick(-3000, 3000)};
                        const int by = moves[pick(0, 5)];
                        set.MoveBy(by);
                        log += " MoveBy(" + std::to_string(by) + ")";
                        stepped = true;
                        break;
                    }
                    case 6:
                        log += " Refresh";
                        set.Refresh();
                        break;
                    case 7:
                    case 8: {
                        // a visit while a key is typed or a new record is
                        // typed in, then the post or cancel
                        const bool insert = pick(0, 1);
                        const int k = freeId();
                        const bool post = pick(0, 2) > 0;
                        log += std::string(insert ? " typing insert(" : " typing id(") + std::to_string(insert ? nextTag : tag->AsInteger()) +
                               " at " + std::to_string(k) + "), visit " + std::to_string(visitsDone + 1) + (post ? ", Post" : ", Cancel");
                        if (insert) {
                            set.Insert();
                            tag->SetAsInteger(nextTag);
                        } else {
                            set.Edit();
                        }
                        id->SetAsInteger(k);
                        visit(insert ? nextTag : 0);
                        if (insert) ++nextTag;
                        post ? set.Post() : set.Cancel();
                        break;
                    }
                    default: break;
                    }
                    if (stepped || pick(0, 2) == 0) {
                        log += ", visit " + std::to_string(visitsDone + 1);
                        visit(0);
                    }
                }
                log += ", walks";
                std::set<int> want;
                QSqlQuery q(other_);
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM g")));
                while (q.next()) want.insert(q.value(0).toInt());
                // to an end without a jump, then to the other
                const bool forward = pick(0, 1);
                if (const std::string out = walkOnce(set, forward, 3 * kCount, false, want, {}); !out.empty()) wrong += "to an end: " + out;
                if (const std::string out = walkOnce(set, !forward, 3 * kCount, true, want, {}); !out.empty()) wrong += "to the other: " + out;
            } catch (const EDatabaseError& e) {
                wrong += "box: " + e.Message.toStdString();
            }
            SCOPED_TRACE(log);
            EXPECT_EQ(wrong, "");
            set.Close();
            if (HasFailure()) return;
        }
}

// A record this data set wrote shown between the current record and the end
// it stands at (the database orders it at the other end), then a count of
// the records, a visit or two (a grid, a chart) read far from it: the walk
// on to that end and the walk from there to the other show each record once,
// and each visit too.
TEST_P(WalkTurns, ACountOrAVisitFarFromAnOwnWriteLeavesEachRecordOnceInTheWalksFromTheRecord) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
    struct TWrite {
        bool keyed;
        bool atLast;  // the data set stands at the last record, else the first
        bool insert;  // else the key of the record there changed
    };
    const TWrite writes[] = {{true, false, true}, {true, false, false}, {true, true, true}, {true, true, false}, {false, true, true}};
    enum Read { Count, Visit, TwoVisits };
    const char* const readNames[] = {"count", "visit", "two visits"};
    for (const TWrite& w : writes)
        for (const Read read : {Count, Visit, TwoVisits}) {
            SCOPED_TRACE(testing::Message() << (w.keyed ? "keyed" : "keyless") << (w.insert ? ", insert" : ", key") << " shown 10 from the "
                                            << (w.atLast ? "last" : "first") << ", then a " << readNames[read]);
            run(db_, QStringLiteral("DROP TABLE IF EXISTS g"));
            run(db_, QStringLiteral("CREATE TABLE g (id INTEGER%1, tag INTEGER)").arg(w.keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
            run(db_, NumberedInsert(sqlite(), QStringLiteral("g"), QStringLiteral("10 * i, i"), kCount));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("g");
            if (w.keyed) set.IndexFieldNames = QStringLiteral("id");
            set.Reading = GetParam().Way;
            set.Open();
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            set.SetRecNo(w.atLast ? kCount - 10 : 10);
            const int key = w.atLast ? 10 * kCount + 5 : 5;
            w.insert ? set.Insert() : set.Edit();
            set.FieldByName(QStringLiteral("id"))->SetAsInteger(key);
            if (w.insert) tag->SetAsInteger(kCount + 1);
            set.Post();
            set.MoveBy(w.atLast ? 20 : -20);
            ASSERT_TRUE(w.atLast ? set.Eof() : set.Bof());
            std::set<int> want;
            for (int t = 1; t <= kCount + (w.insert ? 1 : 0); ++t) want.insert(t);
            std::string wrong;
            if (read == Count) {
                if (set.RecordCount() != static_cast<int>(want.size())) wrong += "count " + std::to_string(set.RecordCount()) + " ";
            } else {
                for (int v = read == Visit ? 1 : 2; v > 0; --v) {
                    std::map<int, int> seen;
                    set.ForEachRecord([&](int) { ++seen[tag->AsInteger()]; });
                    if (const std::string out = notOnceOf(want, seen); !out.empty()) wrong += "visit: " + out;
                }
            }
            if (const std::string out = walkOnce(set, w.atLast, 3 * kCount, false, want, {}); !out.empty()) wrong += "to that end: " + out;
            if (const std::string out = walkOnce(set, !w.atLast, 3 * kCount, true, want, {}); !out.empty()) wrong += "to the other: " + out;
            EXPECT_EQ(wrong, "");
            set.Close();
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkCases,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::Chosen},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::Chosen}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Turns, WalkTurns,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::Chosen},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::Chosen}),
                         caseName);

// every way of reading the keyed table, and the others the walks above open
INSTANTIATE_TEST_SUITE_P(TurnWays, WalkTurns,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                                         TCase{TBackend::SQLite, TSqlReadingWay::Whole},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::Whole}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Ends, WalkJumps,
                         testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::Chosen},
                                         TCase{TBackend::PostgreSQL, TSqlReadingWay::Chosen}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(
    Ways, WalkOnce,
    testing::Values(TCase{TBackend::SQLite, TSqlReadingWay::Whole}, TCase{TBackend::SQLite, TSqlReadingWay::ByKey},
                    TCase{TBackend::SQLite, TSqlReadingWay::ByPosition}, TCase{TBackend::PostgreSQL, TSqlReadingWay::Whole},
                    TCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor}, TCase{TBackend::PostgreSQL, TSqlReadingWay::ByKey},
                    TCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
    caseName);
} // namespace walk_test

