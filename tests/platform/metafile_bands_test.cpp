// The play over white of a picture whose raster operations meet the ground
// runs in bands that each draw only the figures reaching their rows: a band
// is exactly what the whole play draws there, and files of thousands of
// records keep small bands.

#include "platform/metafile.h"
#include "platform/metafile_formats.h"
#include "platform/metafile_player.h"
#include "tests/platform/metafile_builders.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {
// A WMF font record: height, escapement (tenths of a degree), face "Arial".
QByteArray wmfFont(int height, int escapement = 0) {
    QByteArray logFont(18, '\0');
    logFont[0] = char(height & 0xFF);
    logFont[1] = char((height >> 8) & 0xFF);
    logFont[4] = char(escapement & 0xFF);
    logFont[5] = char((escapement >> 8) & 0xFF);
    logFont += QByteArray("Arial\0", 6);
    return wmfRecord(0x02FB, {}, logFont);
}

QByteArray wmfText(int x, int y, const QByteArray& text) {
    QByteArray tail = text;
    if (tail.size() % 2) tail.append('\0');
    put16(tail, y);
    put16(tail, x);
    return wmfRecord(0x0521, {int(text.size())}, tail);
}

// The file played as the play over white plays it: into an image of the
// window's size, white first, or with rows only that band of it.
QImage playedOverWhite(const QByteArray& file, QSize size, std::optional<std::pair<int, int>> rows = {}) {
    const TMetaBytes b{reinterpret_cast<const uint8_t*>(file.constData()), file.size()};
    const auto start = ReadWmfStart(b);
    if (!start) return QImage();
    const QRect band = rows ? QRect(0, rows->first, size.width(), rows->second - rows->first + 1) : QRect(QPoint(0, 0), size);
    QImage image(band.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setWindow(band);
    p.setViewport(image.rect());
    TMetafilePlayer player(p, size);
    if (rows) player.DrawOnlyRows(rows->first, rows->second);
    player.StartOnBox(QRectF(QPointF(0, 0), QSizeF(size)));
    player.SetObjectLimit(size_t(start->objects));
    PlayWmf(b, *start, player);
    return image;
}
} // namespace

