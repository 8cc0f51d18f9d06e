// The method arguments editor and the value picker: rows from the catalogue
// or the fixed operand rows, narrowing by the result variable, drop-down
// lists, typing, painting and what OK writes.

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/method_arguments_form.h"
#include "editors/select_value_form.h"
#include "model/block_io.h"
#include "platform/format.h"
#include "tests/editors/editor_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTimeEdit>

namespace {
using Step = std::function<void(TMethodArgumentsForm&)>;

// Builds an action from the command, three text parameters and the option integer, leaving every
// other field at TZxAction's defaults. The tests compare the action's stored bytes before and
// after an edit, so any field set here would show up in that comparison.
TZxAction Action(TCommandType command, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
                 int32_t optionInt = 0) {
    TZxAction a;
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = optionInt;
    return a;
}

// The button's "SetProperties": the receiver row, then one row per property.
TZxAction ButtonSetProperties(const QString& param3 = {}) {
    // Param1 is the receiver and Param2 the method name. Param3 holds the stored argument lines,
    // separated by CR LF, with the receiver's line first.
    return Action(ctCallObjectMethod, "Button1", "SetProperties", param3, otStandardButton);
}

// Matches on the row key's name rather than the label text. A miss records a test failure and
// returns -1, so the test goes on running.
int RowNamed(const TMethodArgumentsForm& f, const QString& name) {
    for (int row = 0; row < f.RowCount(); ++row)
        if (f.RowKey(row).Name == name) return row;
    ADD_FAILURE() << "no row " << name.toStdString();
    return -1;
}

// Opens the row's in-place drop-down as a click on the value cell does.
QComboBox* OpenEditor(TMethodArgumentsForm& f, int row) {
    // The current cell is set before editItem so that the editor opens on that row. The drop-down
    // is then found by its object name "ValueEditor", and nullptr means the row opened no editor
    // at all.
    f.ValueListEditor1->setCurrentCell(row, 1);
    f.ValueListEditor1->editItem(f.ValueListEditor1->item(row, 1));
    return f.ValueListEditor1->findChild<QComboBox*>("ValueEditor");
}

// Closes the row's editor without taking its text (what was committed stays).
void CloseEditor(TMethodArgumentsForm& f, QComboBox*) {
    // Finds the cell through the current row, which OpenEditor made current, rather than through
    // the combo box.
    f.ValueListEditor1->closePersistentEditor(f.ValueListEditor1->item(f.CurrentRow(), 1));
}

// The locals hold one variable of each of eight types, the page holds a Boolean "ok" and the
// project holds a String "title". This lets each test see which variables a narrowed row offers,
// and from which scope.
class MethodArgumentsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Each name is one letter for its type. The Assign cases choose their result variable by
        // these names, so "s" narrows the value row to String.
        locals.ArrayValue = {Var("b", vtBoolean), Var("s", vtString), Var("o", vtPointer), Var("i", vtInteger),
                             Var("f", vtFloat),   Var("c", vtColor),  Var("d", vtDateTime), Var("a", vtArray)};
        page.Variables = {Var("ok", vtBoolean)};
        Project.Variables = {Var("title", vtString)};
    }
    // Queues step for the next modal TMethodArgumentsForm, then opens the editor on action. Each
    // step here ends by pressing OK or Cancel, and the call's result is what the tests check as
    // "something was written".
    bool Edit(TZxAction& action, Step step, bool isWeb = false, const QString& cap = {}) {
        Modal().ThenOn<TMethodArgumentsForm>(std::move(step));
        return EditMethodVariables(cap, &page, action, isWeb, &locals);
    }
    TPageFormBase page;
    TVariable locals{QString(), vtArray};
};
} // namespace

