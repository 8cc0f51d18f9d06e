/*
 * Tests how the page window carries out command actions and call-object-method actions. Each test
 * builds a page blob, loads it into a TZentrixForm, and runs an action list through
 * RunActionsFromEvent as an event of the page would. It then checks the controls, the model
 * records, the menu and status panels, the page index, or the boxes recorded by the test dialogs.
 * Page switches and closes are expected to happen only from the event loop after the list, and
 * never while an action runs a nested event loop. TRecordingKind routes one method kind to
 * RecordingExecutor for a scope, which writes what it saw into the shared g_seen.
 */
#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "controls/choice_controls.h"
#include "controls/panel_control.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kind_block.h"
#include "model/kinds/choice.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Block must be the block type that CreateKindBlock makes for type, since the cast is static. The
// block sits behind the object's Properties pointer, so the returned reference stays valid after
// the object moves into the page's list.
template <typename Block> Block& AddObject(TPageFormBase& page, const QString& name, TObjectType type, int top) {
    auto object = NewZxObject();
    object->ObjectName = name;
    object->ObjectType = type;
    object->Left = 10;
    object->Top = top;
    object->Width = 120;
    object->Height = 22;
    object->Properties = CreateKindBlock(type);
    auto& block = static_cast<Block&>(*object->Properties);
    page.PanelObject->Objects.push_back(std::move(object));
    return block;
}

// A page with one object of each kind the commands change, two status panels
// and a Boolean page variable "~flag" (false).
QByteArray ObjectsPage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Objects"));
    page.Variables.push_back(BoolVar(QStringLiteral("flag"), false));
    page.StatusPanels = {TStatusPanel{taLeftJustify, QStringLiteral("zero"), 60},
                         TStatusPanel{taLeftJustify, QStringLiteral("one"), 60}};
    AddObject<TZxPanelBlock>(page, QStringLiteral("Panel1"), otPanel, 0);
    AddObject<TZxStandardButtonBlock>(page, QStringLiteral("Button1"), otStandardButton, 30).Caption = QStringLiteral("Press");
    AddObject<TZxSimpleTextBlock>(page, QStringLiteral("Label1"), otSimpleText, 60).Caption = QStringLiteral("label");
    AddObject<TZxEditBlock>(page, QStringLiteral("Edit1"), otEdit, 90).Text = QStringLiteral("edit");
    AddObject<TZxCheckBoxBlock>(page, QStringLiteral("Check1"), otCheckBox, 120).Caption = QStringLiteral("check");
    auto& radio = AddObject<TZxRadioButtonBlock>(page, QStringLiteral("Radio1"), otRadioButton, 150);
    radio.Caption = QStringLiteral("radio");
    // The radio button starts checked, so the "unselect" case has something to undo.
    radio.Checked = true;
    auto& list = AddObject<TZxListBoxBlock>(page, QStringLiteral("List1"), otListBox, 180);
    list.Items = QStringList{"a", "b", "c"};
    // The list starts on item 0, so selecting index 2 and unselecting both show a change.
    list.ItemIndex = 0;
    AddObject<TZxComboBoxBlock>(page, QStringLiteral("Combo1"), otComboBox, 240).Items = QStringList{"x", "y", "z"};
    AddObject<TZxMemoBlock>(page, QStringLiteral("Memo1"), otMemo, 270).Lines = QStringLiteral("memo");
    return PageBlob(page);
}

// A page with one label, for the page switches.
QByteArray LabelPage(const QString& label, const TZxActions& onShow = {}) {
    TPageFormBase page;
    page.InitForm(label);
    page.OnShowActions = onShow;
    // The label object has the page's own name, so GetZxObjectFromName(page name) tells which page
    // is loaded.
    AddObject<TZxSimpleTextBlock>(page, label, otSimpleText, 10).Caption = label;
    return PageBlob(page);
}

// Null when no object has the name or its control is not a T.
template <typename T> T* ControlOf(TZentrixForm& form, const QString& name) {
    TZxObject* object = form.GetZxObjectFromName(name);
    return object ? dynamic_cast<T*>(object->ObjectControl.data()) : nullptr;
}

