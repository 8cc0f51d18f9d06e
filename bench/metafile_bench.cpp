// Drawing the metafile corpus (tests/platform/metafile_corpus) to images of
// 1024 pixels on their long side, beside Qt's own SVG renderer drawing the
// SVG drawing each file was made from at the same size (target: within 2x
// in all). Median of several runs per file.

#include "platform/metafile.h"

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cstdio>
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

double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    double ours = 0, svg = 0;
    std::printf("%-32s %10s %10s %7s\n", "file", "ours ms", "svg ms", "ratio");
    QDirIterator it(QStringLiteral(":/metafile_corpus"), {QStringLiteral("*.wmf"), QStringLiteral("*.emf")}, QDir::Files);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& path : files) {
        const QByteArray bytes = readAll(path);
        // "shapes-inkscape.wmf" was made from "src/shapes.svg"
        const QString source = QFileInfo(path).completeBaseName().section(u'-', 0, 0);
        const QByteArray svgBytes = readAll(QStringLiteral(":/metafile_corpus/src/%1.svg").arg(source));
        const auto natural = MetafileSize(bytes);
        if (!natural || svgBytes.isEmpty()) continue;
        const QSize size = natural->scaled(QSize(kSide, kSide), Qt::KeepAspectRatio);
        const double a = medianMs([&] { RenderMetafile(bytes, size); });
        const double b = medianMs([&] {
            QSvgRenderer renderer(svgBytes);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        });
        std::printf("%-32s %10.2f %10.2f %6.2fx\n", qPrintable(QFileInfo(path).fileName()), a, b, a / b);
        ours += a;
        svg += b;
    }
    if (svg <= 0) {
        std::printf("no corpus files found\n");
        return 1;
    }
    std::printf("metafile corpus / Qt SVG at %d px = %.2fx (target: within %.1fx): %s\n", kSide, ours / svg, kTarget,
                ours / svg <= kTarget ? "met" : "NOT MET");
    return 0;
}
