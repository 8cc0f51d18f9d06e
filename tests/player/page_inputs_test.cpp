// Timers, track bars and image lists on a loaded page: their events reach the
// page's action lists in the player, and not on the design surface.

#include "controls/range_controls.h"
#include "controls/timer_image_list_controls.h"
#include "model/kind_block.h"
#include "model/kinds/range.h"
#include "model/kinds/timer_image_list.h"
#include "model/object_records.h"
#include "player/custom_events.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <gtest/gtest.h>

namespace {
// Tray icon handed out by the factory installed in SetUp. Showing, icon and tip do nothing, and
// each balloon's title is recorded in Balloons so a test can see which balloons were shown.
struct StandInTray : ITrayIcon {
    void SetVisible(bool) override {}
    void SetIcon(const QIcon&) override {}
    void SetToolTip(const QString&) override {}
    void ShowMessage(const QString& title, const QString&, int) override { Balloons << title; }
    QStringList Balloons;
};

// A one-message action list; each event list on the page uses it, so BoxTexts shows which events
// ran and in what order.
TZxActions Says(const QString& text) { return List({Message(text)}); }

// A timer ticking every millisecond, a track bar and an image list whose tray
// icon is wanted; every list shows "<name> <event>".
QByteArray InputsPage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Inputs"));
    // Objects are stacked 40 pixels apart by their place in the list: the first at 0, the second
    // at 40, and so on. The calendar gets 193 by 193 and every other kind 100 by 30.
    auto add = [&](TObjectType kind, const QString& name, std::unique_ptr<TKindBlock> block) {
        auto o = NewZxObject();
        o->ObjectName = name;
        o->ObjectType = kind;
        o->Properties = std::move(block);
        o->Top = int(page.PanelObject->Objects.size()) * 40;
        o->Width = kind == otMonthCalendar ? 193 : 100;
        o->Height = kind == otMonthCalendar ? 193 : 30;
        o->OnClickActions = Says(name + " click");
        o->OnMouseDownActions = Says(name + " down");
        o->OnMouseUpActions = Says(name + " up");
        // Kinds that carry custom events also get their first event's list, showing the name and
        // that event's StringParam, as in "Track1 OnChange". Kinds without them give null and are
        // left alone.
        if (TZxActionsGroup* group = CustomEventsOf(o.get()))
            group->ActionsGroup[0].Actions = {Message(name + " " + group->ActionsGroup[0].StringParam)};
        page.PanelObject->Objects.push_back(std::move(o));
    };
    auto timer = std::make_unique<TZxTimerBlock>();
    timer->Interval = 1;
    add(otTimer, QStringLiteral("Timer1"), std::move(timer));
    add(otTrackBar, QStringLiteral("Track1"), CreateKindBlock(otTrackBar));
    add(otMonthCalendar, QStringLiteral("Calendar1"), CreateKindBlock(otMonthCalendar));
    auto list = std::make_unique<TZxImageListBlock>();
    list->Tray_Visible = true;
    list->Tray_BalloonTitle = QStringLiteral("Hi");
    add(otImageList, QStringLiteral("Images1"), std::move(list));
    return PageBlob(page);
}
} // namespace

class PageInputs : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
        // Each tray the player asks for is made here and kept in trays. The factory it replaces is
        // saved so TearDown can put it back.
        saved_ = InstallTrayIconFactory([this] {
            auto tray = std::make_unique<StandInTray>();
            trays.push_back(tray.get());
            return tray;
        });
    }
    void TearDown() override {
        InstallTrayIconFactory(saved_);
        // IsDesigner and IsTestRun are globals, reset here so the design-surface test does not
        // carry into later tests.
        IsDesigner = false;
        IsTestRun = false;
        ModelTest::TearDown();
    }
    template <typename Control> Control* ControlOf(TZentrixForm& form, const char* name) {
        TZxObject* o = form.GetZxObjectFromName(QString::fromLatin1(name));
        // Null both when no object has that name and when its control is not of the asked type.
        return o ? dynamic_cast<Control*>(o->ObjectControl.data()) : nullptr;
    }
    std::vector<StandInTray*> trays;

private:
    TTrayIconFactory saved_;
};

TEST_F(PageInputs, EventsRunInThePlayer) {
    TZentrixForm form;
    TMemoryStream blob(InputsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    // the tray icon appeared with its balloon once the events were hooked
    ASSERT_EQ(trays.size(), 1u);
    EXPECT_EQ(trays[0]->Balloons, QStringList{"Hi"});
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // One click on the tray runs the image list's down, click and up lists, in that order.
    trays[0]->OnClick();
    EXPECT_EQ(BoxTexts(), (QStringList{"Images1 down", "Images1 click", "Images1 up"}));

    TestDialogs().Reset();
    TestDialogs().AllowAny();
    ControlOf<TZxTrackBar>(form, "Track1")->setValue(4);
    EXPECT_EQ(BoxTexts(), QStringList{"Track1 OnChange"});

    // a click among the calendar's days is a click on the calendar (which has
    // no mouse down and up)
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* days = ControlOf<TZxMonthCalendar>(form, "Calendar1")->findChild<QAbstractItemView*>();
    ASSERT_TRUE(days);
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // The click goes to the centre of the days view's viewport rather than to the calendar widget
    // itself.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->viewport()->rect().center());
    EXPECT_EQ(BoxTexts(), QStringList{"Calendar1 click"});

    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // Waits until the timer's OnTimer box shows, then turns the timer off so it stops adding
    // boxes.
    EXPECT_TRUE(WaitFor([] { return BoxTexts().contains(QStringLiteral("Timer1 OnTimer")); }));
    ControlOf<TZxTimer>(form, "Timer1")->SetTimerEnabled(false);
}

TEST_F(PageInputs, TheDesignSurfaceRunsNoneOfThem) {
    IsDesigner = true;
    // Built with TControlContext{true} and IsDesigner set, so no tray is made and no event list
    // shows a box.
    TZentrixForm form(TControlContext{true});
    TMemoryStream blob(InputsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    EXPECT_TRUE(trays.empty());
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    auto* timer = ControlOf<TZxTimer>(form, "Timer1");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->Ticking());  // it ticks in every role
    // The timer keeps ticking here, and the 30 ms wait gives it time to fire. An empty BoxTexts
    // afterwards shows that neither its OnTimer list nor the track bar's OnChange ran.
    QTest::qWait(30);
    ControlOf<TZxTrackBar>(form, "Track1")->setValue(4);
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join('|').toStdString();
}
