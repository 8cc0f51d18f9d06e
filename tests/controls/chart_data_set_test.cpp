// A chart's series bound to a query: every record as a point, the current
// record's fields as points, calculated sources grouping and summing the
// records, and reloading when the query moves or closes.

#include "controls/chart_control.h"
#include "model/kinds/chart_data_set.h"
#include "platform/sql_data_set.h"
#include "tests/controls/control_fixture.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Each test gets a fresh SQLite file in its own temporary directory with a sales and an orders
// table; the sales query is attached to source but left closed, so each test decides when it
// opens.
class ChartDataSets : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The optional lets the database be built after the base fixture's SetUp and destroyed in
        // TearDown before the base fixture's TearDown.
        sqlite.emplace(dir.filePath(QStringLiteral("chart.db")));
        db = sqlite->Db();
        // The rows hold the edge cases the tests rely on: Q2 has a NULL amount, and the orders
        // include a lower-case 'de', a NULL amount, a NULL country and a record with NULL dates.
        sqlite->Exec({"CREATE TABLE sales (quarter VARCHAR(4), x DOUBLE PRECISION, amount DOUBLE PRECISION, "
                      "cost DOUBLE PRECISION)",
                      "INSERT INTO sales VALUES ('Q1', 1, 20, 5), ('Q2', 2, NULL, 6), ('Q3', 3, 30, 7)",
                      "CREATE TABLE orders (id INTEGER, country TEXT, amount DOUBLE PRECISION, sold DATETIME, "
                      "day DATE)",
                      "INSERT INTO orders VALUES (1, 'DE', 10, '2023-01-15 09:30:00', '2023-01-15'), "
                      "(2, 'FR', 20, '2023-01-20 14:00:00', '2023-01-20'), "
                      "(3, 'de', 5, '2023-02-03 09:10:00', '2023-02-03'), "
                      "(4, 'DE', NULL, '2023-04-01 08:00:00', '2023-04-01'), "
                      "(5, NULL, 7, '2024-03-15 14:45:00', '2024-03-15'), "
                      "(6, 'FR', 3, NULL, NULL)"});
        query = std::make_unique<TADOQuery>();
        query->SetConnection(db);
        query->SQL = QStringLiteral("SELECT quarter, x, amount, cost FROM sales ORDER BY x");
        source.SetDataSet(query.get());
    }
    // Releases in reverse order of dependence: the source lets go of the query, the query goes
    // before the connection handle, and the handle is dropped before the SQLite wrapper.
    void TearDown() override {
        source.SetDataSet(nullptr);
        query.reset();
        db = QSqlDatabase();
        sqlite.reset();
        ControlTest::TearDown();
    }
    // Declared first, the directory is destroyed last, after everything that uses the database
    // file inside it.
    QTemporaryDir dir;
    std::optional<TSqliteDb> sqlite;
    QSqlDatabase db;
    std::unique_ptr<TADOQuery> query;
    TDataSource source;
};

// Holds a series' labels and Y values in a form whose defaulted == compares both lists element by
// element.
struct TPointTexts {
    QStringList Labels;
    std::vector<double> Ys;
    bool operator==(const TPointTexts&) const = default;
};

// Lets gtest print a mismatch as, for example, "DE|FR : 10 23" instead of raw bytes.
void PrintTo(const TPointTexts& p, std::ostream* os) {
    *os << p.Labels.join(QStringLiteral("|")).toStdString() << " :";
    for (double y : p.Ys) *os << ' ' << y;
}

TPointTexts pointsOf(const TChartSeries& series) {
    TPointTexts result;
    for (const TChartPoint& point : series.Points) {
        result.Labels << point.Label;
        result.Ys.push_back(point.Y);
    }
    return result;
}
} // namespace

