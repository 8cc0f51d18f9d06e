#include "platform/picture_file.h"

#include <QtCore/QFile>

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

std::optional<TPicture> LoadPictureFile(const QString& fileName, QString& error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto cls = GraphicClassOfContent(bytes);
    std::unique_ptr<TGraphic> graphic = cls ? CreateGraphic(*cls) : nullptr;
    if (!graphic || !graphic->LoadFromBytes(bytes) ||
        (graphic->Image().isNull() && *cls != TGraphicClass::Metafile)) {
        error = QStringLiteral("The file \"%1\" holds no picture that can be shown.").arg(fileName);
        return std::nullopt;
    }
    graphic->Animate = *cls == TGraphicClass::GIFImage;
    return TPicture(std::shared_ptr<const TGraphic>(std::move(graphic)));
}
