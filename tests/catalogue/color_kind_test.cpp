// The Color kind (-10) through the catalogue's dispatch.

#include "catalogue/method_kinds.h"
#include "tests/catalogue/method_table.h"

namespace {

// Uses the catalogue fixture, whose helpers list a kind's method names and argument rows and run
// case tables.
class ColorKindTest : public CatalogueTest {};

TEST_F(ColorKindTest, ListsItsMethodsAndTheirRows) {
    // Both values of the flag give the same two names.
    EXPECT_EQ(MethodNamesOf(mkColor), (QStringList{"SetRedGreenBlue", "GetRedGreenBlue"}));
    EXPECT_EQ(MethodNamesOf(mkColor, true), MethodNamesOf(mkColor));
    EXPECT_EQ(MethodRowsOf(mkColor, "SetRedGreenBlue"),
              (QStringList{"vcor:~~Arg1(Color)", "io:~~Arg2(RedValueInteger(0-255))",
                           "io:~~Arg3(GreenValueInteger(0-255))", "io:~~Arg4(BlueValueInteger(0-255))"}));
    EXPECT_EQ(MethodRowsOf(mkColor, "GetRedGreenBlue"),
              (QStringList{"cor:~~Arg1(Color)", "vio:~~Arg2(RedValueInteger(0-255))",
                           "vio:~~Arg3(GreenValueInteger(0-255))", "vio:~~Arg4(BlueValueInteger(0-255))"}));
    // A method name in a different case yields no rows, so the lookup is case-sensitive.
    EXPECT_TRUE(MethodRowsOf(mkColor, "setredgreenblue").isEmpty());
}

constexpr int32_t kRGB = 0x00332211;  // red 0x11, green 0x22, blue 0x33

TEST_F(ColorKindTest, MethodsSplitAndBuildColours) {
    // Worked examples: "all three parts" on kRGB sets red 1, green 2 and blue 3 (the blue taken
    // from an integer variable), giving 1 + 2*256 + 3*65536 = 197121. "Green alone replaced" zeros
    // green in 0x332211, giving 0x330011 = 3342353. Each part keeps only its low byte, so 256
    // gives 0 and -1 gives 255, and "$80" is read as hexadecimal, putting 128 in blue for 8388608.
    // A failing part names the offending text or variable and leaves the colour at 3351057, kRGB
    // unchanged.
    const std::vector<TMethodCase> cases = {
        // SetRedGreenBlue: the variable's colour is the starting point
        {"red only", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(0), Raw("255"), Omitted(), Omitted()}; },
         {{0, vtColor, "255"}}},
        {"red 256 keeps the low byte", "SetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(0), Raw("256"), Omitted(), Omitted()}; }, {{0, vtColor, "0"}}},
        {"negative red", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(0), Raw("-1")}; }, {{0, vtColor, "255"}}},
        {"all three parts", "SetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(kRGB), Raw("1"), Raw("2"), IntVarOf(3)}; }, {{0, vtColor, "197121"}}},
        {"green alone replaced", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(kRGB), Omitted(), Raw("0")}; },
         {{0, vtColor, "3342353"}}},
        {"blue absent past the count", "SetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(kRGB), Raw("0"), Raw("0"), Raw("0")}; }, {{0, vtColor, "3342336"}}, nullptr, 3},
        {"top byte dropped", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(static_cast<int32_t>(0xFF00000Fu))}; },
         {{0, vtColor, "15"}}},
        {"hexadecimal part", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(0), Omitted(), Omitted(), Raw("$80")}; },
         {{0, vtColor, "8388608"}}},
        {"unset variable", "SetRedGreenBlue", [] { return TMethodArgs{NilVar(), Raw("1")}; }, {{0, vtNil, "nil"}},
         "Invalid variable type: \"u\"."},
        {"integer variable", "SetRedGreenBlue", [] { return TMethodArgs{IntVarOf(5), Raw("1")}; }, {{0, vtInteger, "5"}},
         "Invalid variable type: \"n\"."},
        {"constant colour takes no result", "SetRedGreenBlue", [] { return TMethodArgs{Raw("$FF"), Raw("1")}; },
         {{0, vtRaw, "raw:$FF"}}},
        {"bad part", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(kRGB), Raw("x")}; },
         {{0, vtColor, "3351057"}}, "Invalid integer value: \"x\"."},
        {"float part", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(kRGB), FloatVarOf(1)}; },
         {{0, vtColor, "3351057"}}, "Invalid variable type: \"f\"."},
        // GetRedGreenBlue: a colour variable or an integer constant
        {"parts of a constant", "GetRedGreenBlue", [] { return TMethodArgs{Raw("16711680"), NilVar(), NilVar(), NilVar()}; },
         {{1, vtInteger, "0"}, {2, vtInteger, "0"}, {3, vtInteger, "255"}}},
        {"parts of a variable", "GetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(kRGB), IntVarOf(-1), FloatVarOf(-1), NilVar()}; },
         {{0, vtColor, "3351057"}, {1, vtInteger, "17"}, {2, vtFloat, "34"}, {3, vtInteger, "51"}}},
        {"parts as far as counted", "GetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(kRGB), NilVar(), NilVar(), NilVar()}; },
         {{1, vtInteger, "17"}, {2, vtInteger, "34"}, {3, vtNil, "nil"}}, nullptr, 3},
        {"omitted part", "GetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(kRGB), NilVar(), Omitted(), NilVar()}; },
         {{1, vtInteger, "17"}, {2, vtRaw, "raw:~"}, {3, vtInteger, "51"}}},
        {"parts of a system colour", "GetRedGreenBlue",
         [] { return TMethodArgs{ColorVarOf(static_cast<int32_t>(0xFF00000Fu)), NilVar(), NilVar(), NilVar()}; },
         {{1, vtInteger, "15"}, {2, vtInteger, "0"}, {3, vtInteger, "0"}}},
        {"colour omitted", "GetRedGreenBlue", [] { return TMethodArgs{Omitted(), NilVar()}; }, {{1, vtNil, "nil"}}},
        {"bad colour constant", "GetRedGreenBlue", [] { return TMethodArgs{Raw("red"), NilVar()}; }, {{1, vtNil, "nil"}},
         "Invalid color value: \"red\"."},
        {"part into a string variable", "GetRedGreenBlue", [] { return TMethodArgs{Raw("1"), StrVar("x")}; },
         {{1, vtString, "x"}}, "Invalid variable type: \"s\"."},
    };
    // In GetRedGreenBlue, the constant 16711680 is 0xFF0000, so only blue reads 255. A float
    // variable keeps its type and takes 34. A count of 3 leaves the blue slot nil. The colour
    // 0xFF00000F splits as red 15 with its top byte ignored.
    RunMethodTable(mkColor, cases);
}

TEST_F(ColorKindTest, RunsOnTheWebWithSilentErrors) {
    RunAsWebPlayer();
    // Here a variable of the wrong type leaves everything unchanged and the case expects no error
    // message, unlike the desktop table, where the same call reports "Invalid variable type".
    const std::vector<TMethodCase> cases = {
        {"set on the web", "SetRedGreenBlue", [] { return TMethodArgs{ColorVarOf(0), Raw("1"), Raw("2"), Raw("3")}; },
         {{0, vtColor, "197121"}}},
        {"wrong type does nothing", "SetRedGreenBlue", [] { return TMethodArgs{IntVarOf(5), Raw("1")}; },
         {{0, vtInteger, "5"}}},
    };
    RunMethodTable(mkColor, cases, true);
}

} // namespace
