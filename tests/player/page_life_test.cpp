/*
 * Tests how a page window lives from loading to closing: placement and fade arithmetic as pure
 * functions, then the window's show work, close query, deferred and automatic closes, freeing of
 * its content, window decoration, transparent shape and failing loads. Pages are built in memory,
 * serialised with PageBlob and loaded with LoadFromStream into TZentrixForm or a subclass whose
 * DoAction answers or fails the close query or closes the window from a click list. The PageLife
 * fixture replaces each window's FadeSleep so fades record their opacity steps and waits instead
 * of sleeping. It also clears the designer, test-run and terminate flags and the project's exit
 * actions around each test.
 */
#include "model/action_error.h"
#include "controls/panel_control.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_life.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {
// A page blob with one button; the page's "OnCloseQuery" event shows the
// box "query".
QByteArray LifePage(const TZxActions& onShow = {}, const TZxActions& onClose = {}) {
    // Every page built here has the same title, a size of 300 x 200 and one button from AddButton,
    // which the tests find as Button1.
    TPageFormBase page;
    page.InitForm(QStringLiteral("Life page"));
    page.Width = 300;
    page.Height = 200;
    page.OnShowActions = onShow;
    page.OnCloseActions = onClose;
    // The OnCloseQuery event is looked up among the page's custom events; if it is missing the
    // test fails, but the page is still built, without the query box.
    TZxActions* query = FindActionsInGroup(page.CustomEvents, QStringLiteral("OnCloseQuery"));
    EXPECT_NE(query, nullptr);
    if (query) query->Actions = {Message("query")};
    AddButton(page);
    return PageBlob(page);
}

// A page window whose close query answers through SetCanClose, as the page's
// method "OnCloseQuery_Set_CanClose" does: the box "query" of its
// "OnCloseQuery" event stands for that call.
class QueryPage : public TZentrixForm {
public:
    bool allowClose = true;
    int queries = 0;
    // The query box is caught before it reaches the base class, so SetCanClose answers the close
    // query with allowClose and queries counts each run of the query. The base DoAction still
    // runs, so the box is recorded as well.
    void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) override {
        if (action.Command == ctMessage && action.Param1 == QLatin1String("query")) {
            ++queries;
            SetCanClose(allowClose);
        }
        TZentrixForm::DoAction(action, modalForm, localVariables);
    }
};

// Waits until done() holds, at most timeoutMs.
QWidget* ButtonOf(TZentrixForm& form) {
    // Finds the control of the page's button by its name, or returns null when the page has no
    // such object or the control is not a widget.
    TZxObject* button = form.GetZxObjectFromName(QStringLiteral("Button1"));
    return button ? qobject_cast<QWidget*>(button->ObjectControl.data()) : nullptr;
}
} // namespace

TEST(PagePlacement, PlacesTheWindowInItsAreaByEachOfTheFourteenPositions) {
    // a work area that does not start at the origin; window 300 x 200
    const QRect area(100, 50, 1000, 800);
    // The frame's own position 7, 9 matters only to the last row, where the frame must come back
    // unchanged.
    const QRect frame(7, 9, 300, 200);
    struct Row {
        TFormPosition position;
        int margin;
        QRect expected;
    };
    // The expected rectangles follow the area's edges. A left edge is 100 + 10 = 110, a right edge
    // 100 + 1000 - 300 - 10 = 790, and a centred x is 100 + (1000 - 300) / 2 = 450. A side
    // placement stretches across the area less both margins, so fpLeft is 800 - 20 = 780 high.
    // With margin -20, fpRight gives x 820, y 30 and height 840.
    const Row rows[] = {
        {fpDesigned, 10, {115, 66, 300, 200}},  // margin plus the designed 5, 6
        {fpCenter, 10, {450, 350, 300, 200}},   // no margin on centred axes
        {fpLeftCenter, 10, {110, 350, 300, 200}},
        {fpTopCenter, 10, {450, 60, 300, 200}},
        {fpRightCenter, 10, {790, 350, 300, 200}},
        {fpBottomCenter, 10, {450, 640, 300, 200}},
        {fpLeft, 10, {110, 60, 300, 780}},
        {fpTop, 10, {110, 60, 980, 200}},
        {fpRight, 10, {790, 60, 300, 780}},
        {fpBottom, 10, {110, 640, 980, 200}},
        {fpLeftTopCorner, 10, {110, 60, 300, 200}},
        {fpTopRightCorner, 10, {790, 60, 300, 200}},
        {fpRightBottomCorner, 10, {790, 640, 300, 200}},
        {fpBottomLeftCorner, 10, {110, 640, 300, 200}},
        // a negative margin moves the window past the area's edges
        {fpLeftTopCorner, -20, {80, 30, 300, 200}},
        {fpRight, -20, {820, 30, 300, 840}},
        // not a placement: the window stays where it is
        {static_cast<TFormPosition>(kFormPositionCount), 10, frame},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "position " << int(r.position) << " margin " << r.margin);
        // The last two arguments are the designed offsets 5 and 6. Only the fpDesigned row's
        // expectation includes them: 100 + 10 + 5 = 115 and 50 + 10 + 6 = 66.
        EXPECT_EQ(PlacePage(area, frame, r.position, r.margin, 5, 6), r.expected);
    }
}

