// The Form, MenuItem and StatusBarPanel kinds on a loaded page: each call is
// a call-object-method action run on the page, as a designed action would.

#include "catalogue/method_kinds.h"
#include "model/action_records.h"
#include "model/kind_block.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds a child item under parent and returns the new item, which parent's item list owns. The name
// is stored with the action list in Hint by ActionsToString, not in Caption, and the tests later
// find the items under names such as "Options - Auto". EXPECT rather than ASSERT lets a failed
// serialisation still return the item, so the page goes on being built.
TMenuItem& AddItem(TMenuItem& parent, const QString& caption, const QString& name, const TZxActions& actions = {}) {
    TMenuItem& item = parent.Add();
    item.Caption = caption;
    EXPECT_TRUE(ActionsToString(name, &actions, item.Hint));
    return item;
}

// A page "Catalogue" with a string variable "cap", a Boolean "flag", a
// menu Options: Open (shows a box "opened"), Auto (auto-check), Red and Green
// (radio group 1, Red checked), two status panels, and a show action that
// shows a box "shown".
QByteArray CataloguePage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Catalogue"));
    page.Width = 320;
    page.Height = 200;
    page.Variables.push_back(NewVariable(QStringLiteral("cap"), vtString));
    // The flag starts false, so a GetChecked or GetEnabled that writes true shows up in the
    // MenuItem table's state.
    page.Variables.push_back(BoolVar(QStringLiteral("flag"), false));
    // SetUp waits for this "shown" box to know that the page has finished showing.
    page.OnShowActions = List({Message("shown")});
    TMenuItem& options = AddItem(*page.MainMenu, "&Options", "Options");
    AddItem(options, "Open", "Open", List({Message("opened")}));
    // AutoCheck makes a Click toggle the item, as the "Click of an auto-check item toggles it" row
    // expects ("auto 11" becomes "auto 00").
    AddItem(options, "Auto", "Auto").AutoCheck = true;
    // Red and Green are radio items sharing GroupIndex 1, so checking one clears the other; Red
    // starts checked.
    for (auto [caption, checked] : {std::pair{"Red", true}, {"Green", false}}) {
        TMenuItem& radio = AddItem(options, caption, caption);
        radio.RadioItem = true;
        radio.GroupIndex = 1;
        radio.Checked = checked;
    }
    // Two panels let index 1 and index 0 be addressed separately, each 60 wide with the texts
    // "zero" and "one".
    page.StatusPanels = {TStatusPanel{taLeftJustify, QStringLiteral("zero"), 60},
                         TStatusPanel{taLeftJustify, QStringLiteral("one"), 60}};
    return PageBlob(page);
}

// A bare page with only a caption; the fixture adds it as the "Second" target of GoToForm.
QByteArray LabelPage(const QString& caption) {
    TPageFormBase page;
    page.InitForm(caption);
    return PageBlob(page);
}

// The argument lines must begin with the receiver row; RunTable adds that row itself before the
// table's arguments.
TZxAction Call(const QString& receiver, const QString& method, const QString& argumentLines) {
    return Action(ctCallObjectMethod, receiver, method, argumentLines);
}

// One call of a table: the receiver, the method, the argument lines after
// the receiver row, and the page's state afterwards as `state` writes it.
struct TPageCall {
    const char* label;
    const char* receiver;
    const char* method;
    // The lines after the receiver row, separated by "\n"; a lone "~" stands for an omitted
    // argument, as in the "SetCaption omitted" rows.
    const char* arguments;
    const char* expected;        // state afterwards
    const char* error = nullptr;  // the box of the action error, if any
};

} // namespace

