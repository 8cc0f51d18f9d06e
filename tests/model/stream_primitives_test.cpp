#include "model/stream_primitives.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

class StringPrimitive : public DialogTest {};

TEST_F(StringPrimitive, GoldenBytes) {
    TMemoryStream s;
    ASSERT_TRUE(WriteStreamString(s, QStringLiteral("Ab")));
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("0200000041006200"));
}
