// The pen and brush dialogs: they return true only after OK with a change,
// leave a style outside their lists as it was, and the pen buttons turn an
// invisible pen into the Clear style and back.

#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_dialog_parts.h"
#include "dialogs/chart/chart_pen_form.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <cmath>
#include <limits>

namespace {
using PenStep = std::function<void(TChartPenForm&)>;
// Clicks the child button whose object name is "OK"; the dialogs here must name their buttons this
// way.
void PressOk(QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("OK"))->click(); }
void PressCancel(QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("Cancel"))->click(); }
} // namespace

using ChartValueDialogs = ChartDialogTest;

// Every case starts from red, style 1 and width 3. OK returns true after any edit, even one undone
// before OK: the width moved to 7 and back to 3 still gives true.
TEST_F(ChartValueDialogs, PenReturnsTrueOnlyAfterOkWithAChange) {
    const struct {
        const char* what;
        PenStep step;
        bool result;
        TColor color;
        uint8_t style;
        int32_t width;
    } cases[] = {
        {"untouched OK", [](TChartPenForm& f) { PressOk(f); }, false, clRed, 1, 3},
        {"width changed, OK", [](TChartPenForm& f) { f.WidthSpin->setValue(7); PressOk(f); }, true, clRed, 1, 7},
        {"width changed and back, OK", [](TChartPenForm& f) { f.WidthSpin->setValue(7); f.WidthSpin->setValue(3); PressOk(f); },
         true, clRed, 1, 3},
        {"style changed, Cancel", [](TChartPenForm& f) { f.StyleBox->setCurrentIndex(4); PressCancel(f); }, false, clRed, 1, 3},
        {"style changed, OK", [](TChartPenForm& f) { f.StyleBox->setCurrentIndex(6); PressOk(f); }, true, clRed, 6, 3},
        {"colour changed, OK", [](TChartPenForm& f) { f.ColorBox->SetSelected(clGreen); PressOk(f); }, true, clGreen, 1, 3},
        {"closed without a button", [](TChartPenForm& f) { f.WidthSpin->setValue(9); }, false, clRed, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modal().ThenOn<TChartPenForm>([&](TChartPenForm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Border"));
            EXPECT_EQ(f.StyleBox->currentIndex(), 1);
            EXPECT_EQ(f.WidthSpin->value(), 3);
            EXPECT_EQ(f.ColorBox->Selected(), clRed);
            // When the step presses no button, the call is expected to return false and leave
            // colour, style and width as given, as after Cancel.
            c.step(f);
        });
        TColor color = clRed;
        uint8_t style = 1;
        int32_t width = 3;
        EXPECT_EQ(EditChartPen(color, style, width, QStringLiteral("Border")), c.result);
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(width, c.width);
    }
}

// Style 0xEE lies outside the seven listed styles, so StyleBox shows no selection. OK after a
// width change returns true, writes the new width and keeps 0xEE unchanged.
TEST_F(ChartValueDialogs, PenStyleOutsideTheListStays) {
    Modal().ThenOn<TChartPenForm>([](TChartPenForm& f) {
        EXPECT_EQ(f.StyleBox->currentIndex(), -1);
        EXPECT_EQ(f.StyleBox->count(), 7);
        EXPECT_EQ(f.StyleBox->itemText(0), QStringLiteral("Solid"));
        EXPECT_EQ(f.StyleBox->itemText(6), QStringLiteral("InsideFrame"));
        f.WidthSpin->setValue(2);
        PressOk(f);
    });
    TColor color = clBlack;
    uint8_t style = 0xEE;
    int32_t width = 1;
    EXPECT_TRUE(EditChartPen(color, style, width, QStringLiteral("Chart Grid")));
    EXPECT_EQ(style, 0xEE);
    EXPECT_EQ(width, 2);
}

// Width 0 is one the spin box cannot show; when only the style changes, OK writes the style and
// keeps width 0.
TEST_F(ChartValueDialogs, PenWidthTheSpinCannotShowStaysUnlessSet) {
    Modal().ThenOn<TChartPenForm>([](TChartPenForm& f) {
        f.StyleBox->setCurrentIndex(2);
        PressOk(f);
    });
    TColor color = clBlack;
    uint8_t style = 0;
    int32_t width = 0;
    EXPECT_TRUE(EditChartPen(color, style, width, QStringLiteral("Pen")));
    EXPECT_EQ(style, 2);
    EXPECT_EQ(width, 0);
}

// The pen starts with the Solid style but hidden, and the dialog shows it with the Clear style.
// Keeping Clear stores kPenStyleClear and the pen stays hidden, while any other style makes it
// visible; Mode is never touched.
TEST_F(ChartValueDialogs, PenButtonsShowAHiddenPenAsClear) {
    const struct {
        const char* what;
        int pick;  // the style picked; -1: only the width changes
        bool visible;
        uint8_t style;
    } cases[] = {
        {"Clear kept", -1, false, kPenStyleClear},
        {"another style", 3, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modal().ThenOn<TChartPenForm>([&](TChartPenForm& f) {
            EXPECT_EQ(f.StyleBox->currentIndex(), kPenStyleClear);
            if (c.pick >= 0) f.StyleBox->setCurrentIndex(c.pick);
            else f.WidthSpin->setValue(4);
            PressOk(f);
        });
        TChartPen pen{clBlack, kPenModeCopy, kPenStyleSolid, false, 1};
        EXPECT_TRUE(EditPenProperty(pen, QStringLiteral("Border")));
        EXPECT_EQ(pen.Visible, c.visible);
        EXPECT_EQ(pen.Style, c.style);
        EXPECT_EQ(pen.Mode, kPenModeCopy);
    }
    // a visible pen set to Clear becomes hidden
    Modal().ThenOn<TChartPenForm>([](TChartPenForm& f) {
        f.StyleBox->setCurrentIndex(kPenStyleClear);
        PressOk(f);
    });
    // A default pen is expected to be visible, so choosing Clear is what hides it.
    TChartPen pen;
    EXPECT_TRUE(EditPenProperty(pen, QStringLiteral("Border")));
    EXPECT_FALSE(pen.Visible);
}

// The brush follows the pen's rules: true only on OK after a change, and a style outside the list,
// such as 0xEE, shows no selection and survives a colour change.
TEST_F(ChartValueDialogs, BrushLikeThePen) {
    const struct {
        const char* what;
        uint8_t style;
        std::function<void(TChartBrushForm&)> step;
        bool result;
        uint8_t styleAfter;
        TColor colorAfter;
    } cases[] = {
        {"untouched OK", 2, [](TChartBrushForm& f) { PressOk(f); }, false, 2, clNavy},
        {"style, OK", 2, [](TChartBrushForm& f) { f.StyleBox->setCurrentIndex(7); PressOk(f); }, true, 7, clNavy},
        {"colour, Cancel", 2, [](TChartBrushForm& f) { f.ColorBox->SetSelected(clLime); PressCancel(f); }, false, 2, clNavy},
        {"colour, OK", 0xEE, [](TChartBrushForm& f) {
             EXPECT_EQ(f.StyleBox->currentIndex(), -1);
             f.ColorBox->SetSelected(clLime);
             PressOk(f);
         }, true, 0xEE, clLime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modal().ThenOn<TChartBrushForm>([&](TChartBrushForm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Pattern"));
            EXPECT_EQ(f.StyleBox->itemText(7), QStringLiteral("DiagCross"));
            c.step(f);
        });
        TChartBrush brush{clNavy, c.style};
        EXPECT_EQ(EditBrushProperty(brush, QStringLiteral("Pattern")), c.result);
        EXPECT_EQ(brush.Style, c.styleAfter);
        EXPECT_EQ(brush.Color, c.colorAfter);
    }
}

// Halves round to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), then the value is clamped
// to [min, max], infinities included. NaN counts as 0 before clamping, so with min 1 it shows 1.
// 1e300 against the full int range gives INT_MAX rather than overflowing.
TEST(ChartShownInteger, RoundsHalfToEvenAndClamps) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int min, max, shown;
    } cases[] = {
        {2.5, -100, 100, 2},   {3.5, -100, 100, 4},   {-2.5, -100, 100, -2}, {0.49, -100, 100, 0},
        {150, -100, 100, 100}, {-1e300, -100, 100, -100}, {inf, 0, 99, 99}, {-inf, 1, 100, 1},
        {std::nan(""), -100, 100, 0}, {std::nan(""), 1, 100, 1}, {1e300, INT_MIN, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ShownInteger(c.value, c.min, c.max), c.shown);
    }
}
