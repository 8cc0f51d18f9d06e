// The action list editor's window: rows, add, delete, move, clear, the
// clipboard, nested lists and locals, OK and Cancel, and the script page.

#include "tests/support/test_paths.h"
#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "designer/designer_globals.h"
#include "model/clipboard.h"
#include "model/globals.h"
#include "tests/editors/action_editor_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtTest/QTest>
#include <QtWidgets/QStyle>

using ActionsWindow = ActionEditorTest;

namespace {
// Five actions whose positions other tests depend on: assigns of count to 1, 2 and 3 at rows 0 to
// 2, a call of Tick at row 3, and an assign of count to 5 at row 4.
TZxActions FiveActions() {
    TZxActions list;
    list.Actions = {Act(ctAssign, "count", "1"), Act(ctAssign, "count", "2"), Act(ctAssign, "count", "3"),
                    Act(ctCallCustomMethod, "Tick"), Act(ctAssign, "count", "5")};
    return list;
}
// Collects column 1, the summary text, of every row in display order, so that moves, deletes and
// pastes can be checked as one list.
QStringList Summaries(const TActionsForm& f) {
    QStringList s;
    for (int i = 0; i < f.RowCount(); ++i) s << f.Row(i)->text(1);
    return s;
}
}  // namespace

// Visiting the script page and coming back, then pressing OK, must not count as an edit: Edit
// returns false and the serialized bytes of the list stay exactly as they were.
TEST_F(ActionsWindow, OkWithoutChangeIsFalseEvenAfterVisitingTheScriptPage) {
    TZxActions list = FiveActions();
    list.Variables.ArrayValue.push_back(IntVar("count", 3));
    const QByteArray before = ActionBytes(list);
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        EXPECT_EQ(f.RowCount(), 5);
        // The locals box shows each local as a declaration, with its type before its name.
        EXPECT_EQ(f.ListBox1->item(0)->text(), "Int count;");
        f.PageControl1->setCurrentIndex(1);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        // Filling the memo when the page is entered does not set ScriptChanged; only a later text
        // change does, as the next test shows.
        EXPECT_FALSE(f.ScriptChanged);
        EXPECT_TRUE(f.ScriptBrowser->isVisibleTo(&f));
        EXPECT_FALSE(f.ButtonAdd->isVisibleTo(&f));
        f.PageControl1->setCurrentIndex(0);
        PressOk(f);
    }));
    EXPECT_EQ(ActionBytes(list), before);
}

// After a script edit, OK replaces both the locals and the actions with what the text parses to,
// so the old local "old" is gone and only n remains.
TEST_F(ActionsWindow, ScriptEditAndOkParsesTheTextIntoTheList) {
    TZxActions list;
    list.Variables.ArrayValue.push_back(IntVar("old", 1));
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.PageControl1->setCurrentIndex(1);
        // Setting the memo text counts as a change: ScriptChanged turns on and the status label
        // shows the spelling "Modifed" exactly as the form writes it.
        f.Memo2->setText("Int n;\n{\n  n = 5;\n  Tick;\n}\n");
        EXPECT_TRUE(f.ScriptChanged);
        EXPECT_EQ(f.StatusModified->text(), "Modifed");
        PressOk(f);
        EXPECT_TRUE(f.Ok);
    }));
    // The expected list is built from the same constructors, so the byte comparison requires the
    // parser to produce an identical local and identical action records.
    TZxActions expected;
    expected.Variables.ArrayValue.push_back(NewVariable("n", vtInteger));
    expected.Actions = {Act(ctAssign, "n", "5"), Act(ctCallCustomMethod, "Tick")};
    EXPECT_EQ(ActionBytes(list), ActionBytes(expected));
}