// orders: DE 10 (Sun 1/15/2023 9:30), FR 20 (Fri 1/20/2023 14:00), de 5
// (Fri 2/3/2023 9:10), DE null (Sat 4/1/2023 8:00), null 7 (Fri 3/15/2024
// 14:45), FR 3 (no date).
TEST_F(ChartDataSets, CalculatedSourcesGroupAndSummariseTheRecords) {
    // Each case pairs a label source and a Y source with the points expected. For example, SUM by
    // country gives FR 20 + 3 = 23, DE 10 because its NULL amount adds nothing, and the
    // NULL-country record's 7 under the empty label. The sorted cases put DE and de together ahead
    // of FR, so ordering ignores case while the two stay separate groups. AVG for Jan 2023 is (10
    // + 20) / 2 = 15, and April 2023 only appears under COUNT, with 0.
    const struct {
        const char *labels, *y;
        TPointTexts expected;
    } cases[] = {
        // a function over the groups of a field, in the order they first occur; null is a group
        {"country", "#SUM#amount", {{"DE", "FR", "de", ""}, {10, 23, 5, 7}}},
        {"country", "#COUNT#amount", {{"DE", "FR", "de", ""}, {1, 2, 1, 1}}},
        {"#SORTASC#country", "#HIGH#amount", {{"", "DE", "de", "FR"}, {7, 10, 5, 20}}},
        {"#SORTDES#country", "#LOW#amount", {{"FR", "de", "DE", ""}, {3, 5, 10, 7}}},
        {"#sortasc#Country", "#avg#Amount", {{"", "DE", "de", "FR"}, {7, 10, 5, 11.5}}},
        {"", "#SUM#amount", {{""}, {45}}},
        {"", "#COUNT#country", {{""}, {5}}},
        // periods: a group without a number has no sum but a count of 0; no date: no period
        {"#MONTH#sold", "#AVG#amount", {{"Jan 2023", "Feb 2023", "Mar 2024"}, {15, 5, 7}}},
        {"#MONTH#sold", "#COUNT#amount", {{"Jan 2023", "Feb 2023", "Apr 2023", "Mar 2024"}, {2, 1, 0, 1}}},
        {"#MONTH#day", "#SUM#amount", {{"Jan 2023", "Feb 2023", "Mar 2024"}, {30, 5, 7}}},
        {"#YEAR#sold", "#SUM#amount", {{"2023", "2024"}, {35, 7}}},
        {"#QUARTER#sold", "#SUM#amount", {{"Q1 2023", "Q1 2024"}, {35, 7}}},
        {"#WEEK#sold", "#SUM#amount", {{"2023-W02", "2023-W03", "2023-W05", "2024-W11"}, {10, 20, 5, 7}}},
        {"#WEEKDAY#sold", "#SUM#amount", {{"Sun", "Fri"}, {10, 32}}},
        {"#DAY#sold", "#SUM#amount", {{"1/15/2023", "1/20/2023", "2/3/2023", "3/15/2024"}, {10, 20, 5, 7}}},
        {"#HOUR#sold", "#SUM#amount",
         {{"1/15/2023 9 AM", "1/20/2023 2 PM", "2/3/2023 9 AM", "3/15/2024 2 PM"}, {10, 20, 5, 7}}},
        // a grouping without a function: every record with a number, in the group order
        {"#SORTASC#country", "amount", {{"", "DE", "de", "FR", "FR"}, {7, 10, 5, 20, 3}}},
        {"#YEAR#sold", "amount", {{"2023", "2023", "2023", "2024"}, {10, 20, 5, 7}}},
        // plain fields: one point per record with a number, a missing label field gives no labels
        {"nope", "amount", {{"", "", "", "", ""}, {10, 20, 5, 7, 3}}},
        // what does not read, or names no field, gives nothing
        {"country", "#SUM", {}},
        {"country", "#SUM#", {}},
        {"country", "#", {}},
        {"country", "#MEDIAN#amount", {}},
        {"country", "#SUM#nope", {}},
        {"country", "nope", {}},
        {"#DECADE#sold", "#SUM#amount", {}},
        {"#MONTH#", "#SUM#amount", {}},
        {"nope", "#SUM#amount", {}},
        {"#MONTH#country", "#SUM#amount", {}},
        {"", "#SUM#country", {}},
    };
    // Same columns as the orders query but no rows (no id is below 0), so every case must also
    // give an empty series.
    TADOQuery empty;
    empty.SetConnection(db);
    empty.SQL = QStringLiteral("SELECT country, amount, sold, day FROM orders WHERE id < 0");
    empty.Open();
    TADOQuery orders;
    orders.SetConnection(db);
    orders.SQL = QStringLiteral("SELECT country, amount, sold, day FROM orders ORDER BY id");
    orders.Open();
    // Both the calculated and the plain data-set source types must give the same points for every
    // case.
    for (const uint8_t sourceType : {dstCalculated, dstDataSet}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.labels << " / " << c.y << " / type " << int(sourceType));
            TZxDBChartBlock block;
            TChartSeries& series = *block.AddChartSeries(stBar);
            series.Common().XLabelsSource = QString::fromUtf8(c.labels);
            series.Common().YValueSource = QString::fromUtf8(c.y);
            series.Points.clear();
            LoadSeriesFromDataSet(series, orders, sourceType);
            EXPECT_EQ(pointsOf(series), c.expected);
            series.Points.clear();
            LoadSeriesFromDataSet(series, empty, sourceType);
            EXPECT_TRUE(series.Points.empty());
        }
    }
    // Reading the records for all cases left the orders query on its first record.
    EXPECT_EQ(orders.RecNo(), 1);
}