// Command takes the text before the target, so the order is swapped here. optionInt carries a
// colour or an item index, and optionBool the enabled or visible value.
TZxAction SetObject(TCommandType c, const QString& target, const QString& text = {}, int optionInt = 0,
                    bool optionBool = false) {
    TZxAction a = Command(c, text, target, optionInt);
    a.OptionBool = optionBool;
    return a;
}

TZxAction CallObjectMethod(const QString& receiver, const QString& method, const QString& argumentLines) {
    return Action(ctCallObjectMethod, receiver, method, argumentLines);
}

// Waits (bounded) until the condition holds; false on time-out.
// What a replaced method kind saw, for the receiver tests.
struct TSeenCall {
    // Calls counts executor calls. Receiver is the object behind argument slot 0. Count is the
    // slot count the executor got. Body, when set, runs inside the executor with the same
    // arguments.
    int Calls = 0;
    QString Method;
    QObject* Receiver = nullptr;
    int Count = 0;
    std::function<void(TMethodArgs&, int)> Body;
};
// A global because the executor is a plain function with no context of its own.
TSeenCall g_seen;

// Records the call into g_seen, then runs Body if one is set; the trailing bool is ignored.
void RecordingExecutor(const QString& methodName, TMethodArgs& args, int count, bool) {
    ++g_seen.Calls;
    g_seen.Method = methodName;
    // Slot 0 is the receiver row of the argument lines.
    g_seen.Receiver = ReceiverObject(MethodSlot(args, count, 0));
    g_seen.Count = count;
    if (g_seen.Body) g_seen.Body(args, count);
}

// Installs the recording executor for a kind for the length of a scope.
class TRecordingKind {
public:
    // Clears g_seen and keeps the entry that ReplaceMethodKindEntry hands back, so the destructor
    // can put it back. A second live instance would clear g_seen again and, when it ends, restore
    // the recording entry instead of the real one.
    explicit TRecordingKind(int32_t kind) : kind_(kind) {
        g_seen = {};
        // Only the executor is given; the other two routines are null.
        former_ = ReplaceMethodKindEntry(kind, KindRoutines(nullptr, nullptr, &RecordingExecutor));
    }
    ~TRecordingKind() {
        ReplaceMethodKindEntry(kind_, former_);
        // g_seen is cleared again, so its Body, which captures test locals, is dropped before they
        // go out of scope.
        g_seen = {};
    }

private:
    int32_t kind_;
    TMethodKindEntry former_;
};
} // namespace

class PageCommands : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        IsDesigner = false;
        // AppScriptType is reset here too because the receiver test switches it to apstScript.
        Project.AppScriptType = apstNone;
        Project.Forms.clear();
        ModelTest::TearDown();
    }
    // Runs the actions as an event list of the page.
    static void Run(TZentrixForm& form, const TZxActions& actions) {
        // RunActionsFromEvent takes non-const pointers to the list and to its Variables, so a
        // local copy is run.
        TZxActions list = actions;
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    // Three pages "First", "Second", "Third"; the window shows page index.
    static void LoadThreePages(TZentrixForm& form, int index) {
        // Pages get indexes 0, 1 and 2. Only "Second" has a show action, "second shown". Callers
        // that reuse the project must clear Project.Forms first, and an ASSERT failure here
        // returns only from this helper.
        AddProjectPage(QStringLiteral("First"), LabelPage(QStringLiteral("First")));
        AddProjectPage(QStringLiteral("Second"), LabelPage(QStringLiteral("Second"), List({Message("second shown")})));
        AddProjectPage(QStringLiteral("Third"), LabelPage(QStringLiteral("Third")));
        ASSERT_TRUE(form.LoadPage(index));
    }
};

