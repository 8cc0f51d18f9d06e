// The String kind (-8) through the catalogue's dispatch.

#include "catalogue/method_kinds.h"
#include "tests/catalogue/method_table.h"

namespace {

// Fixture for the String kind. It adds nothing to CatalogueTest, whose helpers list and run the
// methods.
class StringKindTest : public CatalogueTest {};

TEST_F(StringKindTest, ListsItsMethodsAndTheirRows) {
    // The kind has eight methods in this order, and none of the generic control methods appear.
    EXPECT_EQ(MethodNamesOf(mkString), (QStringList{"Part", "Delete", "Length", "LowerCase", "UpperCase", "Pos",
                                                    "Replace", "Trim"}));
    // The web flag does not narrow the list.
    EXPECT_EQ(MethodNamesOf(mkString, true), MethodNamesOf(mkString));
    // Part and Delete take the same three rows: the text to edit, an index and a count.
    const QStringList textIndexCount = {"vsor:~~Arg1(String)", "ior:~~Arg2(IndexInteger)", "ior:~~Arg3(CountInteger)"};
    EXPECT_EQ(MethodRowsOf(mkString, "Part"), textIndexCount);
    EXPECT_EQ(MethodRowsOf(mkString, "Delete"), textIndexCount);
    // Length and Pos put the integer result first and the texts after it, the reverse of Part.
    EXPECT_EQ(MethodRowsOf(mkString, "Length"), (QStringList{"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(String)"}));
    // The case methods and Trim each edit a single text row.
    EXPECT_EQ(MethodRowsOf(mkString, "LowerCase"), QStringList{"vsor:~~Arg1(String)"});
    EXPECT_EQ(MethodRowsOf(mkString, "UpperCase"), QStringList{"vsor:~~Arg1(String)"});
    EXPECT_EQ(MethodRowsOf(mkString, "Pos"),
              (QStringList{"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(SubString)", "sor:~~Arg3(String)"}));
    // Replace takes two optional flags after the patterns: replace all, then ignore case.
    EXPECT_EQ(MethodRowsOf(mkString, "Replace"),
              (QStringList{"vsor:~~Arg1(String)", "sor:~~Arg2(OldPatternString)", "sor:~~Arg3(NewPatternString)",
                           "bo:~~Arg4(ReplaceAllBoolean)", "bo:~~Arg5(IgnoreCaseBoolean)"}));
    EXPECT_EQ(MethodRowsOf(mkString, "Trim"), QStringList{"vsor:~~Arg1(String)"});
    // names compare exactly; no receiver row, no generic methods
    EXPECT_TRUE(MethodRowsOf(mkString, "trim").isEmpty());
    EXPECT_TRUE(MethodRowsOf(mkString, "SetEnabled").isEmpty());
}

// Part(s, index, count) and the like, written as the argument lines would give them.
TMethodArgs Text3(const QString& text, const QString& a, const QString& b) { return {StrVar(text), Raw(a), Raw(b)}; }

// Each case checks only slot 0, the slot the method writes; the other slots are only read.
TEST_F(StringKindTest, MethodsEditTextsInPlace) {
    // Each case gives a name, the method, a factory for the argument slots, and slot 0's expected
    // type and text. Optionally it adds an expected error, a slot count to pass instead of all
    // slots, and a script-syntax flag. Part is 1-based: Part("abcdef", 2, 3) gives "bcd", and
    // index 0 is raised to 1, giving "ab". A count of 2147483647 from index 2 stops at the end
    // with "bcdef", without overflow. Index 2 of "a😀b" with count 2 takes both UTF-16 units of the
    // emoji.
    const std::vector<TMethodCase> cases = {
        // Part: 1-based, index below 1 counts as 1, count stops at the end
        {"part in the middle", "Part", [] { return Text3("abcdef", "2", "3"); }, {{0, vtString, "bcd"}}},
        {"part cut at the end", "Part", [] { return Text3("abcdef", "5", "10"); }, {{0, vtString, "ef"}}},
        {"part from index 0", "Part", [] { return Text3("abcdef", "0", "2"); }, {{0, vtString, "ab"}}},
        {"part past the end", "Part", [] { return Text3("abcdef", "7", "1"); }, {{0, vtString, ""}}},
        {"part with negative count", "Part", [] { return Text3("abcdef", "2", "-1"); }, {{0, vtString, ""}}},
        {"part with the largest count", "Part", [] { return Text3("abcdef", "2", "2147483647"); }, {{0, vtString, "bcdef"}}},
        {"part with the largest index", "Part", [] { return Text3("abcdef", "2147483647", "2"); }, {{0, vtString, ""}}},
        {"part counts UTF-16 units", "Part", [] { return Text3(QString::fromUtf8("a😀b"), "2", "2"); }, {{0, vtString, "😀"}}},
        {"part from integer variables", "Part",
         [] { return TMethodArgs{StrVar("abcdef"), IntVarOf(3), IntVarOf(2)}; }, {{0, vtString, "cd"}}},
        {"part with an omitted index", "Part", [] { return Text3("abcdef", "~", "2"); }, {{0, vtString, "abcdef"}}},
        {"part with two slots", "Part", [] { return Text3("abcdef", "2", "3"); }, {{0, vtString, "abcdef"}}, nullptr, 2},
        {"part of an integer variable", "Part", [] { return TMethodArgs{IntVarOf(5), Raw("1"), Raw("1")}; },
         {{0, vtInteger, "5"}}, "Invalid variable type: \"n\"."},
        {"part of an unset variable", "Part", [] { return TMethodArgs{NilVar(), Raw("1"), Raw("1")}; },
         {{0, vtNil, "nil"}}, "Invalid variable type: \"u\"."},
        {"part with a bad index", "Part", [] { return Text3("abcdef", "x", "1"); }, {{0, vtString, "abcdef"}},
         "Invalid integer value: \"x\"."},
        {"part of a constant writes nothing", "Part", [] { return TMethodArgs{Raw("abc"), Raw("1"), Raw("1")}; },
         {{0, vtRaw, "raw:abc"}}},
        // Delete: an index outside the text removes nothing
        {"delete in the middle", "Delete", [] { return Text3("abcdef", "2", "3"); }, {{0, vtString, "aef"}}},
        {"delete cut at the end", "Delete", [] { return Text3("abcdef", "6", "10"); }, {{0, vtString, "abcde"}}},
        {"delete from index 0", "Delete", [] { return Text3("abcdef", "0", "2"); }, {{0, vtString, "abcdef"}}},
        {"delete past the end", "Delete", [] { return Text3("abcdef", "7", "1"); }, {{0, vtString, "abcdef"}}},
        {"delete a negative count", "Delete", [] { return Text3("abcdef", "2", "-3"); }, {{0, vtString, "abcdef"}}},
        {"delete the largest count", "Delete", [] { return Text3("abcdef", "3", "2147483647"); }, {{0, vtString, "ab"}}},
        {"delete with an omitted count", "Delete", [] { return Text3("abcdef", "2", "~"); }, {{0, vtString, "abcdef"}}},
        // Length: result in slot 0, text in slot 1
        {"length into an unset variable", "Length", [] { return TMethodArgs{NilVar(), Raw(QString::fromUtf8("héllo"))}; },
         {{0, vtInteger, "5"}}},
        {"length into a float variable", "Length", [] { return TMethodArgs{FloatVarOf(0.5), StrVar("abc")}; },
         {{0, vtFloat, "3"}}},
        {"length of the empty text", "Length", [] { return TMethodArgs{IntVarOf(9), Raw("")}; }, {{0, vtInteger, "0"}}},
        {"length of quoted text in script syntax", "Length", [] { return TMethodArgs{IntVarOf(9), Raw("'ab'")}; },
         {{0, vtInteger, "2"}}, nullptr, -1, true},
        {"length with the text omitted", "Length", [] { return TMethodArgs{IntVarOf(9), Omitted()}; }, {{0, vtInteger, "9"}}},
        {"length of an integer variable", "Length", [] { return TMethodArgs{IntVarOf(9), IntVarOf(1, "k")}; },
         {{0, vtInteger, "9"}}, "Invalid variable type: \"k\"."},
        {"length into a string variable", "Length", [] { return TMethodArgs{StrVar("x"), Raw("abc")}; },
         {{0, vtString, "x"}}, "Invalid variable type: \"s\"."},
        // case: the letters A to Z only
        {"upper case of ASCII letters only", "UpperCase", [] { return TMethodArgs{StrVar(QString::fromUtf8("abz é ä 1"))}; },
         {{0, vtString, "ABZ é ä 1"}}},
        {"lower case of ASCII letters only", "LowerCase", [] { return TMethodArgs{StrVar(QString::fromUtf8("AZb ÀÉ"))}; },
         {{0, vtString, "azb ÀÉ"}}},
        {"upper case omitted", "UpperCase", [] { return TMethodArgs{Omitted()}; }, {{0, vtRaw, "raw:~"}}},
        // Pos: 1-based, case-sensitive
        {"position found", "Pos", [] { return TMethodArgs{NilVar(), Raw("bc"), Raw("abcbc")}; }, {{0, vtInteger, "2"}}},
        {"position is case-sensitive", "Pos", [] { return TMethodArgs{NilVar(), Raw("BC"), Raw("abcbc")}; },
         {{0, vtInteger, "0"}}},
        {"empty substring is never found", "Pos", [] { return TMethodArgs{NilVar(), Raw(""), Raw("abc")}; },
         {{0, vtInteger, "0"}}},
        {"position in the empty text", "Pos", [] { return TMethodArgs{NilVar(), Raw("a"), Raw("")}; }, {{0, vtInteger, "0"}}},
        {"position with the text omitted", "Pos", [] { return TMethodArgs{IntVarOf(4), Raw("a"), Omitted()}; },
         {{0, vtInteger, "4"}}},
        // Replace: first or every occurrence, with or without case
        {"replace all, case omitted", "Replace",
         [] { return TMethodArgs{StrVar("aAaA"), Raw("a"), Raw("x"), Raw("true")}; }, {{0, vtString, "xAxA"}}},
        {"replace all ignoring case", "Replace",
         [] { return TMethodArgs{StrVar("aAaA"), Raw("a"), Raw("x"), Raw("true"), Raw("TRUE")}; }, {{0, vtString, "xxxx"}}},
        {"replace first, flags absent", "Replace", [] { return TMethodArgs{StrVar("aAaA"), Raw("a"), Raw("x")}; },
         {{0, vtString, "xAaA"}}},
        {"replace first, flags omitted", "Replace",
         [] { return TMethodArgs{StrVar("aAaA"), Raw("a"), Raw("x"), Omitted(), Omitted()}; }, {{0, vtString, "xAaA"}}},
        {"replace first ignoring case", "Replace",
         [] { return TMethodArgs{StrVar("AaAa"), Raw("a"), Raw("x"), Raw("false"), BoolVarOf(true)}; },
         {{0, vtString, "xaAa"}}},
        {"replacement is not searched again", "Replace",
         [] { return TMethodArgs{StrVar("aa"), Raw("a"), Raw("ab"), Raw("true")}; }, {{0, vtString, "abab"}}},
        {"replace by nothing", "Replace", [] { return TMethodArgs{StrVar("a-b-c"), Raw("-"), Raw(""), Raw("true")}; },
         {{0, vtString, "abc"}}},
        {"empty pattern replaces nothing", "Replace", [] { return TMethodArgs{StrVar("abc"), Raw(""), Raw("x"), Raw("true")}; },
         {{0, vtString, "abc"}}},
        {"replace ignoring case beyond ASCII", "Replace",
         [] { return TMethodArgs{StrVar(QString::fromUtf8("ÄäÄ")), Raw(QString::fromUtf8("ä")), Raw("x"), Raw("true"), Raw("true")}; },
         {{0, vtString, "xxx"}}},
        {"replace with the new pattern omitted", "Replace", [] { return TMethodArgs{StrVar("abc"), Raw("a"), Omitted()}; },
         {{0, vtString, "abc"}}},
        {"replace with a bad flag", "Replace", [] { return TMethodArgs{StrVar("abc"), Raw("a"), Raw("x"), Raw("yes")}; },
         {{0, vtString, "abc"}}, "Invalid integer value: \"yes\"."},
        // Trim: code 32 and below at both ends
        {"trim blanks and controls", "Trim", [] { return TMethodArgs{StrVar(QString::fromUtf8(" \t a b\r\n\x01"))}; },
         {{0, vtString, "a b"}}},
        {"trim to nothing", "Trim", [] { return TMethodArgs{StrVar(" \t ")}; }, {{0, vtString, ""}}},
        {"trim keeps non-breaking spaces", "Trim", [] { return TMethodArgs{StrVar(QString::fromUtf8("\u00a0a\u00a0"))}; },
         {{0, vtString, "\u00a0a\u00a0"}}},
        // dispatch: names compare exactly, and no slot at all does nothing
        {"lower-case method name", "trim", [] { return TMethodArgs{StrVar(" a ")}; }, {{0, vtString, " a "}}},
        {"no slot counted", "Trim", [] { return TMethodArgs{StrVar(" a ")}; }, {{0, vtString, " a "}}, nullptr, 0},
    };
    // Delete does not raise index 0 the way Part does, so Delete("abcdef", 0, 2) removes nothing,
    // and Delete("abcdef", 6, 10) removes only "f". An omitted or unparsable argument, a missing
    // count slot, or a target that is not a string leaves the text as it was. The error names the
    // offending variable. Length writes into an unset or float variable but rejects a string one.
    // In script syntax 'ab' counts 2. The case methods change only A to Z, while Replace ignoring
    // case also matches "Ä" to "ä". Trim drops codes up to 32, so U+00A0 stays.
    RunMethodTable(mkString, cases);
}

// On the web player the methods still edit text. A bad index or a wrong variable type leaves the
// slot unchanged and produces no error text.
TEST_F(StringKindTest, RunsOnTheWebWithSilentErrors) {
    RunAsWebPlayer();
    const std::vector<TMethodCase> cases = {
        {"part on the web", "Part", [] { return Text3("abcdef", "2", "3"); }, {{0, vtString, "bcd"}}},
        {"bad index does nothing", "Part", [] { return Text3("abcdef", "x", "3"); }, {{0, vtString, "abcdef"}}},
        {"wrong type does nothing", "Trim", [] { return TMethodArgs{IntVarOf(1)}; }, {{0, vtInteger, "1"}}},
    };
    RunMethodTable(mkString, cases, true);
}

} // namespace