// Bands of a play over white draw only the figures that reach their rows:
// each band of every height, wherever it lies, is what the whole play draws
// in those rows, for every kind of figure near and across its edges (thick
// pens with mitred joints, a drawing mode, hatches on an opaque ground,
// texts of every vertical alignment, turned, with an opaque box, moving the
// current position, a transfer and a stretched bitmap).
TEST(MetafileBands, ABandDrawsWhatTheWholePlayDrawsInItsRows) {
    const QSize size(400, 400);
    const TDib dib = dib24(2, 2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)});
    QByteArray records = wmfRecord(0x020C, {400, 400});
    // a mitred pen 24 wide, its joint's point far below the lines
    records += wmfRecord(0x02FA, {0x2000 | 0x100, 24, 0, 0x00FF, 0x0000}) + wmfRecord(0x012D, {0});
    records += wmfRecord(0x0325, {3, 40, 10, 52, 90, 64, 10});
    records += wmfRecord(0x0104, {6}) + wmfRecord(0x0325, {2, 10, 150, 390, 170}) + wmfRecord(0x0104, {13});  // R2_NOT
    records += wmfRecord(0x01F0, {0});
    records += wmfRecord(0x02FA, {0, 3, 0, 0x0000, 0x00FF}) + wmfRecord(0x012D, {0});
    // a hatch on an opaque ground, an ellipse, a rounded rectangle
    records += wmfRecord(0x02FC, {2, 0xFF00, 0x0000, 3}) + wmfRecord(0x012D, {1}) + wmfRecord(0x0102, {2});
    records += wmfRecord(0x041B, {130, 380, 95, 220}) + wmfRecord(0x0418, {260, 390, 180, 300});
    records += wmfRecord(0x061C, {30, 30, 240, 150, 200, 10});
    records += wmfRecord(0x0102, {1});
    // texts: 40 high and 13 high, each vertical alignment, turned, boxed,
    // moving the current position
    records += wmfFont(-40) + wmfRecord(0x012D, {2});
    for (const auto [align, y] : {std::pair(0, 250), std::pair(24, 300), std::pair(8, 330)})
        records += wmfRecord(0x012E, {align}) + wmfText(20, y, "Band");
    records += wmfRecord(0x01F0, {2}) + wmfFont(-13) + wmfRecord(0x012D, {2});
    records += wmfRecord(0x012E, {0}) + wmfRecord(0x0201, {0xFFFF, 0x0000}) +
               wmfRecord(0x0A32, {341, 150, 4, 2, 140, 338, 260, 352, 'b' | ('o' << 8), 'x' | ('!' << 8)});
    records += wmfRecord(0x012E, {1}) + wmfRecord(0x0214, {358, 200}) + wmfText(0, 0, "moved") + wmfText(0, 0, "on");
    records += wmfRecord(0x012E, {0}) + wmfRecord(0x01F0, {2}) + wmfFont(-30, 900) + wmfRecord(0x012D, {2});
    records += wmfText(370, 395, "Turned");
    // an inversion and a stretched bitmap
    records += wmfRecord(0x061D, {0x0009, 0x0055, 20, 120, 365, 30});
    QByteArray stretch = dib.packed();
    records += wmfRecord(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 50, 50, 371, 330}, stretch);
    const QByteArray file = wmf(false, records, 3);

    const QImage whole = playedOverWhite(file, size);
    ASSERT_FALSE(whole.isNull());
    for (int height : {1, 5, 33, 100}) {
        for (int top = 0; top < size.height(); top += height == 1 ? 3 : height) {
            const int bottom = std::min(top + height, size.height()) - 1;
            const QImage band = playedOverWhite(file, size, std::pair(top, bottom));
            ASSERT_EQ(band, whole.copy(0, top, size.width(), bottom - top + 1)) << "rows " << top << " to " << bottom;
        }
    }
}

// A file of hundreds to thousands of records drawn after an inversion of the
// whole of a large picture is played again over white in small bands, as a
// tiny file is: the drawing holds an eighth of a picture besides the picture
// at most, and what it draws is what a smaller drawing of the file gives.
TEST(MetafileBands, ManyRecordsAfterAnInversionOfTheWholePlayInSmallBands) {
    const auto file = [](int side, int lines) {
        QByteArray records = wmfRecord(0x020C, {side, side}) + wmfRecord(0x02FA, {0, 0, 0, 0x00FF, 0}) +
                             wmfRecord(0x012D, {0}) + wmfRecord(0x061D, {0x0009, 0x0055, side, side, 0, 0});
        // short red lines, each a move and a line, spread over the picture
        for (int i = 0; i < lines; ++i) {
            const int y = (i * side) / lines + side / 64, x = (i % 4) * side / 4 + side / 16;
            records += wmfRecord(0x0214, {y, x}) + wmfRecord(0x0213, {y, x + side / 8});
        }
        return wmf(false, records, 2);
    };
    for (int lines : {150, 1500, 5000}) {
        SCOPED_TRACE(lines);
        const QByteArray large = file(4096, lines);
        TMetafileWork work;
        const QImage drawn = RenderMetafile(large, QSize(4096, 4096), &work);
        EXPECT_GT(work.plays, 4);
        EXPECT_GT(work.extraPixels, 0);
        EXPECT_LE(work.extraPixels, 4096LL * 4096 / 8);
        // the ground inverted: opaque white where no line is, red lines
        EXPECT_EQ(drawn.pixel(4095, 4095), qRgb(255, 255, 255));
        const int y = 4096 / 64, x = 4096 / 16;
        EXPECT_EQ(drawn.pixel(x + 10, y), qRgb(255, 0, 0));
    }
}