TEST_F(ActionsWindow, AParseErrorKeepsTheWindowOpenWithItsLineSelected) {
    TZxActions list = FiveActions();
    const QByteArray before = ActionBytes(list);
    // The expected dialog is registered before the OK press that raises it.
    TestDialogs().Expect("Error", "Syntax Error or undeclared identifier! Line 4");
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.PageControl1->setCurrentIndex(1);
        f.Memo2->setText("Int count;\n{\n  count = 1;\n  nosuch;\n}\n");
        PressOk(f);
        EXPECT_FALSE(f.Ok);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.Memo2->selectedText(), "  nosuch;");
        int l1, c1, l2, c2;
        f.Memo2->getSelection(&l1, &c1, &l2, &c2);
        EXPECT_EQ(l1, 3);
        EXPECT_EQ(l2, 3);
        // Leaving the page is refused the same way.
        TestDialogs().Expect("Error", "Syntax Error or undeclared identifier! Line 4");
        // After the error dialog, the switch back to the actions page is undone and the script
        // page stays current.
        f.PageControl1->setCurrentIndex(0);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        // Cancel still closes the window while the script is unparsable, and the list is left
        // untouched.
        f.ButtonCancel->click();
    }));
    EXPECT_EQ(ActionBytes(list), before);
}

// The enabled helper reads Undo, Redo, Cut, Copy, Delete and Select All in that order as '1' or
// '0'. On an empty memo only Select All is on, which gives "000001".
TEST_F(ActionsWindow, TheScriptPopupOffersWhatCanBeDone) {
    TZxActions list;
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.PageControl1->setCurrentIndex(1);
        auto enabled = [&f] {
            f.UpdateScriptPopup();
            QString s;
            for (QAction* a : {f.Undo1, f.Redo1, f.Cut1, f.CopyScript1, f.Delete1, f.SelectAll1})
                s += a->isEnabled() ? '1' : '0';
            return s;
        };
        EXPECT_EQ(enabled(), "000001");
        // The undo buffer is emptied so that the insert of "x" is the only undoable step. With all
        // the text selected, the state is undo on, redo off, cut, copy and delete on, and Select
        // All off, which gives "101110". After the undo, undo is off and redo is on, so the string
        // starts with "01".
        f.Memo2->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        f.Memo2->insert("x");
        f.Memo2->selectAll();
        EXPECT_EQ(enabled(), "101110");
        f.Memo2->undo();
        EXPECT_EQ(enabled().left(2), "01");
        f.ButtonCancel->click();
    }));
}

// Exit has no script form. Asking for the script page shows the conversion error and keeps page 0
// current.
TEST_F(ActionsWindow, ACommandWithoutScriptFormKeepsTheActionsPage) {
    TZxActions list;
    list.Actions = {Act(ctAssign, "count", "1"), Act(ctExit)};
    TestDialogs().Expect("Error", "Can not convert \"Exit\" action to script!");
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.PageControl1->setCurrentIndex(1);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.ButtonCancel->click();
    }));
}

