// The variables editor: rows own copies, the edited list changes only after
// OK with a change; naming, types, values, order and the checks at OK.

#include "editors/value_texts.h"
#include "editors/variables_form.h"
#include "controls/choice_controls.h"
#include "platform/format.h"
#include "tests/editors/editor_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTimeEdit>

namespace {
using Step = std::function<void(TVariablesForm&)>;

// Flattens each variable into "name|type name|value text", the form the case tables compare
// against. An empty list gives an empty QStringList, so a cleared editor compares equal to {}.
QStringList Rows(const std::vector<PVariable>& list) {
    QStringList rows;
    for (const PVariable& v : list)
        rows << v->VarName + u'|' + GetVariableTypeName(v->VarType) + u'|' + VariableValueText(*v);
    return rows;
}

// Replaces the box's text as typed keys do, one keystroke at a time.
void Type(QLineEdit* box, const QString& text) {
    // Selecting all, then Backspace, empties the box through key events, so the box reacts as it
    // would to a user. keyClicks then sends one event per character. With an empty text, only the
    // clearing happens.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// findText matches the whole text with case, as Qt's default flags do. A word with no matching
// item gives -1, which leaves the box with no current item.
void PickType(TVariablesForm& f, const QString& word) { f.TypeBox->setCurrentIndex(f.TypeBox->findText(word)); }

// Each test fills page.Variables or the Project list before calling Edit. The dialog edits copies,
// so the tests read the lists afterwards to see what OK wrote back.
class VariablesFormTest : public EditorTest {
protected:
    // Opens the editor on the page's variables with the step.
    bool Edit(Step step) {
        // The step is registered before EditVariables is called, because it has to run while that
        // call is still inside the open dialog. Each step must press OK or Cancel itself so that
        // the call can return.
        Modal().ThenOn<TVariablesForm>(std::move(step));
        // The tests expect true only after OK with a change. Cancel, or OK with nothing changed,
        // returns false.
        return EditVariables(&page, nullptr);
    }
    TPageFormBase page;
};
} // namespace

// There are three ways to call the editor: no form edits the project's globals, a form edits its
// own variables, and a form with a locals array edits that array's elements.
TEST_F(VariablesFormTest, CaptionsAndListsFollowTheArguments) {
    Project.Variables = {Var("title", vtString)};
    page.Variables = {Var("count", vtInteger)};
    TVariable locals(QString(), vtArray);
    locals.ArrayValue = {Var("i", vtInteger)};
    struct Case {
        TPageFormBase* form;
        TVariable* locals;
        const char* caption;
        const char* firstRow;
        bool valueShown;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Application Variables (Global)", "title", true},
        {&page, nullptr, "Form Variables", "count", true},
        {&page, &locals, "Actions Local Variables", "i", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Modal().ThenOn<TVariablesForm>([&](TVariablesForm& f) {
            EXPECT_EQ(f.windowTitle(), c.caption);
            EXPECT_EQ(f.ListView1->topLevelItem(0)->text(0), c.firstRow);
            // The first row is selected as soon as the editor opens.
            EXPECT_EQ(f.CurrentRow(), 0);
            // locals are declared with name and type only
            EXPECT_EQ(f.TextEdit->isVisibleTo(&f) || f.IntSpin->isVisibleTo(&f), c.valueShown);
            EXPECT_EQ(f.LocalPanel->isVisibleTo(&f), !c.valueShown);
            // The value label is disabled for locals, and the locals panel takes the value
            // editors' place.
            EXPECT_EQ(f.ValueLabel->isEnabled(), c.valueShown);
            f.CancelButton->click();
        });
        // Every case cancels, so nothing changes and the call returns false.
        EXPECT_FALSE(EditVariables(c.form, c.locals));
    }
}

TEST_F(VariablesFormTest, OkWithoutChangeAndCancelLeaveTheListByteIdentical) {
    // what a file may hold: unknown types, an array with elements, an invalid
    // name, a colour outside the named ones, a date-time no calendar has, a
    // megabyte of text
    auto array = Var("arr", vtArray);
    // Array elements have empty names and their own values. They must survive the round trip
    // unchanged as well.
    array->ArrayValue = {Var("", vtInteger, 7), Var("", vtString, 0, 0, "x")};
    page.Variables = {Var("n", vtNil, 3, 1.5, "junk"), Var("raw", vtRaw, 0, 0, "r"), array,
                      Var("1 bad name", vtInteger, 5),  Var("c", vtColor, 0x123456),
                      Var("d", vtDateTime, 0, 1e300), Var("big", vtString, 0, 0, QString(1 << 20, u'x')),
                      Var("o", vtPointer, 0, 0, "kept")};
    // The serialised list is the reference. Any write-back, even one that keeps the same visible
    // text, would change these bytes.
    const QByteArray before = Bytes(page.Variables);
    const Step visitAll = [](TVariablesForm& f) {
        // Selecting a row loads its values into the editors. Changed must stay false, which proves
        // that loading a row writes nothing back into it.
        for (int i = 0; i < f.RowCount(); ++i) f.SelectRow(i);
        EXPECT_FALSE(f.Changed);
    };
    EXPECT_FALSE(Edit([&](TVariablesForm& f) {
        visitAll(f);
        f.OkButton->click();
    }));
    EXPECT_EQ(Bytes(page.Variables), before);

    // Adding a row, changing a type and typing a value all set Changed. Cancel must still discard
    // every edit, the added row included.
    EXPECT_FALSE(Edit([&](TVariablesForm& f) {
        f.AddClick();
        f.SelectRow(0);
        PickType(f, "Int");
        f.SelectRow(6);
        Type(f.TextEdit, "changed");
        EXPECT_TRUE(f.Changed);
        f.CancelButton->click();
    }));
    EXPECT_EQ(Bytes(page.Variables), before);
}

TEST_F(VariablesFormTest, EditsAndChecks) {
    struct Case {
        const char* name;
        TAppScriptType syntax;
        std::vector<PVariable> initial;
        // A step that leaves the dialog open after a refused OK must press Cancel. The result and
        // rows are checked only after the dialog closes.
        Step step;  // presses OK or Cancel itself
        bool result;
        QStringList rows;  // name|Type|value after the run
        // Every box listed is expected with exactly this caption and text and is answered Yes. The
        // loop then checks that all of them were shown.
        std::vector<std::pair<const char*, const char*>> boxes = {};  // caption, text; answered Yes
    };
    const Step ok = [](TVariablesForm& f) { f.OkButton->click(); };
    Case cases[] = {
        {"a new variable in an empty list", apstScript, {},
         [&](TVariablesForm& f) {
             f.AddClick();
             ok(f);
         },
         true, {"Variable1|String|"}},
        {"rename by type", apstScript, {},
         [&](TVariablesForm& f) {
             f.AddClick();
             f.RenameByType->setChecked(true);
             PickType(f, "Int");
             // Picking Int while RenameByType was checked renamed the first row to Int1. The
             // second Add takes the type now in the box and numbers on from there, giving Int2.
             f.AddClick();  // the type list shows Int now
             ok(f);
         },
         true, {"Int1|Int|0", "Int2|Int|0"}},
        {"list syntax trims and accepts names differing in case", apstNone, {Var("abc", vtString)},
         [&](TVariablesForm& f) {
             f.AddClick();
             // Under list syntax the name is trimmed of surrounding spaces. "Abc" is then accepted
             // beside "abc" because names are compared exactly.
             Type(f.NameEdit, "  Abc  ");
             ok(f);
         },
         true, {"abc|String|", "Abc|String|"}},
        {"script syntax refuses a name taken in another case", apstScript,
         {Var("abc", vtString), Var("count", vtInteger)},
         [&](TVariablesForm& f) {
             f.SelectRow(1);
             f.NameEdit->setText("ABC");
             // NameExit refuses the clash, shows the box and puts the row's old name back. OK then
             // has nothing to apply, so the call returns false.
             f.NameExit();
             EXPECT_EQ(f.NameEdit->text(), "count");
             ok(f);
         },
         false, {"abc|String|", "count|Int|0"},
         {{"Variable Name", "A variable named \"ABC\" already exists."}}},
        {"script syntax takes a change of case", apstScript, {Var("count", vtInteger)},
         [&](TVariablesForm& f) {
             // Renaming a variable to its own name in another case is not a clash with itself.
             f.NameEdit->setText("Count");
             f.NameExit();
             ok(f);
         },
         true, {"Count|Int|0"}},
        {"script syntax refuses an invalid name", apstScript, {Var("count", vtInteger)},
         [&](TVariablesForm& f) {
             f.NameEdit->setText("2count");
             f.NameExit();
             ok(f);
         },
         false, {"count|Int|0"}, {{"Variable Name", "Invalid variable name \"2count\"."}}},
        // script syntax resolves names without regard to case: a new name
        // and the check at OK compare the same way
        {"script syntax: a new name skips a taken one in another case", apstScript, {Var("variable1", vtString)},
         [&](TVariablesForm& f) {
             // The generator for new names skips Variable1 because "variable1" exists when case is
             // ignored, so the new row is Variable2.
             f.AddClick();
             ok(f);
         },
         true, {"variable1|String|", "Variable2|String|"}},
        {"list syntax: a new name compares exactly", apstNone, {Var("variable1", vtString)},
         [&](TVariablesForm& f) {
             // Compared exactly, "variable1" does not block "Variable1".
             f.AddClick();
             ok(f);
         },
         true, {"variable1|String|", "Variable1|String|"}},
        {"script syntax: names differing in case are redeclared at OK", apstScript,
         {Var("abc", vtString), Var("ABC", vtString)},
         [&](TVariablesForm& f) {
             // The check at OK reports the first name of the pair but selects the later row, and
             // the dialog stays open.
             f.OkButton->click();
             EXPECT_EQ(f.CurrentRow(), 1);
             f.CancelButton->click();
         },
         false, {"abc|String|", "ABC|String|"}, {{"Information", "Variable \"abc\" Redeclared."}}},
        {"a float text that is no number keeps the last number", apstScript, {Var("f", vtFloat, 0, 1.5)},
         [&](TVariablesForm& f) {
             EXPECT_EQ(f.TextEdit->text(), "1.5");
             // The keys arrive one at a time: "2.5" parses and updates the row, and the final "x"
             // fails, so the row keeps 2.5.
             Type(f.TextEdit, "2.5x");
             EXPECT_EQ(f.ListView1->topLevelItem(0)->text(2), "2.5");
             ok(f);
         },
         true, {"f|Float|2.5"}},
        {"string to int empties the text", apstScript, {Var("s", vtString, 0, 0, "hello")},
         [&](TVariablesForm& f) {
             // Changing a String to Int resets the value to 0 rather than parsing "hello".
             PickType(f, "Int");
             EXPECT_TRUE(f.IntSpin->isVisibleTo(&f));
             EXPECT_EQ(f.IntSpin->value(), 0);
             ok(f);
         },
         true, {"s|Int|0"}},
        {"values by type", apstScript,
         {Var("i", vtInteger), Var("b", vtBoolean), Var("c", vtColor), Var("d", vtDateTime), Var("s", vtString)},
         [&](TVariablesForm& f) {
             // Row 0 is already selected at open, so this goes to "i" without a SelectRow.
             f.IntSpin->setValue(-12);
             f.SelectRow(1);
             // Index 0 of the boolean box reads True, as the expected row shows.
             f.BoolBox->setCurrentIndex(0);
             f.SelectRow(2);
             f.ColorBox->SetSelected(clRed);
             f.SelectRow(3);
             // The date and the time come from separate pickers and combine into one value. That
             // value is shown as M/D/YYYY h:mm:ss with AM or PM.
             f.DatePicker->setDate(QDate(2023, 3, 15));
             f.TimePicker->setTime(QTime(14, 5, 9));
             f.SelectRow(4);
             QTest::keyClicks(f.TextEdit, "hi");
             ok(f);
         },
         true, {"i|Int|-12", "b|Bool|True", "c|Color|Red", "d|DateTime|3/15/2023 2:05:09 PM", "s|String|hi"}},
        {"clear", apstScript, {Var("a", vtString), Var("b", vtString)},
         [&](TVariablesForm& f) {
             // Clear asks first, and the box is answered Yes. With no rows left, nothing is
             // selected, so the name box is disabled.
             f.ClearClick();
             EXPECT_FALSE(f.NameEdit->isEnabled());
             ok(f);
         },
         true, {}, {{"Clear", "Delete all the variable?"}}},
        {"up, down and drops", apstScript, {Var("a", vtString), Var("b", vtString), Var("c", vtString)},
         [&](TVariablesForm& f) {
             // Up on the first row and a drop of a row onto itself are both no-ops, so Changed
             // stays false.
             f.UpButton->click();  // the first row stays
             f.ListDragDrop(0);    // onto itself
             EXPECT_FALSE(f.Changed);
             // Down swaps a and b, and the selection follows a to row 1. Row 2 is then c, which
             // the drop moves to the top, giving c, b, a.
             f.DownButton->click();
             EXPECT_EQ(f.CurrentRow(), 1);
             f.SelectRow(2);
             f.ListDragDrop(0);
             EXPECT_EQ(f.CurrentRow(), 0);
             EXPECT_EQ(f.NameEdit->text(), "c");
             ok(f);
         },
         true, {"c|String|", "b|String|", "a|String|"}},
        {"OK with an empty name selects its row", apstNone, {Var("a", vtString), Var("b", vtString)},
         [&](TVariablesForm& f) {
             f.SelectRow(1);
             // Typing an empty name and leaving the row is allowed. The empty name is caught only
             // by the check at OK.
             Type(f.NameEdit, "");
             f.SelectRow(0);
             f.OkButton->click();
             // OK selects the row with the empty name and keeps the dialog open.
             EXPECT_EQ(f.CurrentRow(), 1);
             f.CancelButton->click();
         },
         false, {"a|String|", "b|String|"}, {{"Information", "Invalid Variable Name."}}},
        {"a redeclared name selects the later row", apstNone,
         {Var("x", vtString), Var("y", vtString), Var("x", vtInteger)},
         [&](TVariablesForm& f) {
             // Of two equal names, the later row (index 2) is the one selected.
             f.OkButton->click();
             EXPECT_EQ(f.CurrentRow(), 2);
             f.CancelButton->click();
         },
         false, {"x|String|", "y|String|", "x|Int|0"}, {{"Information", "Variable \"x\" Redeclared."}}},
        {"a pending invalid name at OK is refused and the dialog closes", apstScript, {Var("a", vtString)},
         [&](TVariablesForm& f) {
             // The name is set without NameExit, so it is still pending when OK is pressed. OK
             // applies it first. Here it is refused, yet Ok is set and the dialog closes with the
             // list unchanged.
             f.NameEdit->setText("1bad");
             f.OkButton->click();
             EXPECT_TRUE(f.Ok);
         },
         false, {"a|String|"}, {{"Variable Name", "Invalid variable name \"1bad\"."}}},
        {"a pending valid name at OK is applied", apstScript, {Var("a", vtString)},
         [&](TVariablesForm& f) {
             // A valid pending name is applied by OK and counts as a change.
             f.NameEdit->setText("total");
             f.OkButton->click();
         },
         true, {"total|String|"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The syntax is a project setting read by the editor. It decides between case-blind and
        // exact name comparison.
        Project.AppScriptType = c.syntax;
        page.Variables = c.initial;
        for (const auto& [caption, text] : c.boxes) TestDialogs().Expect(caption, text, mrYes);
        EXPECT_EQ(Edit(c.step), c.result);
        EXPECT_EQ(Rows(page.Variables), c.rows);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        // The expectations are cleared so that one case's boxes do not carry over into the next.
        TestDialogs().Reset();
    }
}

TEST_F(VariablesFormTest, ArrayElementsNeedAYes) {
    const auto arrayWithElements = [] {
        auto a = Var("arr", vtArray);
        a->ArrayValue = {Var("", vtInteger, 1), Var("", vtInteger, 2)};
        return a;
    };
    // No keeps the type shown and the elements
    page.Variables = {arrayWithElements()};
    const QByteArray before = Bytes(page.Variables);
    TestDialogs().Expect("Array Elements",
                         "The variable has array elements, clear the elements and change its type?", mrNo);
    TestDialogs().Expect("Delete", "Delete the array variable and all the element(s)?", mrNo);
    EXPECT_FALSE(Edit([](TVariablesForm& f) {
        // An array row shows its element count as its value.
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(2), "2");
        PickType(f, "String");
        // After No the type box has no current item, and the variable keeps its elements and type.
        EXPECT_EQ(f.TypeBox->currentIndex(), -1);
        // Delete asks about the elements too. No leaves the row in place.
        f.DeleteClick();
        EXPECT_EQ(f.RowCount(), 1);
        f.OkButton->click();
    }));
    // Both refusals leave the list byte for byte as before, and OK returns false.
    EXPECT_EQ(Bytes(page.Variables), before);

    // Yes frees the elements with the old type
    TestDialogs().Expect("Array Elements", {}, mrYes);
    EXPECT_TRUE(Edit([](TVariablesForm& f) {
        PickType(f, "String");
        f.OkButton->click();
    }));
    ASSERT_EQ(page.Variables.size(), 1u);
    EXPECT_EQ(page.Variables[0]->VarType, vtString);
    // Yes clears the elements, the variable becomes a String, and that counts as a change.
    EXPECT_TRUE(page.Variables[0]->ArrayValue.empty());
}

TEST_F(VariablesFormTest, RowsShowValuesInFixedFormats) {
    const double midnight = 45000;  // 3/15/2023
    auto array = Var("a", vtArray);
    array->ArrayValue = {Var("", vtInteger), Var("", vtInteger), Var("", vtInteger)};
    page.Variables = {Var("i", vtInteger, -5), Var("f", vtFloat, 0, 0.1), Var("big", vtFloat, 0, 1.5e20),
                      Var("d0", vtDateTime, 0, midnight), Var("d1", vtDateTime, 0, midnight + 0.5),
                      Var("red", vtColor, clRed), Var("menu", vtColor, clMenu), Var("odd", vtColor, RGB(1, 2, 3)),
                      Var("none", vtColor, clNone), Var("t", vtBoolean, -1), Var("t2", vtBoolean, 5),
                      Var("no", vtBoolean, 0), Var("o", vtPointer), array, Var("nil", vtNil, 9)};
    // Integers print plainly and floats in short form with an E exponent. A date-time at midnight
    // drops its time part. Colours are shown by name, or as "Custom" when no name fits. Any
    // non-zero boolean reads True. Pointer and nil rows are empty, and an array shows its element
    // count.
    const QStringList expected = {"-5", "0.1", "1.5E20", "3/15/2023", "3/15/2023 12:00:00 PM", "Red",
                                  "Menu Background", "Custom", "None", "True", "True", "False", "", "3", ""};
    // Only the rows shown are checked. The call's result is ignored because the step cancels.
    Edit([&](TVariablesForm& f) {
        QStringList shown;
        for (int i = 0; i < f.RowCount(); ++i) shown << f.ListView1->topLevelItem(i)->text(2);
        EXPECT_EQ(shown, expected);
        f.CancelButton->click();
    });
}

// Leaving the name box by focus applies or refuses the name, the same as NameExit.
TEST_F(VariablesFormTest, LeavingTheNameBoxAppliesTheName) {
    page.Variables = {Var("count", vtInteger), Var("total", vtInteger)};
    TestDialogs().Expect("Variable Name", "A variable named \"Total\" already exists.");
    EXPECT_TRUE(Edit([](TVariablesForm& f) {
        // Qt sends focus events only in an active window. Without this wait, moving the focus
        // would not leave the name box.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.NameEdit->setFocus(Qt::OtherFocusReason);
        f.NameEdit->setText("Total");
        // Moving the focus to the type box makes the name box lose focus, which checks "Total". It
        // clashes with "total" when case is ignored, so the old name is put back.
        f.TypeBox->setFocus(Qt::TabFocusReason);  // refused: back to the old name
        EXPECT_EQ(f.NameEdit->text(), "count");
        f.NameEdit->setFocus(Qt::OtherFocusReason);
        f.NameEdit->setText("amount");
        f.TypeBox->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(0), "amount");
        f.OkButton->click();
    }));
    // The accepted rename reaches the page's own list after OK.
    EXPECT_EQ(page.Variables[0]->VarName, "amount");
}
