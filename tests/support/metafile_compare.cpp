#include "tests/support/metafile_compare.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <map>

namespace {
// Blocks of this many pixels a side are compared by their mean colour.
constexpr int kBlock = 8;
// A pixel is ink when a channel differs from the ground by more than this.
constexpr int kInkThreshold = 24;

// The pixels that differ from the picture's ground (its most frequent
// colour): what is drawn, whatever its colour.
std::vector<uint8_t> inkMask(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) ++counts[image.pixel(x, y) & 0xFFFFFF];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<uint8_t> mask(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int d = std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                                    std::abs(qBlue(c) - qBlue(ground))});
            mask[size_t(y) * size_t(image.width()) + size_t(x)] = d > kInkThreshold;
        }
    return mask;
}

// The bounds of the ink of a picture.
QRect inkBounds(const QImage& image) {
    const std::vector<uint8_t> mask = inkMask(image);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (mask[size_t(y) * size_t(image.width()) + size_t(x)]) box |= QRect(x, y, 1, 1);
    return box;
}

// The picture's ink moved and scaled onto the box, over its ground.
QImage fitInk(const QImage& image, const QRect& box) {
    const QRect ink = inkBounds(image);
    if (ink.isEmpty()) return image;
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(image.pixel(0, 0));
    QPainter p(&out);
    p.drawImage(box, image, ink);
    return out;
}
} // namespace

std::vector<TCorpusFile> MetafileCorpus() {
    std::vector<TCorpusFile> files;
    QDirIterator it(QStringLiteral(":/metafile_corpus"), {QStringLiteral("*.wmf"), QStringLiteral("*.emf")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files.push_back({it.fileName(), f.readAll()});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

QImage OverWhite(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

QImage OutsideReaderImage(const TCorpusFile& file, QSize size, QString& why) {
    QTemporaryDir dir;
    const QString in = dir.filePath(file.name), svg = dir.filePath(file.name + ".svg");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(file.bytes) != file.bytes.size()) return why = "cannot write", QImage();
    f.close();
    QProcess tool;
    if (file.name.endsWith(".wmf"))
        tool.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, in});
    else
        tool.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), in, QStringLiteral("-o"), svg});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return why = tool.program() + " failed: " + tool.errorString() + QString::fromUtf8(tool.readAllStandardError()), QImage();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return why = "the reference SVG is not valid", QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return OverWhite(image);
}

double DifferingBlocks(const TCorpusFile& file, const QImage& ours, const QImage& theirs, QImage* marks, QImage* reader) {
    // wmf2svg fits its picture to the bounds of what it draws, which takes in
    // figures nobody sees: WMF drawings are compared by the shapes within
    // their ink (the EMF files and the map mode tests check the placement)
    const QImage fitted = file.name.endsWith(".wmf") ? fitInk(theirs, inkBounds(ours)) : theirs;
    if (reader) *reader = fitted;
    const std::vector<uint8_t> ma = inkMask(ours), mb = inkMask(fitted);
    const int bw = ours.width() / kBlock, bh = ours.height() / kBlock;
    int differ = 0;
    if (marks) *marks = ours.copy();
    QPainter p;
    if (marks) p.begin(marks);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            int inkA = 0, inkB = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    inkA += ma[size_t(y) * size_t(ours.width()) + size_t(x)];
                    inkB += mb[size_t(y) * size_t(ours.width()) + size_t(x)];
                }
            if (std::abs(inkA - inkB) > kBlock * kBlock / 2) {
                ++differ;
                if (marks) {
                    p.setPen(Qt::magenta);
                    p.drawRect(bx * kBlock, by * kBlock, kBlock - 1, kBlock - 1);
                }
            }
        }
    return bw > 0 && bh > 0 ? double(differ) / (bw * bh) : 0;
}

std::optional<double> KnownReaderDifference(const QString& fileName) {
    static const std::map<QString, double> known = {
        {"bitmap-inkscape.emf", 0.15},     // emf2svg takes the alpha of a 32-bit bitmap copied with SRCCOPY
        {"bitmap-inkscape.wmf", 0.22},     // wmf2svg leaves the bitmap out
        {"bitmap-libreoffice.emf", -1},    // emf2svg refuses the run-length coded bitmap
        {"bitmap-libreoffice.wmf", 0.24},  // libwmf draws the mask and the image without their raster operations
        {"clip-inkscape.emf", 0.33},       // emf2svg does not clip by the path
        {"strokes-inkscape.wmf", 0.08},    // libwmf fills the open arc
        {"text-libreoffice.wmf", 0.08},    // libwmf's own fonts, wider than the drawing's
    };
    const auto k = known.find(fileName);
    if (k == known.end()) return std::nullopt;
    return k->second;
}