TEST(PagePlacement, CentresTruncatingTowardZeroWhenTheWindowIsLargerThanTheArea) {
    // (100 - 301) / 2 is -100, not -101
    EXPECT_EQ(PlacePage(QRect(0, 0, 100, 100), QRect(0, 0, 301, 201), fpCenter, 0, 0, 0), QRect(-100, -50, 301, 201));
}

TEST(PagePlacement, AlphaValuesOfPercentages) {
    struct Row {
        int percent, alpha, step;
    };
    // PercentToAlpha scales to 255 and drops the fraction, so 10 % gives 25 and 1 % gives 2. It
    // clamps to 0..255, even for a percentage near the int limit. FadeStepAlpha is the same except
    // that it never goes below 1, so a fade always moves.
    const Row rows[] = {
        {100, 255, 255}, {10, 25, 25}, {1, 2, 2}, {0, 0, 1}, {-5, 0, 1}, {150, 255, 255}, {2000000000, 255, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.percent);
        EXPECT_EQ(PercentToAlpha(r.percent), r.alpha);
        EXPECT_EQ(FadeStepAlpha(r.percent), r.step);
    }
}

class PageLife : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        IsDesigner = false;
        IsTestRun = false;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        IsDesigner = false;
        IsTestRun = false;
        Project.OnExitActions = {};
        ModelTest::TearDown();
    }
    // The opacity at each step and the waits of the fades, without waiting.
    void Record(TZentrixForm& form) {
        // FadeSleep is called once per fade step. Recording the opacity there captures the value
        // each step set before its wait, and the test never sleeps.
        form.FadeSleep = [this, &form](int ms) {
            waits.push_back(ms);
            steps.push_back(form.AlphaBlendValue());
        };
    }
    std::vector<int> waits;
    std::vector<int> steps;
};

TEST_F(PageLife, FadesInStepByStepToThePagesAlpha) {
    struct Row {
        int alpha, step;
        std::vector<int> steps;
        int final;
    };
    std::vector<int> byTen;
    // byTen is 0, 25, ..., 250: eleven values, each a 10 % step of 25 apart. The next, 275, would
    // pass 255, so the fade ends by setting 255 without a further wait.
    for (int a = 0; a <= 250; a += 25) byTen.push_back(a);
    std::vector<int> byOne;
    // byOne is every value from 0 to 254: a 0 % step still moves by 1, so 255 steps come before
    // the final 255.
    for (int a = 0; a < 255; ++a) byOne.push_back(a);
    // For alpha 50 the target is 127 and a 30 % step is 76. The steps 0 and 76 are shown, and 152
    // would pass 127, so the fade ends at 127.
    const Row rows[] = {
        {100, 10, byTen, 255},     // the defaults: 11 steps, then full
        {0, 10, {}, 0},            // nothing to fade: ends at once
        {50, 30, {0, 76}, 127},    // stops once the target is reached
        {100, 100, {0}, 255},
        {100, 0, byOne, 255},      // a step of 0 % still moves by 1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "alpha " << r.alpha << " step " << r.step);
        TZentrixForm form;
        form.FormFade = true;
        form.FormAlpha = r.alpha;
        form.FormFadeInStep = r.step;
        waits.clear();
        steps.clear();
        Record(form);
        form.DoFadeIn();
        EXPECT_EQ(steps, r.steps);
        // Every step waits 25 ms, so there are as many waits as steps.
        EXPECT_EQ(waits, std::vector<int>(r.steps.size(), 25));
        EXPECT_TRUE(form.AlphaBlend());
        EXPECT_EQ(form.AlphaBlendValue(), r.final);
        // The window opacity is the alpha as a fraction of 255.
        EXPECT_DOUBLE_EQ(form.WindowOpacityValue(), r.final / 255.0);
    }
}