TEST_F(ActionsWindow, RowsAreAddedDeletedMovedAndCleared) {
    TZxActions list = FiveActions();
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        // A move onto itself, Up on the first row and Down on the last change nothing.
        f.SelectRow(0);
        f.ListView1->OnDrop(0);
        f.UpClick();
        f.SelectRow(4);
        f.DownClick();
        // None of the three no-op moves marks the editor as changed.
        EXPECT_FALSE(f.Changed);
        f.SelectRow(0);
        f.ListView1->OnDrop(3);  // a drop moves the selected row to the target's index
        // Dropping row 0 on index 3 takes "count = 1" out, leaving 2, 3, Tick, 5, then inserts it
        // at index 3, giving 2, 3, Tick, 1, 5. The selection follows the moved row.
        EXPECT_EQ(Summaries(f), QStringList({"count = 2", "count = 3", "Call Tick", "count = 1", "count = 5"}));
        EXPECT_EQ(f.SelectedRow(), f.Row(3));
        // Up swaps the selected row with the one above it, giving 2, 3, 1, Tick, 5, and the
        // selection follows to row 2.
        f.UpClick();
        EXPECT_EQ(f.SelectedRow(), f.Row(2));
        EXPECT_TRUE(f.Changed);
        // With rows 0 and 2 both selected, the delete removes "count = 2" and "count = 1", leaving
        // three rows.
        f.Row(0)->setSelected(true);
        f.DeleteClick();  // every selected row, without asking
        EXPECT_EQ(Summaries(f), QStringList({"count = 3", "Call Tick", "count = 5"}));
        // Add appends a new action at the end and selects it. Here its command is the chooser's
        // first entry for a page list, CallObjectMethod, and the command combo shows the same
        // entry.
        f.AddClick();
        ASSERT_EQ(f.RowCount(), 4);
        EXPECT_EQ(f.SelectedRow(), f.Row(3));
        EXPECT_EQ(f.Row(3)->text(0), "CallObjectMethod");
        EXPECT_EQ(f.ComboBox1->currentText(), "CallObjectMethod");
        // Answering No to the clear question leaves all four rows.
        TestDialogs().Expect("Clear", "Delete all the actions?", mrNo);
        f.ClearClick();
        EXPECT_EQ(f.RowCount(), 4);
        // Deleting row 0 removes "count = 3", so OK writes Tick, count = 5 and the added
        // CallObjectMethod row, in that order.
        f.SelectRow(0);
        f.DeleteClick();
        PressOk(f);
    }));
    ASSERT_EQ(list.Actions.size(), 3u);
    EXPECT_EQ(list.Actions[0].Param1, "Tick") << "the first row was deleted";
    EXPECT_EQ(list.Actions[2].Command, ctCallObjectMethod);
    EXPECT_EQ(list.Actions[2].OptionInt, 1);

    // In a second session, answering Yes empties the list, and OK stores the empty list.
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        TestDialogs().Expect("Clear", "Delete all the actions?", mrYes);
        f.ClearClick();
        EXPECT_EQ(f.RowCount(), 0);
        PressOk(f);
    }));
    EXPECT_TRUE(list.Actions.empty());
}

// Every command type is put through the editor with every parameter filled and a nested list
// attached. Selecting each row fills its panel, and neither that nor an add followed by a delete
// may rewrite any stored field.
TEST_F(ActionsWindow, EveryCommandPassesTheRowsUnchanged) {
    Project.AppScriptType = apstNone;
    TZxActions list = RichActions();  // pictures, fonts, nested lists, an array local
    for (int c = 0; c < kCommandTypeCount; ++c) {
        // Each action carries a distinct OptionInt of 1000 plus its type and an alternating final
        // argument, so a panel that wrote back a default value would change the bytes.
        TZxAction a = Act(static_cast<TCommandType>(c), "p1", "p2\nline", "p3", 1000 + c, c % 2 == 0);
        a.Actions1.Edit().Actions = {Act(ctAssign, "~a", "1")};
        a.Actions1.Edit().StringParam = "named";
        list.Actions.push_back(a);
    }
    const QByteArray before = ActionBytes(list);
    for (int i = 0; i < 2; ++i)  // the two database commands offer to add a connection
        TestDialogs().Expect("Information", "There is no database connections. Add one?", mrNo);
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        // RichActions contributes two rows ahead of the generated ones, hence the count is
        // kCommandTypeCount plus 2.
        EXPECT_EQ(f.RowCount(), kCommandTypeCount + 2);
        for (int i = 0; i < f.RowCount(); ++i) f.SelectRow(i);  // every panel shown, nothing written
        EXPECT_FALSE(f.Changed);
        // The added row is selected, so the delete removes exactly that row. Changed is set and
        // Edit returns true, yet the bytes must match the original.
        f.AddClick();
        f.DeleteClick();
        PressOk(f);
    }));
    EXPECT_EQ(ActionBytes(list), before);
}

// The added row is dropped on Cancel, and Edit reports no change.
TEST_F(ActionsWindow, CancelDiscardsEverything) {
    TZxActions list = FiveActions();
    const QByteArray before = ActionBytes(list);
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.AddClick();
        f.ButtonCancel->click();
    }));
    EXPECT_EQ(ActionBytes(list), before);
}

