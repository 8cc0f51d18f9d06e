/*
 * Tests how a loaded page turns its menu records into live Qt menus, popup menus and a status bar.
 * Each test loads a blob built by MenuPage into the fixture's form. It then either triggers the
 * QAction that MenuItemAction returns for a record or sends real key and context-menu events.
 * Afterwards it checks the message texts that BoxTexts collects and the state of the live actions
 * and labels. A change to a record reaches its live action or label only through RefreshMenuItem,
 * SetMenuItemChecked, RefreshStatusPanel or RefreshStatusBar. The fixture resets TerminateFlag and
 * the project variables around every test because both are shared between tests.
 */
#include "model/action_records.h"
#include "model/kind_block.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QPointer>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <gtest/gtest.h>

namespace {
// Modifier bits of a TShortCut, ORed with a key code below 0x100; ShortcutCodesMapToKeySequences
// pairs such codes with the Qt sequences they must give.
constexpr TShortCut kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

// An item whose hint carries its name and its click actions.
TMenuItem& AddItem(TMenuItem& parent, const QString& caption, const QString& name, const TZxActions& actions = {}) {
    TMenuItem& item = parent.Add();
    item.Caption = caption;
    // EXPECT rather than ASSERT, since a fatal assertion can only return from a function returning
    // void.
    EXPECT_TRUE(ActionsToString(name, &actions, item.Hint));
    return item;
}

// Only File - Open runs this, so an "opened" box means the menu bar, not the popup, handled the
// click or key.
TZxActions Opened() { return List({Message("opened")}); }

// A page whose menu bar is
//   &File: &Open (Ctrl+O, default), -, E&xit (disabled), Hidden (invisible)
//   &Options (its actions disable Auto): Auto (auto-check), Fixed (checked, no auto-check),
//             Red, Green (radio group 1, Red checked), Big (radio group 2, checked)
//   &Help (an item of the bar itself)
// with a button Button1 whose popup menu has an Open item with the same
// shortcut as File - Open (Ctrl+O) and actions of its own, and the given
// status panels.
QByteArray MenuPage(const std::vector<TStatusPanel>& panels = {}, int statusBarHeight = 19) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Menus"));
    TMenuItem& file = AddItem(*page.MainMenu, "&File", "File");
    TMenuItem& open = AddItem(file, "&Open", "Open", Opened());
    open.ShortCut = kCtrl | 'O';
    open.Default = true;
    AddItem(file, "-", "N1");
    AddItem(file, "E&xit", "Exit", List({Message("exit")})).Enabled = false;
    AddItem(file, "Hidden", "Hidden").Visible = false;

    // The target is named by its list-syntax path, which resolves because SetUp selects apstNone;
    // opening Options therefore leaves Auto disabled.
    TZxAction disableAuto = Command(ctSetObjectEnabled, {}, QStringLiteral("Options - Auto"));
    disableAuto.OptionBool = false;
    TMenuItem& options = AddItem(*page.MainMenu, "&Options", "Options", List({Message("options opened"), disableAuto}));
    AddItem(options, "Auto", "Auto").AutoCheck = true;
    AddItem(options, "Fixed", "Fixed").Checked = true;
    // Red and Green share group 1, so checking one unchecks the other; Big is alone in group 2 and
    // neither touches it.
    for (auto [caption, group, checked] : {std::tuple{"Red", 1, true}, {"Green", 1, false}, {"Big", 2, true}}) {
        TMenuItem& radio = AddItem(options, caption, caption);
        radio.RadioItem = true;
        radio.GroupIndex = static_cast<uint8_t>(group);
        radio.AutoCheck = true;
        radio.Checked = checked;
    }
    AddItem(*page.MainMenu, "&Help", "Help", List({Message("help")}));

    TZxObject& button = AddButton(page, QStringLiteral("Press"));
    // The popup item reuses Ctrl+O with its own message, so the box text tells which of the two
    // menus took the key.
    button.PopupMenu = std::make_unique<TMenuItem>();
    AddItem(*button.PopupMenu, "&Open", "Open", List({Message("popup open")})).ShortCut = kCtrl | 'O';

