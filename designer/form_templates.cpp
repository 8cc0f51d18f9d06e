/*
 * Writes, reads and previews form template files, and draws their thumbnails. WriteFormTemplate
 * builds header, page blob and BMP thumbnail in memory, then rewrites the header with the
 * thumbnail's offset before saving. ReadFormTemplate checks the header against the project's kind,
 * then loads the page, restoring the page's former content if the load fails.
 * ReadTemplateThumbnail jumps straight to the offset stored at byte 10. TemplatePictureSize and
 * CreateTemplateIcon make the image that is stored as the thumbnail.
 */
#include "designer/form_templates.h"

#include "model/errors.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "player/page_form_base.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtGui/QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {
// Magic, two flag bytes, type detail and thumbnail offset: 4 + 2 + 4 + 4 bytes, where the page
// blob starts.
constexpr int64_t kHeaderSize = 14;

// Called twice per write, first with a 0 offset and then with the real one, so both calls must
// write the same 14 bytes in the same order the readers expect.
void writeHeader(TStream& stream, bool web, int32_t syntax, int32_t typeDetail, int32_t thumbnailOffset) {
    stream.WriteInt32(kFormTemplateMagic);
    // The syntax is kept in one byte, so only its low eight bits survive.
    const uint8_t flags[2] = {static_cast<uint8_t>(web ? 1 : 0), static_cast<uint8_t>(syntax)};
    stream.WriteBuffer(flags, 2);
    stream.WriteInt32(typeDetail);
    stream.WriteInt32(thumbnailOffset);
}

void loadBox(const QString& text) { MessageDlg(QStringLiteral("Load Template"), text, mtInformation, mbOK); }
} // namespace

QString ShippedTemplatesFolder() { return ExeDir + QStringLiteral("/Templates"); }

QString UserTemplatesFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result, not "/Brevanto/...", when the system names no data folder, so callers can
    // tell there is none.
    return data.isEmpty() ? QString() : data + QStringLiteral("/Brevanto/Quellarium/Templates");
}

QString NextTemplateFileName(const QString& folder) {
    for (int n = 1;; ++n) {
        // Width 3 with '0' fill: 7 gives "007", 1234 stays "1234"; the loop ends at the first name
        // not yet taken.
        const QString name = folder + u'/' + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(name)) return name;
    }
}

bool WriteFormTemplate(const QString& fileName, TPageFormBase* form, const QImage& thumbnail, bool web,
                       int32_t syntax, int32_t typeDetail) {
    if (!form || thumbnail.isNull()) return false;
    try {
        // made whole in memory and then put in place in one step, so a failed
        // write leaves the template it replaces as it was
        TMemoryStream stream;
        writeHeader(stream, web, syntax, typeDetail, 0);
        if (!form->SaveToStream(stream)) return false;
        // The position right after the page blob is where the thumbnail begins; a 500-byte blob
        // puts it at 514.
        const int64_t at = stream.Position();
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        // A throw here lands in the catch below, which reports the file error.
        if (!thumbnail.save(&buffer, "BMP")) throw EWriteError(QStringLiteral("The thumbnail can not be written."));
        stream.WriteBytes(bmp);
        stream.SetPosition(0);
        // Rewinding and writing a header of the same size only replaces the first 14 bytes; the
        // blob and thumbnail stay as written.
        writeHeader(stream, web, syntax, typeDetail, static_cast<int32_t>(at));
        QSaveFile file(fileName);
        // QSaveFile writes to a temporary file and only commit puts it under fileName; a short
        // write or a failed commit throws, with errno kept when set and EIO otherwise.
        if (!file.open(QIODevice::WriteOnly) || file.write(stream.Bytes()) != stream.Size() || !file.commit())
            throw EWriteError(QStringLiteral("The template can not be written."), errno ? errno : EIO);
        return true;
    } catch (const std::exception&) {
        ShowFileError(109, fileName);
        return false;
    }
}