// Rows are selected in the order 4, 1, 3, but the clipboard block holds the count 3 and then the
// three records in list order 1, 3, 4.
TEST_F(ActionsWindow, CopyThreeOfFiveAndPasteAppendsThem) {
    TZxActions list = FiveActions();
    EXPECT_TRUE(Edit(list, [&list](TActionsForm& f) {
        for (int i : {4, 1, 3}) f.Row(i)->setSelected(true);
        f.UpdatePopup();
        EXPECT_TRUE(f.Copy1->isEnabled());
        f.CopyClick();
        TMemoryStream block;
        // The block is read back in the custom clipboard format and compared byte for byte, which
        // fixes the layout as an Int32 count followed by the action records.
        ASSERT_TRUE(ClipboardToStream(&block, ActionsClipboardFormat));
        TMemoryStream expected;
        expected.WriteInt32(3);
        for (int i : {1, 3, 4}) WriteAction(expected, list.Actions[i]);
        EXPECT_EQ(block.Bytes(), expected.Bytes());
        f.UpdatePopup();
        EXPECT_TRUE(f.Paste1->isEnabled());
        // Pasting appends at the end whatever row is selected, so the three copies follow the
        // original five, giving eight rows.
        f.SelectRow(0);
        f.PasteClick();
        EXPECT_EQ(Summaries(f), QStringList({"count = 1", "count = 2", "count = 3", "Call Tick", "count = 5",
                                             "count = 2", "Call Tick", "count = 5"}));
        PressOk(f);
    }));
    EXPECT_EQ(list.Actions.size(), 8u);
}

// The block claims three records, but the third is cut at half its length. Paste keeps the two
// complete records and drops the partial one. AllowAny accepts whatever dialog the bad record
// raises.
TEST_F(ActionsWindow, ACutBlockPastesUpToTheBadRecord) {
    TMemoryStream block;
    block.WriteInt32(3);
    WriteAction(block, Act(ctAssign, "count", "7"));
    WriteAction(block, Act(ctCallCustomMethod, "Tick"));
    TMemoryStream third;
    WriteAction(third, Act(ctAssign, "count", "9"));
    block.Write(third.Memory(), third.Size() / 2);
    ASSERT_TRUE(StreamToClipboard(&block, ActionsClipboardFormat));
    TestDialogs().AllowAny();
    TZxActions list;
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.PasteClick();
        EXPECT_EQ(Summaries(f), QStringList({"count = 7", "Call Tick"}));
        PressOk(f);
    }));
    EXPECT_EQ(list.Actions.size(), 2u);
}

