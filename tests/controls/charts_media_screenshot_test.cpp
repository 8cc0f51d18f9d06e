// A page holding a chart of several series and the media kinds, saved as a
// picture for a person to look at.

#include "tests/support/test_paths.h"
#include "controls/chart_control.h"
#include "controls/media_controls.h"
#include "model/globals.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

class ChartsMediaScreenshot : public ControlTest {};

TEST_F(ChartsMediaScreenshot, ChartAndMediaKinds) {
    page.resize(680, 440);
    page.setAutoFillBackground(true);
    TZxDBChartBlock chart;
    chart.Title.Text = {QStringLiteral("Sales by quarter")};
    chart.Foot.Text = {QStringLiteral("all regions")};
    const char* data[] = {"0,20,Q1\r\n1,35,Q2\r\n2,30,Q3\r\n3,45,Q4", "0,10\r\n1,25\r\n2,40\r\n3,22",
                          "0,5\r\n1,12\r\n2,18\r\n3,28"};
    const int types[] = {stBar, stLine, stPoint};
    for (int i = 0; i < 3; ++i) {
        TChartSeries* s = chart.AddChartSeries(types[i]);
        s->DataString = QString::fromLatin1(data[i]);
        s->Points.clear();
        LoadSeriesDataString(*s, s->DataString);
    }
    auto c = Load(otDBChart, chart, {10, 10, 361, 201});
    // a chart read from its block shows sample points until its data is loaded
    LoadChartData(ControlOf<TZxDBChart>(*c).Chart(), {});
    ControlOf<TZxDBChart>(*c).Refresh();
    TZxDBChartBlock pie;
    pie.AddChartSeries(stPie);
    pie.Legend.Visible = false;
    auto p = Load(otDBChart, pie, {380, 10, 290, 201});
    auto media = Load(otMediaPlayer, TZxMediaPlayerBlock(), {10, 220, 289, 193});
    auto flash = Load(otFlashPlayer, TZxFlashPlayerBlock(), {310, 220, 180, 100});
    auto pdf = Load(otPDFReader, TZxPDFReaderBlock(), {500, 220, 170, 100});

    page.show();
    const QImage shot = page.grab().toImage();
    QDir().mkpath(QuellScreenshotDir());
    shot.save(QuellScreenshotDir() + QStringLiteral("/charts_media.png"));
    EXPECT_EQ(shot.pixelColor(20, 300), QColor(Qt::black));  // the media player's display
}
