// Disc images and builds, each beside its plain counterpart in the same run:
//  - an ISO image of a 500 MB folder of mixed files through WriteIsoImage,
//    beside "xorriso -as mkisofs" on the same folder (target: at least as fast);
//  - building a program from a 100-page project (BuildApplication), beside
//    copying the player and appending the same project bytes (target: within
//    1.5 times its time).

#include "bench/bench_support.h"
#include "designer/build_run.h"
#include "designer/designer_windows.h"
#include "designer/iso_image.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {
constexpr double kIsoTarget = 1.0;    // our time over xorriso's, at most
constexpr double kBuildTarget = 1.5;  // the build's time over copy and append, at most

// Wall-clock milliseconds of each iteration, per case; the verdicts compare medians.
std::vector<double> isoMs, xorrisoMs, buildMs, copyMs;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times one iteration's body into times.
template <typename Body> void Timed(std::vector<double>& times, Body&& body) {
    QElapsedTimer t;
    t.start();
    body();
    times.push_back(t.nsecsElapsed() / 1e6);
}

// 500 MB: a few large files, many middle-sized and small ones, in sub-folders.
const QTemporaryDir& MixedFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (made) return dir;
    made = true;
    TMix mix(7);
    QByteArray chunk(1 << 20, '\0');
    for (char& c : chunk) c = static_cast<char>(mix.Next());
    int64_t left = 500LL << 20;
    int n = 0;
    while (left > 0) {
        const int64_t size = std::min<int64_t>(left, n % 50 == 0 ? (40LL << 20) : n % 5 == 0 ? (2LL << 20) : 20000 + mix.Below(200000));
        const QString sub = dir.filePath(QStringLiteral("d%1").arg(n % 8));
        QDir().mkpath(sub);
        QFile f(sub + QStringLiteral("/file%1.bin").arg(n));
        f.open(QIODevice::WriteOnly);
        for (int64_t w = 0; w < size; w += chunk.size()) f.write(chunk.constData(), std::min<int64_t>(chunk.size(), size - w));
        left -= size;
        ++n;
    }
    return dir;
}

void BM_IsoImage(benchmark::State& state) {
    const QString folder = MixedFolder().path();
    QTemporaryDir out;
    for (auto _ : state) {
        QString error;
        bool ok = false;
        Timed(isoMs, [&] {
            ok = WriteIsoImage({folder, {}, QStringLiteral("BENCH"), out.filePath(QStringLiteral("a.iso")), {}}, &error);
        });
        if (!ok) state.SkipWithError(error.toStdString().c_str());
    }
    state.SetBytesProcessed(state.iterations() * (500LL << 20));
}
BENCHMARK(BM_IsoImage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IsoImageXorriso(benchmark::State& state) {
    const QString folder = MixedFolder().path();
    QTemporaryDir out;
    for (auto _ : state) {
        QProcess p;
        bool ok = false;
        Timed(xorrisoMs, [&] {
            p.start(QStringLiteral("xorriso"), {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                                                QStringLiteral("-R"), QStringLiteral("-J"), QStringLiteral("-V"),
                                                QStringLiteral("BENCH"), QStringLiteral("-o"),
                                                out.filePath(QStringLiteral("b.iso")), folder});
            ok = p.waitForFinished(600000) && p.exitCode() == 0;
        });
        if (!ok) state.SkipWithError("xorriso failed");
    }
    state.SetBytesProcessed(state.iterations() * (500LL << 20));
}
BENCHMARK(BM_IsoImageXorriso)->Unit(benchmark::kMillisecond)->Iterations(3);

// A saved project of 100 pages with a few objects' worth of bytes each.
const QTemporaryDir& HundredPages() {
    static QTemporaryDir dir;
    static bool made = false;
    if (made) return dir;
    made = true;
    if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
    NewProject(false, false, apstNone, 0);
    for (int i = 0; i < 100; ++i) {
        TPageFormBase page;
        page.InitForm(QStringLiteral("Page %1").arg(i));
        TMemoryStream blob;
        page.SaveToStream(blob);
        auto form = std::make_unique<TFormData>();
        form->FormName = QStringLiteral("Page%1").arg(i);
        form->FormInfoData = blob.Bytes();
        Project.Forms.push_back(std::move(form));
    }
    ProjectFileName = dir.filePath(QStringLiteral("big.zqm"));
    WriteProjectFile(ProjectFileName, QString());
    for (const auto& page : Project.Forms) page->FormInfoData.reset();
    return dir;
}

void BM_Build(benchmark::State& state) {
    const QTemporaryDir& dir = HundredPages();
    IDesignerWindows windows;
    for (auto _ : state) {
        bool ok = false;
        Timed(buildMs, [&] {
            ok = BuildApplication(dir.filePath(QStringLiteral("big.exe")), QStringLiteral(QUELL_EXE_PATH), windows,
                                  nullptr, nullptr);
        });
        if (!ok) state.SkipWithError("build failed");
    }
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_CopyAndAppend(benchmark::State& state) {
    const QTemporaryDir& dir = HundredPages();
    QFile project(ProjectFileName);
    project.open(QIODevice::ReadOnly);
    const QByteArray body = project.readAll();
    const QString target = dir.filePath(QStringLiteral("plain.exe"));
    for (auto _ : state) {
        Timed(copyMs, [&] {
            QFile::remove(target);
            QFile::copy(QStringLiteral(QUELL_EXE_PATH), target);
            QFile out(target);
            out.open(QIODevice::Append);
            out.write(body);
        });
    }
}
BENCHMARK(BM_CopyAndAppend)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    NewProject(false, false, apstNone, 0);
    // each ratio of medians beside its target, for scripts/bench to collect
    if (!isoMs.empty() && !xorrisoMs.empty()) {
        const double ratio = Median(isoMs) / Median(xorrisoMs);
        std::printf("ISO image of 500 MB / xorriso -as mkisofs = %.2fx its time (target: at most %.1fx): %s\n", ratio,
                    kIsoTarget, ratio <= kIsoTarget ? "met" : "NOT MET");
    }
    if (!buildMs.empty() && !copyMs.empty()) {
        const double ratio = Median(buildMs) / Median(copyMs);
        std::printf("build of 100 pages / copy and append = %.2fx (target: within %.1fx): %s\n", ratio, kBuildTarget,
                    ratio <= kBuildTarget ? "met" : "NOT MET");
    }
    return 0;
}