// Pressing the then-list button calls the EditActions service. The stub opens a real nested editor
// on the list that was passed, with the variables and caption the outer editor handed over, placed
// 40 pixels right of and below the outer window.
TEST_F(ActionsWindow, NestedListsOpenWithTheWorkingLocals) {
    TZxActions list;
    list.Variables.ArrayValue.push_back(NewVariable("flag", vtBoolean));
    // OptionInt -1 makes the condition a variable, as the summary test's "If done Then" case
    // shows.
    TZxAction ifAction = Act(ctIfThenElse, "flag", {}, {}, -1);
    list.Actions = {ifAction};
    TActionsForm* outer = nullptr;
    Editors().Expect("EditActions", [this, &outer] {
        // The nested editor on the then-list, opened for real: it inherits
        // the outer editor's working locals and cannot edit them.
        TZxActions& nested = *Editors().LastList;
        Modal().ThenOn<TActionsForm>([&outer](TActionsForm& inner) {
            EXPECT_FALSE(inner.ButtonVariables->isEnabled());
            EXPECT_TRUE(inner.IsSubActions);
            ASSERT_EQ(inner.Variables.ArrayValue.size(), 1u);
            EXPECT_EQ(inner.Variables.ArrayValue[0]->VarName, "flag");
            EXPECT_EQ(inner.windowTitle(), "Actions (Then Do)");
            EXPECT_EQ(inner.pos(), outer->pos() + QPoint(40, 40));
            inner.AddClick();
            PressOk(inner);
        });
        TActionsForm inner(&page);
        return inner.DoEditActions(nested, Editors().Openings().back().Vars, false, outer->x() + 40,
                                   outer->y() + 40, Editors().Openings().back().Caption, false);
    });
    EXPECT_TRUE(Edit(list, [&outer](TActionsForm& f) {
        outer = &f;
        // With the outer window at (100, 80), the nested editor must open at (140, 120).
        f.move(100, 80);
        f.SelectRow(0);
        // The cell shows the then-list's text: "[None]" while it is empty and "[Actions]" once the
        // nested editor has added a row.
        EXPECT_EQ(f.Label5->text(), "[None]");
        f.Button8->click();
        EXPECT_EQ(f.Label5->text(), "[Actions]");
        EXPECT_TRUE(f.Changed);
        PressOk(f);
    }));
    ASSERT_EQ(Editors().Openings().size(), 1u);
    // The then-list is opened with the recorded ModalResult flag off.
    EXPECT_FALSE(Editors().Openings()[0].ModalResult);
    ASSERT_EQ(list.Actions[0].Actions1->Actions.size(), 1u);
    // The nested editor's locals stay in the outer working copy and are not stored in the
    // then-list.
    EXPECT_TRUE(list.Actions[0].Actions1->Variables.ArrayValue.empty()) << "a nested list writes no locals back";
}

// Each case names, through a member pointer, the button that opens the second nested list, the
// caption it must pass and the ModalResult flag. The stub returns false, so Changed stays off and
// Edit returns false.
TEST_F(ActionsWindow, EachNestedListOpensWithItsCaption) {
    struct Case {
        TZxAction action;
        QPushButton* TActionsForm::*button;
        const char* caption;
        bool modalResult;
    };
    const std::vector<Case> cases = {
        {Act(ctIfThenElse, "ok", {}, {}, -1), &TActionsForm::Button7, "Actions (Else Do)", false},
        {Act(ctLoop, "count", "~"), &TActionsForm::Button7, "Actions (Loop)", true},
        {Act(ctWhileDo, "ok"), &TActionsForm::Button7, "Actions (WhileDoLoop)", true},
    };
    for (const Case& c : cases) {
        TZxActions list;
        list.Actions = {c.action};
        Editors().Expect("EditActions", [] { return false; });
        EXPECT_FALSE(Edit(list, [&c](TActionsForm& f) {
            f.SelectRow(0);
            (f.*c.button)->click();
            EXPECT_FALSE(f.Changed);
            PressOk(f);
        }));
        EXPECT_EQ(Editors().Openings().back().Caption, c.caption);
        EXPECT_EQ(Editors().Openings().back().ModalResult, c.modalResult);
    }
}

// The variables editor is handed the form's working Variables, not the list's. The stub appends
// "b", the locals box is refilled with two entries, and OK copies both back to the list.
TEST_F(ActionsWindow, LocalVariablesOpenTheVariablesEditorOnTheWorkingCopy) {
    TZxActions list;
    list.Variables.ArrayValue.push_back(IntVar("a", 1));
    TActionsForm* form = nullptr;
    Editors().Expect("EditVariables", [this, &form] {
        EXPECT_EQ(Editors().Openings().back().Vars, &form->Variables);
        form->Variables.ArrayValue.push_back(NewVariable("b", vtString));
        return true;
    });
    EXPECT_TRUE(Edit(list, [&form](TActionsForm& f) {
        form = &f;
        f.ButtonVariables->click();
        EXPECT_EQ(f.ListBox1->count(), 2);
        EXPECT_EQ(f.ListBox1->item(1)->text(), "String b;");
        PressOk(f);
    }));
    ASSERT_EQ(list.Variables.ArrayValue.size(), 2u);
    EXPECT_EQ(list.Variables.ArrayValue[1]->VarName, "b");
}

