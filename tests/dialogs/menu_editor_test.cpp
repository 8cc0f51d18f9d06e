// The menu editor: loading and rebuilding menus, naming by syntax, shortcuts,
// duplicate names, moving nodes and click actions.

#include "tests/support/test_paths.h"
#include "dialogs/menu_editor_form.h"
#include "dialogs/shortcut_text.h"
#include "editors/editor_service.h"
#include "model/action_records.h"
#include "model/globals.h"
#include "platform/menu_caption.h"
#include "player/page_window.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
// Adds one action to every list the editor opens and records the caption.
class TScriptedActions final : public TDefaultEditorService {
public:
    // Tests the menu editor and the helpers it relies on: shortcut text conversion, caption
    // access-key text, and scripted TMenuEditorForm runs through EditMenu, which returns true only
    // when OK confirms a change. Menus are built with add, which stores each item's name in its
    // Hint through ActionsToString with an empty action list, and are compared as text with dump.
    // The MenuEditor fixture resets Project.AppScriptType and clears the editor service on both
    // ends, since naming rules depend on the syntax. TScriptedActions answers each action edit
    // with one ctExit action and records the caption it was given.
    bool EditActions(TZxActions& list, TVariable*, bool, int, int, const QString& caption, bool) override {
        captions.push_back(caption);
        TZxAction action;
        action.Command = ctExit;
        list.Actions.push_back(action);
        return true;
    }
    // Captions in call order, checked once the dialog has closed.
    QStringList captions;
};

class MenuEditor : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        Project.AppScriptType = apstNone;
    }
    void TearDown() override {
        Project.AppScriptType = apstNone;
        SetEditorService(nullptr);
        ModalTest::TearDown();
    }
};

TMenuItem& add(TMenuItem& parent, const QString& caption, const QString& name) {
    TMenuItem& item = parent.Add();
    item.Caption = caption;
    TZxActions none;
    // The hint carries the item's name together with its (here empty) actions.
    ActionsToString(name, &none, item.Hint);
    return item;
}

// The menu as text: each item's caption, shortcut and hint, indented by depth.
QString dump(const TMenuItem& menu, int depth = 0) {
    QString out;
    for (int i = 0; i < menu.Count(); ++i) {
        const TMenuItem& item = menu.Items(i);
        // One line per item, "caption|shortcut|hint", with children indented one space deeper by
        // recursion.
        out += QString(depth, QLatin1Char(' ')) + item.Caption + QLatin1Char('|') + QString::number(item.ShortCut) +
               QLatin1Char('|') + item.Hint + QLatin1Char('\n') + dump(item, depth + 1);
    }
    return out;
}

