// Drawing the metafile corpus (tests/platform/metafile_corpus) to images of
// 1024 pixels on their long side, beside Qt's own SVG renderer drawing the
// SVG drawing each file was made from at the same size (target: each file
// within 2x). Median of several runs per file, the two drawings alternating
// which goes first. Each of our drawings is first checked against the outside
// reader's drawing of the file (tests/support/metafile_compare.h): a fast
// drawing that leaves things out would not count.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"
#include "tests/support/metafile_compare.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {
constexpr double kTarget = 2.0;
constexpr int kRuns = 15;
constexpr int kSide = 1024;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double elapsedMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time the process spent on the work, in milliseconds: what
// a machine busy with other programs does not change.
double cpuMs(const std::function<void()>& work) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double start = now();
    work();
    return now() - start;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::printf("%-32s %10s %10s %7s %9s\n", "file", "ours ms", "svg ms", "ratio", "differs");
    struct TVerdict {
        QString name;
        double ratio;
        bool drawnRight;
    };
    std::vector<TVerdict> verdicts;
    // file names on the command line draw only those files
    const QStringList only = app.arguments().mid(1);
    for (const TCorpusFile& file : MetafileCorpus()) {
        if (!only.isEmpty() && !only.contains(file.name)) continue;
        // "shapes-inkscape.wmf" was made from "src/shapes.svg"
        const QString source = QFileInfo(file.name).completeBaseName().section(u'-', 0, 0);
        const QByteArray svgBytes = readAll(QStringLiteral(":/metafile_corpus/src/%1.svg").arg(source));
        const auto natural = MetafileSize(file.bytes);
        if (!natural || svgBytes.isEmpty()) continue;
        const QSize size = natural->scaled(QSize(kSide, kSide), Qt::KeepAspectRatio);

        const auto known = KnownReaderDifference(file.name);
        const QImage ours = OverWhite(RenderMetafile(file.bytes, size));
        QString why;
        const QImage theirs = OutsideReaderImage(file, size, why);
        double share = -1;
        bool drawnRight = known && *known < 0;  // no outside drawing to hold it against
        if (!theirs.isNull()) {
            share = DifferingBlocks(file, ours, theirs);
            drawnRight = share <= known.value_or(kMetafileShareDiffering);
        }

        std::vector<double> a, b;
        for (int run = 0; run < kRuns; ++run) {
            const auto drawOurs = [&] { a.push_back(elapsedMs([&] { RenderMetafile(file.bytes, size); })); };
            const auto drawSvg = [&] {
                b.push_back(elapsedMs([&] {
                    QSvgRenderer renderer(svgBytes);
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter p(&image);
                    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
                }));
            };
            if (run % 2) {
                drawSvg();
                drawOurs();
            } else {
                drawOurs();
                drawSvg();
            }
        }
        const double ratio = median(a) / median(b);
        std::printf("%-32s %10.2f %10.2f %6.2fx %9s\n", qPrintable(file.name), median(a), median(b), ratio,
                    share < 0 ? "-" : qPrintable(QString::number(share, 'f', 3)));
        verdicts.push_back({file.name, ratio, drawnRight});
    }
    if (verdicts.empty() && only.isEmpty()) {
        std::printf("no corpus files found\n");
        return 1;
    }
    // Tiny files whose raster operations meet the whole ground of a large
    // picture: the drawing against one play of the same work (the picture
    // covered first, so that nothing is played again), and what it holds
    // besides the picture (target: within 1.5x of one play in both). The
    // last are larger files, lines of text or short lines after the
    // inversion, of a few hundred to ten thousand records.
    const auto tiny = [](bool covered, int rop, int brush, int lines, int segments) {
        QByteArray records = wmfRecord(0x020C, {4096, 4096});  // window extent
        if (brush) records += wmfRecord(0x02FC, {2, 0x00FF, 0, brush}) + wmfRecord(0x012D, {0});  // hatched brush
        if (covered) records += wmfRecord(0x041B, {4096, 4096, 0, 0});  // a rectangle over the whole
        records += wmfRecord(0x061D, {rop & 0xFFFF, rop >> 16, 4096, 4096, 0, 0});  // PATBLT over the whole
        for (int i = 0; i < lines; ++i) {
            const QByteArray text = QStringLiteral("line %1 of the text over the inverted ground").arg(i).toLatin1();
            QByteArray tail = text;
            if (tail.size() % 2) tail.append('\0');
            const int y = (i * 4096) / std::max(1, lines), x = 16;
            tail += char(y & 0xFF) + QByteArray(1, char(y >> 8)) + char(x & 0xFF) + QByteArray(1, char(x >> 8));
            records += wmfRecord(0x0521, {int(text.size())}, tail);  // TEXTOUT
        }
        // short lines spread over the picture, a move and a line each
        for (int i = 0; i < segments; ++i) {
            const int y = (i * 4096) / segments, x = 16 + (i % 8) * 500;
            records += wmfRecord(0x0214, {y, x}) + wmfRecord(0x0213, {y + 3, x + 60});
        }
        return wmf(false, records, brush ? 1 : 0);
    };
    struct TTiny {
        const char* name;
        int rop, brush, lines, segments;
    } tinies[] = {{"inversion of the whole (DSTINVERT)", 0x550009, 0, 0, 0},
                  {"hatched PATINVERT over the whole", 0x5A0049, 3, 0, 0},
                  {"300 lines of text over an inversion of the whole", 0x550009, 0, 300, 0},
                  {"3,000 records (short lines) after an inversion of the whole", 0x550009, 0, 0, 1500},
                  {"10,000 records (short lines) after an inversion of the whole", 0x550009, 0, 0, 5000}};
    bool tinyMet = true;
    for (const TTiny& t : tinies) {
        const QByteArray file = tiny(false, t.rop, t.brush, t.lines, t.segments),
                         onePlay = tiny(true, t.rop, t.brush, t.lines, t.segments);
        TMetafileWork work;
        RenderMetafile(file, QSize(4096, 4096), &work);
        // processor time, the two alternating
        std::vector<double> a, b;
        for (int run = 0; run < 9; ++run) {
            a.push_back(cpuMs([&] { RenderMetafile(file, QSize(4096, 4096)); }));
            b.push_back(cpuMs([&] { RenderMetafile(onePlay, QSize(4096, 4096)); }));
        }
        const double time = median(a) / median(b);
        const double memory = 1.0 + double(work.extraPixels) / (4096.0 * 4096.0);
        const bool met = time <= 1.5 && memory <= 1.5;
        tinyMet = tinyMet && met;
        std::printf("metafile, %s (%lld bytes): %.1f ms, one play %.1f ms (processor) = %.2fx time, %d plays, "
                    "%.2fx memory (target: within 1.5x): %s\n",
                    t.name, static_cast<long long>(file.size()), median(a), median(b), time, work.plays, memory,
                    met ? "met" : "NOT MET");
    }
    (void)tinyMet;
    for (const TVerdict& v : verdicts)
        std::printf("metafile %s / Qt SVG at %d px = %.2fx (target: within %.1fx%s): %s\n", qPrintable(v.name), kSide,
                    v.ratio, kTarget, v.drawnRight ? "" : ", but drawn unlike the outside reader",
                    v.ratio <= kTarget && v.drawnRight ? "met" : "NOT MET");
    return 0;
}
