#include "platform/metafile.h"

#include "platform/metafile_combine.h"
#include "platform/metafile_formats.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcMetafile, "quell.metafile")

// The bands of a play over white: a million pixels (4 MB) at least, and as
// many as play about this many records again in all. A band draws only the
// figures that reach it, so a record that does not costs little more than
// reading it.
constexpr qint64 kBandPixels = qint64(1) << 20;
constexpr qint64 kReplayRecords = qint64(1) << 18;

TMetaBytes bytesOf(const QByteArray& b) { return TMetaBytes{reinterpret_cast<const uint8_t*>(b.constData()), b.size()}; }

QImage canvasFor(QSize size) {
    size = size.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide)).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Reference device pixels per millimetre; 96 dpi when the header gives none.
// The size in micrometres first: whole millimetres lose up to a millimetre,
// which on a small reference device (some writers give the picture's own
// size) scales the whole drawing by a percent or more.
QSizeF pixelsPerMm(const TEmfHeader& h) {
    if (h.device.width() > 0 && h.device.height() > 0 && h.micrometres.width() > 0 && h.micrometres.height() > 0)
        return QSizeF(1000.0 * h.device.width() / h.micrometres.width(), 1000.0 * h.device.height() / h.micrometres.height());
    if (h.device.width() > 0 && h.device.height() > 0 && h.millimetres.width() > 0 && h.millimetres.height() > 0)
        return QSizeF(double(h.device.width()) / h.millimetres.width(), double(h.device.height()) / h.millimetres.height());
    return QSizeF(96 / 25.4, 96 / 25.4);
}

// The frame, in device units, stretched over the image; the bounds when the
// frame is empty.
QTransform emfDeviceToImage(const TEmfHeader& h, QSize image) {
    const QSizeF perMm = pixelsPerMm(h);
    QRectF device(QPointF(h.frame.left() * perMm.width() / 100, h.frame.top() * perMm.height() / 100),
                  QPointF(h.frame.right() * perMm.width() / 100, h.frame.bottom() * perMm.height() / 100));
    // whole device pixels, as the natural size is whole: a frame a little
    // off the pixel grid draws at the scale of 1 it stands for
    device = QRectF(QPointF(std::round(device.left()), std::round(device.top())),
                    QSizeF(std::round(device.width()), std::round(device.height())));
    if (!(device.width() > 0 && device.height() > 0))
        device = QRectF(h.bounds.left(), h.bounds.top(), std::max(1.0, double(h.bounds.right()) - h.bounds.left() + 1),
                        std::max(1.0, double(h.bounds.bottom()) - h.bounds.top() + 1));
    return QTransform::fromTranslate(-device.left(), -device.top()) *
           QTransform::fromScale(image.width() / device.width(), image.height() / device.height());
}
} // namespace

bool IsMetafile(const QByteArray& bytes) {
    const TMetaBytes b = bytesOf(bytes);
    return ReadEmfHeader(b).has_value() || ReadWmfStart(b).has_value();
}

std::optional<QSize> MetafileSize(const QByteArray& bytes) {
    const TMetaBytes b = bytesOf(bytes);
    QSize s;
    if (const auto emf = ReadEmfHeader(b)) {
        // the frame in hundredths of a millimetre
        const double w = (double(emf->frame.right()) - emf->frame.left()) * 96.0 / 2540.0;
        const double h = (double(emf->frame.bottom()) - emf->frame.top()) * 96.0 / 2540.0;
        s = QSize(int(std::min(std::lround(std::abs(w)), long(kMaxMetafileSide))),
                  int(std::min(std::lround(std::abs(h)), long(kMaxMetafileSide))));
    } else if (const auto start = ReadWmfStart(b)) {
        if (start->box) {
            s = QSize(int(std::abs(qint64(start->box->right()) - start->box->left()) * 96 / start->inch),
                      int(std::abs(qint64(start->box->bottom()) - start->box->top()) * 96 / start->inch));
        } else if (const auto ext = WmfWindowExtent(b, start->records)) {
            s = *ext;
        }
    } else {
        return std::nullopt;
    }
    if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
    return s.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide));
}