TEST_F(PageCommands, SetObjectCommandsChangeTheBuiltKindsAndLeaveOthersAlone) {
    TFont font{QStringLiteral("Courier New"), clRed, 17, 1, fsBold};
    TZxAction withFont = SetObject(ctSetObjectFont, QStringLiteral("Memo1"));
    withFont.Font = font;
    TZxAction buttonFont = SetObject(ctSetObjectFont, QStringLiteral("Button1"));
    buttonFont.Font = font;
    // No font is set on this action, and the "no font in the action" case expects Edit1's point
    // size not to become 17.
    TZxAction noFont = SetObject(ctSetObjectFont, QStringLiteral("Edit1"));  // no font in the action

    struct Case {
        const char* what;
        TZxAction action;
        std::function<bool(TZentrixForm&)> holds;
    };
    // Among the cases, a list box keeps its three items when given a text and a button shows no
    // filled background after a colour. A memo's "\r\n" becomes "\n". A colour reaches both the
    // edit's palette and its block's Color. An unknown name changes neither the edit nor the
    // status panels.
    const std::vector<Case> cases = {
        {"disable an edit", SetObject(ctSetObjectEnabled, "Edit1", {}, 0, false),
         [](TZentrixForm& f) { return !ControlOf<TZxEdit>(f, "Edit1")->isEnabled(); }},
        {"hide a button", SetObject(ctSetObjectVisible, "Button1", {}, 0, false),
         [](TZentrixForm& f) { return ControlOf<TZxStandardButton>(f, "Button1")->isHidden(); }},
        {"label text", SetObject(ctSetObjectText, "Label1", "new label"),
         [](TZentrixForm& f) { return ControlOf<TZxSimpleText>(f, "Label1")->text() == "new label"; }},
        {"button caption", SetObject(ctSetObjectText, "Button1", "Go"),
         [](TZentrixForm& f) { return ControlOf<TZxStandardButton>(f, "Button1")->Caption() == "Go"; }},
        {"edit text", SetObject(ctSetObjectText, "Edit1", "typed"),
         [](TZentrixForm& f) { return ControlOf<TZxEdit>(f, "Edit1")->text() == "typed"; }},
        {"check box caption", SetObject(ctSetObjectText, "Check1", "tick"),
         [](TZentrixForm& f) { return ControlOf<TZxCheckBox>(f, "Check1")->text() == "tick"; }},
        {"memo lines", SetObject(ctSetObjectText, "Memo1", "one\r\ntwo"),
         [](TZentrixForm& f) { return ControlOf<TZxMemo>(f, "Memo1")->toPlainText() == "one\ntwo"; }},
        {"panel caption", SetObject(ctSetObjectText, "Panel1", "heading"),
         [](TZentrixForm& f) { return ControlOf<TZxPanel>(f, "Panel1")->PanelBack().Caption() == "heading"; }},
        {"list box keeps its items on a text", SetObject(ctSetObjectText, "List1", "ignored"),
         [](TZentrixForm& f) { return ControlOf<TZxListBox>(f, "List1")->count() == 3; }},
        {"edit colour", SetObject(ctSetObjectColor, "Edit1", {}, clYellow),
         [](TZentrixForm& f) {
             auto* edit = ControlOf<TZxEdit>(f, "Edit1");
             return edit->palette().color(QPalette::Base) == ColorToQColor(clYellow) &&
                    static_cast<TZxEditBlock&>(*edit->ZxObject->Properties).Color == clYellow;
         }},
        {"panel colour", SetObject(ctSetObjectColor, "Panel1", {}, clLime),
         [](TZentrixForm& f) { return ControlOf<TZxPanel>(f, "Panel1")->Color() == clLime; }},
        {"a button keeps its colour", SetObject(ctSetObjectColor, "Button1", {}, clLime),
         [](TZentrixForm& f) { return !ControlOf<TZxStandardButton>(f, "Button1")->autoFillBackground(); }},
        {"memo font", withFont,
         [](TZentrixForm& f) {
             auto* memo = ControlOf<TZxMemo>(f, "Memo1");
             return memo->font().pointSize() == 17 && memo->font().bold() &&
                    static_cast<TZxMemoBlock&>(*memo->ZxObject->Properties).Font.Size == 17;
         }},
        {"button font", buttonFont,
         [](TZentrixForm& f) { return ControlOf<TZxStandardButton>(f, "Button1")->font().pointSize() == 17; }},
        {"no font in the action", noFont,
         [](TZentrixForm& f) { return ControlOf<TZxEdit>(f, "Edit1")->font().pointSize() != 17; }},
        {"select a check box", SetObject(ctSetObjectSelected, "Check1"),
         [](TZentrixForm& f) { return ControlOf<TZxCheckBox>(f, "Check1")->isChecked(); }},
        {"unselect a checked radio button", SetObject(ctSetObjectUnselected, "Radio1"),
         [](TZentrixForm& f) { return !ControlOf<TZxRadioButton>(f, "Radio1")->isChecked(); }},
        {"select the third list item", SetObject(ctSetObjectSelected, "List1", {}, 2),
         [](TZentrixForm& f) { return ControlOf<TZxListBox>(f, "List1")->ItemIndex() == 2; }},
        {"unselect the list", SetObject(ctSetObjectUnselected, "List1", {}, 2),
         [](TZentrixForm& f) { return ControlOf<TZxListBox>(f, "List1")->ItemIndex() == -1; }},
        {"select a combo item", SetObject(ctSetObjectSelected, "Combo1", {}, 1),
         [](TZentrixForm& f) { return ControlOf<TZxComboBox>(f, "Combo1")->ItemIndex() == 1; }},
        {"an unknown name does nothing", SetObject(ctSetObjectText, "Nobody", "x"),
         [](TZentrixForm& f) {
             return ControlOf<TZxEdit>(f, "Edit1")->text() == "edit" && f.StatusPanels[0].Text == "zero";
         }},
    };
    const QByteArray blob = ObjectsPage();
    // Each case loads a fresh window from the same blob, so no case sees another's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset and AllowAny empty BoxTexts, so the check after the run sees only boxes from this
        // case.
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZentrixForm form;
        TMemoryStream s(blob);
        ASSERT_TRUE(form.LoadFromStream(s, false));
        Run(form, List({c.action}));
        EXPECT_TRUE(c.holds(form));
        // No box means that no command raised an action error.
        EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join('|').toStdString();
    }
}

