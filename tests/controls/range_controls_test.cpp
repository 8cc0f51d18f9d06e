// The track bar, progress bar, scroll bar, month calendar and timer on a page.

#include "controls/range_controls.h"
#include "model/general_form.h"
#include "controls/timer_image_list_controls.h"
#include "model/kinds/range.h"
#include "model/kinds/timer_image_list.h"
#include "tests/controls/control_fixture.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

// Fixture for range and icon controls on the shared page; NewObject builds a control through the
// same host path as loading, but reads no stream.
class RangeControls : public ControlTest {
protected:
    // A record of the kind made as the designer makes a new object.
    std::unique_ptr<TZxObject> NewObject(TObjectType kind) {
        // Only the kind is set on a fresh record, so the control shows whatever defaults its block
        // gives a new object; the host is local, while the returned object still carries the
        // control for ControlOf.
        auto object = NewZxObject();
        object->ObjectType = kind;
        TWidgetObjectHost host(&page, {});
        // EXPECT rather than ASSERT because the helper returns a value: a failed creation is
        // reported and the object is still returned.
        EXPECT_TRUE(host.CreateObjectControl(*object, &page, nullptr));
        return object;
    }
};

TEST_F(RangeControls, NewObjectsShowTheirDefaults) {
    auto progress = NewObject(otProgressBar);
    auto& bar = ControlOf<TZxProgressBar>(*progress);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);

    TZxProgressBarBlock empty;
    // Max 0 equals the minimum 0, and a Qt progress bar with both at zero shows a busy indicator,
    // so the control must widen the range itself.
    empty.Max = 0;
    auto emptyRange = Load(otProgressBar, empty);
    auto& emptyBar = ControlOf<TZxProgressBar>(*emptyRange);
    EXPECT_LT(emptyBar.minimum(), emptyBar.maximum());  // no busy indicator
    EXPECT_EQ(emptyBar.value(), emptyBar.minimum());
    // The shown value sits at the minimum, yet the saved block keeps the default Position 10,
    // because nothing moved it.
    EXPECT_EQ(Saved<TZxProgressBarBlock>(*emptyRange).Position, 10);

    auto track = NewObject(otTrackBar);
    auto& slider = ControlOf<TZxTrackBar>(*track);
    EXPECT_EQ(slider.maximum(), 10);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBelow);

    // The clock is replaced so the new calendar's selection is fixed; its fraction must not change
    // the selected day, and the real clock is put back afterwards so later tests read it.
    TZxMonthCalendarBlock::Clock = [] { return 45000.9; };  // 15 March 2023, late
    auto calendar = NewObject(otMonthCalendar);
    EXPECT_EQ(ControlOf<TZxMonthCalendar>(*calendar).selectedDate(), QDate(2023, 3, 15));
    TZxMonthCalendarBlock::Clock = &DateTimeNow;
}

TEST_F(RangeControls, TrackBarWithABadGroupShowsWhatWasRead) {
    TZxTrackBarBlock b;
    b.Max = 20;
    b.Position = 7;
    b.TickMarks = tmBoth;
    TMemoryStream s;
    ASSERT_TRUE(b.SaveToStream(s));
    QByteArray bytes = s.Bytes();
    // The byte at this offset is overwritten so that reading the group fails, giving exactly one
    // "Data Error" box.
    const int group = 4 + 5 * 4 + 1 + 4 * 4 + 2 + 4 + 2;
    bytes[group] = 99;  // the group's version
    TMemoryStream in(bytes);
    TestDialogs().Expect(QStringLiteral("Data Error"));
    auto object = NewZxObject();
    object->ObjectType = otTrackBar;
    TWidgetObjectHost host(&page, {});
    // Creation reports failure, yet the control is still built from the values read before the bad
    // group, so Max, Position and TickMarks show as saved.
    EXPECT_FALSE(host.CreateObjectControl(*object, &page, in));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    auto& slider = ControlOf<TZxTrackBar>(*object);
    EXPECT_EQ(slider.maximum(), 20);
    EXPECT_EQ(slider.value(), 7);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBothSides);
}

