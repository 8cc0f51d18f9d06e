#pragma once
// Text files that actions save and load (the memo's and the rich text's
// "SaveToFile" and "LoadFromFile"). A file read is outside input: its size is
// bounded, and every failure is an action error naming the file, with the
// caller's content left as it was. Names are local paths (LocalPath:
// backslashes are separators); messages name the file as it was given.
//
// Text written: UTF-8 without a byte-order mark. Text read: as DecodeTextFile
// (platform/text_codec.h) takes it.

#include "platform/text_codec.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

// The largest file the methods load.
constexpr qint64 kMaxLoadedTextFileBytes = 16 * 1024 * 1024;

// The file's bytes, or an action error (and nothing) when it is not a
// regular file that can be read or is larger than kMaxLoadedTextFileBytes.
std::optional<QByteArray> ReadTextFileBytes(const QString& fileName);
// Replaces the file by bytes as a whole; an action error (the old file kept)
// when it cannot be written. False after an error in a web player.
bool WriteTextFileBytes(const QString& fileName, const QByteArray& bytes);
