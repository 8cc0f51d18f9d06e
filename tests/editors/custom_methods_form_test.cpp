// The custom methods editor: edits the group in place and reports whether
// anything was changed; new names, deleting, the action list editor and the
// checks at closing.

#include "editors/custom_methods_form.h"
#include "tests/editors/editor_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
using Step = std::function<void(TCustomMethodsForm&)>;

// Builds a group with one method per name, in the given order, each with an empty action list and
// its name in StringParam; Group({"Tick", "Tock"}) gives two such methods.
TZxActionsGroup Group(const QStringList& names) {
    TZxActionsGroup group;
    for (const QString& name : names) group.ActionsGroup.emplace_back().StringParam = name;
    return group;
}

// Reads the names back in list order, so the tests can check order after moves, drops and deletes
// as well as which names are present.
QStringList Names(const TZxActionsGroup& group) {
    QStringList names;
    for (const TZxActions& m : group.ActionsGroup) names << m.StringParam;
    return names;
}

class CustomMethodsTest : public EditorTest {
protected:
    // Queues the step to run on the modal TCustomMethodsForm, then opens the editor on the
    // fixture's group. The step has to close the dialog itself for the call to return. The result
    // is what EditCustomMethods reports as changed.
    bool Edit(bool isProject, Step step) {
        Modal().ThenOn<TCustomMethodsForm>(std::move(step));
        return EditCustomMethods(isProject, group);
    }
    // Edited in place: the tests read it after Edit returns to see what the dialog wrote back.
    TZxActionsGroup group;
};
} // namespace

// First run: selecting and closing returns false and leaves the bytes alone. Second run: Down then
// Up on row 0 swaps it with row 1 and back, so the bytes match again, yet the result is true. The
// result follows the edits made, not a comparison of before and after.
TEST_F(CustomMethodsTest, ReportsAnyChangeEvenOneUndoneByHand) {
    group = Group({"Tick", "Tock"});
    group.ActionsGroup[0].Actions.emplace_back().Command = ctExit;
    // Serialized snapshot taken with the fixture's Bytes, compared byte for byte after each run.
    const QByteArray before = Bytes(group);
    EXPECT_FALSE(Edit(false, [](TCustomMethodsForm& f) {
        EXPECT_EQ(f.windowTitle(), "Custom Methods");
        // Row 0 holds one Exit action, so its second column reads "[Actions]"; a method with an
        // empty list reads "[None]".
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), "[Actions]");
        f.SelectRow(1);
        f.CloseButton->click();
    }));
    EXPECT_EQ(Bytes(group), before);

    EXPECT_TRUE(Edit(false, [](TCustomMethodsForm& f) {
        f.SelectRow(0);
        f.DownButton->click();
        f.UpButton->click();
        f.CloseButton->click();
    }));
    EXPECT_EQ(Bytes(group), before);
}

