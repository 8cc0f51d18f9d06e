/*
 * Holds encoded picture bytes for a fixed set of graphic classes and decodes them into images on
 * demand. Bytes enter through LoadFromBytes, which checks them against the class's signature;
 * Image and ImageAt then decode lazily and cache the result. The cache and the bytes are shared
 * under one mutex. The free functions map between class names, class values and file contents.
 */
#include "platform/graphics.h"

#include "platform/metafile.h"
#include "platform/picture_bounds.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QMovie>
#include <array>

namespace {
struct ClassInfo {
    TGraphicClass cls;
    const char* name;
    const char* qtFormat;  // nullptr: let the reader detect it
};
// Indexed by the enum value in info, so the entries must stay in the enum's order.
constexpr std::array<ClassInfo, 7> kClasses = {{
    {TGraphicClass::JPEGImage, "TJPEGImage", "jpeg"},
    {TGraphicClass::Bitmap, "TBitmap", "bmp"},
    {TGraphicClass::Icon, "TIcon", "ico"},
    {TGraphicClass::Metafile, "TMetafile", nullptr},
    {TGraphicClass::PngImage, "TPngImage", "png"},
    {TGraphicClass::GIFImage, "TGIFImage", "gif"},
    {TGraphicClass::WICImage, "TWICImage", nullptr},
}};

const ClassInfo& info(TGraphicClass cls) {
    return kClasses[static_cast<size_t>(cls)];
}

// False when b is shorter than the magic prefix.
bool startsWith(const QByteArray& b, std::initializer_list<unsigned char> magic) {
    if (b.size() < static_cast<qsizetype>(magic.size())) return false;
    qsizetype i = 0;
    for (unsigned char m : magic)
        if (static_cast<unsigned char>(b[i++]) != m) return false;
    return true;
}

// Reads four bytes little-endian, or gives 0 when fewer than four remain at `at`.
uint32_t le32(const QByteArray& b, qsizetype at) {
    if (b.size() < at + 4) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
} // namespace

QString GraphicClassName(TGraphicClass cls) {
    return QString::fromLatin1(info(cls).name);
}

QString TGraphic::ClassName() const { return GraphicClassName(class_); }

// WICImage takes any bytes. A Bitmap also needs at least 26 bytes, so "BM" alone fails.
bool TGraphic::accepts(const QByteArray& b) const {
    switch (class_) {
    case TGraphicClass::JPEGImage: return startsWith(b, {0xFF, 0xD8});
    case TGraphicClass::Bitmap: return startsWith(b, {'B', 'M'}) && b.size() >= 26;
    case TGraphicClass::Icon:
        // icon or cursor directory: reserved 0, type 1 or 2
        return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0;
    case TGraphicClass::Metafile:
        return startsWith(b, {0xD7, 0xCD, 0xC6, 0x9A})                      // placeable WMF
               || (le32(b, 0) == 1 && le32(b, 40) == 0x464D4520)             // EMF
               || ((b.size() >= 18) && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0);  // plain WMF
    case TGraphicClass::PngImage: return startsWith(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    case TGraphicClass::GIFImage: return b.startsWith("GIF87a") || b.startsWith("GIF89a");
    case TGraphicClass::WICImage: return true;  // any format the imaging component knows
    }
    return false;
}

// Both caches are dropped first, so stale images never outlive a load. Empty bytes always succeed
// and leave the graphic empty. Rejected bytes also empty the graphic.
bool TGraphic::LoadFromBytes(const QByteArray& bytes) {
    std::lock_guard lock(decodeMutex_);
    decoded_.reset();
    sized_.reset();
    if (!bytes.isEmpty() && !accepts(bytes)) {
        bytes_.clear();
        return false;
    }
    bytes_ = bytes;
    return true;
}

// Decodes once under the lock and caches the result, including a null image. Later calls return
// the cached copy until the next load.
QImage TGraphic::Image() const {
    std::lock_guard lock(decodeMutex_);
    if (!decoded_) {
        QImage img;
        if (class_ == TGraphicClass::Metafile) {
            img = RenderMetafile(bytes_);
        } else if (!bytes_.isEmpty()) {
            // a picture over the bounds shows as none
            img = ReadBoundedImage(bytes_, info(class_).qtFormat);
        }
        decoded_ = img;
    }
    return *decoded_;
}

// Only metafiles render per size; other classes return Image whatever size is asked. The single
// sized cache is matched against the request clamped to kMaxMetafileSide per side.
QImage TGraphic::ImageAt(QSize size) const {
    if (class_ != TGraphicClass::Metafile) return Image();
    QByteArray bytes;
    {
        std::lock_guard lock(decodeMutex_);
        if (sized_ && sized_->size() == size.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide))) return *sized_;
        // The bytes are copied and the lock is released before Image, which takes decodeMutex_
        // itself, and before the slow render.
        bytes = bytes_;
    }
    const QImage natural = Image();
    // An empty request, or one equal to the natural size, reuses the natural image and is never
    // cached.
    if (natural.isNull() || natural.size() == size || size.isEmpty()) return natural;
    QImage drawn = RenderMetafile(bytes, size);
    std::lock_guard lock(decodeMutex_);
    sized_ = drawn;
    return drawn;
}

