// An SQLite table without a key, larger than a batch, walked on past its first
// batches: a row before the current record deleted (by this data set, by
// another program, or none), then another program's VACUUM renumbers the rows,
// then the data set writes the current record (a Delete, an Edit and Post, an
// Insert before it). Where the write is refused the record stays the current
// one; either way the walk goes on from the record shown, on to the end and
// back to the start, showing every record still there exactly once.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/open_data_set.h"
#include "tests/support/sql_rows.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
constexpr int kRefusedRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;
constexpr int kRefusedNewTag = kRefusedRows + 1;

class RefusedWrites : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("refused-writes-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool query() const { return GetParam(); }
    void fill() {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
        ExecOn(db_, QStringLiteral("CREATE TABLE w (id INTEGER, tag INTEGER, v INTEGER)"));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("w"), QStringLiteral("2 * i, i, 0"), kRefusedRows));
    }
    // The tags of the table in its rows' order, as another program reads them.
    std::vector<int> table() {
        std::vector<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w ORDER BY rowid")));
        while (q.next()) out.push_back(q.value(0).toInt());
        return out;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};

enum class TDeletedBefore { None, Own, Other };
enum class TWriteKind { Delete, EditPost, Insert };

TEST_P(RefusedWrites, TheWalkGoesOnFromTheRecordShownAfterAWriteAcrossAVacuum) {
    const TDeletedBefore befores[] = {TDeletedBefore::None, TDeletedBefore::Own, TDeletedBefore::Other};
    const TWriteKind writes[] = {TWriteKind::Delete, TWriteKind::EditPost, TWriteKind::Insert};
    for (const TDeletedBefore before : befores)
        for (const TWriteKind write : writes)
            for (const bool vacuum : {true, false})
                for (const bool forward : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "deleted before: " << (before == TDeletedBefore::None ? "none" : before == TDeletedBefore::Own ? "own" : "other")
                                 << ", write: " << (write == TWriteKind::Delete ? "Delete" : write == TWriteKind::EditPost ? "Edit+Post" : "Insert")
                                 << (vacuum ? ", VACUUM" : "") << (forward ? ", walk on" : ", walk back"));
                    fill();
                    auto set = OpenTableOrQuery(db_, QStringLiteral("w"), query() ? QStringLiteral("SELECT id, tag, v FROM w") : QString());
                    TField* tag = set->FieldByName(QStringLiteral("tag"));
                    auto walkTo = [&](int t) {
                        while (!set->Eof() && tag->AsInteger() != t) set->Next();
                        ASSERT_EQ(tag->AsInteger(), t);
                    };
                    set->First();
                    walkTo(1848);
                    if (before == TDeletedBefore::Own) set->Delete();
                    if (before == TDeletedBefore::Other) ExecOn(other_, QStringLiteral("DELETE FROM w WHERE tag = 35"));
                    walkTo(2756);
                    if (vacuum) ExecOn(other_, QStringLiteral("VACUUM"));
                    walkTo(3162);
                    bool refused = false;
                    try {
                        if (write == TWriteKind::Delete) {
                            set->Delete();
                        } else if (write == TWriteKind::EditPost) {
                            set->Edit();
                            set->FieldByName(QStringLiteral("v"))->SetAsInteger(1);
                            set->Post();
                        } else {
                            set->Insert();
                            set->FieldByName(QStringLiteral("id"))->SetAsInteger(12345);
                            tag->SetAsInteger(kRefusedNewTag);
                            set->Post();
                        }
                    } catch (const EDatabaseError&) {
                        refused = true;
                        set->Cancel();
                    }
                    // the records as the walk should show them: the table's,
                    // a new one where it was inserted
                    std::vector<int> rows = table();
                    if (write == TWriteKind::Insert && !refused) {
                        std::erase(rows, kRefusedNewTag);
                        rows.insert(std::find(rows.begin(), rows.end(), 3162), kRefusedNewTag);
                    }
                    const int current = tag->AsInteger();
                    if (refused) {
                        EXPECT_EQ(current, 3162) << "a refused write moved the current record";
                    }
                    const auto at = std::find(rows.begin(), rows.end(), current);
                    ASSERT_NE(at, rows.end()) << current;
                    std::vector<int> expected, shown;
                    if (forward) {
                        expected.assign(at, rows.end());
                        while (!set->Eof()) {
                            shown.push_back(tag->AsInteger());
                            set->Next();
                        }
                    } else {
                        expected.assign(std::make_reverse_iterator(at + 1), rows.rend());
                        while (!set->Bof()) {
                            shown.push_back(tag->AsInteger());
                            set->Prior();
                        }
                    }
                    // the first record shown otherwise, or one too many or too few
                    const size_t common = std::min(shown.size(), expected.size());
                    const auto differ = std::mismatch(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(common), expected.begin());
                    const size_t i = static_cast<size_t>(differ.first - shown.begin());
                    EXPECT_TRUE(i == common && shown.size() == expected.size())
                        << shown.size() << " records shown for " << expected.size() << "; at " << i << " shown "
                        << (i < shown.size() ? shown[i] : -1) << " for " << (i < expected.size() ? expected[i] : -1);
                }
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedWrites, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Query" : "Table"; });
} // namespace