    page.StatusPanels = panels;
    page.StatusBarHeight = statusBarHeight;
    return PageBlob(page);
}

// Returns the captions of the checked sub-items in order, and fails the test for any item whose
// live action is missing or whose checked state differs from the record's Checked.
QStringList CheckedStates(const TZentrixForm& form, const TMenuItem& parent) {
    QStringList states;
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = parent.Items(i);
        QAction* action = form.MenuItemAction(item);
        EXPECT_NE(action, nullptr) << item.Caption.toStdString();
        if (!action) continue;
        // the record and the live action agree
        EXPECT_EQ(action->isChecked(), item.Checked) << item.Caption.toStdString();
        if (item.Checked) states << item.Caption;
    }
    return states;
}

// Sends a mouse context-menu event at (5, 5) and returns the first QMenu child of the widget, or
// null if none was created.
QMenu* OpenContextMenu(QWidget* w) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &event);
    return w->findChild<QMenu*>();
}
} // namespace

class PageMenus : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        // apstNone selects the list syntax, in which action targets are written as paths such as
        // "Options - Auto".
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        Project.Variables.clear();
        ModelTest::TearDown();
    }
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because the ASSERT here only leaves this
    // helper, not the test.
    void Load(const QByteArray& blob) {
        TMemoryStream s(blob);
        ASSERT_TRUE(form.LoadFromStream(s, false));
    }
    // Item(t) is top-level bar item t and Item(t, s) its sub-item s; for example Item(1, 0) is
    // Options - Auto and Item(0, 3) is File - Hidden.
    TMenuItem& Item(int top, int sub = -1) {
        TMenuItem& t = form.MainMenu->Items(top);
        return sub < 0 ? t : t.Items(sub);
    }
    TZentrixForm form;
};

TEST_F(PageMenus, MenuBarItemsRunTheirActionsWhenTriggered) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    QAction* open = form.MenuItemAction(Item(0, 0));
    ASSERT_NE(open, nullptr);
    open->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{"opened"});

    // an item of the bar itself, without a sub-menu
    QAction* help = form.MenuItemAction(Item(2));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(form.menuBar()->actions().contains(help));
    EXPECT_EQ(help->menu(), nullptr);
    help->trigger();
    EXPECT_EQ(BoxTexts(), (QStringList{"opened", "help"}));

    // an item with a name and an empty list does nothing, and reports nothing
    form.MenuItemAction(Item(1, 0))->trigger();
    EXPECT_EQ(BoxTexts(), (QStringList{"opened", "help"}));
}

TEST_F(PageMenus, EachClickStartsFromTheStoredLocals) {
    auto seen = NewVariable("seen", vtInteger);
    Project.Variables = {seen};
    // The list adds 1 to its own variable k and copies the result into the project variable seen.
    TZxAction add = Command(ctAdd, "~k", "~k");
    add.Param3 = "1";
    TZxActions actions = List({add, Command(ctAssign, "~~seen", "~k")});
    actions.Variables.ArrayValue.push_back(NewVariable("k", vtInteger));
    TMenuItem& item = form.MainMenu->Add();
    item.Caption = "Count";
    ASSERT_TRUE(ActionsToString("Count", &actions, item.Hint));
    // The item is added to the form directly rather than loaded, so its click handler has to be
    // attached by hand.
    item.OnClick = form.MenuItemClickHandler();
    // If k kept its value between clicks, the second click would leave seen at 2 instead of 1.
    for (int click = 0; click < 2; ++click) {
        form.MenuItemClick(item);
        EXPECT_EQ(seen->IntValue, 1) << "click " << click;
    }
}

TEST_F(PageMenus, AnItemWithSubItemsRunsItsActionsWhenItsMenuOpens) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    const QList<QAction*> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    ASSERT_NE(bar[1]->menu(), nullptr);
    // FadeSleep is replaced by a lambda that does nothing, so whatever calls it returns at once.
    form.FadeSleep = [](int) {};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Reset drops whatever showing the form recorded, so only the menu's own actions are counted.
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // QPointer turns null if the menu is deleted, which lets the check below tell a closed menu
    // from a destroyed one.
    QPointer<QMenu> menu = bar[1]->menu();
    menu->popup(form.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(BoxTexts(), QStringList{"options opened"});
    // what the actions changed shows in the open menu, which stays open
    QTest::qWait(50);
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    // Item(1, 0) is Auto, disabled by the second action of Options.
    EXPECT_FALSE(form.MenuItemAction(Item(1, 0))->isEnabled());
    menu->close();
    form.close();
}

