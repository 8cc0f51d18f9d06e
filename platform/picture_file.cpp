/*
 * Loads a picture file in stages. It refuses sequential devices and oversized files before
 * reading, then checks the header's declared pixels. Last, the graphic class chosen from the bytes
 * parses them. Each failure fills error with the file name and returns nothing.
 */
#include "platform/picture_file.h"

#include "platform/picture_bounds.h"

#include <QtCore/QFile>

std::optional<TPicture> LoadPictureFile(const QString& fileName, QString& error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    // the size first: a device or a huge file is never read whole
    if (file.isSequential()) {
        error = QStringLiteral("The file \"%1\" holds no picture that can be shown.").arg(fileName);
        return std::nullopt;
    }
    if (const QString tooLarge = PictureBytesError(file.size()); !tooLarge.isEmpty()) {
        error = QStringLiteral("\"%1\": %2").arg(fileName, tooLarge);
        return std::nullopt;
    }
    // Reading one byte past the bound means a file that grew after the size check still comes out
    // over kMaxPictureBytes, so PictureBoundsError refuses it.
    const QByteArray bytes = file.read(kMaxPictureBytes + 1);
    if (const QString tooLarge = PictureBoundsError(bytes); !tooLarge.isEmpty()) {
        error = QStringLiteral("\"%1\": %2").arg(fileName, tooLarge);
        return std::nullopt;
    }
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
