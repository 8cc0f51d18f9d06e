#include "platform/metafile.h"

#include "platform/metafile_formats.h"

#include <QtGui/QPainter>
#include <cmath>

namespace {
TMetaBytes bytesOf(const QByteArray& b) { return TMetaBytes{reinterpret_cast<const uint8_t*>(b.constData()), b.size()}; }

QImage canvasFor(QSize size) {
    size = size.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide)).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Reference device pixels per millimetre; 96 dpi when the header gives none.
QSizeF pixelsPerMm(const TEmfHeader& h) {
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

QImage RenderMetafile(const QByteArray& bytes) {
    const TMetaBytes b = bytesOf(bytes);
    const auto size = MetafileSize(bytes);
    if (!size) return QImage();  // no metafile, or one without a size: nothing to draw
    QImage image = canvasFor(*size);
    QPainter p(&image);
    TMetafilePlayer pl(p, image.size());
    if (const auto emf = ReadEmfHeader(b)) {
        pl.SetDeviceToImage(emfDeviceToImage(*emf, image.size()));
        const QSizeF perMm = pixelsPerMm(*emf);
        pl.SetDeviceResolution(perMm.width(), perMm.height());
        pl.Table().resize(size_t(emf->handles));
        PlayEmf(b, pl);
    } else if (const auto start = ReadWmfStart(b)) {
        // the window spans the image: the placeable box until a record sets it
        pl.SetWindowFillsImage(true);
        if (start->box) {
            pl.SetWindowOrg(start->box->topLeft());
            pl.SetWindowExt(QSizeF(start->box->right() - start->box->left(), start->box->bottom() - start->box->top()));
        } else if (const auto ext = WmfWindowExtent(b, start->records)) {
            pl.SetWindowExt(QSizeF(*ext));
        }
        pl.Table().resize(size_t(start->objects));
        PlayWmf(b, *start, pl);
    }
    return image;
}
