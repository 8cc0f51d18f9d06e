#pragma once
// Stored records with one byte changed, for checking that a reader takes or
// refuses whatever it is given.

#include "tests/support/scripted_dialogs.h"

#include <QtCore/QByteArray>
#include <gtest/gtest.h>

// Calls read with a copy of bytes in which one byte is set to 0xFF, 0x7F or
// 0x80 (a value the byte already holds is skipped), for every byte in turn;
// before each call the test dialogs are reset to answer any box.
template <typename Read> void ForEachCorruptByte(const QByteArray& bytes, Read read) {
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char value : {'\xFF', '\x7F', '\x80'}) {
            if (bytes[at] == value) continue;
            SCOPED_TRACE(testing::Message() << at << " set to " << int(static_cast<unsigned char>(value)));
            QByteArray corrupt = bytes;
            corrupt[at] = value;
            TestDialogs().Reset();
            TestDialogs().AllowAny();
            read(corrupt);
        }
    }
}