TEST_F(PageCommands, TextGoesToStatusPanelsByTheirListNameAndMenuItemsFollowTheCommands) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    TMenuItem& save = form.MainMenu->Add();
    // The hint carries the item's name "Save" followed by QChar(1), and the commands below address
    // the item by that name.
    save.Hint = QStringLiteral("Save") + QChar(1);
    save.Caption = QStringLiteral("Save");

    // "statusbar.panel0" is script-style and finds nothing under apstNone, so panel 0 keeps
    // "zero". Text, Enabled and Selected change the menu item; the colour command is included
    // without any check on its result.
    Run(form, List({SetObject(ctSetObjectText, "StatusBar - Panel[1]", "busy"),
                    SetObject(ctSetObjectText, "statusbar.panel0", "never"),
                    SetObject(ctSetObjectText, "Save", "Store"), SetObject(ctSetObjectEnabled, "Save", {}, 0, false),
                    SetObject(ctSetObjectSelected, "Save"), SetObject(ctSetObjectColor, "Save", {}, clRed)}));
    EXPECT_EQ(form.StatusPanels[0].Text, QStringLiteral("zero"));
    EXPECT_EQ(form.StatusPanels[1].Text, QStringLiteral("busy"));
    QStringList labels;
    for (QLabel* l : form.statusBar()->findChildren<QLabel*>())
        if (l->property("quellPanel").toBool()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("busy")));
    EXPECT_EQ(save.Caption, QStringLiteral("Store"));
    EXPECT_FALSE(save.Enabled);
    EXPECT_TRUE(save.Checked);
    // the menu bar shows the change once the event loop has run
    ASSERT_TRUE(WaitFor([&] { return !form.menuBar()->actions().isEmpty(); }));
    QAction* shown = form.menuBar()->actions().first();
    EXPECT_EQ(shown->text(), QStringLiteral("Store"));
    EXPECT_FALSE(shown->isEnabled());

    Run(form, List({SetObject(ctSetObjectUnselected, "Save"), SetObject(ctSetObjectVisible, "Save", {}, 0, false)}));
    EXPECT_FALSE(save.Checked);
    EXPECT_FALSE(save.Visible);
    EXPECT_TRUE(BoxTexts().isEmpty());

    // selecting a radio item unchecks the others of its group
    TMenuItem* radios[2] = {&form.MainMenu->Add(), &form.MainMenu->Add()};
    // Two radio items in group 3, with Tone0 checked; selecting Tone1 must uncheck Tone0.
    for (int i = 0; i < 2; ++i) {
        radios[i]->Hint = QStringLiteral("Tone%1").arg(i) + QChar(1);
        radios[i]->RadioItem = true;
        radios[i]->GroupIndex = 3;
        radios[i]->Checked = i == 0;
    }
    Run(form, List({SetObject(ctSetObjectSelected, "Tone1")}));
    EXPECT_FALSE(radios[0]->Checked);
    EXPECT_TRUE(radios[1]->Checked);
}