QTreeWidgetItem* nodeNamed(TMenuEditorForm& f, const QString& text) {
    // Nodes read "caption [name]"; the search is exact and reaches every depth, and null comes
    // back when nothing matches.
    const auto found = f.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

TEST(ShortCutText, ConvertsBothWays) {
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+Alt+Z")), TShortCut(0xC05A));
    EXPECT_EQ(ShortCutToText(0xC05A), QStringLiteral("Ctrl+Alt+Z"));
    EXPECT_EQ(ShortCutToText(TextToShortCut(QStringLiteral("Shift+Ctrl+F12"))), QStringLiteral("Shift+Ctrl+F12"));
    // Every choice offered in the shortcut box round-trips through both conversions, and there are
    // 108 of them.
    for (const QString& text : ShortCutChoices()) EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
    EXPECT_EQ(ShortCutChoices().size(), 108);
    // Text that does not parse gives 0, and 0 gives empty text.
    for (const char* garbage : {"", "Ctrl+", "hello", "Ctrl+Foo", "+"}) EXPECT_EQ(TextToShortCut(QString::fromLatin1(garbage)), 0) << garbage;
    EXPECT_EQ(ShortCutToText(0), QString());
}

TEST(ShortCutText, EveryShortcutThePlayerBindsShowsAndCanBeTyped) {
    int bound = 0;
    // All 256 codes are tried with five modifier sets; a code the player cannot bind must show as
    // empty text.
    for (int code = 0; code <= 0xFF; ++code)
        for (const TShortCut mods : {0x0000, 0x2000, 0x4000, 0x8000, 0xE000}) {
            const TShortCut shortCut = TShortCut(mods | code);
            const QString text = ShortCutToText(shortCut);
            if (TZentrixForm::ShortCutToKeySequence(shortCut).isEmpty()) {
                EXPECT_EQ(text, QString()) << std::hex << shortCut;
                continue;
            }
            ++bound;
            EXPECT_FALSE(text.isEmpty()) << std::hex << shortCut;
            EXPECT_EQ(TextToShortCut(text), shortCut) << std::hex << shortCut << " " << text.toStdString();
        }
    // The expected count is written as 104 bound codes times the five modifier sets.
    EXPECT_EQ(bound, 104 * 5);
    for (const auto& [code, text] : {std::pair{0x13, "Pause"}, std::pair{0x202C, "Shift+Print"},
                                     std::pair{0x402F, "Ctrl+Help"}, std::pair{0x6E, "Num ."}, std::pair{0xBE, "."}})
        EXPECT_EQ(ShortCutToText(TShortCut(code)), QLatin1String(text)) << std::hex << code;
}

TEST(MenuCaptions, AnAmpersandMarksTheAccessKeyAndTwoShowOne) {
    // A single & is dropped, && shows one &, a trailing & vanishes, and "&&&Tools" reads as a
    // literal & followed by the access key T.
    for (const auto& [caption, text] : {std::pair{"&File", "File"}, std::pair{"Save && Exit", "Save & Exit"},
                                        std::pair{"E&xit", "Exit"}, std::pair{"&&&Tools", "&Tools"},
                                        std::pair{"end&", "end"}, std::pair{"", ""}})
        EXPECT_EQ(MenuCaptionText(QString::fromUtf8(caption)), QString::fromUtf8(text)) << caption;
}

TEST_F(MenuEditor, LoadsAndRebuildsCaptionsNamesAndSettings) {
    TMenuItem menu;
    TMenuItem& file = add(menu, QStringLiteral("&File"), QStringLiteral("FileItem"));
    TMenuItem& exit = add(file, QStringLiteral("Save && Exit"), QStringLiteral("Quit"));
    exit.ShortCut = 0xC05A;
    exit.Checked = true;
    exit.GroupIndex = 7;
    const QString before = dump(menu);

    // OK without a change and Cancel after one leave the menu as it was
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) { f.OkButton->click(); });
    EXPECT_FALSE(EditMenu(menu));
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        f.AddRootButton->click();
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditMenu(menu));
    EXPECT_EQ(dump(menu), before);

    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        // The node text drops the access-key marker, while the caption box below shows the caption
        // as stored.
        QTreeWidgetItem* fileNode = nodeNamed(f, QStringLiteral("File [FileItem]"));
        ASSERT_NE(fileNode, nullptr);
        // the caption shows as typed; an "&" marks the access key
        f.TreeView1->setCurrentItem(fileNode);
        EXPECT_EQ(f.CaptionEdit->text(), QStringLiteral("&File"));
        QTreeWidgetItem* quit = nodeNamed(f, QStringLiteral("Save & Exit [Quit]"));
        ASSERT_NE(quit, nullptr);
        f.TreeView1->setCurrentItem(quit);
        EXPECT_EQ(f.ShortCutBox->currentText(), QStringLiteral("Ctrl+Alt+Z"));
        EXPECT_TRUE(f.CheckedBox->isChecked());
        EXPECT_FALSE(f.Changed);
        // Only Enabled changes, yet OK rebuilds the menu, so the checks below confirm that
        // caption, name, shortcut, group index and Checked all survive the rebuild.
        f.EnabledBox->setChecked(false);
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.Items(0).Caption, QStringLiteral("&File"));
    const TMenuItem& rebuilt = menu.Items(0).Items(0);
    EXPECT_EQ(rebuilt.Caption, QStringLiteral("Save && Exit"));
    EXPECT_EQ(GetActionsStringName(rebuilt.Hint), QStringLiteral("Quit"));
    EXPECT_EQ(rebuilt.ShortCut, 0xC05A);
    EXPECT_EQ(rebuilt.GroupIndex, 7);
    EXPECT_TRUE(rebuilt.Checked);
    EXPECT_FALSE(rebuilt.Enabled);
    // The rebuilt item also has AutoHotkeysManual set.
    EXPECT_TRUE(rebuilt.AutoHotkeysManual);
}

