/*
 * Pins the rule IsValidName applies. A name starts with an ASCII letter and continues with ASCII
 * letters, digits or underscores. It must not be a reserved word in any letter case, though a
 * reserved word may begin a longer name.
 */
#include "model/names.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(IsValidName, FollowsTheScriptNameRule) {
    const struct {
        const char16_t* name;
        bool valid;
    } cases[] = {
        {u"Name_1", true},
        {u"a", true},
        {u"Z9_", true},
        {u"Former", true},  // a reserved word as a prefix is fine
        {u"if_", true},
        {u"1abc", false},
        {u"my name", false},
        {u" name", false},
        {u"name ", false},
        {u"_name", false},
        {u"a-b", false},
        {u"n\u00e4me", false},  // letters outside a to z
        {u"\u00c4", false},
        {u"", false},
        {u"   ", false},
        {u"Form", false},
        {u"STATUSBAR", false},
        {u"MenuBar", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(IsValidName(name), c.valid);
    }
}

TEST(IsValidName, RefusesEveryReservedWordInAnyCase) {
    const char* words[] = {"form", "loop", "break", "continue", "app", "if", "then", "else", "for",
                           "to", "do", "while", "case", "of", "call", "menubar", "statusbar"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const QString lower = QString::fromLatin1(word);
        EXPECT_FALSE(IsValidName(lower));
        EXPECT_FALSE(IsValidName(lower.toUpper()));
        // Appending a digit makes each reserved word valid, so only the whole word is refused.
        EXPECT_TRUE(IsValidName(lower + u'1'));
    }
}

} // namespace
