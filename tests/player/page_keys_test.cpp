// The keyboard in a page window: Enter and Esc press the page's default and
// cancel buttons, Alt+letter opens the menu bar's menus, and Tab walks the
// controls in their order.

#include "model/action_records.h"
#include "model/kind_block.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "controls/object_control.h"
#include "model/object_records.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// Adds a top-level object of the kind with its creation block, one row below
// the objects added before; the caller fills the block.
template <typename Block> Block& AddObject(TPageFormBase& page, TObjectType type, const QString& name) {
    // Each object gets a fresh record at a fixed size of 120 x 30; only its kind, name and row
    // change from call to call.
    auto object = NewZxObject();
    object->ObjectName = name;
    object->ObjectType = type;
    object->Left = 10;
    // Rows are 40 pixels apart, counted from the objects already on the root panel: the third
    // object added, with two before it, gets Top 10 + 40 * 2 = 90.
    object->Top = 10 + 40 * static_cast<int>(page.PanelObject->Objects.size());
    object->Width = 120;
    object->Height = 30;
    auto block = std::make_unique<Block>();
    // The reference is taken before the block is moved into the record. Moving the unique_ptr
    // hands over the pointer, not the block, so the reference stays valid for the caller to fill.
    Block& result = *block;
    object->Properties = std::move(block);
    page.PanelObject->Objects.push_back(std::move(object));
    return result;
}

// The object added most recently, so a test can set its action lists right after AddObject, which
// returns only its block.
TZxObject& Last(TPageFormBase& page) { return *page.PanelObject->Objects.back(); }

class PageKeys : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // TerminateFlag is cleared on the way in and on the way out, so no test starts or leaves
        // with it set.
        TerminateFlag = false;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        // The window goes before the base fixture's teardown runs.
        form.reset();
        TerminateFlag = false;
        ModelTest::TearDown();
    }
    // Shows the page and waits until its window is the active one.
    void Show(TPageFormBase& page) {
        // The page is sized, serialised with PageBlob and read back into a new window, so the
        // window is built the way a stored page is loaded.
        page.Width = 300;
        page.Height = 320;
        TMemoryStream blob(PageBlob(page));
        form = std::make_unique<TZentrixForm>();
        ASSERT_TRUE(form->LoadFromStream(blob, false));
        form->show();
        form->activateWindow();
        // Keys are sent to whichever widget has the focus, so the tests need the window to be
        // active before they press anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QWidget* Control(const char* name) {
        // Null when no object has the name or when its control is not a widget.
        TZxObject* object = form->GetZxObjectFromName(QString::fromLatin1(name));
        return object ? qobject_cast<QWidget*>(object->ObjectControl.data()) : nullptr;
    }
    // Gives the control the focus and waits until it has it.
    void Focus(const char* name) {
        QWidget* w = Control(name);
        ASSERT_NE(w, nullptr) << name;
        // Focus can arrive after setFocus returns, hence the wait.
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(WaitFor([w] { return w->hasFocus(); })) << name;
    }
    // A key pressed and released on the control that has the focus.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the focused widget, the way a user's key would, rather than to a chosen
        // control.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    static QString Focused() {
        QWidget* w = QApplication::focusWidget();
        // An empty name means the focus is on a widget that is not a page object's control.
        TZxObject* object = w ? GetZxObjectFromControl(w) : nullptr;
        return object ? object->ObjectName : QString();
    }
    std::unique_ptr<TZentrixForm> form;
};
} // namespace

TEST_F(PageKeys, EnterPressesTheDefaultButtonAndEscTheCancelButtonWhereverTheFocusIs) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Keys"));
    AddObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit1"));
    // Default and Cancel are set on different buttons, and a third button has neither set here.
    // This checks that Enter and Esc do not simply fall to whichever button has the focus.
    auto& ok = AddObject<TZxStandardButtonBlock>(page, otStandardButton, QStringLiteral("OkButton"));
    ok.Caption = QStringLiteral("OK");
    ok.Default = true;
    Last(page).OnClickActions = List({Message("ok")});
    auto& cancel = AddObject<TZxStandardButtonBlock>(page, otStandardButton, QStringLiteral("CancelButton"));
    cancel.Caption = QStringLiteral("Cancel");
    cancel.Cancel = true;
    Last(page).OnClickActions = List({Message("cancel")});
    AddObject<TZxStandardButtonBlock>(page, otStandardButton, QStringLiteral("Other")).Caption = QStringLiteral("Other");
    Last(page).OnClickActions = List({Message("other")});
    Show(page);

    const struct Row {
        std::vector<const char*> focusPath;  // the focus goes through these, in order
        Qt::Key key;
        const char* pressed;
    } rows[] = {
        {{"Edit1"}, Qt::Key_Return, "ok"},
        {{"Edit1"}, Qt::Key_Enter, "ok"},  // the keypad's Enter
        // the default button had the focus and lost it: it stays the default
        {{"OkButton", "Edit1"}, Qt::Key_Return, "ok"},
        {{"OkButton", "CancelButton", "Edit1"}, Qt::Key_Return, "ok"},
        {{"Edit1"}, Qt::Key_Escape, "cancel"},
        {{"OkButton", "Edit1"}, Qt::Key_Escape, "cancel"},
        // a focused button answers Enter itself
        {{"Other"}, Qt::Key_Return, "other"},
        {{"OkButton", "Other"}, Qt::Key_Escape, "cancel"},
    };
    // Each row moves the focus along its path, so a button can have had the focus and lost it
    // before the key is pressed.
    for (const Row& r : rows) {
        std::string path;
        for (const char* name : r.focusPath) path += std::string(name) + " ";
        SCOPED_TRACE(path + QKeySequence(r.key).toString().toStdString());
        for (const char* name : r.focusPath) Focus(name);
        // Only the boxes shown after this mark count, and exactly one must appear; a second button
        // answering the same key would make the list longer.
        const qsizetype mark = BoxTexts().size();
        Key(r.key);
        EXPECT_EQ(BoxTexts().mid(mark), QStringList{QString::fromLatin1(r.pressed)});
    }
}

