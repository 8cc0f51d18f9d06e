#pragma once
// Pictures and the seven graphic classes of the stored form. Every graphic
// keeps the bytes it was read from and writes exactly those back: Qt cannot
// write GIF or metafiles (which our own player draws, platform/metafile.h), and re-encoding a JPEG would lose data. Decoding to
// a QImage happens on first use and is safe from any thread (the web runtime
// reads pictures on worker threads, so nothing here uses QPixmap).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <memory>
#include <mutex>
#include <optional>

class QMovie;

enum class TGraphicClass { JPEGImage, Bitmap, Icon, Metafile, PngImage, GIFImage, WICImage };

class TGraphic {
public:
    explicit TGraphic(TGraphicClass cls) : class_(cls) {}
    virtual ~TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    TGraphicClass GraphicClass() const { return class_; }
    // The stored class name: "TJPEGImage", "TBitmap", ...
    QString ClassName() const;
    bool Empty() const { return bytes_.isEmpty(); }
    // The graphic's own stream form.
    const QByteArray& Bytes() const { return bytes_; }
    // Takes the graphic's stream form; false when the bytes are not of this
    // class's format (the graphic is then left empty). No bytes give an empty graphic.
    bool LoadFromBytes(const QByteArray& bytes);
    // The decoded image (a metafile drawn at its natural size); null when the
    // bytes cannot be shown.
    QImage Image() const;
    // The image to show in a rectangle of the given size: a metafile drawn
    // at that size (sharp, as it is drawn by its figures), any other
    // graphic its decoded image, for the caller to scale.
    QImage ImageAt(QSize size) const;
    int Width() const { return Image().width(); }
    int Height() const { return Image().height(); }

    // A new graphic of this class holding the same bytes.
    std::unique_ptr<TGraphic> Clone() const;

    // GIF images only: whether a control showing it runs the animation.
    bool Animate = false;
    // A movie over the bytes, for showing an animated GIF; the caller owns it.
    std::unique_ptr<QMovie> CreateMovie() const;

private:
    bool accepts(const QByteArray& bytes) const;
    TGraphicClass class_;
    QByteArray bytes_;
    mutable std::mutex decodeMutex_;
    mutable std::optional<QImage> decoded_;
    mutable std::optional<QImage> sized_;  // a metafile at the size last asked for
};

// The graphic class of a stored class name, compared without regard to case;
// nothing for any other name.
std::optional<TGraphicClass> FindGraphicClass(const QString& name);
QString GraphicClassName(TGraphicClass cls);
std::unique_ptr<TGraphic> CreateGraphic(TGraphicClass cls);
// A graphic of the class holding the image encoded in that class's format
// (bitmap, PNG, JPEG); a null image gives an empty graphic.
std::unique_ptr<TGraphic> GraphicFromImage(TGraphicClass cls, const QImage& image);
// The graphic class whose format the bytes are in, judged by their content.
std::optional<TGraphicClass> GraphicClassOfContent(const QByteArray& bytes);
// The type's display name: its class name without the leading T ("Bitmap",
// "PngImage"); "None" for no graphic or an empty one.
QString GetGraphicTypeName(const TGraphic* graphic);

// A picture holds at most one graphic. Graphics are immutable once loaded, so
// copies of a picture share theirs.
class TPicture {
public:
    TPicture() = default;
    explicit TPicture(std::shared_ptr<const TGraphic> g) : graphic_(std::move(g)) {}

    const TGraphic* Graphic() const { return graphic_.get(); }
    const std::shared_ptr<const TGraphic>& SharedGraphic() const { return graphic_; }
    void SetGraphic(std::shared_ptr<const TGraphic> g) { graphic_ = std::move(g); }
    void Clear() { graphic_.reset(); }
    // True when the picture holds a graphic that is not empty.
    bool HasGraphic() const { return graphic_ && !graphic_->Empty(); }
    QImage Image() const { return graphic_ ? graphic_->Image() : QImage(); }
    QImage ImageAt(QSize size) const { return graphic_ ? graphic_->ImageAt(size) : QImage(); }

private:
    std::shared_ptr<const TGraphic> graphic_;
};
