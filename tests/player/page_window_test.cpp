/*
 * These tests check the page window built from a page blob: showing it, running button, show,
 * close and exit actions, recovering from an action error, adding new objects under the panel's
 * control, resetting with InitForm, and storing what the controls show back into page data. Each
 * test builds a page with ButtonPage or TPageFormBase, loads it into a TZentrixForm through
 * LoadFromStream, and drives it with QTest. The fixture clears the global TerminateFlag before and
 * after each test, because an exit action sets it.
 */
#include "model/kind_block.h"
#include "controls/panel_control.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "model/project_file.h"
#include "player/interpreter.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <gtest/gtest.h>

namespace {
// A page blob with one button whose click shows a box.
QByteArray ButtonPage(const TZxActions& onClick, const TZxActions& onShow = {}) {
    // The page gets a single left-aligned status panel reading "ready" and a button captioned
    // "Press", which the tests find as "Button1".
    TPageFormBase page;
    page.InitForm(QStringLiteral("Test page"));
    page.Width = 300;
    page.Height = 200;
    page.OnShowActions = onShow;
    page.StatusPanels = {TStatusPanel{taLeftJustify, QStringLiteral("ready"), 60}};
    AddButton(page, QStringLiteral("Press")).OnClickActions = onClick;
    return PageBlob(page);
}
} // namespace

class PageWindow : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        ModelTest::TearDown();
    }
};

TEST_F(PageWindow, ShowsThePageAndRunsTheButtonsClickActions) {
    TZentrixForm form;
    TMemoryStream blob(ButtonPage(List({Message("clicked")}), List({Message("shown")})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test page"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // the show actions run from the event loop once the window is up
    for (int i = 0; i < 200 && TestDialogs().Shown().empty(); ++i) QTest::qWait(10);
    EXPECT_EQ(BoxTexts(), QStringList{"shown"});

    TZxObject* button = form.GetZxObjectFromName(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    auto* push = qobject_cast<QPushButton*>(button->ObjectControl.data());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), QStringLiteral("Press"));
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), (QStringList{"shown", "clicked"}));
}

TEST_F(PageWindow, AnExitInAClickClosesTheMainPageWithoutRunningMoreLists) {
    // The project's exit actions are global, so the test clears them again at its end.
    Project.OnExitActions = List({Message("bye")});
    TZentrixForm form;
    form.IsMainPage = true;
    // ctExit comes before the message, so "never" must not appear.
    TMemoryStream blob(ButtonPage(List({Command(ctExit), Message("never")})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* push = qobject_cast<QPushButton*>(form.GetZxObjectFromName(QStringLiteral("Button1"))->ObjectControl.data());
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_TRUE(TerminateFlag);
    EXPECT_FALSE(form.isVisible());
    // once terminating, no list runs any more: neither "never" nor the exit actions
    EXPECT_TRUE(BoxTexts().isEmpty());
    Project.OnExitActions = {};
}

TEST_F(PageWindow, ClosingTheMainPageRunsItsCloseActionsThenTheExitActions) {
    Project.OnExitActions = List({Message("bye")});
    TZentrixForm form;
    form.IsMainPage = true;
    TMemoryStream blob(ButtonPage(List({})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.OnCloseActions = List({Message("closing")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.close();
    EXPECT_EQ(BoxTexts(), (QStringList{"closing", "bye"}));
    Project.OnExitActions = {};
}

TEST_F(PageWindow, AnErrorInAnEventIsShownOnceAndTheWindowGoesOn) {
    TZentrixForm form;
    // Assigning to "~~nothing" fails, which shows one "Error" box and skips "never", while the
    // window stays open.
    TMemoryStream blob(ButtonPage(List({Action(ctAssign, "~~nothing", "1"), Message("never")})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* push = qobject_cast<QPushButton*>(form.GetZxObjectFromName(QStringLiteral("Button1"))->ObjectControl.data());
    QTest::mouseClick(push, Qt::LeftButton);
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PageWindow, ANewObjectGetsItsControlUnderItsParentsControl) {
    TZentrixForm form;
    TMemoryStream blob(ButtonPage({}));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    TZxObject* root = form.PanelObject.get();
    // Adds a button at (200, 64) under the page's root panel; its control is created right away.
    TZxObject* button = AddNewZxObject(root, otStandardButton, 200, 64, form);
    ASSERT_NE(button, nullptr);
    // the control shows the record's first content: its caption is its name
    auto* push = qobject_cast<QPushButton*>(button->ObjectControl.data());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), button->ObjectName);
    EXPECT_FALSE(push->text().isEmpty());
    TZxObject* edit = AddNewZxObject(root, otEdit, 48, 64, form);  // on the grid
    ASSERT_NE(edit, nullptr);
    auto* w = qobject_cast<QWidget*>(edit->ObjectControl.data());
    ASSERT_NE(w, nullptr);
    auto* rootControl = qobject_cast<QWidget*>(root->ObjectControl.data());
    ASSERT_NE(rootControl, nullptr);
    EXPECT_TRUE(rootControl->isAncestorOf(w));
    EXPECT_EQ(w->pos(), QPoint(48, 64));
    EXPECT_EQ(form.GetZxObjectFromName(edit->ObjectName), edit);
}

TEST_F(PageWindow, InitFormShowsAnEmptyPageAndDropsTheWindowsOwnSettings) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Full"));
    page.BorderStyle = bsNone;
    page.StatusPanels = {TStatusPanel{taLeftJustify, QStringLiteral("ready"), 60}};
    page.MainMenu->Add().Caption = QStringLiteral("File");
    TZentrixForm form;
    TMemoryStream blob(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.AnyKeyClose = true;
    form.CloseAfterMs = 500;
    ASSERT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);

    form.InitForm(QStringLiteral("New page"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New page"));
    EXPECT_FALSE(form.AnyKeyClose);
    EXPECT_EQ(form.CloseAfterMs, 0);
    EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.menuBar()->isHidden());
    EXPECT_TRUE(form.statusBar()->isHidden());
    // After InitForm, the window takes a size of 696 x 480.
    EXPECT_EQ(form.size(), QSize(696, 480));
}

TEST_F(PageWindow, StoringThePageTakesWhatItsControlsShow) {
    TZentrixForm form;
    TMemoryStream blob(ButtonPage({}));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto* panel = dynamic_cast<TZxPanel*>(ObjectControlOf(*form.PanelObject));
    ASSERT_NE(panel, nullptr);
    panel->SetColor(clTeal);
    form.SetPageCaption(QStringLiteral("Renamed"));
    auto* push = qobject_cast<QPushButton*>(form.GetZxObjectFromName(QStringLiteral("Button1"))->ObjectControl.data());
    push->move(40, 50);

    TFormData page;
    // StoreFormData reads the colour, caption and positions back from the live controls.
    // LoadPageData then turns the data into a page record to check them.
    ASSERT_TRUE(form.StoreFormData(&page));
    EXPECT_EQ(page.WebFormColor, clTeal);
    EXPECT_EQ(page.WebFormCaption, QStringLiteral("Renamed"));
    TPageFormBase stored;
    ASSERT_TRUE(LoadPageData(&page, &stored, false));
    EXPECT_EQ(stored.Caption, QStringLiteral("Renamed"));
    const TZxObject* button = stored.GetZxObjectFromName(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(QPoint(button->Left, button->Top), QPoint(40, 50));
}
