// The report engine over 10,000 records of four fields: the whole report
// written as PDF beside a plain QPdfWriter program drawing the same texts at
// the same places (target: within 1.5 times its time), and the first page of a
// preview (target: under 200 ms). After the benchmarks a verdict line for
// each target; both PDFs are read back with pdftotext first, and every record
// must be in each once.

#include "bench/bench_support.h"
#include "model/kinds/report_elements.h"
#include "model/records.h"
#include "report/report_export.h"
#include "report/report_generator.h"
#include "report/report_painter.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kRecords = 10'000;

std::unique_ptr<TMemoryRecords> records() {
    std::vector<QVariantList> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        rows.push_back({i, QStringLiteral("Customer %1").arg(i), i * 1.25, QStringLiteral("City %1").arg(i % 97)});
    return std::make_unique<TMemoryRecords>(QStringList{"Id", "Name", "Amount", "City"}, std::move(rows));
}

TZxObject& add(TZxObject& parent, TObjectType kind, std::unique_ptr<TKindBlock> block, int left, int top, int width,
               int height) {
    auto o = std::make_unique<TZxObject>();
    o->ObjectType = kind;
    o->Left = left;
    o->Top = top;
    o->Width = width;
    o->Height = height;
    o->Properties = std::move(block);
    parent.Objects.push_back(std::move(o));
    return *parent.Objects.back();
}

// A detail band of 20 pixels with the four fields side by side.
std::unique_ptr<TZxObject> report() {
    auto root = std::make_unique<TZxObject>();
    root->ObjectType = otReport;
    auto block = std::make_unique<TZxReportBlock>();
    block->DataSetName = QStringLiteral("T");
    root->Properties = std::move(block);
    auto band = std::make_unique<TZxRepBandBlock>();
    band->BandType = rbDetail;
    TZxObject& detail = add(*root, otRepBand, std::move(band), 0, 0, 718, 20);
    const char* fields[] = {"Id", "Name", "Amount", "City"};
    for (int i = 0; i < 4; ++i) {
        auto text = std::make_unique<TZxRepDBTextBlock>();
        text->DataSetName = QStringLiteral("T");
        text->DataField = QString::fromLatin1(fields[i]);
        add(detail, otRepDBText, std::move(text), i * 170, 0, 160, 17);
    }
    return root;
}

TReportContext context(IReportRecords* source) {
    TReportContext c;
    c.DataSet = [source](const QString&) { return source; };
    return c;
}

// The whole report written as PDF into memory.
QByteArray ReportPdf(const TZxObject& root, IReportRecords* source) {
    TReportGenerator generator(root, context(source));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);
    pdf.setPageMargins(QMarginsF());
    QPainter painter;
    TReportPage page;
    for (bool first = true; generator.NextPage(page); first = false) {
        pdf.setPageSize(QPageSize(page.Size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (first) painter.begin(&pdf);
        else pdf.newPage();
        PaintReportPage(painter, page);
    }
    painter.end();
    return bytes;
}

// The same texts drawn straight onto a QPdfWriter.
QByteArray PlainPdf(IReportRecords* source) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF());
    QPainter painter(&pdf);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(8);
    painter.setFont(font);
    double y = 28.35;
    source->First();
    for (; !source->Eof(); source->Next()) {
        if (y + 15 > 813.5) {
            pdf.newPage();
            y = 28.35;
        }
        int column = 0;
        for (const char* field : {"Id", "Name", "Amount", "City"})
            painter.drawText(QRectF(28.35 + 127.5 * column++, y, 120, 12.75), Qt::AlignLeft | Qt::AlignTop,
                             source->FieldValue(QString::fromLatin1(field)).toString());
        y += 15;
    }
    painter.end();
    return bytes;
}

// What the preview waits for before it shows anything: the first page, drawn.
qint64 FirstPageBytes(const TZxObject& root, IReportRecords* source) {
    TReportGenerator generator(root, context(source));
    TReportPage page;
    generator.NextPage(page);
    return RenderReportPage(page, 96.0 / 72.0).sizeInBytes();
}

void ReportToPdf(benchmark::State& state) {
    const auto source = records();
    const auto root = report();
    for (auto _ : state) benchmark::DoNotOptimize(ReportPdf(*root, source.get()).size());
}
BENCHMARK(ReportToPdf)->Unit(benchmark::kMillisecond);

void PlainPdf(benchmark::State& state) {
    const auto source = records();
    for (auto _ : state) benchmark::DoNotOptimize(PlainPdf(source.get()).size());
}
BENCHMARK(PlainPdf)->Unit(benchmark::kMillisecond);

void FirstPreviewPage(benchmark::State& state) {
    const auto source = records();
    const auto root = report();
    for (auto _ : state) benchmark::DoNotOptimize(FirstPageBytes(*root, source.get()));
}
BENCHMARK(FirstPreviewPage)->Unit(benchmark::kMillisecond);

// How many records of the bench's data the PDF shows, each counted once by
// its name ("Customer N" alone on its line in pdftotext's layout); -1 when
// the PDF cannot be read.
int RecordsInPdf(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return -1;
    file.close();
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return -1;
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    std::vector<int> seen(kRecords, 0);
    int found = 0;
    static const QRegularExpression name(QStringLiteral("Customer (\\d+)"));
    for (auto m = name.globalMatch(text); m.hasNext();) {
        const int i = m.next().captured(1).toInt();
        if (i < 0 || i >= kRecords || seen[i]++) return -1;
        ++found;
    }
    return found;
}

// The report and the plain program interleaved, each first in every other
// round, so both see the same machine load and neither always the warmer
// cache; the first page alone; medians of seven rounds.
int PrintVerdicts() {
    constexpr double kPdfTarget = 1.5;
    constexpr double kFirstPageTargetMs = 200.0;
    const auto source = records();
    const auto root = report();
    const int inReport = RecordsInPdf(ReportPdf(*root, source.get()));
    const int inPlain = RecordsInPdf(PlainPdf(source.get()));
    if (inReport != kRecords || inPlain != kRecords) {
        std::printf("the PDFs do not show every record once (report %d, plain %d of %d)\n", inReport, inPlain, kRecords);
        return 1;
    }
    std::vector<double> ratios, firstPages;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        qint64 plain = 0, report = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool plainNow = (turn == 0) == (round % 2 == 0);
            clock.restart();
            if (plainNow) benchmark::DoNotOptimize(PlainPdf(source.get()).size());
            else benchmark::DoNotOptimize(ReportPdf(*root, source.get()).size());
            (plainNow ? plain : report) = clock.nsecsElapsed();
        }
        ratios.push_back(double(report) / double(std::max<qint64>(plain, 1)));
        clock.restart();
        benchmark::DoNotOptimize(FirstPageBytes(*root, source.get()));
        firstPages.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double ratio = MedianOf(ratios);
    const double firstPage = MedianOf(firstPages);
    std::printf("report of %d records to PDF / plain QPdfWriter: %.2fx (target within %.1fx): %s\n", kRecords, ratio,
                kPdfTarget, ratio <= kPdfTarget ? "met" : "NOT MET");
    std::printf("first preview page of %d records: %.1f ms (target under %.0f ms): %s\n", kRecords, firstPage,
                kFirstPageTargetMs, firstPage < kFirstPageTargetMs ? "met" : "NOT MET");
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return PrintVerdicts();
}
