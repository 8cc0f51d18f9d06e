/*
 * Converts between stored project paths and disk paths. A path is in relative form when it begins
 * with "\" or ".". Such a path is joined to a base folder: the folder of ProjectFileName in the
 * designer, ExeDir in the player. MakeRelativePath goes the other way for paths inside the project
 * folder. ResolveLocalPath turns the joined string into slash-separated parts and trims trailing
 * dots from each part.
 */
#include "model/paths.h"

#include "model/globals.h"
#include "platform/dialogs.h"

#include <QtCore/QStringList>

namespace {
bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The folder part of a file name, without the separator that ends it.
QString folderOf(const QString& fileName) {
    // The scan runs backward and accepts either separator. A name with no separator has an empty
    // folder.
    for (qsizetype i = fileName.size() - 1; i >= 0; --i)
        if (isSeparator(fileName[i])) return fileName.left(i);
    return {};
}

// A path written relative to the project: one that begins with "\\" or ".".
bool isRelativeForm(const QString& path) { return path.startsWith(u'\\') || path.startsWith(u'.'); }

QString withoutTrailingSeparator(QString folder) {
    if (!folder.isEmpty() && isSeparator(folder.back())) folder.chop(1);
    return folder;
}
} // namespace

QString ResolveRelativePath(const QString& path, const QString& context, bool showMessage) {
    if (path.isEmpty()) return {};
    if (!isRelativeForm(path)) return path;
    QString base;
    if (IsDesigner) {
        if (ProjectFileName.isEmpty()) {
            if (showMessage)
                MessageDlg(QStringLiteral("Relative Path"),
                           context + QStringLiteral(": The project has never be saved. Relative path \"") +
                               path + QStringLiteral("\" can not work."),
                           mtInformation, mbOK);
            return {};
        }
        base = folderOf(ProjectFileName);
    } else {
        base = ExeDir;
    }
    // The relative path brings its own leading character, so one trailing separator is dropped.
    // With base "/app", ".\help.rtf" gives "/app.\help.rtf", which ResolveLocalPath later reads as
    // "/app/help.rtf".
    return withoutTrailingSeparator(base) + path;
}

QString MakeRelativePath(const QString& path) {
    if (ProjectFileName.isEmpty() || path.isEmpty()) return {};
    const QString dir = folderOf(ProjectFileName);
    if (path.size() < dir.size() || !path.startsWith(dir, Qt::CaseInsensitive)) return {};
    // The match must end at a separator. With folder "/p", the path "/p2/a" is rejected, while
    // "/p/a/b" gives "\a\b".
    if (path.size() > dir.size() && !isSeparator(path[dir.size()])) return {};
    QString rest = path.mid(dir.size());
    rest.replace(u'/', u'\\');
    return rest.isEmpty() ? QStringLiteral("\\") : rest;
}

QString LocalPath(const QString& path) {
    QString local = path;
    return local.replace(u'\\', u'/');
}

QString ResolveLocalPath(const QString& path, const QString& context, bool showMessage) {
    if (!isRelativeForm(path)) return LocalPath(path);
    QStringList parts = LocalPath(ResolveRelativePath(path, context, showMessage)).split(u'/');
    for (QString& part : parts) {
        if (part == u"." || part == u"..") continue;
        qsizetype end = part.size();
        while (end > 0 && part[end - 1] == u'.') --end;
        // A part made only of dots, such as "...", keeps its dots, because end reaches 0. Empty
        // parts from a leading "/" also stay as they are.
        if (end > 0) part.truncate(end);
    }
    return parts.join(u'/');
}
