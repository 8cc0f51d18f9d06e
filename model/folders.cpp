#include "model/folders.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <algorithm>

namespace {
// The absolute path with symbolic links resolved as far as the path exists;
// the missing rest is appended as written, cleaned.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0) break;
        missing.prepend(existing.mid(slash + 1));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty()) resolved = existing;
    for (const QString& part : missing)
        resolved += (resolved.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return resolved;
}

// The order of names in a listing: code unit by code unit with letters in
// upper case (so "_" comes after the letters), as the platform's file system
// sorts them; names equal but for case in plain code-unit order, so the
// listing is the same every time.
bool nameOrderLess(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].toUpper().unicode(), y = b[i].toUpper().unicode();
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool isSameOrInside(const QString& path, const QString& folder) {
    if (path == folder) return true;
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}


bool copyTree(const QString& source, const QString& dest, bool overwrite) {
    bool ok = true;
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = dest + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (entry.isSymLink()) continue;  // never followed
            if (!QDir().mkpath(target)) {
                ok = false;
                continue;
            }
            ok = copyTree(entry.filePath(), target, overwrite) && ok;
            continue;
        }
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink()) {
            if (!overwrite) continue;
            // A read-only file is made writable before it is replaced.
            QFile::setPermissions(target, existing.permissions() | QFileDevice::WriteOwner);
        }
        ok = CopyFileReplacing(entry.filePath(), target) && ok;
    }
    return ok;
}
} // namespace

bool CopyFileReplacing(const QString& source, const QString& dest) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) break;
        if (out.write(buffer, n) != n) return false;
    }
    if (!out.commit()) return false;
    return QFile::setPermissions(dest, in.permissions());
}


bool CopyFolder(const QString& source, const QString& dest, bool overwrite) {
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir()) return false;
    const QString from = sourceInfo.canonicalFilePath();
    if (isSameOrInside(resolvedPath(dest), from)) return false;
    if (!QDir().mkpath(dest)) return false;
    return copyTree(from, dest, overwrite);
}

void GetFolderItems(const QString& folder, bool foldersOnly, bool includeStartExe, QStringList& list) {
    list.clear();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return;
    const QDir::Filters filter = (foldersOnly ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files | QDir::System) |
                                 QDir::Hidden;
    for (const QString& name : dir.entryList(filter, QDir::Unsorted)) {
        if (!foldersOnly && !includeStartExe && name == u"autorun.exe") continue;
        list.append(name);
    }
    std::sort(list.begin(), list.end(), nameOrderLess);
}
