// The live editors of a chart's title, walls, axes, legend and 3D view: each
// control writes its one property at once and repaints, opening and closing
// changes no byte of the chart block, and values outside a list or a range
// stay as stored.

#include "dialogs/chart/chart_3d_form.h"
#include "dialogs/chart/chart_axis_form.h"
#include "dialogs/chart/chart_dialog_parts.h"
#include "dialogs/chart/chart_legend_form.h"
#include "dialogs/chart/chart_pen_form.h"
#include "dialogs/chart/chart_title_form.h"
#include "dialogs/chart/chart_wall_form.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <cmath>

namespace {
// A chart whose settings sit where the editors must leave them alone: a
// NaN and an out-of-range position, styles beyond every list, a shadow too
// wide for its spin box.
TZxDBChartBlock OddChart() {
    // Every assignment below is a value that the editors show but must not write back. Opening and
    // closing an editor on this chart has to leave its bytes unchanged.
    TZxDBChartBlock chart;
    // A NaN cannot be shown in a spin box. If the editor stores the value it displays instead, the
    // bytes differ, even though a field-by-field == would never match the NaN anyway.
    chart.LeftAxis.PositionPercent = std::nan("");
    chart.LeftAxis.StartPosition = 2.5;
    chart.LeftAxis.EndPosition = 1e300;
    chart.LeftAxis.LabelStyle = 0xEE;
    chart.Legend.LegendStyle = 0xEE;
    chart.Legend.TextStyle = 9;
    chart.Legend.ShadowSize = 20000;
    chart.Title.Alignment = 7;
    // Two lines of text, so that the title editor's memo has to join them and split them again
    // without losing either line.
    chart.Title.Text = {QStringLiteral("Sales"), QStringLiteral("2026")};
    chart.BackWall.Pen.Style = 0xEE;
    chart.Rotation = 100;  // below the bar's range
    // Not orthogonal, so the 3D editor enables its angle bars, including the Rotation bar whose
    // stored value lies below its range.
    chart.Orthogonal = false;
    return chart;
}

// Looks the button up by object name, so every editor's close button has to carry the name "Close"
// for these tests to drive it.
void Close(QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("Close"))->click(); }

// Runs one editor on the chart with step as the user's work.
using Open = std::function<bool(TZxDBChartBlock&)>;
// A label for SCOPED_TRACE plus the call that runs one editor. open returns the editor's result,
// which the tests expect to be true after a change and false after a plain close.
struct Editor {
    const char* name;
    Open open;
};
// The order matters: EachControlWritesItsProperty addresses these entries by index, and
// CaptionsFromTheCallerOrTheirOwn pairs its captions with them by position. Legend and 3D get no
// caption from the caller, so their window titles come from the editors themselves.
const Editor kEditors[] = {
    {"title", [](TZxDBChartBlock& c) { return EditChartTitle(c.Title, QStringLiteral("Chart Title")); }},
    {"foot", [](TZxDBChartBlock& c) { return EditChartTitle(c.Foot, QStringLiteral("Chart Foot")); }},
    {"wall", [](TZxDBChartBlock& c) { return EditChartWall(c.BackWall, QStringLiteral("Chart Back Wall")); }},
    {"axis", [](TZxDBChartBlock& c) { return EditChartAxis(c.LeftAxis, QStringLiteral("Chart Left Axis")); }},
    {"legend", [](TZxDBChartBlock& c) { return EditChartLegend(c.Legend); }},
    {"3D", [](TZxDBChartBlock& c) { return EditChart3D(c); }},
};
} // namespace

using ChartElementEditors = ChartDialogTest;

// Each editor is opened on OddChart and closed at once; it must return false, leave every byte of
// the block as it was and cause no repaint. Comparing bytes rather than fields is what catches a
// NaN being rewritten, since a NaN never compares equal to itself.
TEST_F(ChartElementEditors, OpeningAndClosingChangesNothing) {
    for (const auto& e : kEditors) {
        SCOPED_TRACE(e.name);
        TZxDBChartBlock chart = OddChart();
        const QByteArray before = Bytes(chart);
        // The step is queued before the editor is called, because the editor runs modally inside
        // open and the queued step is what closes it.
        Modal().Then([](QDialog& f) { Close(f); });
        EXPECT_FALSE(e.open(chart));
        EXPECT_EQ(Bytes(chart), before);
        // Refreshes() is not reset between loop iterations here, so it stays at zero only if no
        // editor in the whole table repainted.
        EXPECT_EQ(Refreshes(), 0);
    }
}

