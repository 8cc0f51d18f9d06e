// A chart and a lookup list read from a table larger than a batch while
// another program inserts records ahead of the reading and deletes records
// behind it, on an SQLite file and a private PostgreSQL server: every record
// that was there shows exactly once, the inserted ones at most once, and the
// table's current record stays where it was.

#include "controls/data_aware_controls.h"
#include "model/kinds/chart.h"
#include "model/kinds/chart_data_set.h"
#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <functional>
#include <map>

namespace {
constexpr int kRows = 6000;        // ids 2, 4, ... 2 * kRows, each v = 1
constexpr int kWritesAt = 4500;    // the record whose reading sets the other program going
constexpr int kInsertedV = 1000;   // v of each record the other program inserts

// A table that lets the other program write once the record of id AtId is read.
class TWrittenMeanwhile : public TADOTable {
public:
    int AtId = 0;
    std::function<void()> Meanwhile;

protected:
    bool InternalFetch(std::vector<QVariant>& row) override {
        if (!TADOTable::InternalFetch(row)) return false;
        if (Meanwhile && !row.empty() && row[0].toInt() == AtId) std::exchange(Meanwhile, nullptr)();
        return true;
    }
};

class WalkedOnce : public TBackendTest {
protected:
    void SetUp() override {
        TBackendTest::SetUp();
        if (HasFatalFailure()) return;
        openOther();
        if (HasFatalFailure()) return;
        prepare();
    }
    // The table filled anew and open on its third record, the other program
    // set to write once the reading reaches kWritesAt.
    void prepare() {
        table_.Close();
        recreate(QStringLiteral("w"), QStringLiteral("id INTEGER PRIMARY KEY, v INTEGER"));
        exec(NumberedInsert(sqlite(), QStringLiteral("w"), QStringLiteral("2 * i, 1"), kRows));
        table_.SetConnection(db_);
        table_.TableName = QStringLiteral("w");
        table_.Open();
        table_.MoveBy(2);
        table_.AtId = 2 * kWritesAt;
        // 100 records just ahead of the reading, and 100 of those read gone
        table_.Meanwhile = [this] {
            QSqlQuery q(other_);
            for (int i = 0; i < 100; ++i)
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO w VALUES (%1, %2)").arg(2 * kWritesAt + 1 + 2 * i).arg(kInsertedV)))
                    << q.lastError().text().toStdString();
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM w WHERE id <= 200"))) << q.lastError().text().toStdString();
        };
    }
    void TearDown() override {
        table_.Close();
        table_.SetConnection(QSqlDatabase());
        TBackendTest::TearDown();
    }
    // What a chart series of the table shows.
    std::vector<TChartPoint> chart(const QString& labels, const QString& values) {
        TZxDBChartBlock block;
        TChartSeries& series = *block.AddChartSeries(stBar);
        series.Common().XLabelsSource = labels;
        series.Common().YValueSource = values;
        series.Points.clear();
        LoadSeriesFromDataSet(series, table_, dstCalculated);
        return series.Points;
    }
    // Each id read: every record there at the start once, an inserted one at
    // most once, nothing else.
    void expectEachOnce(const QVariantList& ids) {
        std::map<int, int> seen;
        for (const QVariant& id : ids) ++seen[id.toInt()];
        QStringList wrong;  // id x times
        for (int i = 1; i <= kRows; ++i)
            if (seen[2 * i] != 1) wrong << QStringLiteral("%1 x%2").arg(2 * i).arg(seen[2 * i]);
        for (const auto& [id, times] : seen)
            if (id % 2 && (id < 2 * kWritesAt || id > 2 * kWritesAt + 200 || times > 1))
                wrong << QStringLiteral("%1 x%2").arg(id).arg(times);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " ids wrong: " << wrong.mid(0, 10).join(", ").toStdString();
    }
    void expectUnmoved() {
        EXPECT_FALSE(table_.Meanwhile) << "the other program never wrote";
        EXPECT_EQ(table_.RecNo(), 3);
        EXPECT_EQ(table_.FieldByName(QStringLiteral("id"))->Value().toInt(), 6);
    }

    TWrittenMeanwhile table_;
};
} // namespace

TEST_P(WalkedOnce, AChartShowsEachRecordOnce) {
    QVariantList ids;
    for (const TChartPoint& p : chart(QStringLiteral("id"), QStringLiteral("v"))) ids << p.Label.toInt();
    expectEachOnce(ids);
    expectUnmoved();
}

TEST_P(WalkedOnce, AChartSumsAndCountsEachRecordOnce) {
    // y: the sum or count of the kRows records there at the start and k of
    // the inserted ones
    const struct {
        const char* values;
        double perInserted;
    } cases[] = {{"#SUM#v", kInsertedV}, {"#COUNT#v", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        prepare();
        const std::vector<TChartPoint> points = chart(QString(), QString::fromLatin1(c.values));
        ASSERT_EQ(points.size(), 1u);
        const double k = (points[0].Y - kRows) / c.perInserted;
        EXPECT_TRUE(k >= 0 && k <= 100 && k == double(int(k))) << "y " << points[0].Y;
        expectUnmoved();
    }
}

TEST_P(WalkedOnce, ALookupListHoldsEachRecordOnce) {
    TLookupList list;
    list.Read(&table_, QStringLiteral("id"), QStringLiteral("v"));
    ASSERT_EQ(list.Keys.size(), list.Texts.size());
    expectEachOnce(list.Keys);
    for (int i = 0; i < list.Keys.size(); ++i)
        EXPECT_EQ(list.Texts[i], list.Keys[i].toInt() % 2 ? QString::number(kInsertedV) : QStringLiteral("1"));
    expectUnmoved();
}

INSTANTIATE_TEST_SUITE_P(Backends, WalkedOnce, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);