// Only the bytes and Animate carry over; the copy starts with empty caches and decodes on its own.
std::unique_ptr<TGraphic> TGraphic::Clone() const {
    auto g = CreateGraphic(class_);
    g->bytes_ = bytes_;
    g->Animate = Animate;
    return g;
}

std::unique_ptr<QMovie> TGraphic::CreateMovie() const {
    auto* buffer = new QBuffer;
    buffer->setData(bytes_);
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer, info(class_).qtFormat ? QByteArray(info(class_).qtFormat) : QByteArray());
    // The movie becomes the buffer's parent, so the buffer is freed with the movie.
    buffer->setParent(movie.get());
    return movie;
}

// Case-insensitive: "tpngimage" finds PngImage.
std::optional<TGraphicClass> FindGraphicClass(const QString& name) {
    for (const auto& c : kClasses)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.cls;
    return std::nullopt;
}

std::unique_ptr<TGraphic> CreateGraphic(TGraphicClass cls) {
    return std::make_unique<TGraphic>(cls);
}

std::unique_ptr<TGraphic> GraphicFromImage(TGraphicClass cls, const QImage& image) {
    auto g = CreateGraphic(cls);
    const char* fmt = info(cls).qtFormat;
    // A class without a Qt format (Metafile, WICImage), a null image or a failed save all yield an
    // empty graphic.
    if (image.isNull() || !fmt) return g;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (image.save(&buf, fmt)) g->LoadFromBytes(bytes);
    return g;
}

QString GetGraphicTypeName(const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return QStringLiteral("None");
    // Drops the leading letter: "TPngImage" gives "PngImage".
    return graphic->ClassName().mid(1);
}

// Checks are tried in order and the first match wins. These checks are looser than accepts: "BM"
// alone gives Bitmap here, yet LoadFromBytes would reject it. The last two prefixes map to
// WICImage.
std::optional<TGraphicClass> GraphicClassOfContent(const QByteArray& b) {
    if (b.startsWith("BM")) return TGraphicClass::Bitmap;
    if (b.startsWith("\x89PNG\r\n\x1a\n")) return TGraphicClass::PngImage;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return TGraphicClass::GIFImage;
    if (b.startsWith("\xff\xd8\xff")) return TGraphicClass::JPEGImage;
    if (b.startsWith(QByteArray("\x00\x00\x01\x00", 4))) return TGraphicClass::Icon;
    if (b.startsWith("\xd7\xcd\xc6\x9a") || (b.size() > 44 && b.mid(40, 4) == " EMF")) return TGraphicClass::Metafile;
    if (b.startsWith(QByteArray("II*\x00", 4)) || b.startsWith(QByteArray("MM\x00*", 4))) return TGraphicClass::WICImage;
    return std::nullopt;
}
