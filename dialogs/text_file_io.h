#pragma once
// Reading and writing the files of the designer's text dialogs. A file read
// is outside input: its size is bounded and its bytes decoded as UTF-8, as
// UTF-16 after a byte-order mark, else as code page 1252. A file written is
// replaced whole through a temporary file, so a failed write keeps the old
// one. Failures come back as the text of the error box to show.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

// The file's bytes, or nothing with the reason in error.
std::optional<QByteArray> ReadDialogFile(const QString& fileName, QString& error);
// Replaces the file by bytes; false with the reason in error (the old file kept).
bool WriteDialogFile(const QString& fileName, const QByteArray& bytes, QString& error);
// Shows error in the designer's error box.
void ShowFileError(const QString& error);