class PageCatalogue : public ModelTest {
protected:
    // Loads project page 0 ("Catalogue") into a shown window and waits for its show action, so
    // every test starts on a fully shown page with no new boxes.
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        // apstNone makes receivers and variables go by list-syntax names such as "~Form", "~cap"
        // and "StatusBar - Panel[1]".
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
        AddProjectPage(QStringLiteral("Catalogue"), CataloguePage());
        AddProjectPage(QStringLiteral("Second"), LabelPage(QStringLiteral("Second page")));
        // Index 0 is "Catalogue" because it was appended first.
        ASSERT_TRUE(form.LoadPage(0));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(WaitFor([] { return BoxTexts().contains(QStringLiteral("shown")); }));
        // The mark is taken after the "shown" box, so NewBoxes never counts it.
        mark_ = BoxTexts().size();
    }
    void TearDown() override {
        // The pages added in SetUp are removed, so the next test's indexes 0 and 1 are its own.
        Project.Forms.clear();
        TerminateFlag = false;
        ModelTest::TearDown();
    }
    void Run(const TZxActions& actions) {
        // RunActionsFromEvent takes non-const pointers to the list and to its Variables, so a
        // local copy is run.
        TZxActions list = actions;
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    // Runs each call on the page and compares the state that follows.
    void RunTable(const std::vector<TPageCall>& calls, const std::function<QString()>& state) {
        for (const auto& c : calls) {
            SCOPED_TRACE(c.label);
            // Moving the mark per row limits NewBoxes, and the error check, to the boxes of this
            // call alone.
            mark_ = BoxTexts().size();
            const QString receiver = QString::fromUtf8(c.receiver);
            // For the row "~Form", "SetCaption", "New title" this runs receiver "~Form", method
            // "SetCaption" and argument lines "~Form\nNew title".
            Run(List({Call(receiver, QString::fromUtf8(c.method), receiver + QStringLiteral("\n") + QString::fromUtf8(c.arguments))}));
            QTest::qWait(20);  // the menu is rebuilt from the event loop
            // Expects exactly the row's error box when it names one, otherwise no box at all.
            EXPECT_EQ(NewBoxes(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
            EXPECT_EQ(state(), QString::fromUtf8(c.expected));
        }
    }
    TMenuItem& Item(const char* name) {
        // Looks the item up by its menu name, such as "Options - Red".
        TMenuItem* item = form.GetMenuItemFromName(QString::fromUtf8(name));
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    QString Var(const char* name) {
        const PVariable v = form.GetVariable(QString::fromUtf8(name));
        if (!v) return QStringLiteral("<none>");
        return v->VarType == vtBoolean ? (v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false")) : v->StringValue;
    }
    // The texts of the boxes shown since the last mark.
    QStringList NewBoxes() const { return BoxTexts().mid(mark_); }
    TZentrixForm form;
    // Index into BoxTexts from which NewBoxes starts.
    qsizetype mark_ = 0;
};

TEST_F(PageCatalogue, FormMethods) {
    // State is "title|cap|CanClose", with the Boolean printed as 1 or 0; after the first row it
    // reads "New title||1" because cap is still empty.
    const auto state = [&] {
        return QStringLiteral("%1|%2|%3").arg(form.windowTitle(), Var("~cap")).arg(form.OnCloseQuery_CanClose);
    };
    // Rows run in order and each sees the previous row's state: GetCaption copies the title into
    // cap, a Boolean variable as source gives the type error and leaves the title, "false" and
    // "TRUE" are both read as Booleans, and a lower-case method name changes nothing and shows no
    // box.
    RunTable({
        {"SetCaption", "~Form", "SetCaption", "New title", "New title||1"},
        {"GetCaption into a page variable", "~Form", "GetCaption", "~cap", "New title|New title|1"},
        {"SetCaption from a variable", "~Form", "SetCaption", "~cap", "New title|New title|1"},
        {"SetCaption omitted changes nothing", "~Form", "SetCaption", "~", "New title|New title|1"},
        {"SetCaption of a Boolean variable", "~Form", "SetCaption", "~flag", "New title|New title|1",
         "Invalid variable type: \"flag\"."},
        {"OnCloseQuery_Set_CanClose", "~Form", "OnCloseQuery_Set_CanClose", "false", "New title|New title|0"},
        {"OnCloseQuery_Set_CanClose back", "~Form", "OnCloseQuery_Set_CanClose", "TRUE", "New title|New title|1"},
        {"lower-case names match no method", "~Form", "setcaption", "Other", "New title|New title|1"},
    }, state);
}

// Showing the page again with SetVisible must not rerun its show actions, so no new "shown" box
// comes within 200 ms.
TEST_F(PageCatalogue, FormSetVisibleRunsNoShowActionsAndCloseClosesLater) {
    Run(List({Call("~Form", "SetVisible", "~Form\nfalse")}));
    EXPECT_FALSE(form.isVisible());
    Run(List({Call("~Form", "SetVisible", "~Form\ntrue")}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.CancelOnShowEvent);
    QTest::qWait(200);
    EXPECT_FALSE(NewBoxes().contains(QStringLiteral("shown")));
    // in the designer nothing happens
    IsDesigner = true;
    Run(List({Call("~Form", "SetVisible", "~Form\nfalse")}));
    IsDesigner = false;
    EXPECT_TRUE(form.isVisible());
    // the close waits for the list that asked for it
    bool visibleAfterClose = false;
    // Close is deferred: the window is still visible when Run returns and hides only once the
    // event loop runs.
    Run(List({Call("~Form", "Close", "~Form")}));
    visibleAfterClose = form.isVisible();
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }));
}

TEST_F(PageCatalogue, FormGoToFormSwitchesThePageLater) {
    // An unknown page name leaves the index at 0 even after the event loop has run.
    Run(List({Call("~Form", "GoToForm", "~Form\nnowhere")}));
    QTest::qWait(100);
    EXPECT_EQ(form.FormIndex, 0);
    // "SECOND" finds the page "Second" regardless of case, but the switch happens only from the
    // event loop; that page has no show actions, so no box appears.
    Run(List({Call("~Form", "GoToForm", "~Form\nSECOND")}));
    EXPECT_EQ(form.FormIndex, 0);
    EXPECT_TRUE(WaitFor([&] { return form.FormIndex == 1; }));
    EXPECT_TRUE(NewBoxes().isEmpty());
}

TEST_F(PageCatalogue, MenuItemMethods) {
    const auto checked = [&](const char* name) {
        // Each item gives two digits, the model's Checked and then its QAction's checked state, so
        // "11" means both agree and "00" that both are off.
        QAction* action = form.MenuItemAction(Item(name));
        return QStringLiteral("%1%2").arg(Item(name).Checked).arg(action && action->isChecked());
    };
    const auto state = [&] {
        return QStringLiteral("auto %1 red %2 green %3 open %4|%5|%6")
            .arg(checked("Options - Auto"), checked("Options - Red"), checked("Options - Green"))
            .arg(Item("Options - Open").Enabled)
            .arg(Var("~flag"), NewBoxes().join(','));
    };
    // Checking Green turns Red to "00", and GetChecked of Red then writes false. The bad constant
    // "yes" shows its error box, which state also lists because it reads NewBoxes. Click runs
    // Open's actions ("opened") only while Open is enabled.
    RunTable({
        {"SetChecked", "Options - Auto", "SetChecked", "true", "auto 11 red 11 green 00 open 1|false|"},
        {"GetChecked", "Options - Auto", "GetChecked", "~flag", "auto 11 red 11 green 00 open 1|true|"},
        {"SetChecked of a radio item unchecks its group", "Options - Green", "SetChecked", "true",
         "auto 11 red 00 green 11 open 1|true|"},
        {"GetChecked of the unchecked radio item", "Options - Red", "GetChecked", "~flag",
         "auto 11 red 00 green 11 open 1|false|"},
        {"SetChecked with a bad constant", "Options - Auto", "SetChecked", "yes",
         "auto 11 red 00 green 11 open 1|false|Invalid integer value: \"yes\".", "Invalid integer value: \"yes\"."},
        {"Click runs the item's actions", "Options - Open", "Click", "", "auto 11 red 00 green 11 open 1|false|opened",
         "opened"},
        {"Click of an auto-check item toggles it", "Options - Auto", "Click", "", "auto 00 red 00 green 11 open 1|false|"},
        {"SetEnabled through the frame", "Options - Open", "SetEnabled", "false",
         "auto 00 red 00 green 11 open 0|false|"},
        {"Click of a disabled item does nothing", "Options - Open", "Click", "", "auto 00 red 00 green 11 open 0|false|"},
        {"GetEnabled through the frame", "Options - Open", "GetEnabled", "~flag",
         "auto 00 red 00 green 11 open 0|false|"},
    }, state);
}

TEST_F(PageCatalogue, StatusBarPanelMethods) {
    const auto state = [&] {
        QLabel* label = form.StatusPanelLabel(1);
        return QStringLiteral("%1|%2|%3").arg(form.StatusPanels[1].Text, label ? label->text() : QStringLiteral("<none>"),
                                              Var("~cap"));
    };
    // State is "model text|label text|cap". Changes to Panel[0] are checked only through cap and
    // the final assertion. GetVisible, a generic method, neither changes anything nor shows an
    // error box for a panel.
    RunTable({
        {"GetCaption", "StatusBar - Panel[1]", "GetCaption", "~cap", "one|one|one"},
        {"SetCaption", "StatusBar - Panel[1]", "SetCaption", "busy", "busy|busy|one"},
        {"SetCaption from a variable", "StatusBar - Panel[1]", "SetCaption", "~cap", "one|one|one"},
        {"SetCaption omitted", "StatusBar - Panel[1]", "SetCaption", "~", "one|one|one"},
        {"SetCaption of a Boolean variable", "StatusBar - Panel[1]", "SetCaption", "~flag", "one|one|one",
         "Invalid variable type: \"flag\"."},
        {"another panel", "StatusBar - Panel[0]", "SetCaption", "first", "one|one|one"},
        {"GetCaption of the other panel", "StatusBar - Panel[0]", "GetCaption", "~cap", "one|one|first"},
        {"the generic methods are not the panel's", "StatusBar - Panel[1]", "GetVisible", "~cap", "one|one|first"},
    }, state);
    EXPECT_EQ(form.StatusPanels[0].Text, QStringLiteral("first"));
}