TEST_F(PageMenus, SubMenusShowTheItemsSettings) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    const QList<QAction*> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&File"));
    ASSERT_NE(bar[0]->menu(), nullptr);
    EXPECT_FALSE(form.menuBar()->isHidden());

    const QList<QAction*> file = bar[0]->menu()->actions();
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(file[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // Open is the default item, and only it is bold.
    EXPECT_TRUE(file[0]->font().bold());
    EXPECT_TRUE(file[0]->isEnabled());
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2]->text(), QStringLiteral("E&xit"));
    EXPECT_FALSE(file[2]->font().bold());
    EXPECT_FALSE(file[2]->isEnabled());
    // The Hidden record has Visible set to false.
    EXPECT_FALSE(file[3]->isVisible());

    // a disabled item runs nothing
    file[2]->trigger();
    EXPECT_TRUE(BoxTexts().isEmpty());

    // a change to the record reaches the live action once refreshed
    TMenuItem& hidden = Item(0, 3);
    hidden.Visible = true;
    hidden.Caption = "Shown";
    hidden.Enabled = false;
    form.RefreshMenuItem(hidden);
    EXPECT_TRUE(file[3]->isVisible());
    EXPECT_EQ(file[3]->text(), QStringLiteral("Shown"));
    EXPECT_FALSE(file[3]->isEnabled());
}

TEST_F(PageMenus, AReloadReplacesTheMenuBar) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    EXPECT_EQ(form.menuBar()->actions().size(), 3);
    // no action of the first load is left to answer for an item
    int tied = 0;
    for (QAction* a : form.findChildren<QAction*>())
        if (a->property("quellMenuItem").isValid()) ++tied;
    EXPECT_EQ(tied, 3 + 4 + 5);

    // a page without a menu hides the bar of the page before it, and a
    // window that never had a menu gets no bar at all
    TPageFormBase plain;
    plain.InitForm(QStringLiteral("Plain"));
    const QByteArray plainBlob = PageBlob(plain);
    ASSERT_NO_FATAL_FAILURE(Load(plainBlob));
    EXPECT_TRUE(form.menuBar()->isHidden());
    EXPECT_TRUE(form.menuBar()->actions().isEmpty());
    TZentrixForm fresh;
    TMemoryStream s(plainBlob);
    ASSERT_TRUE(fresh.LoadFromStream(s, false));
    // menuWidget is read here because calling menuBar() on a main window would create the very bar
    // being checked for.
    EXPECT_EQ(fresh.menuWidget(), nullptr);
}

TEST_F(PageMenus, AutoCheckAndRadioGroups) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    TMenuItem& options = Item(1);
    // The starting states come straight from the records' Checked flags.
    EXPECT_EQ(CheckedStates(form, options), (QStringList{"Fixed", "Red", "Big"}));
    const struct {
        const char* trigger;
        QStringList checked;
    } steps[] = {
        {"Auto", {"Auto", "Fixed", "Red", "Big"}},    // auto-check turns on
        {"Auto", {"Fixed", "Red", "Big"}},            // and off again
        {"Fixed", {"Fixed", "Red", "Big"}},           // no auto-check: unchanged
        {"Green", {"Fixed", "Green", "Big"}},         // a radio item unchecks its group only
        {"Red", {"Fixed", "Red", "Big"}},
        {"Red", {"Fixed", "Big"}},                    // clicked again it turns off
        {"Big", {"Fixed"}},
    };
    for (const auto& step : steps) {
        TMenuItem* item = nullptr;
        // Finds the item by caption, and the last match wins; captions here are unique.
        for (int i = 0; i < options.Count(); ++i)
            if (options.Items(i).Caption == step.trigger) item = &options.Items(i);
        ASSERT_NE(item, nullptr);
        form.MenuItemAction(*item)->trigger();
        EXPECT_EQ(CheckedStates(form, options), step.checked) << "after " << step.trigger;
    }

    // checking a radio item at run time unchecks its group as well
    form.SetMenuItemChecked(options.Items(2), true);
    EXPECT_EQ(CheckedStates(form, options), (QStringList{"Fixed", "Red"}));
}