TEST_F(PageKeys, AltAndALetterOpensTheMenuBarsMenuOfThatLetter) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Menus"));
    // The item's name and its action list are written together into its Hint by ActionsToString,
    // and the test fails if that cannot be done.
    auto addItem = [](TMenuItem& parent, const char* caption, const char* name, const TZxActions& actions = {}) -> TMenuItem& {
        TMenuItem& item = parent.Add();
        item.Caption = QString::fromLatin1(caption);
        EXPECT_TRUE(ActionsToString(QString::fromLatin1(name), &actions, item.Hint));
        return item;
    };
    // The ampersand before a letter in a caption makes that letter the menu's Alt shortcut and the
    // item's key inside the open menu.
    TMenuItem& file = addItem(*page.MainMenu, "&File", "File");
    addItem(file, "&Open", "Open", List({Message("opened")}));
    TMenuItem& help = addItem(*page.MainMenu, "&Help", "Help");
    addItem(help, "&About", "About", List({Message("about")}));
    AddObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit1"));
    Show(page);

    const struct Row {
        Qt::Key menuKey, itemKey;
        const char* menu;
        const char* box;
    } rows[] = {{Qt::Key_F, Qt::Key_O, "&File", "opened"}, {Qt::Key_H, Qt::Key_A, "&Help", "about"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.menu);
        Focus("Edit1");
        Key(r.menuKey, Qt::AltModifier);
        // The menu opens as a popup, possibly after the key has returned, so the test waits for
        // one to appear before checking its title.
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromLatin1(r.menu));
        const qsizetype mark = BoxTexts().size();
        // The item key goes to the open menu itself rather than to the focused edit.
        QTest::keyClick(menu, r.itemKey);
        ASSERT_TRUE(WaitFor([&] { return BoxTexts().size() > mark; }));
        EXPECT_EQ(BoxTexts().mid(mark), QStringList{QString::fromLatin1(r.box)});
        // Choosing an item closes the popup again, so the next row starts with no menu open.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(PageKeys, TabWalksTheControlsAndTheDateTimePickerIsOneStopWhoseFieldsTakeTheArrowKeys) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Tabs"));
    AddObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit1"));
    // The memo has text so that a Tab pressed in it can be seen to leave that text unchanged.
    AddObject<TZxMemoBlock>(page, otMemo, QStringLiteral("Memo1")).Lines = QStringLiteral("text");
    AddObject<TZxDateTimePickerBlock>(page, otDateTimePicker, QStringLiteral("Picker1")).DateTime = 45000.0;
    AddObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit2"));
    Show(page);

    Focus("Edit1");
    QStringList forward, backward;
    // Three Tabs from Edit1 pass each later control once; three Backtabs then come back the same
    // way to Edit1.
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Tab);
        forward << Focused();
    }
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        backward << Focused();
    }
    EXPECT_EQ(forward, (QStringList{"Memo1", "Picker1", "Edit2"}));
    EXPECT_EQ(backward, (QStringList{"Picker1", "Memo1", "Edit1"}));
    // Tab in the memo left its text alone
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Control("Memo1"))->toPlainText(), QStringLiteral("text"));

    // in the picker Left and Right go from field to field, Up and Down change one
    auto* picker = qobject_cast<QDateTimeEdit*>(Control("Picker1"));
    ASSERT_NE(picker, nullptr);
    Focus("Edit1");
    // Two Tabs from Edit1 reach the picker through the memo, so the picker is entered as a Tab
    // stop, not by focusing it directly.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    const QDate start = picker->date();
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(picker->currentSectionIndex(), 1);
    // Up changes only the current field. The expected date is one day later, so the second field
    // is the day.
    Key(Qt::Key_Up);
    EXPECT_EQ(picker->date(), start.addDays(1));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);  // past the last field it stays there
    EXPECT_EQ(picker->currentSectionIndex(), picker->sectionCount() - 1);
    // Left from the last field moves back exactly one.
    Key(Qt::Key_Left);
    EXPECT_EQ(picker->currentSectionIndex(), picker->sectionCount() - 2);
}