TEST_F(PageLife, FadesOutFromTheCurrentOpacityToClear) {
    struct Row {
        int start, step;
        std::vector<int> steps;
    };
    std::vector<int> byTen;
    // byTen here is 255, 230, ..., 5: eleven steps down by 25 while the value is above zero, after
    // which the fade ends at 0.
    for (int a = 255; a > 0; a -= 25) byTen.push_back(a);
    // A 50 % step is 127, so starting at 127 shows one step and the next lands on 0; starting at 0
    // there is nothing to fade.
    const Row rows[] = {
        {255, 10, byTen},
        {127, 50, {127}},
        {0, 10, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "start " << r.start << " step " << r.step);
        TZentrixForm form;
        form.FormFade = true;
        form.FormFadeOutStep = r.step;
        // The fade-out starts from the current opacity, not from FormAlpha, so the test sets that
        // opacity directly.
        form.SetAlphaBlendValue(r.start);
        waits.clear();
        steps.clear();
        Record(form);
        form.DoFadeOut();
        EXPECT_EQ(steps, r.steps);
        EXPECT_EQ(waits.size(), r.steps.size());
        EXPECT_EQ(form.AlphaBlendValue(), 0);
        EXPECT_DOUBLE_EQ(form.WindowOpacityValue(), 0.0);
    }
}

TEST_F(PageLife, WithoutFadingNothingWaitsAndATranslucentPageShowsAtOnce) {
    TZentrixForm form;
    TMemoryStream blob(LifePage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.FormFade = false;
    // With fading off, the 50 % alpha is still applied, but only when the window shows; DoFadeIn
    // and DoFadeOut called here wait for nothing.
    form.FormAlpha = 50;
    Record(form);
    form.DoFadeIn();
    form.DoFadeOut();
    EXPECT_TRUE(waits.empty());
    EXPECT_DOUBLE_EQ(form.WindowOpacityValue(), 1.0);  // not blended before it is shown

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.AlphaBlend());
    // 50 % gives alpha 127, so the opacity is 127 / 255.
    EXPECT_EQ(form.AlphaBlendValue(), 127);
    EXPECT_DOUBLE_EQ(form.WindowOpacityValue(), 127 / 255.0);
    form.close();
    EXPECT_TRUE(waits.empty());
}