TEST_F(ChartElementEditors, CaptionsFromTheCallerOrTheirOwn) {
    // Listed in the same order as kEditors; captions[i] is checked against whichever editor
    // kEditors[i] opens.
    const std::pair<const char*, const char*> captions[] = {
        {"title", "Chart Title"}, {"foot", "Chart Foot"},     {"wall", "Chart Back Wall"},
        {"axis", "Chart Left Axis"}, {"legend", "Chart Legend"}, {"3D", "Chart 3D Options"},
    };
    // A default chart is enough here, because only the window title is read before the dialog is
    // closed.
    for (size_t i = 0; i < std::size(kEditors); ++i) {
        TZxDBChartBlock chart;
        Modal().Then([&](QDialog& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(captions[i].second));
            Close(f);
        });
        kEditors[i].open(chart);
    }
}

// One row per control: the editor, what the user does, and the property it must reach.
TEST_F(ChartElementEditors, EachControlWritesItsProperty) {
    using Work = std::function<void(TChartLiveEditor&)>;
    using Check = std::function<bool(const TZxDBChartBlock&)>;
    // Each helper returns a Work that captures its name and value by copy, so the row table can
    // hold it after the helper has returned. Control<T> finds the control by its "Page/Label"
    // style name.
    const auto spin = [](const char* name, int value) -> Work {
        return [=](TChartLiveEditor& f) { f.Control<QSpinBox>(QString::fromUtf8(name))->setValue(value); };
    };
    const auto check = [](const char* name) -> Work {
        return [=](TChartLiveEditor& f) { f.Control<QCheckBox>(QString::fromUtf8(name))->toggle(); };
    };
    const auto list = [](const char* name, int index) -> Work {
        return [=](TChartLiveEditor& f) { f.Control<QComboBox>(QString::fromUtf8(name))->setCurrentIndex(index); };
    };
    const auto text = [](const char* name, const char* value) -> Work {
        return [=](TChartLiveEditor& f) { f.Control<QLineEdit>(QString::fromUtf8(name))->setText(QString::fromUtf8(value)); };
    };
    const auto bar = [](const char* name, int value) -> Work {
        return [=](TChartLiveEditor& f) { f.Control<QScrollBar>(QString::fromUtf8(name))->setValue(value); };
    };
    // editor indexes kEditors, control is only a trace label, work is what the user does, and
    // reached checks the property afterwards. Check rows toggle once, so reached expects the
    // opposite of the default: AdjustFrame starts true, for example, and LabelsMultiLine starts
    // false.
    const struct {
        int editor;  // index into kEditors
        const char* control;
        Work work;
        Check reached;
    } rows[] = {
        {0, "Alignment: Left", list("Alignment:", 0), [](auto& c) { return c.Title.Alignment == 0; }},
        {0, "Alignment: Right", list("Alignment:", 2), [](auto& c) { return c.Title.Alignment == 1; }},
        {0, "Alignment: Center", [](TChartLiveEditor& f) {
             // Setting index 1 directly may cause no change if the combo already shows it. Passing
             // through 0 first makes the move back to 1 a real change.
             f.Control<QComboBox>(QStringLiteral("Alignment:"))->setCurrentIndex(0);
             f.Control<QComboBox>(QStringLiteral("Alignment:"))->setCurrentIndex(1);
         }, [](auto& c) { return c.Title.Alignment == kTitleCenter; }},
        {0, "Shadow Size:", spin("Shadow Size:", 12), [](auto& c) { return c.Title.ShadowSize == 12; }},
        {0, "Adjust Frame", check("Adjust Frame"), [](auto& c) { return !c.Title.AdjustFrame; }},
        {0, "Transparent", check("Transparent"), [](auto& c) { return !c.Title.Transparent; }},
        {2, "Size:", spin("Size:", 5), [](auto& c) { return c.BackWall.Size == 5; }},
        {2, "Dark 3D", check("Dark 3D"), [](auto& c) { return !c.BackWall.Dark3D; }},
        {2, "Transparent", check("Transparent"), [](auto& c) { return !c.BackWall.Transparent; }},
        {3, "Axis Visible", check("Axis Visible"), [](auto& c) { return !c.LeftAxis.Visible; }},
        {3, "Title/Text:", text("Title/Text:", "Amount"), [](auto& c) { return c.LeftAxis.TitleCaption == "Amount"; }},
        {3, "Title/Angle:", spin("Title/Angle:", 90), [](auto& c) { return c.LeftAxis.TitleAngle == 90; }},
        {3, "Title/Size:", spin("Title/Size:", 30), [](auto& c) { return c.LeftAxis.TitleSize == 30; }},
        {3, "Labels/Style:", list("Labels/Style:", 4), [](auto& c) { return c.LeftAxis.LabelStyle == 4; }},
        {3, "Labels/Values Format:", text("Labels/Values Format:", "0.00"),
         [](auto& c) { return c.LeftAxis.AxisValuesFormat == "0.00" && c.LeftAxis.DateTimeFormat == "0.00"; }},
        {3, "Labels/Angle:", spin("Labels/Angle:", 45), [](auto& c) { return c.LeftAxis.LabelsAngle == 45; }},
        {3, "Labels/Size:", spin("Labels/Size:", -7), [](auto& c) { return c.LeftAxis.LabelsSize == -7; }},
        {3, "Labels/Separation (%):", spin("Labels/Separation (%):", 40),
         [](auto& c) { return c.LeftAxis.LabelsSeparation == 40; }},
        {3, "Labels/Visible", check("Labels/Visible"), [](auto& c) { return !c.LeftAxis.Labels; }},
        {3, "Labels/On Axis", check("Labels/On Axis"), [](auto& c) { return !c.LeftAxis.LabelsOnAxis; }},
        {3, "Labels/Multi line", check("Labels/Multi line"), [](auto& c) { return c.LeftAxis.LabelsMultiLine; }},
        {3, "Labels/Round First", check("Labels/Round First"), [](auto& c) { return !c.LeftAxis.RoundFirstLabel; }},
        {3, "Ticks/Tick Length:", spin("Ticks/Tick Length:", 9), [](auto& c) { return c.LeftAxis.TickLength == 9; }},
        {3, "Ticks/Inner Length:", spin("Ticks/Inner Length:", 2), [](auto& c) { return c.LeftAxis.TickInnerLength == 2; }},
        {3, "Ticks/Minor Length:", spin("Ticks/Minor Length:", 6), [](auto& c) { return c.LeftAxis.MinorTickLength == 6; }},
        {3, "Ticks/Minor Count:", spin("Ticks/Minor Count:", 1), [](auto& c) { return c.LeftAxis.MinorTickCount == 1; }},
        {3, "Ticks/Grid Centered", check("Ticks/Grid Centered"), [](auto& c) { return c.LeftAxis.GridCentered; }},
        {3, "Ticks/Tick on labels only", check("Ticks/Tick on labels only"),
         [](auto& c) { return !c.LeftAxis.TickOnLabelsOnly; }},
        {3, "Position (%)/Pos:", spin("Position (%)/Pos:", -40), [](auto& c) { return c.LeftAxis.PositionPercent == -40; }},
        {3, "Position (%)/Start:", spin("Position (%)/Start:", 10), [](auto& c) { return c.LeftAxis.StartPosition == 10; }},
        {3, "Position (%)/End:", spin("Position (%)/End:", 90), [](auto& c) { return c.LeftAxis.EndPosition == 90; }},
        {4, "Legend Style:", list("Legend Style:", 3), [](auto& c) { return c.Legend.LegendStyle == 3; }},
        {4, "Text Style:", list("Text Style:", 5), [](auto& c) { return c.Legend.TextStyle == 5; }},
        {4, "Position:", list("Position:", 2), [](auto& c) { return c.Legend.Alignment == 2; }},
        {4, "Top Position (%):", spin("Top Position (%):", 50), [](auto& c) { return c.Legend.TopPos == 50; }},
        {4, "Margin:", spin("Margin:", 12), [](auto& c) { return c.Legend.HorizMargin == 12; }},
        {4, "Color Width (%):", spin("Color Width (%):", 40), [](auto& c) { return c.Legend.ColorWidth == 40; }},
        {4, "Shadow Size:", spin("Shadow Size:", 0), [](auto& c) { return c.Legend.ShadowSize == 0; }},
        {4, "Visible", check("Visible"), [](auto& c) { return !c.Legend.Visible; }},
        {4, "Resize Chart", check("Resize Chart"), [](auto& c) { return !c.Legend.ResizeChart; }},
        {4, "Inverted", check("Inverted"), [](auto& c) { return c.Legend.Inverted; }},
        {5, "3D", check("3D"), [](auto& c) { return !c.View3D; }},
        {5, "Orthogonal", check("Orthogonal"), [](auto& c) { return c.Orthogonal; }},
        {5, "Zoom Text", check("Zoom Text"), [](auto& c) { return !c.ZoomText; }},
        {5, "3D Percent:", bar("3D Percent:", 60), [](auto& c) { return c.Chart3DPercent == 60; }},
        {5, "Zoom:", bar("Zoom:", 250), [](auto& c) { return c.Zoom == 250; }},
        {5, "Rotation:", bar("Rotation:", 300), [](auto& c) { return c.Rotation == 300; }},
        {5, "Elevation:", bar("Elevation:", 280), [](auto& c) { return c.Elevation == 280; }},
        {5, "Horiz Offset:", bar("Horiz Offset:", -1500), [](auto& c) { return c.HorizOffset == -1500; }},
        {5, "Vert Offset:", bar("Vert Offset:", 700), [](auto& c) { return c.VertOffset == 700; }},
        {5, "Perspective:", bar("Perspective:", 0), [](auto& c) { return c.Perspective == 0; }},
    };
    // Each row gets a fresh chart, so no row sees another row's writes. Orthogonal is cleared so
    // that the Orthogonal row's toggle makes it true and the angle bars start out enabled.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(kEditors[r.editor].name) + ": " + r.control);
        TZxDBChartBlock chart;
        chart.Orthogonal = false;
        const int before = Refreshes();
        Modal().Then([&](QDialog& dialog) {
            // All six editors are treated as TChartLiveEditor, which supplies both Changed and
            // Control.
            auto& f = static_cast<TChartLiveEditor&>(dialog);
            r.work(f);
            // Changed has to be set before closing. This is also why rows such as legend "Shadow
            // Size:" 0 and "Perspective:" 0 pass only if 0 differs from the value already shown.
            EXPECT_TRUE(f.Changed);
            Close(f);
        });
        // The editor has to report the edit. reached then checks that the property hit is exactly
        // the one this control owns.
        EXPECT_TRUE(kEditors[r.editor].open(chart));
        EXPECT_TRUE(r.reached(chart));
        // At least one repaint, because the live editors redraw on each write.
        EXPECT_GT(Refreshes(), before);
    }
}

