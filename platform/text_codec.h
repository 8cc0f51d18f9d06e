#pragma once
// The text of bytes that come from outside without saying their encoding:
// files a user picks, blobs of a database.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

// Code page 1252, the ANSI code page of western Windows; its five unassigned
// bytes stay the C1 controls of the same value.
QString DecodeCp1252(QByteArrayView bytes);

// UTF-16 little or big endian after that byte-order mark, UTF-8 after the
// UTF-8 mark or when every byte forms valid UTF-8, code page 1252 for any
// other bytes.
QString DecodeTextFile(const QByteArray& bytes);