// In list syntax (apstNone) the script tab, the locals button and the locals box are all hidden.
// The chooser offers ShowMessage past index 0, which in command_table_test appears only in the
// non-script chooser lists.
TEST_F(ActionsWindow, ListSyntaxHasNoScriptPageAndNoLocals) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        EXPECT_FALSE(f.PageControl1->isTabVisible(1));
        EXPECT_FALSE(f.ButtonVariables->isVisibleTo(&f));
        EXPECT_FALSE(f.ListBox1->isVisibleTo(&f));
        EXPECT_GT(f.ComboBox1->findText("ShowMessage"), 0);
        PressOk(f);
    }));
}

// With ApplicationTypeDetail set to 2, a new action in either syntax is a [Shell].Open call whose
// argument is a backslash. The summary quotes the argument only in script syntax.
TEST_F(ActionsWindow, ANewActionInACdMenuProjectOpensTheProgramsFolder) {
    Project.ApplicationTypeDetail = 2;
    for (TAppScriptType syntax : {apstScript, apstNone}) {
        Project.AppScriptType = syntax;
        TZxActions list;
        EXPECT_TRUE(Edit(list, [syntax](TActionsForm& f) {
            f.AddClick();
            EXPECT_EQ(f.Row(0)->text(1), syntax == apstScript ? "[Shell].Open(\"\\\")" : "[Shell].Open(\\)");
            PressOk(f);
        }));
        ASSERT_EQ(list.Actions.size(), 1u);
        EXPECT_EQ(list.Actions[0].Command, ctCallMethod);
        EXPECT_EQ(list.Actions[0].OptionInt, -13);
        EXPECT_EQ(list.Actions[0].Param2, "Open");
    }
}

// --- the script page aids ---