// The memo takes its look from the title: the font's size and bold style, the title Color as its
// base, the font colour as its text colour, and no wrapping. Its lines are the title's lines
// joined with newlines.
TEST_F(ChartElementEditors, TitleMemoShowsTheTitleInItsLook) {
    TZxDBChartBlock chart;
    chart.Title.Font = {QStringLiteral("Courier"), clMaroon, 14, DEFAULT_CHARSET, fsBold};
    chart.Title.Color = clYellow;
    chart.Title.Text = {QStringLiteral("A"), QStringLiteral("B")};
    Modal().ThenOn<TChartTitleForm>([](TChartTitleForm& f) {
        EXPECT_EQ(f.TextMemo->toPlainText(), QStringLiteral("A\nB"));
        EXPECT_EQ(f.TextMemo->font().pointSize(), 14);
        EXPECT_TRUE(f.TextMemo->font().bold());
        EXPECT_EQ(f.TextMemo->palette().color(QPalette::Base), ColorToQColor(clYellow));
        EXPECT_EQ(f.TextMemo->palette().color(QPalette::Text), ColorToQColor(clMaroon));
        EXPECT_EQ(f.TextMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
        Screenshot(f, QStringLiteral("chart_title_form"));
        // Three lines typed into the memo have to come back as three entries of Title.Text, so the
        // plain text is split on newlines when it is stored.
        f.TextMemo->setPlainText(QStringLiteral("One\nTwo\nThree"));
        Close(f);
    });
    EXPECT_TRUE(EditChartTitle(chart.Title, QStringLiteral("Chart Title")));
    EXPECT_EQ(chart.Title.Text, (QStringList{"One", "Two", "Three"}));
}

// The colour answers are used in click order: the first, an empty answer, cancels Back Color; the
// second, clGreen, goes to Shadow Color. Only the chosen values are written.
TEST_F(ChartElementEditors, ColourAndFontButtonsWriteOnlyWhenChosen) {
    TZxDBChartBlock chart;
    ExpectPickedColor(std::nullopt);  // Back Color... cancelled
    ExpectPickedColor(clGreen);       // Shadow Color...
    const TFont font{QStringLiteral("Arial"), clRed, 12, DEFAULT_CHARSET, fsItalic};
    TestDialogs().ExpectFont(font);
    Modal().ThenOn<TChartLegendForm>([](TChartLegendForm& f) {
        f.Control<QPushButton>(QStringLiteral("Back Color..."))->click();
        // A cancelled colour choice is no change at all.
        EXPECT_FALSE(f.Changed);
        f.Control<QPushButton>(QStringLiteral("Shadow Color..."))->click();
        f.Control<QPushButton>(QStringLiteral("Font..."))->click();
        Close(f);
    });
    EXPECT_TRUE(EditChartLegend(chart.Legend));
    // The cancelled Back Color leaves the legend's default of clWhite in place.
    EXPECT_EQ(chart.Legend.Color, clWhite);
    EXPECT_EQ(chart.Legend.ShadowColor, clGreen);
    EXPECT_EQ(chart.Legend.Font, font);
}

// Each axis pen button opens the pen dialog with its own caption. Choosing the clear style and
// width 5 must reach only the pen that belongs to that button.
TEST_F(ChartElementEditors, PenButtonsGoThroughThePenDialog) {
    const struct {
        const char* button;
        const char* caption;
        std::function<TChartPen&(TZxDBChartBlock&)> pen;
    } rows[] = {
        {"Ticks/Axis...", "Chart Axis", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.Axis; }},
        {"Ticks/Grid...", "Chart Grid", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.Grid; }},
        {"Ticks/Ticks...", "Chart Ticks", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.Ticks; }},
        {"Ticks/Inner...", "Chart Ticks Inner", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.TicksInner; }},
        {"Ticks/Minor Ticks...", "Chart Minor Ticks", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.MinorTicks; }},
        {"Ticks/Minor Grid...", "Chart Minor Grid", [](TZxDBChartBlock& c) -> TChartPen& { return c.LeftAxis.MinorGrid; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        TZxDBChartBlock chart;
        // Two handlers are queued in order: the axis form clicks the pen button, and the pen
        // dialog that this click opens takes the second handler before the axis form closes.
        Modal().ThenOn<TChartAxisForm>([&](TChartAxisForm& f) {
            f.Control<QPushButton>(QString::fromUtf8(r.button))->click();
            Close(f);
        });
        Modal().ThenOn<TChartPenForm>([&](TChartPenForm& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(r.caption));
            // Choosing the clear style shows up in the pen as Visible false, not as a stored style
            // value.
            f.StyleBox->setCurrentIndex(kPenStyleClear);
            f.WidthSpin->setValue(5);
            f.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        EXPECT_TRUE(EditChartAxis(chart.LeftAxis, QStringLiteral("Chart Left Axis")));
        EXPECT_FALSE(r.pen(chart).Visible);
        EXPECT_EQ(r.pen(chart).Width, 5);
    }
    // a pen dialog left with Cancel changes nothing
    TZxDBChartBlock chart;
    const QByteArray before = Bytes(chart);
    // Border opens the pen dialog and Pattern opens another modal. Both are dismissed without
    // accepting, so the wall editor must return false and leave every byte unchanged.
    Modal().ThenOn<TChartWallForm>([](TChartWallForm& f) {
        f.Control<QPushButton>(QStringLiteral("Border..."))->click();
        f.Control<QPushButton>(QStringLiteral("Pattern..."))->click();
        Close(f);
    });
    Modal().ThenOn<TChartPenForm>([](TChartPenForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wall Border"));
        f.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    Modal().Then([](QDialog& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Pattern"));
        f.reject();
    });
    EXPECT_FALSE(EditChartWall(chart.BackWall, QStringLiteral("Chart Back Wall")));
    EXPECT_EQ(Bytes(chart), before);
}

// A style outside the list shows as no selection (index -1). Toggling Inverted still produces a
// change, and storing it must leave LegendStyle as it was rather than write the empty selection.
TEST_F(ChartElementEditors, LegendStyleOutsideTheListShowsNoSelection) {
    TZxDBChartBlock chart;
    chart.Legend.LegendStyle = 0xEE;
    Modal().ThenOn<TChartLegendForm>([](TChartLegendForm& f) {
        EXPECT_EQ(f.Control<QComboBox>(QStringLiteral("Legend Style:"))->currentIndex(), -1);
        f.Control<QCheckBox>(QStringLiteral("Inverted"))->toggle();
        Close(f);
    });
    EXPECT_TRUE(EditChartLegend(chart.Legend));
    EXPECT_EQ(chart.Legend.LegendStyle, 0xEE);
}

// On the default, orthogonal chart the three angle bars are disabled and Zoom stays enabled. Page
// steps are 10 for Zoom and 20 for the offsets, and the Rotation label shows the default of 345.
TEST_F(ChartElementEditors, ThreeDViewBars) {
    TZxDBChartBlock chart;  // orthogonal by default
    Modal().ThenOn<TChart3DForm>([](TChart3DForm& f) {
        const QString angles[] = {QStringLiteral("Rotation:"), QStringLiteral("Elevation:"), QStringLiteral("Perspective:")};
        for (const auto& name : angles) EXPECT_FALSE(f.Control<QScrollBar>(name)->isEnabled()) << name.toStdString();
        EXPECT_TRUE(f.Control<QScrollBar>(QStringLiteral("Zoom:"))->isEnabled());
        EXPECT_EQ(f.Control<QScrollBar>(QStringLiteral("Zoom:"))->pageStep(), 10);
        EXPECT_EQ(f.Control<QScrollBar>(QStringLiteral("Horiz Offset:"))->pageStep(), 20);
        EXPECT_EQ(f.Control<QScrollBar>(QStringLiteral("Vert Offset:"))->pageStep(), 20);
        EXPECT_EQ(f.Control<QLabel>(QStringLiteral("Rotation: value"))->text(), QStringLiteral("345"));
        // moved and moved back is still a change
        auto* zoom = f.Control<QScrollBar>(QStringLiteral("Zoom:"));
        // One page step takes Zoom from 100 to 110; the step back returns it to 100.
        zoom->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(f.Control<QLabel>(QStringLiteral("Zoom: value"))->text(), QStringLiteral("110"));
        zoom->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(f.Control<QLabel>(QStringLiteral("Zoom: value"))->text(), QStringLiteral("100"));
        // Clearing Orthogonal enables the angle bars. The second toggle restores it, so the chart
        // ends orthogonal.
        f.Control<QCheckBox>(QStringLiteral("Orthogonal"))->toggle();
        for (const auto& name : angles) EXPECT_TRUE(f.Control<QScrollBar>(name)->isEnabled()) << name.toStdString();
        f.Control<QCheckBox>(QStringLiteral("Orthogonal"))->toggle();
        Screenshot(f, QStringLiteral("chart_3d_form"));
        Close(f);
    });
    EXPECT_TRUE(EditChart3D(chart));
    // Zoom ends at its starting value, yet EditChart3D returned true because the bar was moved.
    EXPECT_EQ(chart.Zoom, 100);
    EXPECT_TRUE(chart.Orthogonal);
}

// Only takes a screenshot. Since nothing is edited, the editor returns false.
TEST_F(ChartElementEditors, AxisEditorScreenshot) {
    TZxDBChartBlock chart;
    Modal().ThenOn<TChartAxisForm>([](TChartAxisForm& f) {
        Screenshot(f, QStringLiteral("chart_axis_form"));
        Close(f);
    });
    EXPECT_FALSE(EditChartAxis(chart.LeftAxis, QStringLiteral("Chart Left Axis")));
}

// The captions in front of the angle bars follow the bars' enabled state, and so do the value
// labels, which are found by the object name "<caption> value".
TEST_F(ChartElementEditors, OrthogonalDisablesTheAngleBarsWithTheirCaptions) {
    TZxDBChartBlock chart;  // orthogonal by default
    Modal().ThenOn<TChart3DForm>([](TChart3DForm& f) {
        // Finds a caption by its shown text and returns the first label that matches, or null.
        const auto caption = [&f](const QString& text) -> QLabel* {
            for (QLabel* label : f.findChildren<QLabel*>())
                if (label->text() == text) return label;
            return nullptr;
        };
        const QString angles[] = {QStringLiteral("Rotation:"), QStringLiteral("Elevation:"), QStringLiteral("Perspective:")};
        for (const auto& name : angles) {
            // ASSERT inside this lambda only leaves the lambda. The null check keeps the next line
            // from dereferencing a missing caption.
            ASSERT_NE(caption(name), nullptr);
            EXPECT_FALSE(caption(name)->isEnabled()) << name.toStdString();
            EXPECT_FALSE(f.Control<QLabel>(name + QStringLiteral(" value"))->isEnabled());
        }
        EXPECT_TRUE(caption(QStringLiteral("Zoom:"))->isEnabled());
        Screenshot(f, QStringLiteral("last_rows_chart_3d_orthogonal"));
        f.Control<QCheckBox>(QStringLiteral("Orthogonal"))->toggle();
        for (const auto& name : angles) EXPECT_TRUE(caption(name)->isEnabled()) << name.toStdString();
        Close(f);
    });
    EditChart3D(chart);
}
