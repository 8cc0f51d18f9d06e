// The data string the series editor stores, read the same on every machine:
// numbers in the fixed format whatever the user's locale, the label after
// the second comma untouched, the first bad line reported by its number.

#include "model/kinds/chart.h"
#include "model/globals.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QLocale>

namespace {
// A default locale with a decimal comma for the length of a test.
class GermanLocale : public DialogTest {
protected:
    // Saves the default locale before replacing it, and TearDown restores it, so later tests do
    // not inherit the decimal comma.
    void SetUp() override {
        DialogTest::SetUp();
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Project.ApplicationType = atNormal;
    }
    void TearDown() override {
        QLocale::setDefault(saved_);
        DialogTest::TearDown();
    }

private:
    QLocale saved_;
};
} // namespace

TEST_F(GermanLocale, DataStringNumbersIgnoreTheLocale) {
    // If the German locale were unavailable the cases below would prove nothing about locale
    // independence.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const struct {
        const char* text;
        size_t points;
        int badLine;  // 0: none
        double firstX, firstY;
        const char* firstLabel;
    } cases[] = {
        {"1.5,2", 1, 0, 1.5, 2, ""},
        {"1, 2", 1, 0, 1, 2, ""},
        {"1, 2, a, b", 1, 0, 1, 2, " a, b"},
        {"1,2,", 1, 0, 1, 2, ""},
        {"1,5,2", 1, 0, 1, 5, "2"},
        {"0,1,L0\r\n1,2,L1\r\n2,3,L2\r\n3,4,L3\r\n4,5,L4\r\n5,6,L5\r\n6,7,L6\r\n", 7, 0, 0, 1, "L0"},
        {"5", 0, 1, 0, 0, ""},
        {",5", 0, 1, 0, 0, ""},
        {"1,,3", 0, 1, 0, 0, ""},
        {"a,1", 0, 1, 0, 0, ""},
        {"1,2\r\n\r\n3,4", 1, 2, 1, 2, ""},
        {"1,2\n2,3\nbad\n4,5", 2, 3, 1, 2, ""},
        {"NAN,1", 0, 1, 0, 0, ""},
        {"1,INF", 0, 1, 0, 0, ""},
        {"1,1e999", 0, 1, 0, 0, ""},
        {"1,5e-999", 1, 0, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what the previous case expected, so each case checks only its own box.
        TestDialogs().Reset();
        if (c.badLine)
            TestDialogs().Expect(QStringLiteral("Information"),
                                 QStringLiteral("Chart data error. (Line %1)").arg(c.badLine));
        TChartSeries series;
        // True exactly when no line was bad.
        EXPECT_EQ(LoadSeriesDataString(series, QString::fromUtf8(c.text)), c.badLine == 0);
        ASSERT_EQ(series.Points.size(), c.points);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        if (c.points == 0) continue;
        EXPECT_EQ(series.Points[0].X, c.firstX);
        EXPECT_EQ(series.Points[0].Y, c.firstY);
        EXPECT_EQ(series.Points[0].Label, QString::fromUtf8(c.firstLabel));
    }
}

// Loads 100000 lines and a single label of 1 << 20 = 1048576 characters, which must come back
// whole.
TEST_F(GermanLocale, LongDataStringsAndLabels) {
    QString text;
    for (int i = 0; i < 100000; ++i) text += QStringLiteral("%1,%2\r\n").arg(i).arg(i % 7);
    TChartSeries series;
    EXPECT_TRUE(LoadSeriesDataString(series, text));
    EXPECT_EQ(series.Points.size(), 100000u);

    const QString label(1 << 20, u'x');
    TChartSeries labelled;
    EXPECT_TRUE(LoadSeriesDataString(labelled, QStringLiteral("1,2,") + label));
    ASSERT_EQ(labelled.Points.size(), 1u);
    EXPECT_EQ(labelled.Points[0].Label, label);
}