TEST_F(ActionsWindow, TheBrowserListsCategoriesAndInsertsAtTheCaret) {
    // The array variable items is left out of the AppVariables listing, which shows title and
    // total followed by the three snippets.
    Project.Variables.push_back(NewVariable("total", vtInteger));
    Project.Variables.push_back(NewVariable("items", vtArray));
    // The system clipboard is checked at the end, so inserting from the browser must not pass text
    // through it.
    QGuiApplication::clipboard()->setText("kept");
    TZxActions list;
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        QStringList categories;
        for (int i = 0; i < f.ComboBox5->count(); ++i) categories << f.ComboBox5->itemText(i);
        EXPECT_EQ(categories.mid(0, 5), QStringList({"Form", "MenuBar.Save", "Button1", "Panel1", "Edit1"}));
        EXPECT_TRUE(categories.contains("StatusBar.Panel1"));
        EXPECT_TRUE(categories.contains("[Dialogs]"));
        EXPECT_EQ(categories.mid(categories.size() - 4),
                  QStringList({"FormCustomMethods", "AppCustomMethods", "FormVariables", "AppVariables"}));

        f.PageControl1->setCurrentIndex(1);
        f.ComboBox5->setCurrentText("AppVariables");
        f.ComboBox5Change();
        QStringList items;
        for (int i = 0; i < f.ListBox2->count(); ++i) items << f.ListBox2->item(i)->text();
        EXPECT_EQ(items, QStringList({"title", "total", "if", "if else", "loop"}));

        f.Memo2->setText("{\n  \n}\n");
        // The caret is placed on the indented empty line, at column 2. The call is inserted there
        // with a "~" placeholder for each of its four arguments.
        f.Memo2->setCursorPosition(1, 2);
        f.ComboBox5->setCurrentText("[Dialogs]");
        f.ComboBox5Change();
        const auto found = f.ListBox2->findItems("MessageDialog", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        f.ListBox2->setCurrentItem(found[0]);
        f.ListBox2Click();
        EXPECT_EQ(f.Memo2->text(1), "  [Dialogs].MessageDialog(~, ~, ~, ~);\n");
        QStringList arguments;
        for (int i = 0; i < f.ListBox3->count(); ++i) arguments << f.ListBox3->item(i)->text();
        EXPECT_EQ(arguments, QStringList({"Text", "Caption", "Flags", "Result"}));
        // The argument tooltip gives one line per argument, and clicking the argument list shows
        // the same text in an information dialog.
        EXPECT_EQ(f.ListBox3->toolTip(), "Arguments:\nText: Request, DataType: String\nCaption: DataType: String\n"
                                         "Flags: DataType: Int\nResult: Variable, DataType: Int\n");
        TestDialogs().Expect("Argument Information", f.ListBox3->toolTip());
        f.ListBox3Click();

        // A receiver's method without rows of its own: the receiver, the method, "()".
        f.Memo2->setText("");
        f.ComboBox5->setCurrentText("Button1");
        f.ComboBox5Change();
        const auto click = f.ListBox2->findItems("Click", Qt::MatchExactly);
        ASSERT_EQ(click.size(), 1);
        f.ListBox2->setCurrentItem(click[0]);
        f.ListBox2Click();
        EXPECT_EQ(f.Memo2->text(), "Button1.Click();");
        EXPECT_EQ(f.ListBox3->count(), 0);
        f.ListBox3Click();  // no message for the empty list

        f.Memo2->setText("");
        // The loop snippet inserts a whole block beginning with a newline, with Count and "~" as
        // its arguments.
        f.ListBox2->setCurrentItem(f.ListBox2->findItems("loop", Qt::MatchExactly)[0]);
        f.ListBox2Click();
        EXPECT_EQ(f.Memo2->text(), "\nloop(Count, ~)\n{\n\n}\n");
        f.ButtonCancel->click();
    }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The browser opens on its first category with its items listed, and a new
// line of the script keeps the indentation of the line it was split from.
TEST_F(ActionsWindow, TheScriptPageOpensReadyAndKeepsIndentation) {
    // Before the script page is shown, the browser already sits on the first category, Form, with
    // its items filled in. The three snippets close the list, so "loop" is last.
    TZxActions list;
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        EXPECT_EQ(f.ComboBox5->currentIndex(), 0);
        EXPECT_EQ(f.ComboBox5->currentText(), "Form");
        ASSERT_GT(f.ListBox2->count(), 3);  // the page's methods, then the three snippets
        EXPECT_EQ(f.ListBox2->item(f.ListBox2->count() - 1)->text(), "loop");

        f.PageControl1->setCurrentIndex(1);
        f.Memo2->setText("{\n    count = 1;\n}");
        f.Memo2->setCursorPosition(1, 14);
        QTest::keyClick(f.Memo2, Qt::Key_Return);
        EXPECT_EQ(f.Memo2->text(2), "    \n");
        f.ButtonCancel->click();
    }));
}

// The third argument of Edit opens the list without a page. No page categories are offered, so the
// browser starts at "[App]", and the command combo holds the 27 entries of the Project script
// chooser.
TEST_F(ActionsWindow, AListWithoutAPageOffersNoReceiversAndNoPageEntries) {
    TZxActions list;
    EXPECT_FALSE(Edit(
        list,
        [](TActionsForm& f) {
            EXPECT_EQ(f.ComboBox5->itemText(0), "[App]");
            EXPECT_EQ(f.ComboBox5->findText("FormVariables"), -1);
            EXPECT_EQ(f.ComboBox5->findText("FormCustomMethods"), -1);
            EXPECT_EQ(f.ComboBox5->findText("Form"), -1);
            EXPECT_EQ(f.ComboBox1->count(), 27);
            // A new action of a list without a page is a modal page, which the
            // chooser does not offer here: its first entry is applied.
            f.AddClick();
            // The new row takes CallMethod, which is the chooser's entry at index 0.
            EXPECT_EQ(f.Row(0)->Action.Command, ctCallMethod);
            EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
            f.ButtonCancel->click();
        },
        true));
}

