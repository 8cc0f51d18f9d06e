// Exact decimals and whole numbers past the digits of a double, on an SQLite
// file and a private PostgreSQL server: a chart groups, orders and sums them
// digit for digit, and a calculated field takes an exact decimal's value.

#include "model/db_records.h"
#include "model/kinds/chart.h"
#include "model/kinds/chart_data_set.h"
#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

namespace {
using ExactNumbers = TBackendTest;
} // namespace

// Keys that differ past a double's digits are groups of their own, ordered
// by value (not as texts); amounts are summed exactly, so 0.1 + 0.2 is 0.3.
TEST_P(ExactNumbers, ChartsGroupOrderAndSumDigitForDigit) {
    // SQLite: whole keys past 2^53 and currency amounts, which it keeps as REALs
    recreate("sales", sqlite() ? "id INTEGER PRIMARY KEY, k BIGINT, amount CURRENCY"
                               : "id INTEGER PRIMARY KEY, k NUMERIC(40,20), amount NUMERIC(40,20)");
    const QString big = sqlite() ? "9007199254740993" : "10.00000000000000000001";
    const QString near = sqlite() ? "9007199254740992" : "10";
    exec(QStringLiteral("INSERT INTO sales VALUES (1, %1, 0.1), (2, 9, 0.2), (3, %2, 0.3), (4, 9, 0.1),"
                        " (5, %1, 0.4)")
             .arg(near, big));
    TADOQuery q;
    q.SetConnection(db_);
    q.SQL = QStringLiteral("SELECT k, amount FROM sales ORDER BY id");
    q.Open();
    const struct {
        const char *labels, *y;
        QStringList expectedLabels;
        std::vector<double> expectedYs;
    } cases[] = {
        {"#SORTASC#k", "#SUM#amount", {"9", near, big}, {0.3, 0.5, 0.3}},
        {"#SORTDES#k", "#HIGH#amount", {big, near, "9"}, {0.3, 0.4, 0.2}},
        {"k", "#AVG#amount", {near, "9", big}, {0.25, 0.15, 0.3}},
        {"", "#SUM#amount", {""}, {1.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.labels) + " / " + c.y);
        TZxDBChartBlock block;
        TChartSeries& series = *block.AddChartSeries(stBar);
        series.Common().XLabelsSource = QString::fromLatin1(c.labels);
        series.Common().YValueSource = QString::fromLatin1(c.y);
        series.Points.clear();
        LoadSeriesFromDataSet(series, q, dstCalculated);
        QStringList labels;
        std::vector<double> ys;
        for (const TChartPoint& p : series.Points) {
            labels << p.Label;
            ys.push_back(p.Y);
        }
        EXPECT_EQ(labels, c.expectedLabels);
        EXPECT_EQ(ys, c.expectedYs);
    }
}

// An exact decimal field is an operand of a calculated field with its
// digits, not a double's, nor left out.
TEST_P(ExactNumbers, CalculatedFieldsTakeExactDecimals) {
    recreate("lines", sqlite() ? "id INTEGER PRIMARY KEY, price CURRENCY, qty INTEGER, none CURRENCY"
                               : "id INTEGER PRIMARY KEY, price NUMERIC(40,20), qty INTEGER, none NUMERIC");
    exec("INSERT INTO lines VALUES (1, 0.1, 3, NULL)");
    TADOTable t;
    t.SetConnection(db_);
    t.TableName = QStringLiteral("lines");
    t.Open();
    const struct {
        TCalFieldParam term;
        double value;
    } cases[] = {
        {{"qty", "price", ""}, 0.3},
        {{"price", "", "0.5"}, 0.2},
        {{"", "price", ""}, 0.1},
        {{"5", "none", ""}, 0},  // null is 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCalFieldParamValue(&t, c.term), c.value)
            << c.term.Multiply.toStdString() << "|" << c.term.FieldName.toStdString() << "|" << c.term.Divide.toStdString();
    }
    const TTableCalField total{"T", ftFloat, 0, {{"qty", "price", ""}, {"price", "", ""}}, {{"price", "2", ""}}};
    EXPECT_EQ(CalculatedFieldValue(&t, total), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ExactNumbers, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);