TEST_F(RangeControls, PositionsAreShownClampedAndKeptAsStoredUntilMoved) {
    TZxTrackBarBlock b;
    b.Position = 50;  // beyond Max 10
    auto object = Load(otTrackBar, b);
    auto& slider = ControlOf<TZxTrackBar>(*object);
    // The slider clamps 50 to its maximum 10 for display, while the record keeps 50; only a move
    // such as setValue stores a new Position.
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(Saved<TZxTrackBarBlock>(*object).Position, 50);
    slider.setValue(3);
    EXPECT_EQ(Saved<TZxTrackBarBlock>(*object).Position, 3);
}

TEST_F(RangeControls, ScrollBarSavesItsInnerValuesAndReportsChanges) {
    TZxScrollBarBlock b;
    b.Kind = sbVertical;
    b.LargeChange = 7;
    auto object = Load(otScrollBar, b);
    auto& host = ControlOf<TZxScrollBar>(*object);
    QScrollBar* inner = host.ScrollBar();
    EXPECT_EQ(inner->orientation(), Qt::Vertical);
    EXPECT_EQ(inner->pageStep(), 7);
    page.show();  // a hidden widget is resized when it shows
    EXPECT_EQ(inner->geometry(), host.rect());
    int changes = 0;
    // OnChange receives the host, not the inner bar; setSingleStep changes no value, so changes
    // stays 1 while SmallChange 3 is still saved.
    host.OnChange = [&](QWidget* sender) {
        EXPECT_EQ(sender, &host);
        ++changes;
    };
    inner->setValue(42);
    inner->setSingleStep(3);
    EXPECT_EQ(changes, 1);
    const TZxScrollBarBlock saved = Saved<TZxScrollBarBlock>(*object);
    EXPECT_EQ(saved.Position, 42);
    EXPECT_EQ(saved.SmallChange, 3);
    EXPECT_EQ(saved.Kind, sbVertical);
}

TEST_F(RangeControls, TimerTicksOnlyWithAPositiveIntervalAndKeepsEnabled) {
    TZxTimerBlock b;
    b.Interval = 0;
    auto object = Load(otTimer, b, {0, 0, 50, 50});
    auto& timer = ControlOf<TZxTimer>(*object);
    EXPECT_FALSE(timer.Ticking());
    EXPECT_TRUE(timer.TimerEnabled());
    EXPECT_EQ(timer.size(), QSize(24, 24));  // fixed, whatever the record says
    EXPECT_TRUE(timer.isHidden());            // only the designer shows it

    int ticks = 0;
    timer.OnTimer = [&](QWidget*) { ++ticks; };
    timer.SetInterval(1);
    EXPECT_TRUE(timer.Ticking());
    // With a 1 ms interval, up to 5 s are allowed for two ticks; after disabling, 20 ms without a
    // tick shows the timer stopped, and Enabled false reaches the saved block.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    timer.SetTimerEnabled(false);
    EXPECT_FALSE(timer.Ticking());
    const int stopped = ticks;
    QTest::qWait(20);
    EXPECT_EQ(ticks, stopped);
    EXPECT_FALSE(Saved<TZxTimerBlock>(*object).Enabled);
}

TEST_F(RangeControls, IconObjectsShowOnlyOnTheDesignSurface) {
    // GeneralForm is shared; the test creates one only when none exists and resets only the one it
    // created.
    const bool ownForm = !GeneralForm;
    if (ownForm) GeneralForm = std::make_unique<TGeneralForm>();
    // The last argument decides visibility here: with true the timer shows, with false the image
    // list stays hidden.
    auto designed = Load(otTimer, TZxTimerBlock(), {0, 0, 24, 24}, true);
    auto& timer = ControlOf<TZxTimer>(*designed);
    EXPECT_FALSE(timer.isHidden());
    // the timer's picture, centred
    QImage icon(24, 24, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    timer.render(&icon, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GT(qAlpha(icon.pixel(12, 12)), 0);
    // The form image's point (14,14) lands on widget point (12,12), so the picture is drawn two
    // pixels up and left to centre it.
    EXPECT_EQ(GeneralForm->Image_Timer().Image().pixel(14, 14), icon.pixel(12, 12));
    if (ownForm) GeneralForm.reset();
    auto list = Load(otImageList, TZxImageListBlock(), {0, 0, 24, 24}, false);
    EXPECT_TRUE(ControlOf<TZxImageList>(*list).isHidden());
}
