/*
 * Packs a folder-browser item into drag bytes and unpacks it again, decides whether an object of a
 * given kind accepts a dropped file or folder, and turns a dropped path into the backslash form a
 * CD-menu project stores relative to its own folder.
 */
#include "designer/file_drop.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

const char* const kShellItemMimeType = "application/x-quellarium-shell-item";
const char* const kTemplateItemMimeType = "application/x-quellarium-template";

QByteArray EncodeShellItem(const TShellItem& item) {
    // A file "/a/b.png" becomes the bytes "/a/b.png\n0"; a folder ends in "\n1" instead.
    return item.Path.toUtf8() + (item.IsFolder ? "\n1" : "\n0");
}

bool DecodeShellItem(const QByteArray& bytes, TShellItem& item) {
    const qsizetype cut = bytes.lastIndexOf('\n');
    // cut is -1 without a line feed and 0 for an empty path, and both are refused; the last line
    // feed must sit exactly two bytes from the end, so "/x\n1" (size 4, cut 2) passes. A path that
    // itself holds line feeds still splits at the last one.
    if (cut <= 0 || cut != bytes.size() - 2 || (bytes.back() != '0' && bytes.back() != '1')) return false;
    item.Path = QString::fromUtf8(bytes.left(cut));
    item.IsFolder = bytes.back() == '1';
    return true;
}

bool IsPictureFile(const QString& path) {
    static const QStringList kExtensions = {"gif", "png", "jpg", "jpeg", "bmp", "tif", "tiff", "ico", "emf", "wmf"};
    // The suffix is the text after the last dot, so "photo.JPG" matches as "jpg" and "a.tar.png"
    // as "png".
    return kExtensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsAcceptFileDrop(TObjectType kind, const QString& path, bool isFolder, bool webProject) {
    const QFileInfo info(path);
    // The item must still be on disk and still be of the kind the drag said, so a file replaced by
    // a folder of the same name is refused.
    if (!info.exists() || info.isDir() != isFolder) return false;
    if (webProject) return (kind == otImage || kind == otShape) && !isFolder && IsPictureFile(path);
    switch (kind) {
    case otStandardButton:
    case otImageButton:
    case otSimpleText:
    case otWebBrowser:
    case otLabel:
    case otFadeButton: return true;
    case otImage:
    case otShape: return !isFolder && IsPictureFile(path);
    // Any file with some suffix is taken; a file with none is not.
    case otMediaPlayer: return !isFolder && !info.suffix().isEmpty();
    case otFlashPlayer: return !isFolder && info.suffix().toLower() == QStringLiteral("swf");
    case otPDFReader: return !isFolder && info.suffix().toLower() == QStringLiteral("pdf");
    case otSlideShow: return isFolder;
    default: return false;
    }
}

QString DropRelativePath(const QString& path, const QString& projectFile) {
    if (projectFile.isEmpty()) return {};
    // Canonical paths resolve links and ".." and come out empty for anything that does not exist,
    // which the next check catches.
    const QString folder = QFileInfo(QFileInfo(projectFile).absolutePath()).canonicalFilePath();
    const QString item = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || item.isEmpty()) return {};
    if (item == folder) return QStringLiteral("\\");
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!item.startsWith(prefix)) return {};
    // Keeping the prefix's slash: folder "/p", item "/p/img/a.png" gives "/img/a.png", then
    // "\img\a.png".
    QString rest = item.mid(prefix.size() - 1);
    return rest.replace(u'/', u'\\');
}