TEST_F(PageLife, ShowingRunsTheShowActionsAndFadesInUnlessCancelledOrInTheDesigner) {
    struct Row {
        const char* name;
        bool cancel, designer, testRun;
        bool works;
    };
    // works means the show actions run and the fade-in happens: always in the player, and in the
    // designer only during a test run. CancelOnShowEvent stops both.
    const Row rows[] = {
        {"player", false, false, false, true},
        {"cancelled", true, false, false, false},
        {"designer edit mode", false, true, false, false},
        {"designer test run", false, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Reset and AllowAny are repeated for each row so each row's box list starts empty.
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        IsDesigner = r.designer;
        IsTestRun = r.testRun;
        waits.clear();
        steps.clear();
        {
            QueryPage form;
            TMemoryStream blob(LifePage(List({Message("shown")}), List({Message("closed")})));
            ASSERT_TRUE(form.LoadFromStream(blob, false));
            Record(form);
            form.CancelOnShowEvent = r.cancel;
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            if (r.works) {
                // The fade-in must end at 255 and a wait must have been recorded, so the check
                // cannot pass before the fade has run.
                ASSERT_TRUE(WaitFor([&] { return form.AlphaBlendValue() == 255 && !waits.empty(); }));
                EXPECT_EQ(BoxTexts(), QStringList{"shown"});
                EXPECT_EQ(waits.size(), 11u);  // the default fade: 10 % steps
            } else {
                QTest::qWait(60);  // longer than the 10 ms of the show work
                EXPECT_TRUE(BoxTexts().isEmpty());
                EXPECT_TRUE(waits.empty());
            }
            waits.clear();
            form.CancelOnShowEvent = false;
            EXPECT_TRUE(form.close());
            // A cancelled show still gets the close query and the close actions outside the
            // designer; only the page being edited in the designer skips them.
            if (r.works || !r.designer) {
                // the close query, the fade-out, then the close actions
                const QStringList tail = BoxTexts().mid(r.works ? 1 : 0);
                EXPECT_EQ(tail, (QStringList{"query", "closed"}));
            } else {
                EXPECT_TRUE(BoxTexts().isEmpty());  // the edited page closes silently
            }
            // A fade-out is recorded on every close except in designer edit mode, even after a
            // cancelled show.
            EXPECT_EQ(waits.empty(), r.designer && !r.testRun);
        }
    }
}

TEST_F(PageLife, ARefusedCloseKeepsThePageOpenAndALaterCloseStillWorks) {
    QueryPage form;
    TMemoryStream blob(LifePage({}, List({Message("closed")})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    Record(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // With allowClose false the query answers no, so close returns false and the window stays.
    form.allowClose = false;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.queries, 1);
    // the refusal also stops a deferred close, but does not use it up
    form.StartDeferredClose(10);
    // The deferred close runs the query again after about 10 ms; the second query is the sign that
    // it ran.
    ASSERT_TRUE(WaitFor([&] { return form.queries == 2; }));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(BoxTexts(), (QStringList{"query", "query"}));

    form.allowClose = true;  // preset again for each query, then allowed
    form.StartDeferredClose(10);
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(form.queries, 3);
    EXPECT_EQ(BoxTexts(), (QStringList{"query", "query", "query", "closed"}));

    // the close work runs once; a deferred close after a done one is ignored
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.close());
    // close returned true, yet the close actions were not run a second time.
    EXPECT_EQ(BoxTexts().count("closed"), 1);
    form.show();
    // After the close work has run, a deferred close is ignored. 60 ms is well past its 10 ms and
    // the window is still shown, so the test closes it by hand.
    form.StartDeferredClose(10);
    QTest::qWait(60);
    EXPECT_TRUE(form.isVisible());
    form.close();
}

TEST_F(PageLife, AnyKeyCloseClosesOnAKeyReleaseOrAClickOnAnObjectAndATestRunOnAClickOnThePage) {
    // kPageClickInATestRun clicks the page's background rather than an object, and only while the
    // designer test-run flags are set.
    enum TInput { kKey, kClick, kRightClick, kPageClickInATestRun };
    struct Row {
        const char* name;
        bool anyKeyClose;
        TInput input;
        bool closes;
    };
    const Row rows[] = {
        {"key release", true, kKey, true},
        {"click on an object", true, kClick, true},
        {"right click is no click", true, kRightClick, false},
        {"key without AnyKeyClose", false, kKey, false},
        {"click without AnyKeyClose", false, kClick, false},
        {"click on the page in a designer test run", false, kPageClickInATestRun, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TZentrixForm form;
        TMemoryStream blob(LifePage());
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        Record(form);
        form.AnyKeyClose = r.anyKeyClose;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QWidget* button = ButtonOf(form);
        ASSERT_NE(button, nullptr);
        switch (r.input) {
        // A key release on the button counts. The row for a key without AnyKeyClose shows that the
        // setting is what makes the window close.
        case kKey: QTest::keyRelease(button, Qt::Key_A); break;
        case kClick: QTest::mouseClick(button, Qt::LeftButton); break;
        // A right click does not close the window, even with AnyKeyClose set.
        case kRightClick: QTest::mouseClick(button, Qt::RightButton); break;
        case kPageClickInATestRun: {
            IsDesigner = true;
            IsTestRun = true;
            auto* root = dynamic_cast<TZxPanel*>(form.PanelObject->ObjectControl.data());
            ASSERT_NE(root, nullptr);
            QTest::mouseClick(&root->PanelBack(), Qt::LeftButton, {}, QPoint(250, 150));  // away from the button
            // The flags are cleared right after the click, before the deferred close runs, yet the
            // row expects the close; so the decision is taken when the click arrives.
            IsDesigner = false;
            IsTestRun = false;
            break;
        }
        }
        if (r.closes) {
            EXPECT_TRUE(form.isVisible());  // deferred: the event's own work finishes first
            EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }));
        } else {
            QTest::qWait(60);
            EXPECT_TRUE(form.isVisible());
            form.close();
        }
    }
}

TEST_F(PageLife, CloseAfterMsClosesThePageAfterTheFadeInOnlyAbove100) {
    struct Row {
        int closeAfterMs;
        bool closes;
    };
    // 101 closes and 100 does not: only a value above 100 starts the automatic close, and 0 means
    // no automatic close.
    const Row rows[] = {{101, true}, {100, false}, {0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.closeAfterMs);
        TZentrixForm form;
        TMemoryStream blob(LifePage());
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        Record(form);
        form.CloseAfterMs = r.closeAfterMs;
        QElapsedTimer t;
        t.start();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (r.closes) {
            ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
            // The close comes no sooner than the set time after the show began.
            EXPECT_GE(t.elapsed(), 101);
        } else {
            // 300 ms is well past the 101 ms that does close, so the window is expected to still
            // be shown.
            QTest::qWait(300);
            EXPECT_TRUE(form.isVisible());
            form.close();
        }
    }
}