TEST_F(CustomMethodsTest, NewNamesByGroupAndSyntax) {
    struct Case {
        const char* name;
        bool isProject;
        TAppScriptType syntax;
        QStringList initial;
        QStringList after;
        bool deleteFirst = false;
    };
    const Case cases[] = {
        {"the project's first", true, apstScript, {}, {"AppMethod1"}},
        {"a page's first", false, apstScript, {}, {"Method1"}},
        {"a deleted name is free again", false, apstScript, {"Method1", "Method2"}, {"Method2", "Method1"}, true},
        // script syntax calls methods by their lower-cased names
        {"script syntax skips a name taken in another case", false, apstScript, {"method1"}, {"method1", "Method2"}},
        {"list syntax compares exactly", false, apstNone, {"method1"}, {"method1", "Method1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project.AppScriptType = c.syntax;
        group = Group(c.initial);
        // Queued before Edit because the confirmation appears inside the modal step; queued
        // answers are used in the order the boxes appear.
        if (c.deleteFirst) TestDialogs().Expect("Confirm", "Delete the selected method?", mrYes);
        EXPECT_TRUE(Edit(c.isProject, [&](TCustomMethodsForm& f) {
            if (c.deleteFirst) {
                f.SelectRow(0);
                f.DeleteClick();
            }
            // Traced cases. Deleting "Method1" from {"Method1", "Method2"} frees that name, so Add
            // appends "Method1" after "Method2". Under script syntax "method1" already holds
            // Method1 ignoring case, so Add picks "Method2". List syntax compares exactly, so
            // "Method1" is still free.
            f.AddClick();
            EXPECT_EQ(f.NameEdit->text(), c.after.back());
            EXPECT_EQ(f.ListView1->currentItem()->text(1), "[None]");
            f.CloseButton->click();
        }));
        EXPECT_EQ(Names(group), c.after);
    }
}

TEST_F(CustomMethodsTest, ActionsOpensTheActionListEditorOnTheMethod) {
    group = Group({"Refresh"});
    // The scripted action list editor appends one Exit action and reports a change, so the row's
    // label turns from "[None]" to "[Actions]" and Edit returns true.
    Editors().OnEditActions = [](TZxActions& list) {
        list.Actions.emplace_back().Command = ctExit;
        return true;
    };
    EXPECT_TRUE(Edit(true, [](TCustomMethodsForm& f) {
        EXPECT_FALSE(f.ActionsButton->isEnabled());  // nothing selected yet
        f.SelectRow(0);
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), "[None]");
        f.ActionsButton->click();
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), "[Actions]");
        f.CloseButton->click();
    }));
    // The opening line shows the method's name as the caption, project=1 passed through from
    // isProject, no variable list, and modal=0.
    EXPECT_EQ(Editors().Openings, QStringList{"EditActions Refresh project=1 vars=0 modal=0"});
    EXPECT_EQ(group.ActionsGroup[0].Actions.size(), 1u);

    // a page's method; an editor that reports no change changes nothing
    Editors().Openings.clear();
    // The editor is still opened, here through ActionsClick rather than the button, but it reports
    // no change, so Edit returns false and the line shows project=0.
    Editors().OnEditActions = [](TZxActions&) { return false; };
    EXPECT_FALSE(Edit(false, [](TCustomMethodsForm& f) {
        f.SelectRow(0);
        f.ActionsClick();
        f.CloseButton->click();
    }));
    EXPECT_EQ(Editors().Openings, QStringList{"EditActions Refresh project=0 vars=0 modal=0"});
}

TEST_F(CustomMethodsTest, ClosingChecksEmptyAndRepeatedNames) {
    group = Group({"", "a", "b", "a"});
    // No keeps the dialog open with the row selected; Yes goes on
    TestDialogs().Expect("Close", "Invalid Custom Method Name, close, anyway?", mrYes);
    TestDialogs().Expect("Close", "Custom Method \"a\" Redeclared, close, anyway?", mrNo);
    TestDialogs().Expect("Close", "Invalid Custom Method Name, close, anyway?", mrNo);
    TestDialogs().Expect("Close", "Invalid Custom Method Name, close, anyway?", mrYes);
    TestDialogs().Expect("Close", "Custom Method \"a\" Redeclared, close, anyway?", mrYes);
    EXPECT_FALSE(Edit(false, [](TCustomMethodsForm& f) {
        f.CloseButton->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CurrentRow(), 3);
        f.reject();  // the Esc key and the close box
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CurrentRow(), 0);
        f.CloseButton->click();
        EXPECT_FALSE(f.isVisible());
    }));
    // Answering Yes keeps the bad names as they were; closing neither drops nor renames them, and
    // nothing was edited, so the result is false.
    EXPECT_EQ(Names(group), (QStringList{"", "a", "b", "a"}));
}

TEST_F(CustomMethodsTest, NamesDifferingInCaseBySyntax) {
    // list syntax runs "Tick" and "tick" apart: no question
    Project.AppScriptType = apstNone;
    // With apstNone, "Tick" and "tick" are distinct names, so no box is queued and the dialog
    // closes at once. With apstScript they collide, and the second is reported as a redeclaration
    // of the first.
    group = Group({"Tick", "tick"});
    EXPECT_FALSE(Edit(false, [](TCustomMethodsForm& f) {
        f.CloseButton->click();
        EXPECT_FALSE(f.isVisible());
    }));
    // script syntax would never reach the second
    Project.AppScriptType = apstScript;
    TestDialogs().Expect("Close", "Custom Method \"Tick\" Redeclared, close, anyway?", mrYes);
    EXPECT_FALSE(Edit(false, [](TCustomMethodsForm& f) { f.CloseButton->click(); }));
}

