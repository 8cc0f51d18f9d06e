// RenderChartImage (361 x 201, three series of 7 points): drawn directly on
// the GUI thread beside 8 worker threads whose pictures go through the
// queued path while the GUI thread runs its loop. Prints images per second
// of each and the ratio of their times per image (target: queued within
// 1.5x of direct).

#include "model/controls/chart_image.h"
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
    return chart;
}

double directRate(const TZxDBChartBlock& chart, int images) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < images; ++i)
        if (RenderChartImage(chart, QSize(361, 201)).isNull()) return 0;
    return images / (clock.nsecsElapsed() / 1e9);
}

double queuedRate(const TZxDBChartBlock& chart, int images, int threads) {
    std::atomic<int> done{0}, failed{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < images; i += threads) {
                if (RenderChartImage(chart, QSize(361, 201), 60000).isNull()) ++failed;
                ++done;
            }
        });
    while (done.load() < images) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    const double queued = queuedRate(chart, images, 8);
    std::printf("direct: %.1f images/s; queued from 8 threads: %.1f images/s\n", direct, queued);
    const double ratio = queued > 0 ? direct / queued : 1e9;
    std::printf("%-44s %6.2fx (target: within %.1fx): %s\n", "chart images, queued beside direct", ratio, 1.5,
                ratio <= 1.5 ? "met" : "NOT MET");
    return 0;
}