TEST_F(MenuEditor, ShortcutsOfEveryBoundKeyShowAndCanBeTyped) {
    TMenuItem menu;
    add(menu, QStringLiteral("Stop"), QStringLiteral("Stop")).ShortCut = 0x13;
    add(menu, QStringLiteral("Point"), QStringLiteral("Point")).ShortCut = 0x6E;
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        f.TreeView1->setCurrentItem(nodeNamed(f, QStringLiteral("Point [Point]")));
        EXPECT_EQ(f.ShortCutBox->currentText(), QStringLiteral("Num ."));
        f.TreeView1->setCurrentItem(nodeNamed(f, QStringLiteral("Stop [Stop]")));
        EXPECT_EQ(f.ShortCutBox->currentText(), QStringLiteral("Pause"));
        // A typed shortcut is parsed on OK and stored as 0x202C.
        f.ShortCutBox->setCurrentText(QStringLiteral("Shift+Print"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    EXPECT_EQ(menu.Items(0).ShortCut, 0x202C);
    EXPECT_EQ(menu.Items(1).ShortCut, 0x6E);
}

TEST_F(MenuEditor, NewNamesFollowTheSyntax) {
    TMenuItem menu;
    TMenuItem& top = add(menu, QStringLiteral("Top"), QStringLiteral("Top"));
    add(top, QStringLiteral("a"), QStringLiteral("MenuItem1"));
    add(top, QStringLiteral("c"), QStringLiteral("MenuItem3"));
    add(add(menu, QStringLiteral("Other"), QStringLiteral("Other")), QStringLiteral("b"), QStringLiteral("MenuItem2"));
    // Under Top, MenuItem1 and MenuItem3 exist, and MenuItem2 sits under Other: with no script
    // syntax the new name is MenuItem2, while script syntax gives MenuItem4, numbered past every
    // MenuItem in the menu.
    for (const auto& [syntax, expected] : {std::pair{apstNone, "MenuItem2"}, std::pair{apstScript, "MenuItem4"}}) {
        Project.AppScriptType = syntax;
        Modal().ThenOn<TMenuEditorForm>([name = expected](TMenuEditorForm& f) {
            f.TreeView1->setCurrentItem(nodeNamed(f, QStringLiteral("Top [Top]")));
            f.AddSubButton->click();
            EXPECT_EQ(f.TreeView1->currentItem()->text(0),
                      QStringLiteral("%1 [%1]").arg(QLatin1String(name)));
            f.CancelButton->click();
        });
        EXPECT_FALSE(EditMenu(menu));
    }

    TMenuItem empty;
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        // With an empty menu nothing is selected, so a sub item cannot be added yet.
        EXPECT_FALSE(f.AddSubButton->isEnabled());
        f.AddRootButton->click();
        EXPECT_EQ(f.TreeView1->currentItem()->text(0), QStringLiteral("MenuItem1 [MenuItem1]"));
        f.CaptionEdit->setText(QStringLiteral("Open File"));
        // Editing the caption renames the node at once, keeping its name in brackets.
        EXPECT_EQ(f.TreeView1->currentItem()->text(0), QStringLiteral("Open File [MenuItem1]"));
        // Unparseable shortcut text is stored as 0, and the box shows empty when the item is
        // selected again.
        f.ShortCutBox->setCurrentText(QStringLiteral("no such key"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(empty));
    ASSERT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.Items(0).ShortCut, 0);
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(0));
        EXPECT_EQ(f.ShortCutBox->currentText(), QString());
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditMenu(empty));
}

TEST_F(MenuEditor, DuplicateNamesBlockOkInScriptSyntax) {
    Project.AppScriptType = apstScript;
    TMenuItem menu;
    add(menu, QStringLiteral("one"), QStringLiteral("Same"));
    add(add(menu, QStringLiteral("two"), QStringLiteral("Two")), QStringLiteral("three"), QStringLiteral("same"));
    // Names are compared ignoring case, so "Same" and "same" clash in script syntax.
    TestDialogs().Expect(QStringLiteral("Item Name"), QStringLiteral("Two or more items named \"Same\"."));
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        f.AddRootButton->click();
        // OK is refused: the form stays open, Ok stays false, and the second node with the
        // clashing name becomes current.
        f.OkButton->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.Ok);
        EXPECT_EQ(f.TreeView1->currentItem()->text(0), QStringLiteral("three [same]"));
        f.NameEdit->setText(QStringLiteral("Third"));
        // After the rename the names are unique and OK closes the form.
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    EXPECT_EQ(GetActionsStringName(menu.Items(1).Items(0).Hint), QStringLiteral("Third"));
    // Two original roots plus the one added before the refused OK.
    EXPECT_EQ(menu.Count(), 3);
}

