/*
 * Reads and writes the bytes of a text file for actions, and turns each failure into an action
 * error whose message names the file as the caller gave it. Reading checks that the file exists
 * and what it is before opening it. It then reads at most one byte past the limit, which tells an
 * oversized file without relying on its reported size. Writing goes through QSaveFile, so the old
 * file is replaced only after every byte has been written and committed.
 */
#include "catalogue/text_file.h"

#include "model/action_error.h"
#include "model/paths.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace {

// Builds messages such as Cannot open file "a.txt". The file does not exist.
QString FileError(const char* prefix, const QString& fileName, const QString& reason) {
    return QLatin1String(prefix) + u'"' + fileName + QStringLiteral("\". ") + reason;
}

} // namespace

std::optional<QByteArray> ReadTextFileBytes(const QString& fileName) {
    const QString path = LocalPath(fileName);
    const QFileInfo info(path);
    // An empty name is reported as a missing file.
    if (fileName.isEmpty() || !info.exists()) {
        RaiseActionError(FileError("Cannot open file ", fileName, QStringLiteral("The file does not exist.")));
        return std::nullopt;
    }
    if (!info.isFile()) {
        RaiseActionError(FileError("Cannot open file ", fileName, QStringLiteral("It is not a file.")));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RaiseActionError(FileError("Cannot open file ", fileName, file.errorString()));
        return std::nullopt;
    }
    // one byte more than allowed tells a file too large, whatever its size says
    QByteArray bytes = file.read(kMaxLoadedTextFileBytes + 1);
    // The read error is checked before the size, so a failed read is never reported as a file that
    // is too large.
    if (file.error() != QFile::NoError) {
        RaiseActionError(FileError("Cannot read file ", fileName, file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > kMaxLoadedTextFileBytes) {
        RaiseActionError(FileError("Cannot read file ", fileName,
                                   QStringLiteral("It is larger than %1 MiB.").arg(kMaxLoadedTextFileBytes >> 20)));
        return std::nullopt;
    }
    return bytes;
}

bool WriteTextFileBytes(const QString& fileName, const QByteArray& bytes) {
    // written beside the old file and put in its place only when complete
    QSaveFile file(LocalPath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // An empty name gets its own reason, and any other failure takes QSaveFile's error string.
        const QString reason = fileName.isEmpty() ? QStringLiteral("No file name.") : file.errorString();
        // Cancelling keeps the target file as it was before the call.
        file.cancelWriting();
        RaiseActionError(FileError("Cannot create file ", fileName, reason));
        return false;
    }
    return true;
}