namespace {
// What a play tells of the raster operations it met.
struct TPlayed {
    QRect touched;            // the pixels raster operations other than a copy touched
    bool groundSeen = false;  // one of them met a pixel the picture had not covered
    size_t objectSlots = 0;   // the most slots the object table held
    qint64 pixels = 0;        // the pixels charged to the budget
    bool exhausted = false;   // the budget ran out
    qint64 records = 0;       // the records played
};

// Plays the file, drawn at size, into the image, whose pixel (0, 0) stands
// for the drawing's pixel at origin.
// The first play watches what the raster operations meet.
TPlayed play(const TMetaBytes& b, TDibCache& dibs, QImage& image, QSize size, QPoint origin = {}, bool first = true) {
    QPainter p(&image);
    if (!origin.isNull()) {
        p.setWindow(QRect(origin, image.size()));
        p.setViewport(image.rect());
    }
    TMetafilePlayer pl(p, size);
    pl.ShareDibs(dibs);
    if (first) pl.WatchGround();
    // a band draws only what reaches its rows
    else pl.DrawOnlyRows(origin.y(), origin.y() + image.height() - 1);
    if (const auto emf = ReadEmfHeader(b)) {
        pl.SetDeviceToImage(emfDeviceToImage(*emf, size));
        const QSizeF perMm = pixelsPerMm(*emf);
        pl.SetDeviceResolution(perMm.width(), perMm.height());
        pl.SetObjectLimit(size_t(emf->handles));
        PlayEmf(b, pl);
    } else if (const auto start = ReadWmfStart(b)) {
        // device units: the placeable box's, at its units per inch; else the
        // pixels of the window extent the first such record sets
        QRectF box;
        double perMm = 96 / 25.4;
        if (start->box) {
            box = QRectF(QPointF(start->box->topLeft()), QPointF(start->box->right(), start->box->bottom()));
            perMm = start->inch / 25.4;
        } else if (const auto ext = WmfWindowExtent(b, start->records)) {
            box = QRectF(QPointF(0, 0), QSizeF(*ext));
        }
        if (box.width() == 0) box.setWidth(1);
        if (box.height() == 0) box.setHeight(1);
        pl.SetDeviceToImage(QTransform::fromTranslate(-box.left(), -box.top()) *
                            QTransform::fromScale(size.width() / box.width(), size.height() / box.height()));
        pl.SetDeviceResolution(perMm, perMm);
        pl.StartOnBox(box);
        pl.SetObjectLimit(size_t(start->objects));
        PlayWmf(b, *start, pl);
    }
    return TPlayed{pl.RasterOpBounds(), pl.GroundSeen(), pl.ObjectSlotsHeld(), pl.PixelsSpent(), pl.Exhausted(), pl.RecordsPlayed()};
}

// The picture's own colours and transparency from its drawings over a black
// and over a white ground, written into the image at origin: where both
// agree the pixel is opaque; where the ground shows through unchanged it is
// clear. The drawing over black is the image itself as first drawn over
// nothing: a clear pixel is black without opacity, and the painter's
// colours, raster operations included, come out over it as over black.
void mergeGrounds(const QImage& onWhite, QImage& image, QPoint origin) {
    const int width = onWhite.width(), height = onWhite.height();
    for (int y = 0; y < height; ++y) {
        const auto* w = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(image.scanLine(origin.y() + y)) + origin.x();
        // most pixels agree: all taken as opaque in one plain pass, and only
        // a row with pixels that differ looks at those again
        QRgb differ = 0;
        for (int x = 0; x < width; ++x) {
            o[x] |= 0xFF000000u;
            differ |= o[x] ^ w[x];
        }
        if (differ == 0) continue;
        for (int x = 0; x < width; ++x) {
            const QRgb b = o[x];  // the drawing over black
            // the two agree: opaque (as taken above); black over black and white over white: clear
            if (b == w[x]) continue;
            if ((b & 0xFFFFFFu) == 0 && (w[x] & 0xFFFFFFu) == 0xFFFFFFu) {
                o[x] = 0;
                continue;
            }
            // how much of the white ground shows: the largest rise of a channel
            const int through = std::clamp(std::max({qRed(w[x]) - qRed(b), qGreen(w[x]) - qGreen(b), qBlue(w[x]) - qBlue(b)}), 0, 255);
            const int alpha = 255 - through;
            o[x] = qRgba(std::min(qRed(b), alpha), std::min(qGreen(b), alpha), std::min(qBlue(b), alpha), alpha);
        }
    }
}
} // namespace

