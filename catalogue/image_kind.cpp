/*
 * Runs the image kind's methods. A web call goes to the web control's property block and record; a
 * desktop call goes to the TZxImage widget, and only when its object record and property block
 * exist. LoadFromFile and SaveToFile need a string file name in slot 1. SetBounds changes only the
 * sides whose argument reads as an integer. A failed load or a failed write raises an action
 * error. The names and argument rows offer CopyToClipboard, and the Width and Height rows, only
 * off the web.
 */
#include "catalogue/image_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/web_control.h"
#include "model/kinds/image.h"
#include "model/action_error.h"
#include "controls/image_controls.h"
#include "platform/graphics.h"
#include "platform/picture_file.h"

#include <QtCore/QSaveFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

namespace {
// Loads the picture file; on any failure the image keeps its picture and the
// action stops with an error naming the file.
void loadFromFile(TZxImage& image, const QString& fileName) {
    QString error;
    const std::optional<TPicture> picture = LoadPictureFile(fileName, error);
    if (!picture) return RaiseActionError(error);
    image.SetPicture(*picture);
}

// Writes the picture's own bytes, in the format it was loaded in.
void saveToFile(TZxImage& image, const QString& fileName) {
    // The graphic's bytes are written unchanged, so the file keeps the picture's own format
    // whatever the extension of fileName is.
    image.StoreProperties();
    const TGraphic* graphic = image.ZxObject ? static_cast<TZxImageBlock&>(*image.ZxObject->Properties).Picture.Graphic()
                                             : nullptr;
    if (!graphic || graphic->Empty()) return;
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file, and commit replaces fileName only after every byte was
    // written, so a failed write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(graphic->Bytes()) != graphic->Bytes().size() || !file.commit())
        RaiseActionError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

void copyToClipboard(TZxImage& image) {
    const auto& block = static_cast<TZxImageBlock&>(*image.ZxObject->Properties);
    if (!block.Picture.HasGraphic()) return;
    const QImage picture = block.Picture.Image();
    if (picture.isNull()) return;
    // The picture is drawn onto a transparent ARGB32 image of the same size, so the clipboard
    // always gets a 32-bit image with alpha, whatever the picture's own format.
    QImage copy(picture.size(), QImage::Format_ARGB32);
    copy.fill(Qt::transparent);
    {
        QPainter p(&copy);
        p.drawImage(0, 0, picture);
    }
    QGuiApplication::clipboard()->setImage(copy);
}

// Starts from the current geometry, so a missing or non-integer argument keeps that side. moveLeft
// and moveTop keep the size: Left 10 on a 100x50 image at (0,0) gives (10,0) with 100x50.
void setBounds(QWidget& w, TMethodArgs& args, int count) {
    QRect g = w.geometry();
    int32_t v = 0;
    if (GetIntegerArgument(MethodSlot(args, count, 1), v)) g.moveLeft(v);
    if (GetIntegerArgument(MethodSlot(args, count, 2), v)) g.moveTop(v);
    if (GetIntegerArgument(MethodSlot(args, count, 3), v)) g.setWidth(v);
    if (GetIntegerArgument(MethodSlot(args, count, 4), v)) g.setHeight(v);
    w.setGeometry(g);
}
// The web image: its bitmap, drawn into the control's size when loaded.
void executeOnWeb(IWebControl& image, const QString& m, TMethodArgs& args, int count) {
    auto* block = WebBlockOf<TZxImageBlock>(image);
    if (!block) return;
    TZxObject& record = image.Record();
    if (m == QLatin1String("SaveToFile") || m == QLatin1String("LoadFromFile")) {
        QString fileName;
        // Fewer than two arguments, or a slot 1 that does not read as a string, does nothing.
        if (count < 2 || !GetStringArgument(MethodSlot(args, count, 1), fileName)) return;
        if (m == QLatin1String("SaveToFile")) {
            // the web picture is a bitmap and is written as one
            const QImage picture = image.WebPicture();
            if (picture.isNull()) return;
            QSaveFile file(fileName);
            // Always saved as BMP, whatever the name's extension, through QSaveFile as on the
            // desktop.
            if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit())
                RaiseActionError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
            return;
        }
        QString error;
        const std::optional<TPicture> picture = LoadPictureFile(fileName, error);
        if (!picture) return RaiseActionError(error);
        // The loaded picture is drawn once, at the record's current Width and Height with the
        // block's Stretch and Center. SetBounds below changes only the record's numbers and does
        // not redraw it.
        image.SetWebPicture(DrawWebPicture(picture->Image(), record.Width, record.Height, block->Stretch, block->Center));
    } else if (m == QLatin1String("SetBounds")) {
        int32_t v = 0;
        if (GetIntegerArgument(MethodSlot(args, count, 1), v)) record.Left = v;
        if (GetIntegerArgument(MethodSlot(args, count, 2), v)) record.Top = v;
        if (GetIntegerArgument(MethodSlot(args, count, 3), v)) record.Width = v;
        if (GetIntegerArgument(MethodSlot(args, count, 4), v)) record.Height = v;
    }
}
} // namespace

void ImageGetMethodNames(QStringList& list, bool isWeb) {
    list << QStringLiteral("SaveToFile") << QStringLiteral("LoadFromFile") << QStringLiteral("SetBounds");
    if (!isWeb) list << QStringLiteral("CopyToClipboard");
}

void ImageGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    // The receiver row comes first for every method, even for a name with no further rows.
    rows << QStringLiteral("vor:~i17~~Image");
    if (m == QLatin1String("SaveToFile") || m == QLatin1String("LoadFromFile")) {
        rows << QStringLiteral("sor:~~FileName");
    } else if (m == QLatin1String("SetBounds")) {
        rows << QStringLiteral("io:~~Left") << QStringLiteral("io:~~Top");
        if (!isWeb) rows << QStringLiteral("io:~~Width") << QStringLiteral("io:~~Height");
    }
}

void ImageExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        // A receiver that is not a web image, or no receiver, does nothing.
        if (IWebControl* image = WebReceiver(MethodSlot(args, count, 0), otImage)) executeOnWeb(*image, m, args, count);
        return;
    }
    auto* image = ReceiverAs<TZxImage>(MethodSlot(args, count, 0));
    // copyToClipboard relies on this check before it dereferences ZxObject and Properties.
    if (!image || !image->ZxObject || !image->ZxObject->Properties) return;
    if (m == QLatin1String("SaveToFile") || m == QLatin1String("LoadFromFile")) {
        QString fileName;
        if (count < 2 || !GetStringArgument(MethodSlot(args, count, 1), fileName)) return;
        if (m == QLatin1String("SaveToFile"))
            saveToFile(*image, fileName);
        else
            loadFromFile(*image, fileName);
    } else if (m == QLatin1String("SetBounds")) {
        setBounds(*image, args, count);
    } else if (m == QLatin1String("CopyToClipboard")) {
        copyToClipboard(*image);
    }
}