TEST_F(MenuEditor, NodesMoveBeforeTheirTargetButNeverIntoTheirOwnSubTree) {
    TMenuItem menu;
    TMenuItem& a = add(menu, QStringLiteral("A"), QStringLiteral("A"));
    add(a, QStringLiteral("A1"), QStringLiteral("A1"));
    add(menu, QStringLiteral("B"), QStringLiteral("B"));
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        QTreeWidgetItem* nodeA = nodeNamed(f, QStringLiteral("A [A]"));
        QTreeWidgetItem* nodeA1 = nodeNamed(f, QStringLiteral("A1 [A1]"));
        QTreeWidgetItem* nodeB = nodeNamed(f, QStringLiteral("B [B]"));
        // MoveNode takes the moved node first and its target second: a node cannot go into its own
        // subtree or onto itself.
        EXPECT_FALSE(f.TreeView1->MoveNode(nodeA, nodeA1));
        EXPECT_FALSE(f.TreeView1->MoveNode(nodeA, nodeA));
        EXPECT_TRUE(f.TreeView1->MoveNode(nodeB, nodeA1));
        // B is moved in front of A1, so it becomes A's first child.
        EXPECT_EQ(nodeB->parent(), nodeA);
        EXPECT_EQ(nodeA->indexOfChild(nodeB), 0);
        f.Changed = true;  // as a drop in the view sets it
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    ASSERT_EQ(menu.Count(), 1);
    ASSERT_EQ(menu.Items(0).Count(), 2);
    // The rebuilt menu follows the tree: B is first under A.
    EXPECT_EQ(menu.Items(0).Items(0).Caption, QStringLiteral("B"));
}

TEST_F(MenuEditor, ClickActionsGoThroughTheActionEditorIntoTheHint) {
    auto service = std::make_unique<TScriptedActions>();
    TScriptedActions* actions = service.get();
    SetEditorService(std::move(service));
    TMenuItem menu;
    add(menu, QStringLiteral("Go"), QStringLiteral("Go"));
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(0));
        EXPECT_EQ(f.OnClickPanel->text(), QStringLiteral("[None]"));
        f.ActionsButton->click();
        // The panel switches from "[None]" to "[Actions]" once the action editor returns a list.
        EXPECT_EQ(f.OnClickPanel->text(), QStringLiteral("[Actions]"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    // The action editor receives "Actions (OnClick)" as its caption.
    EXPECT_EQ(actions->captions, QStringList{QStringLiteral("Actions (OnClick)")});
    TZxActions read;
    ASSERT_TRUE(StringToActions(menu.Items(0).Hint, &read));
    ASSERT_EQ(read.Actions.size(), 1u);
    EXPECT_EQ(read.Actions[0].Command, ctExit);
    // The hint now holds the ctExit action and still keeps the item's name.
    EXPECT_EQ(GetActionsStringName(menu.Items(0).Hint), QStringLiteral("Go"));
}

TEST_F(MenuEditor, DeleteTakesTheSubTreeAndAScreenshotIsTaken) {
    TMenuItem menu;
    TMenuItem& file = add(menu, QStringLiteral("&File"), QStringLiteral("File"));
    add(file, QStringLiteral("&Open"), QStringLiteral("Open"));
    add(file, QStringLiteral("Save && Exit"), QStringLiteral("SaveExit"));
    add(menu, QStringLiteral("&Help"), QStringLiteral("Help"));
    Modal().ThenOn<TMenuEditorForm>([](TMenuEditorForm& f) {
        // Expanded so the screenshot shows the selected sub item.
        f.TreeView1->expandAll();
        f.TreeView1->setCurrentItem(nodeNamed(f, QStringLiteral("Open [Open]")));
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/menu_editor.png"));
        f.TreeView1->setCurrentItem(nodeNamed(f, QStringLiteral("File [File]")));
        // Deleting File removes its two children as well, leaving Help alone.
        f.DeleteButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditMenu(menu));
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.Items(0).Caption, QStringLiteral("&Help"));
}