QImage RenderMetafile(const QByteArray& bytes) {
    const auto size = MetafileSize(bytes);
    if (!size) return QImage();  // no metafile, or one without a size: nothing to draw
    return RenderMetafile(bytes, *size);
}

QImage RenderMetafile(const QByteArray& bytes, QSize size, TMetafileWork* work) {
    const TMetaBytes b = bytesOf(bytes);
    if (!IsMetafile(bytes) || size.isEmpty()) return QImage();
    QImage image = canvasFor(size);
    if (ReadEmfHeader(b) && EmfPlusOnly(b))
        qCWarning(lcMetafile, "An EMF+ only picture: its EMF+ records are not drawn, only its plain ones");
    TDibCache dibs;
    const TPlayed first = play(b, dibs, image, image.size());
    if (work) *work = TMetafileWork{1, first.objectSlots};
    const QRect touched = first.touched;
    if (touched.isEmpty()) return image;
    // raster operations that only met pixels the picture had covered itself,
    // in a picture that covers all they touched, come out the same over any
    // ground (a mask and its image over a background, mostly)
    if (!first.groundSeen && AllOpaque(image, touched)) return image;
    // the budget is the drawing's: more plays that would outrun it leave
    // the picture as first drawn, over a clear ground
    if (first.exhausted || first.pixels > kMetafilePixelBudget / 3) return image;
    // otherwise they combine with what lies under the picture: where they
    // touched it, it is played again over white, and the difference from
    // the first drawing (over black) tells what is clear; elsewhere both
    // agree with the first drawing. The play over white is made in bands
    // that take turns in one buffer, none more than half the picture; each
    // reads all the records again but draws only what reaches it, so bands
    // stay small (and their pixels near at hand) for files of thousands of
    // records, and only a file of very many takes fewer, larger ones.
    const qint64 half = std::max<qint64>(1, qint64(image.width()) * image.height() / 2);
    const int mostRows = int(std::clamp<qint64>(half / touched.width(), 1, touched.height()));
    const qint64 bands = std::max<qint64>(1, kReplayRecords / std::max<qint64>(1, first.records));
    const int rows = int(std::clamp<qint64>(std::max<qint64>(kBandPixels / touched.width(), (touched.height() + bands - 1) / bands),
                                            1, mostRows));
    QImage buffer(touched.width(), rows, QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull()) return image;  // no room to play it again: as first drawn
    for (int top = touched.top(); top <= touched.bottom(); top += rows) {
        const QRect band(touched.left(), top, touched.width(), std::min(rows, touched.bottom() - top + 1));
        QImage onWhite(buffer.bits(), band.width(), band.height(), buffer.bytesPerLine(), buffer.format());
        onWhite.fill(Qt::white);
        play(b, dibs, onWhite, image.size(), band.topLeft(), false);
        mergeGrounds(onWhite, image, band.topLeft());
        if (work) ++work->plays;
    }
    if (work) work->extraPixels = qint64(buffer.width()) * buffer.height();
    return image;
}
