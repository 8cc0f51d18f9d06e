// Lines, trimming and the delimiter search of the action script.

#include "editors/script/script_text.h"

#include <gtest/gtest.h>

TEST(ScriptText, LinesTrimmingAndDelimiters) {
    EXPECT_EQ(SplitScriptLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitScriptLines("a\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(SplitScriptLines("\r\r\n"), (QStringList{"", "", ""}));
    EXPECT_EQ(TrimmedScript(u"\t\x01 x y \x1f\r"), "x y");
    EXPECT_EQ(TrimmedScript(u" \u00a0x\u00a0 "), "\u00a0x\u00a0");  // only blanks and control characters go

    qsizetype at = -2;
    EXPECT_TRUE(FindScriptDelimiter(u"a 'b;c' \"d;'\" ;e", u';', at));
    EXPECT_EQ(at, 14);
    EXPECT_TRUE(FindScriptDelimiter(u"a;b;c", u';', at, 2));
    EXPECT_EQ(at, 3);
    EXPECT_TRUE(FindScriptDelimiter(u"'a;b'", u';', at));
    EXPECT_EQ(at, -1);
    // found before the open constant: the scan ends there; not found: the open constant fails
    EXPECT_TRUE(FindScriptDelimiter(u"a; 'b", u';', at));
    EXPECT_EQ(at, 1);
    EXPECT_FALSE(FindScriptDelimiter(u"a 'b;", u';', at));

    qsizetype first[3];
    EXPECT_TRUE(FindScriptDelimiters(u"x = 'a+b' + c", u"+=(", first));
    EXPECT_EQ(first[0], 10);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(first[2], -1);
}