TEST_F(PageMenus, ShortcutCodesMapToKeySequences) {
    const struct {
        TShortCut code;
        QKeySequence expected;
    } rows[] = {
        {0, QKeySequence()},
        {kCtrl | 'O', QKeySequence(Qt::CTRL | Qt::Key_O)},
        {kShift | 0x74, QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {kCtrl | kAlt | 0x2E, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Delete)},
        {kCtrl | kShift | kAlt | '9', QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_9)},
        {0x70, QKeySequence(Qt::Key_F1)},
        {0x87, QKeySequence(Qt::Key_F24)},
        {0x0D, QKeySequence(Qt::Key_Return)},
        {0x1B, QKeySequence(Qt::Key_Escape)},
        {kCtrl | 0x20, QKeySequence(Qt::CTRL | Qt::Key_Space)},
        {0x21, QKeySequence(Qt::Key_PageUp)},
        {0x28, QKeySequence(Qt::Key_Down)},
        {kCtrl | 0x65, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5))},
        {0x6B, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
        {kCtrl | 0xBB, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        {kCtrl | 0xBD, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {0xDC, QKeySequence(Qt::Key_Backslash)},
        {kCtrl | 0x07, QKeySequence()},  // no key of that code
        {kCtrl, QKeySequence()},         // modifiers alone
        {0xFF, QKeySequence()},
    };
    // The failure message prints the code in hex together with the sequence actually produced.
    for (const auto& row : rows)
        EXPECT_EQ(TZentrixForm::ShortCutToKeySequence(row.code), row.expected)
            << std::hex << row.code << " gives " << TZentrixForm::ShortCutToKeySequence(row.code).toString().toStdString();
}

TEST_F(PageMenus, PopupMenusRunTheirItemsAndTheirShortcutsComeBeforeTheMenuBar) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TZxObject* button = form.GetZxObjectFromName("Button1");
    ASSERT_NE(button, nullptr);
    auto* push = qobject_cast<QPushButton*>(button->ObjectControl.data());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->contextMenuPolicy(), Qt::CustomContextMenu);

    // The popup is found as a child of the button and holds one action built from the popup
    // record.
    QMenu* menu = OpenContextMenu(push);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Open"));
    menu->actions()[0]->trigger();
    menu->close();
    form.MenuItemAction(Item(0, 0))->trigger();
    // Both items carry Ctrl+O, yet when triggered each one runs only its own actions.
    EXPECT_EQ(BoxTexts(), (QStringList{"popup open", "opened"}));

    // a key goes to the popup menu of the focused control before the menu
    // bar; elsewhere, or with the popup item disabled, the bar takes it
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Reset drops the boxes from the triggers above, so only key presses count from here on.
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    push->setFocus();
    QTest::keyClick(push, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(BoxTexts(), QStringList{"popup open"});
    // the same key marked as coming from the keypad is still that key
    QTest::keyClick(push, Qt::Key_O, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(BoxTexts(), (QStringList{"popup open", "popup open"}));
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    auto* root = qobject_cast<QWidget*>(form.PanelObject->ObjectControl.data());
    ASSERT_NE(root, nullptr);
    // The root panel can take focus only with a focus policy. With the focus away from the button,
    // Ctrl+O falls to the bar and gives the first "opened".
    root->setFocusPolicy(Qt::StrongFocus);
    root->setFocus();
    QTest::keyClick(root, Qt::Key_O, Qt::ControlModifier);
    // Disabling the popup record, without any refresh, is enough for the bar to take the key; that
    // gives the second "opened".
    button->PopupMenu->Items(0).Enabled = false;
    push->setFocus();
    QTest::keyClick(push, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(BoxTexts(), (QStringList{"opened", "opened"}));

    // the closed menu goes away; an object without a popup menu opens none
    for (int i = 0; i < 100 && push->findChild<QMenu*>(); ++i) QTest::qWait(10);
    EXPECT_EQ(push->findChild<QMenu*>(), nullptr);
    // The root panel has no popup record, so no menu is made for it.
    EXPECT_EQ(form.PopupObjectMenu(*form.PanelObject, QPoint()), nullptr);
    form.close();
}

TEST_F(PageMenus, StatusBarShowsItsPanelsAndOnlyWhenItHasAny) {
    const std::vector<TStatusPanel> panels = {{taLeftJustify, "ready", 60}, {taCenter, "mid", 80}, {taRightJustify, "end", 40}};
    const struct {
        std::vector<TStatusPanel> panels;
        int height;
        bool visible;
    } pages[] = {{{}, 40, false}, {panels, 23, true}, {{panels[0]}, 19, true}};
    for (const auto& page : pages) {
        TZentrixForm window;
        TMemoryStream s(MenuPage(page.panels, page.height));
        ASSERT_TRUE(window.LoadFromStream(s, false));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStatusBar* bar = window.statusBar();
        EXPECT_EQ(bar->isVisible(), page.visible) << page.panels.size() << " panels";
        if (page.visible) {
            EXPECT_EQ(bar->height(), page.height);
        }
        for (int i = 0; i < static_cast<int>(page.panels.size()); ++i) {
            QLabel* label = window.StatusPanelLabel(i);
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(label->text(), page.panels[i].Text);
            EXPECT_EQ(label->width(), page.panels[i].Width);
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      (QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})[page.panels[i].Alignment]);
        }
        // The index one past the last panel has no label.
        EXPECT_EQ(window.StatusPanelLabel(static_cast<int>(page.panels.size())), nullptr);
        window.close();
    }

    // a panel changed at run time, then the whole bar emptied
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage(panels)));
    form.StatusPanels[1].Text = "busy";
    form.StatusPanels[1].Width = 120;
    form.StatusPanels[1].Alignment = taLeftJustify;
    // Only panel 1 is refreshed; panel 0 keeps "ready".
    form.RefreshStatusPanel(1);
    EXPECT_EQ(form.StatusPanelLabel(1)->text(), QStringLiteral("busy"));
    EXPECT_EQ(form.StatusPanelLabel(1)->width(), 120);
    EXPECT_EQ(form.StatusPanelLabel(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(form.StatusPanelLabel(0)->text(), QStringLiteral("ready"));
    form.StatusPanels.clear();
    // After the panels are cleared and the bar refreshed, the bar is hidden and no labels remain.
    form.RefreshStatusBar();
    EXPECT_TRUE(form.statusBar()->isHidden());
    EXPECT_EQ(form.StatusPanelLabel(0), nullptr);
}

TEST_F(PageMenus, TheHintIsNeverShownAsATip) {
    ASSERT_NO_FATAL_FAILURE(Load(MenuPage({{taLeftJustify, "ready", 60}})));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TZxObject* button = form.GetZxObjectFromName("Button1");
    ASSERT_NE(button, nullptr);
    QMenu* popup = OpenContextMenu(qobject_cast<QWidget*>(button->ObjectControl.data()));
    ASSERT_NE(popup, nullptr);

    // Counts every action tied to a menu record: the 12 of the menu bar plus the popup's one,
    // which exists because the popup was opened above.
    int checkedActions = 0;
    for (QAction* action : form.findChildren<QAction*>()) {
        if (!action->property("quellMenuItem").isValid()) continue;
        ++checkedActions;
        for (const QString& tip : {action->toolTip(), action->statusTip(), action->whatsThis()})
            EXPECT_FALSE(tip.contains(QChar(1))) << action->text().toStdString();
        EXPECT_TRUE(action->statusTip().isEmpty());
        // hovering an item puts no text into the status bar
        action->showStatusText(&form);
        EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty()) << action->text().toStdString();
    }
    EXPECT_EQ(checkedActions, 3 + 4 + 5 + 1);
    popup->close();
    form.close();
}