// Assign's value row (row 1) takes its key flags from the type of the result variable in Param1.
// For example, "b" gives "br:~~Arg2" and offers True and False, then the local b and the page's
// ok. The String and Object rows take typing, while the Boolean row only allows picking.
TEST_F(MethodArgumentsTest, AssignNarrowsItsValueRowByTheResultVariable) {
    struct Case {
        const char* result;
        const char* key;
        QStringList offers;
        bool typing;
    };
    // The last case names no variable, so the row keeps the "vr" key, offers nothing and takes no
    // typing.
    const Case cases[] = {
        {"b", "br:~~Arg2", {"True", "False", "b", "ok"}, false},
        {"s", "sr:~~Arg2", {"s", "title"}, true},
        {"o", "or:~~Arg2", {"Nil", "o"}, true},
        {"nothing", "vr:~~Arg2", {}, false},  // the result variable is chosen first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Param2 "x" is not among the offers, yet pressing OK must leave the bytes unchanged and
        // return false, because nothing was altered.
        TZxAction action = Action(ctAssign, c.result, "x");
        const QByteArray before = Bytes(action);
        EXPECT_FALSE(Edit(action, [&](TMethodArgumentsForm& f) {
            EXPECT_EQ(f.windowTitle(), "Method Arguments: Assign");
            f.ValueListEditor1->setCurrentCell(1, 1);
            EXPECT_EQ(f.RowKey(1).Key, c.key);
            EXPECT_EQ(f.RowKey(1).Name, "Arg2");
            EXPECT_EQ(f.GetPickList(1), c.offers);
            EXPECT_EQ(f.IsReadOnly(1), !c.typing);
            QComboBox* editor = OpenEditor(f, 1);
            // With no offers and no typing, opening the cell makes no editor at all.
            if (c.offers.isEmpty() && !c.typing) {
                EXPECT_EQ(editor, nullptr);  // nothing to pick, nothing to type
            } else {
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->isEditable(), c.typing);
                EXPECT_EQ(editor->count(), c.offers.size());
                CloseEditor(f, editor);
            }
            EXPECT_FALSE(f.Changed);  // a rewritten key is no change
            f.OkButton->click();
        }, false, "Assign"));
        EXPECT_EQ(Bytes(action), before);
    }
}

TEST_F(MethodArgumentsTest, PicksAndTypedTextsAreWrittenAfterOk) {
    // a pick from a read-only row's list
    TZxAction assign = Action(ctAssign, "b", "b");
    // Picking "True" from row 1's list changes the value, so OK returns true and writes Param2
    // while Param1 stays "b".
    EXPECT_TRUE(Edit(assign, [](TMethodArgumentsForm& f) {
        QComboBox* editor = OpenEditor(f, 1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->currentText(), "b");
        editor->setCurrentIndex(editor->findText("True"));
        // The activated signal is what commits the pick: after the editor closes, Value(1) already
        // reads "True".
        emit editor->activated(editor->currentIndex());
        CloseEditor(f, editor);
        EXPECT_EQ(f.Value(1), "True");
        f.OkButton->click();
    }));
    EXPECT_EQ(assign.Param1, "b");
    EXPECT_EQ(assign.Param2, "True");

    // text typed into a row that takes typing
    TZxAction add = Action(ctAdd, "s", "s", "~");
    // For Add, row 2 is the third parameter. It starts as "~" here, and the typed quoted text
    // replaces it.
    EXPECT_TRUE(Edit(add, [](TMethodArgumentsForm& f) {
        QComboBox* editor = OpenEditor(f, 2);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isEditable());
        editor->setEditText("\"tail\"");
        // Typed text reaches the row only through the delegate's commitData. CloseEditor takes
        // nothing from the editor itself.
        emit f.ValueListEditor1->itemDelegate()->commitData(editor);
        CloseEditor(f, editor);
        f.OkButton->click();
    }));
    EXPECT_EQ(add.Param3, "\"tail\"");

    // Cancel after a change writes nothing
    TZxAction kept = Action(ctAdd, "s", "s", "s");
    const QByteArray before = Bytes(kept);
    // SetValue marks the form Changed, but Cancel still returns false and leaves the bytes as they
    // were.
    EXPECT_FALSE(Edit(kept, [](TMethodArgumentsForm& f) {
        f.SetValue(2, "title");
        EXPECT_TRUE(f.Changed);
        f.CancelButton->click();
    }));
    EXPECT_EQ(Bytes(kept), before);
}

// Narrowing Add's third row by the String result "s" rewrites its key to "sr:~~Arg3". The label
// column still shows just "Arg3", and the row offers s and title and takes typing.
TEST_F(MethodArgumentsTest, AddKeepsTheLabelOfTheRowItNarrows) {
    TZxAction action = Action(ctAdd, "s", "~", "~");
    Edit(action, [](TMethodArgumentsForm& f) {
        f.ValueListEditor1->setCurrentCell(2, 0);
        EXPECT_EQ(f.RowKey(2).Key, "sr:~~Arg3");
        EXPECT_EQ(f.ValueListEditor1->item(2, 0)->text(), "Arg3");
        EXPECT_EQ(f.GetPickList(2), (QStringList{"s", "title"}));
        EXPECT_FALSE(f.IsReadOnly(2));
        f.CancelButton->click();
    });
}

