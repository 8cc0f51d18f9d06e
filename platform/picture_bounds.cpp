/*
 * Checks picture data against the byte and pixel bounds before decoding it. The byte count is
 * checked first, then the size QImageReader takes from the header, and decoding happens only when
 * both pass. Each reason is text the user can read, and an empty string means the picture is
 * within bounds.
 */
#include "platform/picture_bounds.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

QString PictureBytesError(qint64 bytes) {
    if (bytes <= kMaxPictureBytes) return {};
    // Megabytes round up: 256 MB plus one byte reports 257, so the number shown is never equal to
    // the limit.
    return QStringLiteral("The picture is too large to be read (%1 MB; at most %2 MB).")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kMaxPictureBytes >> 20);
}

namespace {
// The size the header declares; invalid when there is none.
QSize declaredSize(QImageReader& reader) {
    return reader.canRead() ? reader.size() : QSize();
}

QString pixelsError(QSize size) {
    // The product is taken in 64 bits because two int sides can overflow. An invalid size (no
    // readable header) passes.
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPicturePixels) return {};
    return QStringLiteral("The picture is too large to be read (%1 x %2 pixels; at most %3 million).")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPicturePixels / 1'000'000);
}
} // namespace

QString PictureBoundsError(const QByteArray& bytes, const char* format) {
    if (QString e = PictureBytesError(bytes.size()); !e.isEmpty()) return e;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    return pixelsError(declaredSize(reader));
}

QImage ReadBoundedImage(const QByteArray& bytes, const char* format) {
    if (bytes.isEmpty() || !PictureBytesError(bytes.size()).isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setAutoTransform(false);
    if (!pixelsError(declaredSize(reader)).isEmpty()) return {};
    return reader.read();
}