// The default service opens the editor on whatever page ZentrixForm points to, so the fixture page
// is put there for the call and the previous value is put back afterwards.
TEST_F(ActionsWindow, TheDefaultEditorServiceOpensTheEditorOnTheEditedPage) {
    TPageFormBase* const saved = ZentrixForm;
    ZentrixForm = &page;
    TZxActions list;
    // The handler queued here runs once the editor the service opens becomes modal.
    Modal().ThenOn<TActionsForm>([](TActionsForm& f) {
        EXPECT_EQ(f.windowTitle(), "Actions (OnShow)");
        EXPECT_EQ(f.pos(), QPoint(30, 20));
        EXPECT_EQ(f.ComboBox5->itemText(0), "Form") << "the page's receivers are offered";
        f.AddClick();
        PressOk(f);
    });
    TDefaultEditorService service;
    EXPECT_TRUE(service.EditActions(list, nullptr, false, 30, 20, "Actions (OnShow)", false));
    EXPECT_EQ(list.Actions.size(), 1u);
    ZentrixForm = saved;
}

// Each saved image shows a different panel: the object call, the loop, the if and the script
// browser on [Dialogs]. mkpath creates the output folder first.
TEST_F(ActionsWindow, Screenshots) {
    TZxActions list;
    list.Variables.ArrayValue.push_back(IntVar("count", 0));
    list.Variables.ArrayValue.push_back(NewVariable("done", vtBoolean));
    TZxAction loop = Act(ctLoop, "count", "done");
    loop.Actions1.Edit().Actions = {Act(ctCallCustomMethod, "Tick")};
    list.Actions = {Act(ctAssign, "count", "0"), loop,
                    Act(ctCallMethod, {}, "MessageDialog", "'Hello'\n~\n~\n~\n", GetMethodKindFromName("Dialogs")),
                    Act(ctCallObjectMethod, "Button1", "SetCaption", "Button1\n'Go'\n", otStandardButton),
                    Act(ctIfThenElse, "done", {}, {}, -1)};
    // The if's then-list holds one assign, so its cell shows nested actions instead of "[None]".
    list.Actions.back().Actions1.Edit().Actions = {Act(ctAssign, "count", "1")};
    const QString dir = QuellScreenshotDir();
    QDir().mkpath(dir);
    EXPECT_FALSE(Edit(list, [&dir](TActionsForm& f) {
        f.SelectRow(3);
        f.grab().save(dir + "/actions_object_call.png");
        f.SelectRow(1);
        f.grab().save(dir + "/actions_loop.png");
        f.SelectRow(4);
        f.grab().save(dir + "/actions_if.png");
        f.PageControl1->setCurrentIndex(1);
        f.ComboBox5->setCurrentText("[Dialogs]");
        f.ComboBox5Change();
        f.grab().save(dir + "/actions_script.png");
        f.ButtonCancel->click();
    }));
    // the manual's first program: a button that opens the second page
    TZxActions open;
    open.Actions = {Act(ctCallMethod, {}, "ShowForm", "'Chart'\n~\n", GetMethodKindFromName("App"))};
    EXPECT_FALSE(Edit(open, [&dir](TActionsForm& f) {
        f.SelectRow(0);
        // Selecting the row fills the method combo with the stored method name.
        EXPECT_EQ(f.ComboBox3->currentText(), QStringLiteral("ShowForm"));
        f.grab().save(dir + "/actions_show_form.png");
        f.ButtonCancel->click();
    }));
}

// The command column shows every command's name whole beside its icon.
TEST_F(ActionsWindow, TheCommandColumnFitsEveryCommandName) {
    // The command column must be wider than each command's name plus the small icon size, so that
    // no name is cut off.
    TZxActions list;
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        const QFontMetrics metrics = f.ListView1->fontMetrics();
        const int icon = f.ListView1->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, f.ListView1);
        for (int c = 0; c < kCommandTypeCount; ++c) {
            const QString name = GetCommandName(TCommandType(c));
            EXPECT_GT(f.ListView1->columnWidth(0), metrics.horizontalAdvance(name) + icon) << name.toStdString();
        }
        f.ButtonCancel->click();
    }));
}