TEST_F(PageLife, ClosingTheMainPageRunsItsCloseActionsThenTheProjectsExitActions) {
    // The exit actions are set on the project, not on the page, and TearDown clears them again.
    Project.OnExitActions = List({Message("exit")});
    for (bool mainPage : {true, false}) {
        SCOPED_TRACE(mainPage);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZentrixForm form;
        // IsMainPage is set before loading; only the main page runs the project's exit actions
        // after its own close actions.
        form.IsMainPage = mainPage;
        TMemoryStream blob(LifePage({}, List({Message("closed")})));
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        Record(form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.close());
        // The window is shown again after its content went with the first close.
        form.show();
        // the page's events went with its content: the second close asks
        // nothing and does the close work no more
        EXPECT_TRUE(form.close());
        const QStringList expected = mainPage ? QStringList{"query", "closed", "exit"}
                                              : QStringList{"query", "closed"};
        EXPECT_EQ(BoxTexts(), expected);
    }
}

TEST_F(PageLife, PositionsTheWindowOnThePrimaryScreenAndAppliesTheWindowState) {
    TZentrixForm form;
    TMemoryStream blob(LifePage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.FormPositionType = fptScreen;
    form.FormPosition = fpRightBottomCorner;
    form.FormPositionMargin = 5;
    form.DoPosition();
    // The position is compared with PlacePage on the same area, with the window's current frame
    // and zero designed offsets. The test checks that DoPosition uses the screen area rather than
    // repeating the arithmetic.
    const QRect area = PageArea(fptScreen, QGuiApplication::primaryScreen());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(area.topLeft(), QPoint(0, 0));
    EXPECT_EQ(form.frameGeometry().topLeft(),
              PlacePage(area, form.frameGeometry(), fpRightBottomCorner, 5, 0, 0).topLeft());
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);

    // DoPosition also applies FormWindowState: wsMaximized sets the maximised state, and wsNormal
    // clears both the maximised and the minimised state.
    form.FormWindowState = wsMaximized;
    form.DoPosition();
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.FormWindowState = wsNormal;
    form.DoPosition();
    EXPECT_FALSE(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

namespace {
// A page whose Button1 click list closes the window from inside a nested
// branch ("close now"), then shows "after"; each action notes whether the
// page's objects and variables are still there.
QByteArray ClosingPage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Closing page"));
    page.Width = 300;
    page.Height = 200;
    page.OnShowActions = List({Message("shown")});
    page.OnCloseActions = List({Message("closed")});
    page.Variables.push_back(BoolVar("pageFlag", true));
    // One custom method named DoIt is added so that the test can see the method list emptied by
    // the close.
    page.CustomMethods.ActionsGroup.resize(1);
    page.CustomMethods.ActionsGroup[0].StringParam = QStringLiteral("DoIt");
    TZxObject& button = AddButton(page);
    // The branch tests the click list's local variable b, set true below, so its first list, the
    // one with "close now", runs.
    TZxAction branch = Command(ctIfThenElse, "~b", {}, -1);
    branch.Actions1 = List({Message("close now")});
    button.OnClickActions = List({branch, Message("after")});
    // b is added to the click list's own variables, so it lives with the list rather than with the
    // page.
    button.OnClickActions.Edit().Variables.ArrayValue.push_back(BoolVar("b", true));
    return PageBlob(page);
}

class SelfClosingPage : public TZentrixForm {
public:
    bool closedInList = false;
    bool objectsAtAfter = false;
    bool variablesAtAfter = false;
    void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) override {
        // The close runs right here, in the middle of the click list. Its result is kept for the
        // test, and the button's record is checked straight after it.
        if (action.Command == ctMessage && action.Param1 == QLatin1String("close now")) {
            closedInList = close();
            // the close has run, the list goes on
            objectsAtAfter = GetZxObjectFromName(QStringLiteral("Button1")) != nullptr;
            // Returning without calling the base class keeps "close now" out of the boxes, so the
            // expected list holds only shown, closed and after.
            return;
        }
        if (action.Command == ctMessage && action.Param1 == QLatin1String("after")) {
            // after must still find both the button and the page's one variable and method. The
            // AND keeps any failure already seen at "close now".
            objectsAtAfter = objectsAtAfter && GetZxObjectFromName(QStringLiteral("Button1")) != nullptr;
            variablesAtAfter = Variables.size() == 1 && !CustomMethods.ActionsGroup.empty();
        }
        TZentrixForm::DoAction(action, modalForm, localVariables);
    }
};

bool PageEmpty(TZentrixForm& form) {
    // Empty means every content list of the page is gone: objects, variables, methods, events and
    // the show and close lists.
    return form.PanelObject->Objects.empty() && form.Variables.empty() && form.CustomMethods.ActionsGroup.empty() &&
           form.CustomEvents.ActionsGroup.empty() && form.OnShowActions.Actions.empty() &&
           form.OnCloseActions.Actions.empty();
}
} // namespace