TEST_F(MethodArgumentsTest, RequiredRowsNeverOfferTheOmission) {
    // Walks every command value from ctAssign to ctArrayGetElement, each with empty parameters. A
    // row flagged as a request never lists "~", and any other row lists "~" first. Each command's
    // first row also shows icon 71.
    for (int c = ctAssign; c <= ctArrayGetElement; ++c) {
        TZxAction action = Action(static_cast<TCommandType>(c));
        Edit(action, [c](TMethodArgumentsForm& f) {
            for (int row = 0; row < f.RowCount(); ++row) {
                SCOPED_TRACE(f.RowKey(row).Key.toStdString());
                const QStringList offers = f.GetPickList(row);
                if (f.RowKey(row).IsRequest()) {
                    EXPECT_FALSE(offers.contains("~"));
                } else {
                    ASSERT_FALSE(offers.isEmpty());
                    EXPECT_EQ(offers.first(), "~");
                }
            }
            EXPECT_EQ(f.RowIcon(0), 71) << c;
            f.CancelButton->click();
        });
    }
}

TEST_F(MethodArgumentsTest, CatalogueRowsOfAnObjectCall) {
    // three argument lines for a method with twenty rows, then a page of lines
    // more than it has
    const QString shortLines = QStringLiteral("ignored\r\nHello\r\n\"x\"\r\n");
    // Two Param3 texts: four lines, fewer than the method's twenty rows, and 10000 lines, far more
    // than it has. Both must fill exactly one row per catalogue key.
    for (const QString& param3 : {shortLines, QStringList(10000, QStringLiteral("line")).join("\r\n")}) {
        TZxAction action = ButtonSetProperties(param3);
        const QByteArray before = Bytes(action);
        QStringList values;
        EXPECT_FALSE(Edit(action, [&](TMethodArgumentsForm& f) {
            QStringList keys;
            // The expected row count comes from the catalogue's own argument list for the method,
            // not from a fixed number.
            GetMethodArguments(keys, otStandardButton, "SetProperties", false);
            ASSERT_EQ(f.RowCount(), keys.size());
            for (int row = 0; row < f.RowCount(); ++row) values << f.Value(row);
            // the receiver row: the receiver, read-only, nothing to pick
            EXPECT_EQ(f.Value(0), "Button1");
            EXPECT_TRUE(f.IsReadOnly(0));
            EXPECT_TRUE(f.GetPickList(0).isEmpty());
            EXPECT_EQ(f.RowIcon(0), 15);
            f.OkButton->click();
        }));
        EXPECT_EQ(Bytes(action), before);
        // With the short text, the first stored line "ignored" gives way to the receiver from
        // Param1. Row 1 shows the second line, and row 3, past the stored lines, shows "~".
        if (param3 == shortLines) {
            EXPECT_EQ(values[1], "Hello");
            EXPECT_EQ(values[3], "~");
        }
    }

    // saving writes one line per row, the receiver row first
    TZxAction action = ButtonSetProperties("r\r\nHello\r\n");
    // A single change makes OK rewrite Param3 whole. The result is 21 lines, the receiver plus
    // twenty rows, each ending in CR LF. Rows without a stored line come back as "~".
    EXPECT_TRUE(Edit(action, [](TMethodArgumentsForm& f) {
        f.SetValue(1, "Bye");
        f.OkButton->click();
    }, false, "CallObjectMethod - Button1 - SetProperties"));
    const QStringList lines = SplitStoredLines(action.Param3);
    EXPECT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"Button1", "Bye", "~"}));
    EXPECT_TRUE(action.Param3.endsWith("\r\n"));
    EXPECT_EQ(action.Param1, "Button1");
    EXPECT_EQ(action.Param2, "SetProperties");
    EXPECT_EQ(action.OptionInt, otStandardButton);
}

// The Align row shows icon 9 and takes typing. Its list starts with "~", then the row's fixed
// choices, then the String variables s and title.
TEST_F(MethodArgumentsTest, TheAlignRowAndAWebDisabledRow) {
    TZxAction action = ButtonSetProperties();
    Edit(action, [](TMethodArgumentsForm& f) {
        const int align = RowNamed(f, "Align");
        EXPECT_EQ(f.RowIcon(align), 9);
        EXPECT_FALSE(f.IsReadOnly(align));
        EXPECT_EQ(f.GetPickList(align),
                  (QStringList{"~", "None", "Top", "Bottom", "Left", "Right", "Client", "s", "title"}));
        f.CancelButton->click();
    });
    // Opened with isWeb true, the "Default" row is marked disabled. It is read-only, has no list
    // and opens no editor.
    Edit(action, [](TMethodArgumentsForm& f) {
        const int row = RowNamed(f, "Default");
        EXPECT_TRUE(f.RowKey(row).Disabled);
        EXPECT_TRUE(f.IsReadOnly(row));
        EXPECT_TRUE(f.GetPickList(row).isEmpty());
        EXPECT_EQ(OpenEditor(f, row), nullptr);
        f.CancelButton->click();
    }, true);
}

