// A PostgreSQL table without a key whose times are kept finer than they are
// read: the records carry each time's text after their columns, beside the
// row's identity. Wherever the data set finds a record again by its values
// (a Refresh after its own write, reading that record's row as it is now),
// the table behaves as the same table with the times kept as texts.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
constexpr int kTimedRows = 3000;

// Each test runs once per reading way, on a fresh PostgreSQL database with a second connection
// standing for another program.
class KeylessTimes : public testing::TestWithParam<TSqlReadingWay> {
protected:
    void SetUp() override {
        // The static counter names each test's database anew, as keyless-times-1, keyless-times-2
        // and so on, so no test sees another's table.
        static int counter = 0;
        OpenBackendDb(TBackend::PostgreSQL, QStringLiteral("keyless-times-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    // Counts each tag as the table holds it now, read through the other connection, so a tag held
    // by two rows maps to 2.
    std::map<int, int> tableHolds() {
        std::map<int, int> tags;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w")));
        while (q.next()) ++tags[q.value(0).toInt()];
        return tags;
    }
    QTemporaryDir dir_;
    QSqlDatabase db_, other_;
};

// Tag 900000 is the value the other program's statements in the cases look for, so they hit only
// the row written here.
void writeTag(TADOTable& set, bool insert) {
    if (insert)
        set.Insert();
    else
        set.Edit();
    set.FieldByName(QStringLiteral("tag"))->SetAsInteger(900000);
    set.Post();
}

TEST_P(KeylessTimes, AnOwnWriteIsFoundAgainAfterARefreshAsWithTheTimesAsTexts) {
    const struct {
        const char* what;
        bool insert;
        // another program's change of the written row before the Refresh
        const char* other;
    } cases[] = {
        {"insert", true, nullptr},
        {"edit", false, nullptr},
        {"insert, another program changes it", true, "UPDATE w SET tag = 900001 WHERE tag = 900000"},
        {"edit, another program changes it", false, "UPDATE w SET tag = 900001 WHERE tag = 900000"},
        {"edit, another program deletes it", false, "DELETE FROM w WHERE tag = 900000"},
    };
    // Text is the control: its times already are texts. The other types keep microseconds that the
    // data set reads coarser.
    for (const char* type : {"timestamp(6)", "timestamptz", "time(6)", "text"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", created_at " + type);
            ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
            ExecOn(db_, QStringLiteral("CREATE TABLE w (tag int, created_at %1 DEFAULT clock_timestamp())").arg(QLatin1String(type)));
            // Each row takes its own clock_timestamp(), so the rows differ only in their times
            // below what is read.
            ExecOn(db_, QStringLiteral("INSERT INTO w SELECT i, clock_timestamp() FROM generate_series(1, %1) AS i").arg(kTimedRows));
            TADOTable set;
            set.SetConnection(db_);
            set.TableName = QStringLiteral("w");
            set.Reading = GetParam();
            std::map<int, int> seen;
            try {
                set.Open();
                TField* tag = set.FieldByName(QStringLiteral("tag"));
                // From the first record, MoveBy(2200) stands on the 2201st of the 3000.
                set.MoveBy(2200);
                writeTag(set, c.insert);
                // Leaves the written record before the other program acts and the Refresh runs.
                set.MoveBy(3);
                if (c.other) ExecOn(other_, QString::fromLatin1(c.other));
                set.Refresh();
                for (set.First(); !set.Eof(); set.Next()) ++seen[tag->AsInteger()];
            } catch (const EDatabaseError& e) {
                // A refusal counts as a failure, and the comparison for this case is skipped.
                ADD_FAILURE() << "refused: " << e.Message.toStdString();
                continue;
            }
            const std::map<int, int> truth = tableHolds();
            int wrong = 0;
            // operator[] adds each tag the table holds to seen with 0 when it was never shown, so
            // seen covers every tag in truth.
            for (const auto& [t, n] : truth)
                if (seen[t] != n && ++wrong <= 3) ADD_FAILURE() << "tag " << t << " shown " << seen[t] << " times for " << n;
            // After that loop a size mismatch means the walk showed a tag the table no longer
            // holds. An example is 900000 after the other program set it to 900001.
            EXPECT_EQ(truth.size(), seen.size());
        }
}

INSTANTIATE_TEST_SUITE_P(Ways, KeylessTimes,
                         testing::Values(TSqlReadingWay::Chosen, TSqlReadingWay::HeldCursor, TSqlReadingWay::ByPosition,
                                         TSqlReadingWay::Whole),
                         [](const testing::TestParamInfo<TSqlReadingWay>& info) {
                             switch (info.param) {
                             case TSqlReadingWay::Whole: return std::string("Whole");
                             case TSqlReadingWay::HeldCursor: return std::string("HeldCursor");
                             case TSqlReadingWay::ByPosition: return std::string("ByPosition");
                             // Chosen and any value not named above share this name.
                             default: return std::string("Chosen");
                             }
                         });
} // namespace