TEST_F(PageLife, AClosedPageFreesItsObjectsVariablesMethodsEventsAndLists) {
    TestDialogs().AllowAny();
    TZentrixForm form;
    TMemoryStream blob(ClosingPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    Record(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(WaitFor([&] { return BoxTexts().contains("shown"); }));
    // A QPointer is held so that the control's deletion can be seen.
    QPointer<QWidget> button = ButtonOf(form);
    ASSERT_TRUE(button);
    ASSERT_EQ(form.Variables.size(), 1u);
    ASSERT_FALSE(form.CustomEvents.ActionsGroup.empty());

    EXPECT_TRUE(form.close());
    // A close from outside any action list frees the content straight away, so the checks follow
    // without waiting.
    EXPECT_EQ(BoxTexts(), (QStringList{"shown", "closed"}));
    EXPECT_TRUE(PageEmpty(form));
    EXPECT_EQ(form.GetZxObjectFromName(QStringLiteral("Button1")), nullptr);
    EXPECT_TRUE(button.isNull());  // the control went with its record
    ASSERT_TRUE(form.PanelObject);  // the empty root stays
}

TEST_F(PageLife, ACloseFromInsideThePagesOwnClickListFreesOnlyOnceTheListHasFinished) {
    TestDialogs().AllowAny();
    SelfClosingPage form;
    TMemoryStream blob(ClosingPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    Record(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(WaitFor([&] { return BoxTexts().contains("shown"); }));
    QWidget* button = ButtonOf(form);
    ASSERT_NE(button, nullptr);

    // The click runs the whole list before returning: the close and its actions happen inside it,
    // and after still runs once the window is hidden.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form.closedInList);
    EXPECT_FALSE(form.isVisible());
    // the rest of the list still had its objects and variables
    EXPECT_TRUE(form.objectsAtAfter);
    EXPECT_TRUE(form.variablesAtAfter);
    EXPECT_EQ(BoxTexts(), (QStringList{"shown", "closed", "after"}));
    // a second close before the deferred free does no close work again
    EXPECT_TRUE(form.close());
    EXPECT_EQ(BoxTexts(), (QStringList{"shown", "closed", "after"}));

    // The free is deferred until the list has finished, so the test waits for it.
    EXPECT_TRUE(WaitFor([&] { return PageEmpty(form); }));
    EXPECT_EQ(form.GetZxObjectFromName(QStringLiteral("Button1")), nullptr);

    // freed once: content loaded again after the close stays through a
    // further close
    TMemoryStream again(ClosingPage());
    // The same window can load a page again after its content was freed.
    ASSERT_TRUE(form.LoadFromStream(again, false));
    ASSERT_NE(form.GetZxObjectFromName(QStringLiteral("Button1")), nullptr);
    form.show();
    EXPECT_TRUE(form.close());
    // A free scheduled by the earlier close would have run within this wait; the content staying
    // in place shows that free was used up.
    QTest::qWait(50);
    EXPECT_NE(form.GetZxObjectFromName(QStringLiteral("Button1")), nullptr);
    EXPECT_EQ(form.Variables.size(), 1u);
}

TEST_F(PageLife, ACloseFreeWindowClosedFromItsOwnListGoesOnlyAfterTheList) {
    TestDialogs().AllowAny();
    // The window is made on the heap and watched through a QPointer because CloseFree deletes it
    // after the close.
    QPointer<SelfClosingPage> form = new SelfClosingPage;
    form->CloseFree = true;
    TMemoryStream blob(ClosingPage());
    ASSERT_TRUE(form->LoadFromStream(blob, false));
    Record(*form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    ASSERT_TRUE(WaitFor([&] { return BoxTexts().contains("shown"); }));
    QWidget* button = ButtonOf(*form);
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    // Right after the click the window still exists; its deletion waits until the list that closed
    // it has finished.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->closedInList);
    EXPECT_TRUE(form->objectsAtAfter);
    EXPECT_TRUE(WaitFor([&] { return form.isNull(); }));
}

namespace {
QByteArray StyledPage(TBorderStyle border, TBorderIcons icons, TFormStyle style, bool withIcon = false) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Styled"));
    page.Width = 300;
    page.Height = 200;
    page.BorderStyle = border;
    page.BorderIcons = icons;
    page.FormStyle = style;
    if (withIcon) {
        // A 16 x 16 filled image gives the page an icon, so the test can tell a page with an icon
        // from one without.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        page.Icon.SetGraphic(GraphicFromImage(TGraphicClass::PngImage, image));
    }
    return PageBlob(page);
}
} // namespace

TEST_F(PageLife, TheWindowTakesThePagesBorderIconsAndStyle) {
    using F = Qt::WindowType;
    const struct Row {
        const char* name;
        TBorderStyle border;
        TBorderIcons icons;
        TFormStyle style;
        Qt::WindowType type;
        Qt::WindowFlags on, off;
        bool fixed;
    } rows[] = {
        {"sizeable", bsSizeable, biSystemMenu | biMinimize | biMaximize, fsNormal, F::Window,
         F::WindowMinimizeButtonHint | F::WindowMaximizeButtonHint | F::WindowCloseButtonHint,
         F::FramelessWindowHint | F::WindowStaysOnTopHint, false},
        {"none on top", bsNone, biSystemMenu, fsStayOnTop, F::Window,
         F::FramelessWindowHint | F::WindowStaysOnTopHint, F::WindowCloseButtonHint, false},
        {"single", bsSingle, biSystemMenu | biMinimize, fsNormal, F::Window, F::WindowMinimizeButtonHint,
         F::WindowMaximizeButtonHint | F::WindowContextHelpButtonHint, true},
        {"dialog with help", bsDialog, biSystemMenu | biMinimize | biMaximize | biHelp, fsNormal, F::Dialog,
         F::WindowContextHelpButtonHint | F::WindowCloseButtonHint,
         F::WindowMinimizeButtonHint | F::WindowMaximizeButtonHint, true},
        {"no system menu", bsSizeable, biMinimize | biMaximize, fsNormal, F::Window, {},
         F::WindowCloseButtonHint | F::WindowMinimizeButtonHint | F::WindowMaximizeButtonHint, false},
        {"sizeable tool window", bsSizeToolWin, biSystemMenu | biMinimize, fsNormal, F::Tool,
         F::WindowCloseButtonHint, F::WindowMinimizeButtonHint, false},
        {"tool window", bsToolWindow, biSystemMenu, fsNormal, F::Tool, F::WindowCloseButtonHint, {}, true},
        // a single border that can be maximised cannot keep its size
        {"single, maximisable", bsSingle, biSystemMenu | biMaximize, fsNormal, F::Window,
         F::WindowMaximizeButtonHint, F::WindowMinimizeButtonHint, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TZentrixForm form;
        TMemoryStream blob(StyledPage(r.border, r.icons, r.style));
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        // The flags in on must all be present and those in off all absent. fixed says whether the
        // minimum and maximum sizes are equal, which the rows expect for single, dialog and tool
        // window borders unless a single border can be maximised.
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(form.windowType(), r.type);
        EXPECT_EQ(flags & r.on, r.on);
        EXPECT_EQ(flags & r.off, Qt::WindowFlags());
        EXPECT_EQ(form.size(), QSize(300, 200));
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), r.fixed);
        // a placement that stretches the window still may, border or not
        form.FormPosition = fpLeft;
        form.DoPosition();
        const QRect area = PageArea(fptScreen, QGuiApplication::primaryScreen());
        // The frame's height equals the area's, so fpLeft stretches a fixed border too; the check
        // after it shows the stretch did not undo the border's fixed size.
        EXPECT_EQ(form.frameGeometry().height(), area.height());
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), r.fixed);
    }

    // a fixed border gives way while the window is maximised, and keeps its
    // own size again once it is restored
    {
        TZentrixForm dialog;
        dialog.FadeSleep = [](int) {};
        // No fade waits and no show work, so maximising is the only thing that changes the window.
        dialog.CancelOnShowEvent = true;
        TMemoryStream blob(StyledPage(bsDialog, biSystemMenu, fsNormal));
        ASSERT_TRUE(dialog.LoadFromStream(blob, false));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.SetPageWindowState(Qt::WindowMaximized);
        // While the window is maximised the fixed size is lifted, so the window can take the
        // screen's size.
        EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
        ASSERT_TRUE(WaitFor([&] { return dialog.size() != QSize(300, 200); }));
        dialog.SetPageWindowState(Qt::WindowNoState);
        // Restoring sets the minimum and maximum back to the page's 300 x 200 at once; the
        // window's size follows later, hence the wait.
        EXPECT_EQ(dialog.minimumSize(), QSize(300, 200));
        EXPECT_EQ(dialog.maximumSize(), QSize(300, 200));
        EXPECT_TRUE(WaitFor([&] { return dialog.size() == QSize(300, 200); }));
    }

    // a page switch keeps the window's decoration; a new page takes its own
    // icon, or none
    TZentrixForm form;
    TMemoryStream first(StyledPage(bsNone, biSystemMenu, fsNormal, true));
    ASSERT_TRUE(form.LoadFromStream(first, false));
    EXPECT_FALSE(form.windowIcon().isNull());
    TMemoryStream second(StyledPage(bsSizeable, biSystemMenu, fsNormal));
    // Loading with true keeps the window's decoration. The first page's frameless border stays
    // although the second page is sizeable, but the icon follows the new page and is cleared.
    ASSERT_TRUE(form.LoadFromStream(second, true));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowIcon().isNull());
}

