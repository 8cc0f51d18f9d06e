// Our metafile player against an outside reader: a WMF made here is drawn by
// our player and converted by libwmf's wmf2svg, whose SVG Qt renders; inside
// every figure both pictures hold the same colour. The figures span the
// whole window, since wmf2svg fits the picture to what is drawn, and stay
// clear of arcs, which it draws elsewhere.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <gtest/gtest.h>

namespace {
// The header wmf2svg checks: the file's size and its largest record, in words.
QByteArray checkedWmf(const QByteArray& records, int objects) {
    const QByteArray body = records + wmfRecord(0, {});
    uint32_t largest = 0;
    for (qsizetype off = 0; off + 4 <= body.size();) {
        uint32_t words = 0;
        std::memcpy(&words, body.constData() + off, 4);
        largest = std::max(largest, words);
        off += qsizetype(words) * 2;
    }
    QByteArray b;
    put16(b, 1);
    put16(b, 9);
    put16(b, 0x0300);
    put32(b, uint32_t(9 + body.size() / 2));
    put16(b, objects);
    put32(b, largest);
    put16(b, 0);
    return b + body;
}

QImage svgImage(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
} // namespace

TEST(MetafileOutsideReader, Wmf2svgSeesTheSameFiguresInTheSameColours) {
    const QByteArray nullPen = wmfRecord(0x02FA, {5, 0, 0, 0, 0}) + wmfRecord(0x012D, {1});
    auto brush = [](int rgLow, int bHigh) {
        return wmfRecord(0x01F0, {0}) + wmfRecord(0x02FC, {0, rgLow, bHigh, 0}) + wmfRecord(0x012D, {0});
    };
    const QByteArray records =
        wmfRecord(0x020B, {0, 0}) + wmfRecord(0x020C, {50, 100}) + wmfRecord(0x02FC, {0, 0xFFFF, 0x00FF, 0}) +
        wmfRecord(0x012D, {0}) + nullPen + wmfRecord(0x041B, {50, 100, 0, 0}) +  // white ground over the window
        brush(0x00FF, 0) + wmfRecord(0x0538, {2, 3, 3, 0, 0, 30, 0, 0, 30, 40, 0, 70, 0, 40, 30}) +  // two red triangles
        brush(0xFF00, 0) + wmfRecord(0x0418, {50, 100, 20, 70}) +             // a green ellipse
        brush(0, 0x00FF) + wmfRecord(0x041B, {48, 60, 36, 10}) +              // a blue rectangle
        brush(0xFFFF, 0) + wmfRecord(0x0324, {4, 20, 20, 35, 20, 35, 30, 20, 30});  // a yellow polygon
    const QByteArray bytes = checkedWmf(records, 2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("figures.wmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QProcess wmf2svg;
    wmf2svg.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), dir.filePath("figures.svg"), file.fileName()});
    ASSERT_TRUE(wmf2svg.waitForFinished(20000)) << "wmf2svg (libwmf-bin) did not run: " << wmf2svg.errorString().toStdString();
    ASSERT_EQ(wmf2svg.exitCode(), 0) << wmf2svg.readAllStandardError().toStdString();
    QFile svg(dir.filePath("figures.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));

    const QImage ours = RenderMetafile(bytes);
    ASSERT_EQ(ours.size(), QSize(100, 50));
    const QImage theirs = svgImage(svg.readAll(), ours.size());
    const struct {
        QPoint at;
        QRgb colour;
    } spots[] = {
        {{5, 5}, 0xFF0000},   {{20, 4}, 0xFF0000},  {{45, 5}, 0xFF0000},  {{55, 25}, 0xFFFFFF}, {{55, 20}, 0xFFFFFF},
        {{85, 35}, 0x00FF00}, {{75, 28}, 0x00FF00}, {{30, 42}, 0x0000FF}, {{12, 38}, 0x0000FF}, {{27, 25}, 0xFFFF00}, {{23, 22}, 0xFFFF00},
        {{95, 5}, 0xFFFFFF},  {{65, 45}, 0xFFFFFF},
    };
    for (const auto& s : spots) {
        SCOPED_TRACE(testing::Message() << s.at.x() << "," << s.at.y());
        EXPECT_EQ(rgbAt(ours, s.at.x(), s.at.y()), s.colour);
        EXPECT_EQ(rgbAt(theirs, s.at.x(), s.at.y()), s.colour);
    }
}
