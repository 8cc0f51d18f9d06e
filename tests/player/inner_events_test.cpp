// Lists that an action runs on the spot (a menu item clicked by a method, an
// edit's change raised by a command) belong to the running chain: an error in
// them ends the calling list as well and is shown once. Events that reach a
// page from the event loop, also from the nested loop of a modal page, are
// entry points of their own.

#include "model/action_records.h"
#include "model/kind_block.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "player/catalogue_host.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {
const QString kError = QStringLiteral("Variable can not be found: \"~~missing\".");

TZxAction Failing() { return Action(ctAssign, QStringLiteral("~~missing"), QStringLiteral("1")); }

TZxActions Event(const QString& name, std::initializer_list<TZxAction> actions) {
    TZxActions l = List(actions);
    l.StringParam = name;
    return l;
}

// A page whose menu bar item "Boom" and whose edit's "OnChange" event both
// fail at their first action.
QByteArray FailingEventsPage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Inner events"));
    page.Width = 300;
    page.Height = 200;
    TMenuItem& boom = page.MainMenu->Add();
    boom.Caption = QStringLiteral("Boom");
    const TZxActions itemActions = List({Failing(), Message("rest of the item")});
    EXPECT_TRUE(ActionsToString(QStringLiteral("Boom"), &itemActions, boom.Hint));

    auto edit = NewZxObject();
    edit->ObjectName = QStringLiteral("Edit1");
    edit->ObjectType = otEdit;
    edit->Left = 10;
    edit->Top = 10;
    edit->Width = 120;
    edit->Height = 22;
    auto block = std::make_unique<TZxEditBlock>();
    block->CustomEvents.ActionsGroup = {Event(QStringLiteral("OnChange"), {Failing(), Message("rest of the change")})};
    edit->Properties = std::move(block);
    page.PanelObject->Objects.push_back(std::move(edit));
    return PageBlob(page);
}

QByteArray PlainPage(const QString& caption) {
    TPageFormBase page;
    page.InitForm(caption);
    page.FormFade = false;
    return PageBlob(page);
}

QLineEdit* EditOf(TZentrixForm& form) {
    TZxObject* o = form.GetZxObjectFromName(QStringLiteral("Edit1"));
    return o ? qobject_cast<QLineEdit*>(o->ObjectControl.data()) : nullptr;
}
} // namespace

class InnerEvents : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        IsDesigner = false;
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
        TMemoryStream s(FailingEventsPage());
        ASSERT_TRUE(form.LoadFromStream(s, false));
    }
    void TearDown() override {
        TerminateFlag = false;
        Project.Forms.clear();
        ModelTest::TearDown();
    }
    void Run(const TZxActions& actions) {
        TZxActions list = actions;
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    TZentrixForm form;
};

TEST_F(InnerEvents, AnErrorInAListRunByAnActionEndsTheCallingListWithOneBox) {
    const struct {
        const char* what;
        TZxAction action;
    } cases[] = {
        {"a menu item clicked by its method",
         Action(ctCallObjectMethod, QStringLiteral("Boom"), QStringLiteral("Click"), QStringLiteral("Boom"))},
        {"an edit changed by the set-text command", Command(ctSetObjectText, QStringLiteral("typed"), QStringLiteral("Edit1"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        // the error also ends the custom method and the branch around the action
        TZxAction branch = Command(ctIfThenElse, QStringLiteral("~go"), {}, -1);
        branch.Actions1 = List({c.action, Message("rest of the branch")});
        TZxActions list = List({branch, Message("after")});
        list.Variables.ArrayValue.push_back(BoolVar(QStringLiteral("go"), true));
        RunActionsFromEvent(&list, &form, &list.Variables);
        EXPECT_EQ(BoxTexts(), QStringList{kError});
        // a later event starts afresh
        Run(List({Message("later")}));
        EXPECT_EQ(BoxTexts(), (QStringList{kError, "later"}));
    }
    // the command itself did its work before the change event failed
    ASSERT_NE(EditOf(form), nullptr);
    EXPECT_EQ(EditOf(form)->text(), QStringLiteral("typed"));
}

TEST_F(InnerEvents, EventsFromTheUserAreEntryPointsOfTheirOwn) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    QAction* boom = form.MenuItemAction(form.MainMenu->Items(0));
    ASSERT_NE(boom, nullptr);
    boom->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{kError});
    QLineEdit* edit = EditOf(form);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(BoxTexts(), (QStringList{kError, kError}));
}

TEST_F(InnerEvents, AnErrorInAnEventOfAModalPagesLoopIsShownThereAndTheWaitingListGoesOn) {
    SetCatalogueHost(std::make_unique<TPlayerCatalogueHost>());
    AddProjectPage(QStringLiteral("Dialog"), PlainPage(QStringLiteral("Dialog")));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // from inside the modal page's loop: the user picks the failing item of
    // the page below, then the modal page closes
    QTimer::singleShot(50, &form, [this] {
        if (QAction* boom = form.MenuItemAction(form.MainMenu->Items(0))) boom->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* page = qobject_cast<TZentrixForm*>(w); page && page->IsModal) page->close();
    });
    TZxAction modal = Command(ctShowPageModal, QStringLiteral("Dialog"));
    modal.Actions1 = List({Message("after the modal page")});
    Run(List({modal, Message("after")}));
    EXPECT_EQ(BoxTexts(), (QStringList{kError, "after the modal page", "after"}));
    SetCatalogueHost(nullptr);
}