TEST_F(PageLife, TheTransparentColourIsCutOutOfTheWindow) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Shaped"));
    page.Width = 300;
    page.Height = 200;
    page.FormFade = false;
    page.TransparentColor = true;
    page.TransparentColorValue = clBtnFace;  // the root panel's colour
    auto edit = NewZxObject();
    edit->ObjectName = QStringLiteral("Edit1");
    edit->ObjectType = otEdit;
    edit->Left = 10;
    edit->Top = 10;
    edit->Width = 120;
    edit->Height = 24;
    edit->Properties = CreateKindBlock(otEdit);
    page.PanelObject->Objects.push_back(std::move(edit));
    TZentrixForm form;
    TMemoryStream blob(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The mask is made after the window is drawn, so the test waits for it to appear.
    ASSERT_TRUE(WaitFor([&] { return !form.mask().isEmpty(); }));
    // The edit spans 10 to 130 across and 10 to 34 down, so the point 60, 22 lies inside it. The
    // point 200, 150 lies only on the root panel, whose colour is the transparent one.
    EXPECT_TRUE(form.mask().contains(QPoint(60, 22)));     // inside the white edit
    EXPECT_FALSE(form.mask().contains(QPoint(200, 150)));  // the page's background

    // the shape follows what the window shows
    qobject_cast<QWidget*>(form.GetZxObjectFromName("Edit1")->ObjectControl.data())->hide();
    // Hiding the edit reshapes the mask without any call from the test.
    EXPECT_TRUE(WaitFor([&] { return !form.mask().contains(QPoint(60, 22)); }));

    // without the setting the whole window shows again
    form.TransparentColor = false;
    // The test calls UpdateTransparentMask itself after clearing the setting.
    form.UpdateTransparentMask();
    EXPECT_TRUE(form.mask().isEmpty());
}

