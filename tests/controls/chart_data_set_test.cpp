// A chart's series bound to a query: every record as a point, the current
// record's fields as points, and reloading when the query moves or closes.

#include "model/controls/chart_control.h"
#include "platform/sql_data_set.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
class ChartDataSets : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("chart-data"));
        db.setDatabaseName(dir.filePath(QStringLiteral("chart.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE sales (quarter VARCHAR(4), x DOUBLE PRECISION, amount DOUBLE PRECISION, "
                           "cost DOUBLE PRECISION)"));
        ASSERT_TRUE(q.exec("INSERT INTO sales VALUES ('Q1', 1, 20, 5), ('Q2', 2, NULL, 6), ('Q3', 3, 30, 7)"));
        query = std::make_unique<TADOQuery>();
        query->SetConnection(db);
        query->SQL = QStringLiteral("SELECT quarter, x, amount, cost FROM sales ORDER BY x");
        source.SetDataSet(query.get());
    }
    void TearDown() override {
        source.SetDataSet(nullptr);
        query.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("chart-data"));
        ControlTest::TearDown();
    }
    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<TADOQuery> query;
    TDataSource source;
};
} // namespace

TEST_F(ChartDataSets, SeriesReadTheQueryAndFollowIt) {
    TZxDBChartBlock block;
    TChartSeries* all = block.AddChartSeries(stBar);
    all->DataSourceType = dstDataSet;
    all->DataSetName = QStringLiteral("Query1");
    all->Common().XLabelsSource = QStringLiteral("quarter");
    all->Common().XValueSource = QStringLiteral("x");
    all->Common().YValueSource = QStringLiteral("amount");
    TChartSeries* current = block.AddChartSeries(stPie);
    current->DataSourceType = dstSingleRecord;
    current->DataSetName = QStringLiteral("query1");  // the page finds names without regard to case
    current->Common().YValueSource = QStringLiteral("amount;cost;nothing");
    TChartSeries* elsewhere = block.AddChartSeries(stLine);
    elsewhere->DataSourceType = dstCalculated;
    elsewhere->DataSetName = QStringLiteral("Missing");
    auto object = Load(otDBChart, block, {0, 0, 361, 201});
    auto& chart = ControlOf<TZxDBChart>(*object);
    const auto sourceOf = [&](const QString& name) {
        return name.compare(QStringLiteral("Query1"), Qt::CaseInsensitive) == 0 ? &source : nullptr;
    };
    chart.BindDataSources(sourceOf);
    auto& series = chart.Chart().Series;
    // closed: nothing yet
    EXPECT_TRUE(series[0].Points.empty());
    EXPECT_TRUE(series[2].Points.empty());

    query->Open();
    ASSERT_EQ(series[0].Points.size(), 2u);  // the record without an amount adds no point
    EXPECT_EQ(series[0].Points[1].X, 3.0);
    EXPECT_EQ(series[0].Points[1].Y, 30.0);
    EXPECT_EQ(series[0].Points[1].Label, QStringLiteral("Q3"));
    ASSERT_EQ(series[1].Points.size(), 2u);
    EXPECT_EQ(series[1].Points[0].Y, 20.0);
    EXPECT_EQ(series[1].Points[1].Label, QStringLiteral("cost"));

    query->Next();  // the second record: no amount
    ASSERT_EQ(series[1].Points.size(), 1u);
    EXPECT_EQ(series[1].Points[0].Y, 6.0);
    EXPECT_EQ(query->RecNo(), 2);  // reading all records did not move it

    query->Close();
    EXPECT_TRUE(series[0].Points.empty());
    EXPECT_TRUE(series[1].Points.empty());
}