bool ReadFormTemplate(const QString& fileName, TPageFormBase* form, bool projectWeb, bool preview,
                      int32_t projectTypeDetail, int32_t projectSyntax) {
    if (!form) return false;
    // Taken before anything is read so that the template's own caption never replaces the page's.
    const QString caption = form->Caption;
    try {
        TFileStream stream(fileName, fmOpenRead);
        // A file too short for a header or with the wrong magic gets its own message, not the
        // numbered file error.
        if (stream.Size() < kHeaderSize || stream.ReadInt32() != kFormTemplateMagic) {
            MessageDlg(QStringLiteral("Error"), QStringLiteral("File format error."), mtError, mbOK);
            return false;
        }
        uint8_t flags[2] = {};
        stream.ReadBuffer(flags, 2);
        const bool web = flags[0] != 0;
        const int32_t syntax = flags[1];
        // Read only to move past the field; nothing is compared with it.
        stream.ReadInt32();  // type detail: kept, never compared
        if (!preview) {
            if (web && !projectWeb) {
                loadBox(QStringLiteral("Can not load the Web template for desktop application project."));
                return false;
            }
            if (!web && projectWeb) {
                loadBox(QStringLiteral("Can not load the desktop template for Web application project."));
                return false;
            }
            // Only list syntax into a script project is refused; a script template still loads
            // into a list project.
            if (syntax == apstNone && projectSyntax == apstScript) {
                loadBox(QStringLiteral("Can not load the none script template for application project with scripts."));
                return false;
            }
        } else if (web) {
            MessageDlg(QStringLiteral("Web Page"), QStringLiteral("The template is for Web application, preview it as a Windows form."),
                       mtInformation, mbOK);
        }
        // After this the stream stands at byte 14, where the page blob begins.
        stream.ReadInt32();  // thumbnail offset
        // a template loads whole or not at all: a damaged one gives the page
        // back as it was
        TMemoryStream before;
        // The page's current state is saved first; if that fails no template is read at all.
        if (!form->SaveToStream(before)) return false;
        if (!form->LoadFromStream(stream, false)) {
            before.SetPosition(0);
            // The page is read back from the snapshot and its caption put back, since the snapshot
            // load may change it too.
            form->LoadFromStream(before, false);
            form->Caption = caption;
            return false;
        }
        form->Caption = caption;
        return true;
    } catch (const std::exception&) {
        ShowFileError(110, fileName);
        return false;
    }
}

bool ReadTemplateThumbnail(const QString& fileName, QImage& thumbnail) {
    try {
        TFileStream stream(fileName, fmOpenRead);
        // Under 8 bytes or a wrong magic is not a template and returns false with no message; from
        // here on problems throw and are reported.
        if (stream.Size() < 8 || stream.ReadInt32() != kFormTemplateMagic) return false;
        if (stream.Size() < kHeaderSize) throw EReadError(QStringLiteral("Short template header."));
        stream.SetPosition(10);
        const int32_t at = stream.ReadInt32();
        // The offset must lie past the header and inside the file; in a 10000-byte file an offset
        // of 514 gives a 9486-byte BMP.
        if (at < kHeaderSize || at >= stream.Size()) throw EReadError(QStringLiteral("No thumbnail."));
        stream.SetPosition(at);
        QByteArray bmp(static_cast<qsizetype>(stream.Size() - at), Qt::Uninitialized);
        stream.ReadBuffer(bmp.data(), bmp.size());
        QImage image;
        if (!image.loadFromData(bmp, "BMP")) throw EReadError(QStringLiteral("Damaged thumbnail."));
        // thumbnail is only touched once the image has decoded.
        thumbnail = image;
        return true;
    } catch (const std::exception&) {
        ShowFileError(111, fileName);
        return false;
    }
}

QSize TemplatePictureSize(QSize page) {
    // A 5-pixel margin inside the 128 x 96 icon leaves 123 x 91 for the picture.
    const int availW = std::max(1, kTemplateIconWidth - 5);
    const int availH = std::max(1, kTemplateIconHeight - 5);
    // Sizes under 1 become 1, so neither division below divides by zero.
    double w = std::max(1, page.width());
    double h = std::max(1, page.height());
    const bool tooWide = w > availW;
    const bool tooTall = h > availH;
    auto fitHeight = [&] {
        w = w * availH / h;
        h = availH;
    };
    auto fitWidth = [&] {
        h = h * availW / w;
        w = availW;
    };
    // 800 x 600 fits its height to 121.3 x 91 and stops; 2000 x 600 fits its height to 303.3 x 91,
    // still too wide, then its width to 123 x 36.9, rounded to 123 x 37; 1000 x 100 is only too
    // wide and becomes 123 x 12.
    if (tooWide && tooTall) {
        fitHeight();
        if (w > availW) fitWidth();
    } else if (tooTall) {
        fitHeight();
    } else if (tooWide) {
        fitWidth();
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

QImage CreateTemplateIcon(const QImage& pagePicture, const QImage& badge) {
    QImage icon(kTemplateIconWidth, kTemplateIconHeight, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter p(&icon);
    p.setPen(QColor(0xE6, 0xE6, 0xE6));
    // The rectangle is drawn one pixel short so its right and bottom edges fall on the icon's last
    // column and row.
    p.drawRect(0, 0, kTemplateIconWidth - 1, kTemplateIconHeight - 1);
    const QSize size = TemplatePictureSize(pagePicture.size());
    // A 121 x 91 picture lands at 3, 2: half the space left on each axis, rounded down.
    const QRect target((kTemplateIconWidth - size.width()) / 2, (kTemplateIconHeight - size.height()) / 2,
                       size.width(), size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pagePicture.isNull()) p.drawImage(target, pagePicture);
    // The badge goes last, at its own size, so it covers the picture's corner.
    if (!badge.isNull()) p.drawImage(QPoint(0, 1), badge);
    return icon;
}