// A call with no method name, a method the kind does not have, or a command without argument rows
// never runs the dialog and returns false. The first three cases also show the given message.
TEST_F(MethodArgumentsTest, NoDialogWithoutArgumentRows) {
    struct Case {
        TZxAction action;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {Action(ctCallMethod, {}, {}, {}, mkShell), "Information", "Method can not be found."},
        {Action(ctCallObjectMethod, "Button1", {}, {}, otStandardButton), "Information", "Method can not be found."},
        {Action(ctCallMethod, {}, "NoSuchMethod", {}, mkShell), "Argument", "No argument."},
        {Action(ctMessage, "hi"), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TZxAction action = c.action;
        // The expected message is registered before the call so that its box is answered.
        // AllExpectedShown then checks that it did appear.
        if (c.caption) TestDialogs().Expect(c.caption, c.text);
        EXPECT_FALSE(EditMethodVariables({}, &page, action, false, &locals));
        EXPECT_EQ(Modal().Runs(), 0);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
    }
    // a kind the catalogue does not know still shows its receiver row
    TZxAction unknown = Action(ctCallObjectMethod, "Thing1", "Spin", "a\r\nb\r\n", 9999);
    // Kind 9999 has no catalogue entry, so the form shows only the receiver row. Pressing OK
    // leaves the action untouched, including its two stored lines.
    const QByteArray before = Bytes(unknown);
    EXPECT_FALSE(Edit(unknown, [](TMethodArgumentsForm& f) {
        EXPECT_EQ(f.RowCount(), 1);
        EXPECT_EQ(f.Value(0), "Thing1");
        f.OkButton->click();
    }));
    EXPECT_EQ(Bytes(unknown), before);
}

TEST_F(MethodArgumentsTest, SelectButtonPicksColoursAndDateTimes) {
    TZxAction call = ButtonSetProperties();
    // Queues clRed as the colour dialog's answer for the pick made below.
    Editors().Colors = {clRed};
    EXPECT_TRUE(Edit(call, [](TMethodArgumentsForm& f) {
        f.ValueListEditor1->setCurrentCell(RowNamed(f, "Caption"), 1);
        EXPECT_FALSE(f.SelectButton->isEnabled());  // a text row
        const int row = RowNamed(f, "FontColor");
        f.ValueListEditor1->setCurrentCell(row, 1);
        // FontColor is a colour row, so the Select button is enabled. The picked colour is written
        // into the row as "255".
        ASSERT_TRUE(f.SelectButton->isEnabled());
        f.SelectButton->click();
        EXPECT_EQ(f.Value(row), "255");
        f.OkButton->click();
    }));
    EXPECT_EQ(Editors().ColorsShown, std::vector<TColor>{0});  // "~" is no colour

    TZxAction format = Action(ctCallMethod, {}, "FormatDateTime", "r\r\n45000.5\r\n", mkDateTime);
    // FormatDateTime's row 1 holds 45000.5. The value picker answers the first opening with
    // nothing, which is a cancel, and the second with "45001".
    Editors().Values = {std::nullopt, QStringLiteral("45001")};
    EXPECT_TRUE(Edit(format, [](TMethodArgumentsForm& f) {
        EXPECT_EQ(f.RowIcon(0), 71);
        f.ValueListEditor1->setCurrentCell(1, 1);
        f.SelectButton->click();  // cancelled
        // A cancelled pick writes nothing and leaves Changed false.
        EXPECT_FALSE(f.Changed);
        f.SelectButton->click();
        f.OkButton->click();
    }));
    // Both openings start from 45000.5 because the cancel left the row alone. Param3 then holds
    // the receiver line, the new serial and "~" for the row that was never set.
    EXPECT_EQ(Editors().ValuesShown, (std::vector<QString>{"45000.5", "45000.5"}));
    EXPECT_EQ(SplitStoredLines(format.Param3), (QStringList{"r", "45001", "~"}));
}

TEST_F(MethodArgumentsTest, VariablesButtonNeedsAPage) {
    TZxAction action = Action(ctAssign, "s", "s");
    Edit(action, [](TMethodArgumentsForm& f) {
        ASSERT_TRUE(f.VariablesButton->isEnabled());
        f.VariablesButton->click();
        f.CancelButton->click();
    });
    // The button opens the variables editor once, with the page and without the locals.
    EXPECT_EQ(Editors().Openings, QStringList{"EditVariables page=1 locals=0"});
    Modal().ThenOn<TMethodArgumentsForm>([](TMethodArgumentsForm& f) {
        EXPECT_FALSE(f.VariablesButton->isEnabled());
        f.CancelButton->click();
    });
    // With no page (nullptr) the Variables button is disabled.
    EditMethodVariables({}, nullptr, action, false, &locals);
}

TEST_F(MethodArgumentsTest, PaintsDisabledCellsSwatchesAndDates) {
    // Stored lines: the receiver, two empty lines, then "255" for FontColor.
    TZxAction action = ButtonSetProperties("r\r\n\r\n\r\n255\r\n");  // FontColor red
    Edit(action, [](TMethodArgumentsForm& f) {
        // The form is enlarged so that the Default and FontColor cells lie inside the viewport
        // that is grabbed.
        f.resize(640, 700);
        const int row = RowNamed(f, "Default");
        const QRect cell = f.ValueListEditor1->visualItemRect(f.ValueListEditor1->item(row, 1));
        const QImage image = f.ValueListEditor1->viewport()->grab(cell).toImage();
        // In web mode the disabled Default cell has a F5F5F5 background near its right edge and
        // text drawn in C0C0C0 somewhere inside.
        EXPECT_EQ(QColor(image.pixel(image.width() - 3, 2)), QColor(0xF5, 0xF5, 0xF5));
        bool silverText = false;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (QColor(image.pixel(x, y)) == QColor(0xC0, 0xC0, 0xC0)) silverText = true;
        EXPECT_TRUE(silverText);

        const int color = RowNamed(f, "FontColor");
        const QRect colorCell = f.ValueListEditor1->visualItemRect(f.ValueListEditor1->item(color, 1));
        const QImage swatch = f.ValueListEditor1->viewport()->grab(colorCell).toImage();
        // The colour swatch is drawn at the left of the cell, and 9 pixels in, halfway down, must
        // be pure red.
        EXPECT_EQ(QColor(swatch.pixel(2 + 7, colorCell.height() / 2)), QColor(Qt::red));
        f.CancelButton->click();
    }, true);
}

// --- the value picker

TEST_F(MethodArgumentsTest, ValuePickerStartsFromTheSerialOrTheClock) {
    // With the clock fixed, an empty or unparsable start opens the pickers at 45000.25. The
    // previous clock is put back at the end.
    const TValueClock previous = SetValueClock([] { return 45000.25; });  // 3/15/2023 6:00 AM
    struct Case {
        const char* start;
        QDate date;
        QTime time;
        bool move;
        bool ok;
        bool result;
        const char* after;
    };
    // OK without moving the pickers returns false and keeps the text, as does Cancel. In the moved
    // case, 45001.5 goes one day on and to 18:00, giving 45002.75. The empty start goes from
    // 45000.25 to 45001.75.
    const Case cases[] = {
        {"45001.5", QDate(2023, 3, 16), QTime(12, 0), false, true, false, "45001.5"},
        {"not a number", QDate(2023, 3, 15), QTime(6, 0), false, true, false, "not a number"},
        {"45001.5", QDate(2023, 3, 16), QTime(12, 0), true, false, false, "45001.5"},
        {"45001.5", QDate(2023, 3, 16), QTime(12, 0), true, true, true, "45002.75"},
        {"", QDate(2023, 3, 15), QTime(6, 0), true, true, true, "45001.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Modal().ThenOn<TSelectValueForm>([&](TSelectValueForm& f) {
            EXPECT_EQ(f.windowTitle(), "Value");
            EXPECT_EQ(f.DateTimePicker1->date(), c.date);
            EXPECT_EQ(f.DateTimePicker2->time(), c.time);
            if (c.move) {
                f.DateTimePicker1->setDate(f.DateTimePicker1->date().addDays(1));
                f.DateTimePicker2->setTime(QTime(18, 0));
            }
            (c.ok ? f.OkButton : f.CancelButton)->click();
        });
        QString es = c.start;
        // True only in the cases where OK follows a change of date and time. The text is then
        // replaced by the new serial.
        EXPECT_EQ(SelectValue(es), c.result);
        EXPECT_EQ(es, c.after);
    }
    SetValueClock(previous);
}