TEST_F(PageLife, AnotherPageInAShownWindowTakesItsStyleWithoutShowingAgain) {
    TZentrixForm form;
    form.FadeSleep = [](int) {};
    TMemoryStream first(LifePage(List({Message("first shown")})));
    ASSERT_TRUE(form.LoadFromStream(first, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(WaitFor([&] { return BoxTexts().contains("first shown"); }));
    TPageFormBase other;
    other.InitForm(QStringLiteral("Other"));
    other.BorderStyle = bsNone;
    other.OnShowActions = List({Message("other shown")});
    TMemoryStream second(PageBlob(other));
    // A second page loaded with false into a shown window takes its border style at once, but it
    // does not run its show actions because the window is not shown again.
    ASSERT_TRUE(form.LoadFromStream(second, false));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.isVisible());
    QTest::qWait(60);
    // 60 ms gives deferred show work time to run, had any been started.
    EXPECT_FALSE(BoxTexts().contains("other shown"));
    form.close();
}

TEST_F(PageLife, APageWhoseObjectsFailToReadStillShowsItsRoot) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Broken"));
    QByteArray bytes = PageBlob(page);
    // a children count that the blob cannot hold
    const qsizetype at = WebFormObjectsPos;
    // The four bytes at WebFormObjectsPos must lie inside the blob before they are overwritten.
    ASSERT_LE(at + 4, bytes.size());
    bytes[at] = '\xff';
    bytes[at + 1] = '\xff';
    bytes[at + 2] = '\xff';
    bytes[at + 3] = '\x7f';
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    TZentrixForm form;
    TMemoryStream blob(bytes);
    // Reading fails, yet the root panel's control exists and is not hidden, and the page's title
    // is still set.
    EXPECT_FALSE(form.LoadFromStream(blob, false));
    auto* root = qobject_cast<QWidget*>(form.PanelObject->ObjectControl.data());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isHidden());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Broken"));
}

// A page whose close query fails: its error is shown once and the page stays
// open, as when the query refuses; once the query works the page closes.
class FailingQueryPage : public TZentrixForm {
public:
    bool fail = true;
    void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) override {
        // The failure is thrown before the base DoAction, so the query's box is never shown while
        // fail is set.
        if (action.Command == ctMessage && action.Param1 == QLatin1String("query") && fail)
            throw EActionError(QStringLiteral("The query failed"));
        TZentrixForm::DoAction(action, modalForm, localVariables);
    }
};

TEST_F(PageLife, AnErrorInTheCloseQueryKeepsThePageOpen) {
    FailingQueryPage form;
    TMemoryStream blob(LifePage({}, List({Message("closed")})));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    Record(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // The error is shown in exactly one dialog.
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_TRUE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("The query failed")));

    form.fail = false;
    // With fail cleared, the same page closes normally.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(BoxTexts().mid(1), (QStringList{"query", "closed"}));
}
