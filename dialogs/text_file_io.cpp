/*
 * Reads and writes whole files for the text dialogs and shows their errors. Reading only bounds
 * the size and leaves decoding to the caller.
 */
#include "dialogs/text_file_io.h"

#include "catalogue/text_file.h"
#include "platform/dialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

std::optional<QByteArray> ReadDialogFile(const QString& fileName, QString& error) {
    QFile file(fileName);
    // Directories and missing paths fail here, as do files that cannot be opened.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxLoadedTextFileBytes) {
        error = QStringLiteral("The file \"%1\" is too large.").arg(fileName);
        return std::nullopt;
    }
    // Reading one byte past the limit catches content larger than the size reported above, without
    // ever holding more than the limit plus one byte.
    QByteArray bytes = file.read(kMaxLoadedTextFileBytes + 1);
    if (bytes.size() > kMaxLoadedTextFileBytes) {
        error = QStringLiteral("The file \"%1\" is too large.").arg(fileName);
        return std::nullopt;
    }
    return bytes;
}

bool WriteDialogFile(const QString& fileName, const QByteArray& bytes, QString& error) {
    QSaveFile file(fileName);
    // A short write also counts as a failure. QSaveFile replaces the target only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

void ShowFileError(const QString& error) { MessageDlg(QStringLiteral("Error"), error, mtError); }
