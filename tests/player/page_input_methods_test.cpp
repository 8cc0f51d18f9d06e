// Methods of the input and button kinds called by a page's own actions.

#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <gtest/gtest.h>

class PageInputMethods : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // TerminateFlag is a global that both SetUp and TearDown clear, so each test starts and
        // ends with it false.
        TerminateFlag = false;
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        ModelTest::TearDown();
    }
};

TEST_F(PageInputMethods, ClickRunsTheButtonsOnClickOnceWithinTheRunningList) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Buttons"));
    AddButton(page, QStringLiteral("Press")).OnClickActions = List({Message("clicked")});
    TZentrixForm form;
    TMemoryStream blob(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TZxActions list = List({Message("before"),
                            Action(ctCallObjectMethod, QStringLiteral("Button1"), QStringLiteral("Click"),
                                   QStringLiteral("Button1")),
                            Message("after")});
    // The list runs as if from an event, with its own Variables. The Click call in its middle runs
    // Button1's OnClickActions inline, so the boxes must read before, clicked, after, with clicked
    // shown exactly once.
    RunActionsFromEvent(&list, &form, &list.Variables);
    EXPECT_EQ(BoxTexts(), (QStringList{"before", "clicked", "after"}));

}
