// Whole numbers typed into cells, percent rounding and colour names.

#include "property_grid/value_text.h"
#include "model/kinds/choice.h"

#include <gtest/gtest.h>

TEST(ValueText, WholeNumbersAreReadInTheFixedNotationAndClampedToTheirBounds) {
    struct Case {
        const char* text;
        std::optional<int64_t> expected;
    };
    // The cases show which bound is which: "250" clamps to the first bound, 100, and "-5" to the
    // second, 1. An overflowing value such as "99999999999" is rejected rather than clamped.
    const TIntBounds bounds{100, 1};
    const Case cases[] = {
        {"50", 50},   {" 7 ", 7},  {"+3", 3},         {"250", 100},        {"-5", 1},
        {"x", {}},    {"", {}},    {"1,5", {}},       {"1.5", {}},         {"1 000", {}},
        {"99999999999", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(QString::fromLatin1(c.text), bounds), c.expected) << c.text;
    // Without bounds, the 32-bit minimum is read unchanged.
    EXPECT_EQ(ParseWholeNumber(QStringLiteral("-2147483648")), -2147483648LL);
}

TEST(ValueText, PercentAndByteRoundHalvesToEven) {
    // 30 × 255 / 100 is 76.5, which goes to the even 76. Likewise 127.5 becomes 128 and 178.5
    // becomes 178.
    EXPECT_EQ(PercentToByte(30), 76);
    EXPECT_EQ(PercentToByte(50), 128);
    EXPECT_EQ(PercentToByte(70), 178);
    EXPECT_EQ(PercentToByte(100), 255);
    // 128 × 100 / 255 is about 50.2, so 50 percent survives the round trip.
    EXPECT_EQ(ByteToPercent(128), 50);
    EXPECT_EQ(ByteToPercent(255), 100);
    EXPECT_EQ(ByteToPercent(0), 0);
    EXPECT_EQ(BooleanToStr(true), QStringLiteral("True"));
}

TEST(ValueText, ColourNamesComeFromTheColourBoxElseCustom) {
    EXPECT_EQ(GetColorName(clNone), QStringLiteral("None"));
    EXPECT_EQ(GetColorName(clRed), QStringLiteral("Red"));
    EXPECT_EQ(GetColorName(0xF0CAA6), QStringLiteral("Sky Blue"));
    EXPECT_EQ(GetColorName(clBtnFace), QStringLiteral("Button Face"));
    EXPECT_EQ(GetColorName(clMenuBar), QStringLiteral("Menu Bar"));
    // Any colour outside the colour box is named "Custom".
    EXPECT_EQ(GetColorName(RGB(1, 2, 3)), QStringLiteral("Custom"));
}