TEST_F(PageCommands, ModalResultAndWindowState) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // SetModalResult puts its option 2 into FormResult.
    Run(form, List({Command(ctSetModalResult, {}, {}, 2)}));
    EXPECT_EQ(form.FormResult, 2);

    const struct {
        int option;
        Qt::WindowState expected;
    } states[] = {{2, Qt::WindowMaximized}, {7, Qt::WindowMaximized}, {0, Qt::WindowNoState}};
    for (const auto& st : states) {
        SCOPED_TRACE(st.option);
        Run(form, List({Command(ctSetWindowState, {}, {}, st.option)}));
        // The mask compares only the maximized and minimized flags, so other state bits such as
        // active don't matter.
        EXPECT_EQ(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), st.expected);
    }
}

TEST_F(PageCommands, ClosePageClosesOnlyAfterTheListAndOnce) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    form.OnCloseActions = List({Message("closing")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Two closes in one list: the rest of the list runs first, the window closes once afterwards,
    // and OnCloseActions shows "closing" only one time.
    Run(form, List({Command(ctClosePage), Command(ctClosePage), Message("after close")}));
    // the rest of the list runs first
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(BoxTexts(), QStringList{"after close"});
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    // The extra 50 ms gives a second close time to show another "closing", which the next line
    // rules out.
    QTest::qWait(50);
    EXPECT_EQ(BoxTexts(), (QStringList{"after close", "closing"}));
}

TEST_F(PageCommands, PageSwitchesMoveWithinTheProjectsPages) {
    const struct {
        const char* what;
        int from;
        TZxAction action;
        int to;
    } cases[] = {
        {"next", 0, Command(ctNextPage), 1},
        {"next on the last page", 2, Command(ctNextPage), 2},
        {"previous", 2, Command(ctPreviousPage), 1},
        {"previous on the first page", 0, Command(ctPreviousPage), 0},
        {"first", 2, Command(ctFirstPage), 0},
        {"first on the first page", 0, Command(ctFirstPage), 0},
        {"last", 0, Command(ctLastPage), 2},
        {"last on the last page", 2, Command(ctLastPage), 2},
        {"go to by name", 0, Command(ctGoToPage, "Third"), 2},
        {"go to an unknown name", 1, Command(ctGoToPage, "Fourth"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty project, because LoadThreePages appends its three pages
        // again.
        Project.Forms.clear();
        TZentrixForm form;
        LoadThreePages(form, c.from);
        Run(form, List({c.action}));
        EXPECT_EQ(form.FormIndex, c.from);  // nothing before the event loop runs
        // When no change is expected, the wait is only 100 ms and its false result is ignored; the
        // next line decides.
        WaitFor([&] { return form.FormIndex != c.from; }, c.to == c.from ? 100 : 2000);
        EXPECT_EQ(form.FormIndex, c.to);
        const QString shown = Project.Forms[static_cast<size_t>(c.to)]->FormName;
        // The loaded page's label is named after the page, so finding it proves that page's
        // objects are in the window.
        EXPECT_NE(form.GetZxObjectFromName(shown), nullptr);
    }
}

TEST_F(PageCommands, TwoSwitchesInOneListShowTheSecondPageWithoutItsShowActions) {
    TZentrixForm form;
    LoadThreePages(form, 0);
    const QString caption = form.windowTitle();
    // Of two switches in one list only the last takes effect, and "Second" arrives without running
    // its show action ("second shown").
    Run(form, List({Command(ctGoToPage, "Third"), Command(ctGoToPage, "Second")}));
    ASSERT_TRUE(WaitFor([&] { return form.FormIndex == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(form.FormIndex, 1);
    EXPECT_NE(form.GetZxObjectFromName(QStringLiteral("Second")), nullptr);
    EXPECT_EQ(form.GetZxObjectFromName(QStringLiteral("First")), nullptr);
    EXPECT_TRUE(BoxTexts().isEmpty());
    // The window had a title from the first page before the switches.
    EXPECT_NE(caption, QString());
}

TEST_F(PageCommands, PageSwitchesDoNothingInTheDesigner) {
    TZentrixForm form;
    LoadThreePages(form, 0);
    // IsDesigner stays set until TearDown resets it.
    IsDesigner = true;
    Run(form, List({Command(ctNextPage), Command(ctGoToPage, "Third"), Command(ctLastPage)}));
    QTest::qWait(100);
    EXPECT_EQ(form.FormIndex, 0);
}

TEST_F(PageCommands, ASwitchWaitsWhileAnActionOfThePageRunsANestedEventLoop) {
    TZentrixForm form;
    LoadThreePages(form, 0);
    // The form kind's executor is replaced, so the call "Wait" on "~Form" reaches
    // RecordingExecutor, whose Body runs the event loop for 100 ms.
    TRecordingKind formKind(mkForm);
    bool firstPageKeptDuringTheWait = false;
    g_seen.Body = [&](TMethodArgs&, int) {
        // as a box or a modal page would: the event loop runs inside the action
        QTest::qWait(100);
        // During that nested loop the queued switch must not have happened: still index 0, with
        // the "First" label present.
        firstPageKeptDuringTheWait = form.FormIndex == 0 && form.GetZxObjectFromName(QStringLiteral("First"));
    };
    Run(form, List({Command(ctNextPage), CallObjectMethod("~Form", "Wait", "~Form")}));
    EXPECT_EQ(g_seen.Calls, 1);
    EXPECT_TRUE(firstPageKeptDuringTheWait);
    // Once the action returns, the queued switch to index 1 happens.
    ASSERT_TRUE(WaitFor([&] { return form.FormIndex == 1; }));
    EXPECT_NE(form.GetZxObjectFromName(QStringLiteral("Second")), nullptr);
}

TEST_F(PageCommands, ACloseWaitsWhileAnActionOfThePageRunsANestedEventLoop) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TRecordingKind formKind(mkForm);
    bool openDuringTheWait = false;
    // Body runs the event loop for 100 ms; the close queued before the call must not hide the
    // window meanwhile.
    g_seen.Body = [&](TMethodArgs&, int) {
        QTest::qWait(100);
        openDuringTheWait = form.isVisible();
    };
    Run(form, List({Command(ctClosePage), CallObjectMethod("~Form", "Wait", "~Form")}));
    EXPECT_TRUE(openDuringTheWait);
    EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }));
}

TEST_F(PageCommands, CallObjectMethodHandsTheReceiverAndTheArgumentVariables) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    TMenuItem& save = form.MainMenu->Add();
    save.Hint = QStringLiteral("Save") + QChar(1);

    // an object: its control, with the generic methods of the catalogue;
    // the result lands in the page variable named in the argument lines
    Run(form, List({CallObjectMethod("Edit1", "SetEnabled", "Edit1\nfalse"),
                    CallObjectMethod("Edit1", "GetEnabled", "Edit1\n~flag"),
                    CallObjectMethod("Save", "SetVisible", "Save\nfalse")}));
    EXPECT_FALSE(ControlOf<TZxEdit>(form, "Edit1")->isEnabled());
    EXPECT_FALSE(form.GetVariable(QStringLiteral("~flag"))->BoolValue());
    EXPECT_FALSE(save.Visible);
    EXPECT_TRUE(BoxTexts().isEmpty());
    Run(form, List({CallObjectMethod("Edit1", "SetEnabled", "Edit1\ntrue"),
                    CallObjectMethod("Edit1", "GetEnabled", "Edit1\n~flag")}));
    EXPECT_TRUE(form.GetVariable(QStringLiteral("~flag"))->BoolValue());

    // Receivers resolve according to the syntax: "~Form" in list syntax, "FORM" in script syntax.
    // "form" in list syntax counts as an object name and finds nothing. Panels go by "StatusBar -
    // Panel[1]" or "StatusBar.Panel1". A missing panel or unknown name calls nothing.
    const struct {
        const char* what;
        TAppScriptType syntax;
        int32_t kind;
        QString receiver;
        bool called;
    } cases[] = {
        {"~Form is this page", apstNone, mkForm, "~Form", true},
        {"form in script syntax", apstScript, mkForm, "FORM", true},
        {"form is an object name in list syntax", apstNone, mkForm, "form", false},
        {"status panel by its list name", apstNone, mkStatusBarPanel, "StatusBar - Panel[1]", true},
        {"status panel by its script name", apstScript, mkStatusBarPanel, "StatusBar.Panel1", true},
        {"a panel that does not exist", apstNone, mkStatusBarPanel, "StatusBar - Panel[5]", false},
        {"an unknown receiver", apstNone, mkForm, "Nobody", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Project.AppScriptType = c.syntax;
        // A new recording entry for each case is restored when the case ends, before the next one
        // starts.
        TRecordingKind kind(c.kind);
        QString panelText;
        g_seen.Body = [&](TMethodArgs& args, int count) {
            // For a panel receiver, the panel's text is taken, which should be "one" for Panel[1].
            if (auto* panel = ReceiverAs<TStatusPanelReceiver>(MethodSlot(args, count, 0))) panelText = panel->Target.Text;
            // a result written into the argument's variable
            if (TVariable* out = MethodSlot(args, count, 1)) out->SetBool(true);
        };
        // Script syntax names the page variable without the leading "~".
        const QString flagName = c.syntax == apstScript ? QStringLiteral("flag") : QStringLiteral("~flag");
        const PVariable flag = form.GetVariable(flagName);
        ASSERT_NE(flag, nullptr);
        flag->SetBool(false);
        // The first argument row is only a placeholder; the receiver comes from the action's
        // receiver. The executor gets two slots: that row and the flag variable.
        Run(form, List({CallObjectMethod(c.receiver, "Probe", "receiver row\n" + flagName)}));
        EXPECT_EQ(g_seen.Calls, c.called ? 1 : 0);
        // A case that makes no call has nothing more to check.
        if (!c.called) continue;
        EXPECT_EQ(g_seen.Method, QStringLiteral("Probe"));
        EXPECT_EQ(g_seen.Count, 2);
        EXPECT_TRUE(flag->BoolValue());
        if (c.kind == mkForm) { EXPECT_EQ(g_seen.Receiver, static_cast<QObject*>(&form)); }
        else EXPECT_EQ(panelText, QStringLiteral("one"));
    }
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(PageCommands, CommandsOnMissingObjectsDoNothingAndOthersGoToTheApplication) {
    TZentrixForm form;
    TMemoryStream s(ObjectsPage());
    ASSERT_TRUE(form.LoadFromStream(s, false));
    // The grid page commands, with no grid on the page, and PrintChart on the unknown "Chart1"
    // show no box at all. The two messages still show, in order.
    Run(form, List({Command(ctDBGridNextPage), Command(ctDBGridPriorPage), Message("app command"),
                    Command(ctPrintChart, "Chart1"), Message("after")}));
    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("app command"), QStringLiteral("after")}));
}
