/*
 * Turns an image list's pictures into 24-bit bitmap files and reads such files back. The writer
 * stores the width, the height and the count, then each picture encoded over the transparent fill
 * colour. The reader checks the sizes and each file's own length against the bytes that remain
 * before decoding. It then clears the fill colour to transparent and draws each result onto a
 * canvas of the list's size.
 */
#include "model/kinds/image_list_stream.h"

#include "platform/exceptions.h"

#include <QtCore/QtEndian>
#include <QtGui/QPainter>
#include <cstdlib>

namespace {
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kCoreHeaderBytes = 12;  // the oldest info header

[[noreturn]] void invalid(const char* what) { throw EInvalidData(QString::fromLatin1(what)); }

void put16(QByteArray& b, int at, uint16_t v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, int at, uint32_t v) { qToLittleEndian(v, b.data() + at); }

// In TColor red is the low byte and blue the third, so 0x0000FF becomes qRgb(255, 0, 0).
QRgb rgbOf(TColor color) {
    const TColor c = ColorToRGB(color);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

QByteArray EncodeListBitmap(const QImage& picture, int width, int height, TColor fill) {
    // Drawing at the origin over the fill leaves the fill around a smaller picture and clips a
    // larger one.
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(rgbOf(fill));
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, picture);
    }
    // Each row is rounded up to four bytes; width 5 gives 15 bytes, which rounds up to 16.
    const int stride = (width * 3 + 3) & ~3;
    const int pixelBytes = stride * height;
    // Zero-filled, so compression, resolution, palette counts and row padding stay 0 without
    // further writes.
    QByteArray b(kFileHeaderBytes + kInfoHeaderBytes + pixelBytes, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, kFileHeaderBytes + kInfoHeaderBytes);
    put32(b, 14, kInfoHeaderBytes);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);   // planes
    put16(b, 28, 24);  // bits per pixel
    put32(b, 34, uint32_t(pixelBytes));
    char* out = b.data() + kFileHeaderBytes + kInfoHeaderBytes;
    for (int y = 0; y < height; ++y) {
        // Output row 0 is the canvas's bottom row, which is the bottom-up order the header
        // promises.
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(height - 1 - y));
        char* o = out + y * stride;
        for (int x = 0; x < width; ++x) {
            // Pixels are stored as blue, green, red.
            o[3 * x] = char(qBlue(row[x]));
            o[3 * x + 1] = char(qGreen(row[x]));
            o[3 * x + 2] = char(qRed(row[x]));
        }
    }
    return b;
}

QImage MaskedByColor(const QImage& image, TColor transparent) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Only the 24 colour bits are compared, and only fully opaque pixels are cleared to
    // transparent black.
    const QRgb key = rgbOf(transparent) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(row[x]) == 255 && (row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
    return out;
}

void WriteImageListPictures(TStream& s, const TImageList& list, TColor transparent) {
    s.WriteInt32(list.Width);
    s.WriteInt32(list.Height);
    s.WriteInt32(list.Count());
    for (const QImage& picture : list.Images) s.WriteBytes(EncodeListBitmap(picture, list.Width, list.Height, transparent));
}

namespace {
// One bitmap file from the stream: its length from its own header, checked
// against what remains and against the sizes a list can hold.
QImage readBitmapFile(TStream& s) {
    // These are the 14 file header bytes plus the info header's size field, enough to choose the
    // header type.
    const QByteArray header = s.ReadBytes(kFileHeaderBytes + 4);
    if (header[0] != 'B' || header[1] != 'M') invalid("Not a bitmap");
    const uint32_t length = qFromLittleEndian<uint32_t>(header.constData() + 2);
    const uint32_t infoBytes = qFromLittleEndian<uint32_t>(header.constData() + kFileHeaderBytes);
    // Only the 12-byte core header or a header of 40 bytes or more is accepted.
    if (infoBytes != kCoreHeaderBytes && infoBytes < kInfoHeaderBytes) invalid("Invalid bitmap header");
    // The declared length must cover both headers and fit what remains. The 64-bit arithmetic
    // keeps a huge length from wrapping.
    if (length < uint64_t(kFileHeaderBytes) + infoBytes || uint64_t(length) - header.size() > uint64_t(s.Remaining()))
        invalid("Invalid bitmap length");
    const QByteArray bytes = header + s.ReadBytes(length - header.size());
    int w, h;
    // The core header holds 16-bit sizes at 18 and 20; the others hold 32-bit sizes at 18 and 22.
    if (infoBytes == kCoreHeaderBytes) {
        w = qFromLittleEndian<int16_t>(bytes.constData() + 18);
        h = qFromLittleEndian<int16_t>(bytes.constData() + 20);
    } else {
        w = qFromLittleEndian<int32_t>(bytes.constData() + 18);
        h = qFromLittleEndian<int32_t>(bytes.constData() + 22);
    }
    // A negative height means rows are stored top down, which is allowed within the side limit;
    // zero is not.
    if (w <= 0 || w > kMaxImageListSide || h == 0 || h < -kMaxImageListSide || h > kMaxImageListSide)
        invalid("Invalid bitmap size");
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) invalid("Invalid bitmap");
    return image;
}
} // namespace

void ReadImageListPictures(TStream& s, TImageList& list, TColor transparent) {
    const int32_t width = s.ReadInt32();
    if (width < 1 || width > kMaxImageListSide) invalid("Invalid image width");
    list.Width = width;
    const int32_t height = s.ReadInt32();
    if (height < 1 || height > kMaxImageListSide) invalid("Invalid image height");
    list.Height = height;
    list.Images.clear();
    // The smallest possible bitmap file, 14 + 12 bytes, is given as the least room each counted
    // picture needs.
    const int32_t count = s.ReadCount(kFileHeaderBytes + kCoreHeaderBytes);
    // The product is taken in 64 bits. At 1024 by 1024, at most 16 pictures pass.
    if (qint64(count) * width * height > kMaxImageListPixels) invalid("Too many pictures");
    for (int32_t i = 0; i < count; ++i) {
        const QImage bitmap = MaskedByColor(readBitmapFile(s), transparent);
        // every picture of a list has the list's size
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            // Source mode copies alpha as well, so masked pixels stay transparent instead of
            // blending with the canvas.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, bitmap);
        }
        list.Images.push_back(picture);
    }
}
