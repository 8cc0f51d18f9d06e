// RenderChartImage (361 x 201, three series of 7 points, 3D, marks on the
// bars): drawn on the GUI thread, then from 8 worker threads at once while
// the GUI thread waits without running its loop (as a busy GUI thread
// would). Prints images per second of each and the ratio of their times per
// image (target: the workers within 1.5x of direct).

#include "controls/chart_image.h"
#include "platform/random.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
TZxDBChartBlock sampleChart() {
    SetRandomSeed(1);
    TZxDBChartBlock chart;
    chart.Title.Text = {QStringLiteral("Benchmark")};
    for (const int type : {stBar, stLine, stArea}) chart.AddChartSeries(type);
    chart.Series[0].Common().MarksVisible = true;
    return chart;
}

double directRate(const TZxDBChartBlock& chart, int images) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < images; ++i)
        if (RenderChartImage(chart, QSize(361, 201)).isNull()) return 0;
    return images / (clock.nsecsElapsed() / 1e9);
}

double threadedRate(const TZxDBChartBlock& chart, int images, int threads) {
    std::atomic<int> failed{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < images; i += threads)
                if (RenderChartImage(chart, QSize(361, 201)).isNull()) ++failed;
        });
    for (auto& w : workers) w.join();
    if (failed) return 0;
    return images / (clock.nsecsElapsed() / 1e9);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TZxDBChartBlock chart = sampleChart();
    const int images = 200;
    directRate(chart, 20);  // warm up
    const double direct = directRate(chart, images);
    const double threaded = threadedRate(chart, images, 8);
    std::printf("direct: %.1f images/s; from 8 threads: %.1f images/s\n", direct, threaded);
    const double ratio = threaded > 0 ? direct / threaded : 1e9;
    std::printf("%-44s %6.2fx (target: within %.1fx): %s\n", "chart images, threads beside direct", ratio, 1.5,
                ratio <= 1.5 ? "met" : "NOT MET");
    return 0;
}