TEST_F(ChartDataSets, SeriesReadTheQueryAndFollowIt) {
    TZxDBChartBlock block;
    TChartSeries* all = block.AddChartSeries(stBar);
    // The first series takes one point per record, with X from x, Y from amount and the quarter as
    // label.
    all->DataSourceType = dstDataSet;
    all->DataSetName = QStringLiteral("Query1");
    all->Common().XLabelsSource = QStringLiteral("quarter");
    all->Common().XValueSource = QStringLiteral("x");
    all->Common().YValueSource = QStringLiteral("amount");
    TChartSeries* current = block.AddChartSeries(stPie);
    // The single-record series turns each name in the semicolon list into one point of the current
    // record; "nothing" names no field and adds no point.
    current->DataSourceType = dstSingleRecord;
    current->DataSetName = QStringLiteral("query1");  // the page finds names without regard to case
    current->Common().YValueSource = QStringLiteral("amount;cost;nothing");
    TChartSeries* elsewhere = block.AddChartSeries(stLine);
    // This series names a data set the lookup does not know, so it stays empty throughout.
    elsewhere->DataSourceType = dstCalculated;
    elsewhere->DataSetName = QStringLiteral("Missing");
    TChartSeries* total = block.AddChartSeries(stBar);
    total->DataSourceType = dstCalculated;
    total->DataSetName = QStringLiteral("Query1");
    // Sums cost per quarter, with the groups in descending order.
    total->Common().YValueSource = QStringLiteral("#SUM#cost");
    total->Common().XLabelsSource = QStringLiteral("#SORTDES#quarter");
    auto object = Load(otDBChart, block, {0, 0, 361, 201});
    auto& chart = ControlOf<TZxDBChart>(*object);
    // The lookup returns the fixture's source for "Query1" in any letter case, and null for every
    // other name.
    const auto sourceOf = [&](const QString& name) {
        return name.compare(QStringLiteral("Query1"), Qt::CaseInsensitive) == 0 ? &source : nullptr;
    };
    chart.BindDataSources(sourceOf);
    auto& series = chart.Chart().Series;
    // closed: nothing yet
    EXPECT_TRUE(series[0].Points.empty());
    EXPECT_TRUE(series[2].Points.empty());
    EXPECT_TRUE(series[3].Points.empty());

    // Opening the query reloads the bound series with no further call.
    query->Open();
    ASSERT_EQ(series[0].Points.size(), 2u);  // the record without an amount adds no point
    EXPECT_EQ(series[0].Points[1].X, 3.0);
    EXPECT_EQ(series[0].Points[1].Y, 30.0);
    EXPECT_EQ(series[0].Points[1].Label, QStringLiteral("Q3"));
    // The current record is Q1: amount 20 and cost 5, each labelled with its field name.
    ASSERT_EQ(series[1].Points.size(), 2u);
    EXPECT_EQ(series[1].Points[0].Y, 20.0);
    EXPECT_EQ(series[1].Points[1].Label, QStringLiteral("cost"));
    // The groups come out Q3, Q2, Q1 with the costs 7, 6 and 5.
    ASSERT_EQ(series[3].Points.size(), 3u);
    EXPECT_EQ(series[3].Points[0].Label, QStringLiteral("Q3"));
    EXPECT_EQ(series[3].Points[0].Y, 7.0);
    EXPECT_EQ(series[3].Points[2].X, 2.0);  // a group's position

    query->Next();  // the second record: no amount
    // After moving to Q2, only its cost of 6 is left, since its amount is NULL.
    ASSERT_EQ(series[1].Points.size(), 1u);
    EXPECT_EQ(series[1].Points[0].Y, 6.0);
    EXPECT_EQ(query->RecNo(), 2);  // reading all records did not move it

    // Closing the query empties the series that read it.
    query->Close();
    EXPECT_TRUE(series[0].Points.empty());
    EXPECT_TRUE(series[1].Points.empty());
}