TEST_F(CustomMethodsTest, Renaming) {
    // list syntax: every keystroke, trimmed, unchecked
    Project.AppScriptType = apstNone;
    group = Group({"Tick", "Tock"});
    TestDialogs().Expect("Close", "Custom Method \"Tick\" Redeclared, close, anyway?", mrYes);
    // List syntax: each keystroke renames the row at once, trimmed, so " Tick " shows "Tick".
    // Typing is not checked, so the duplicate only comes up at Close.
    EXPECT_TRUE(Edit(false, [](TCustomMethodsForm& f) {
        f.SelectRow(1);
        f.NameEdit->selectAll();
        QTest::keyClicks(f.NameEdit, " Tick ");
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(0), "Tick");
        f.CloseButton->click();
    }));
    EXPECT_EQ(Names(group), (QStringList{"Tick", "Tick"}));

    // script syntax: on leaving the box, checked
    Project.AppScriptType = apstScript;
    group = Group({"Tick", "Tock"});
    // Script syntax checks on NameExit, ignoring case. "TICK" collides with row 0, and the box is
    // reset to "Tock". "TOCK" differs from row 1's own name only in case, so it is accepted.
    TestDialogs().Expect("Method Name", "A method named \"TICK\" already exists.");
    TestDialogs().Expect("Method Name", "Invalid method name \"9lives\".");
    EXPECT_TRUE(Edit(false, [](TCustomMethodsForm& f) {
        f.SelectRow(1);
        f.NameEdit->setText("TICK");
        f.NameExit();
        EXPECT_EQ(f.NameEdit->text(), "Tock");
        f.NameEdit->setText("TOCK");
        f.NameExit();
        f.SelectRow(0);
        f.NameEdit->setText("9lives");
        // The "9lives" typed into row 0's box is checked when Close is clicked; it is reported and
        // not stored, so row 0 keeps "Tick".
        f.CloseButton->click();  // a name still being typed is checked first
    }));
    EXPECT_EQ(Names(group), (QStringList{"Tick", "TOCK"}));
}

TEST_F(CustomMethodsTest, DeleteClearAndDrops) {
    group = Group({"a", "b", "c"});
    group.ActionsGroup[1].Actions.emplace_back().Command = ctExit;
    TestDialogs().Expect("Confirm", "Delete the selected method?", mrNo);
    TestDialogs().Expect("Confirm", "Delete the selected method?", mrYes);
    // Trace: the drop moves row 2 to the top, giving {c, a, b}. The first delete is answered No.
    // Row 2 is then "b", which owns the Exit action, and Yes removes it with its actions, leaving
    // {c, a}.
    EXPECT_TRUE(Edit(false, [](TCustomMethodsForm& f) {
        f.SelectRow(2);
        f.ListDragDrop(0);
        EXPECT_EQ(f.CurrentRow(), 0);
        EXPECT_EQ(f.NameEdit->text(), "c");
        f.DeleteClick();  // No
        f.SelectRow(2);
        f.DeleteClick();  // b with its actions
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 2);
        f.CloseButton->click();
    }));
    EXPECT_EQ(Names(group), (QStringList{"c", "a"}));

    TestDialogs().Expect("Confirm", "Delete all the method?", mrYes);
    // Clear asks once and empties the list, which disables the name box. A second Clear with
    // nothing left asks nothing, so only one answer is queued.
    EXPECT_TRUE(Edit(false, [](TCustomMethodsForm& f) {
        f.ClearClick();
        EXPECT_FALSE(f.NameEdit->isEnabled());
        f.ClearClick();  // nothing left: no question
        f.CloseButton->click();
    }));
    EXPECT_TRUE(group.ActionsGroup.empty());
}
