#pragma once
// Copying one open file's bytes into another.

#include <QtCore/QString>

class QFile;

// Appends the rest of from (read from its current position) to to: the
// kernel copies between the two files where it can (and may share blocks on
// file systems that allow it), else the bytes pass through memory in large
// chunks. Both files must be open; what to holds buffered is written first.
// False with the reason in error when reading or writing fails.
bool CopyFileContents(QFile& from, QFile& to, QString& error);
