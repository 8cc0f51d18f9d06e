// The small modal pickers: each reports true only when the user confirmed
// and the value really changed.

#include "designer/new_project_kind.h"
#include "designer/pickers/date_picker.h"
#include "designer/pickers/date_time_picker.h"
#include "designer/pickers/grid_size_dialog.h"
#include "designer/pickers/list_picker.h"
#include "tests/designer/modal_script.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

using PickerTest = ModalTest;

// Each case starts from 8 by 8: matching values give false even after OK, and Cancel gives false
// even when the spin boxes were changed.
TEST_F(PickerTest, GridSizeReportsAChangeOnlyAfterOkWithANewValue) {
    struct Case {
        const char* name;
        int newX, newY;
        bool pressOk;
        bool changed;
    };
    const Case cases[] = {
        {"same values", 8, 8, true, false},
        {"new X", 10, 8, true, true},
        {"new Y", 8, 12, true, true},
        {"cancelled", 10, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script runs on the next grid size form that opens; SelectDateTime and the other
        // pickers below take queued scripts in order, one per dialog shown.
        Modal().ThenOn<TGridSizeForm>([&](TGridSizeForm& f) {
            EXPECT_EQ(f.windowTitle(), "Grid Size");
            EXPECT_EQ(f.SpinEdit1->value(), 8);
            f.SpinEdit1->setValue(c.newX);
            f.SpinEdit2->setValue(c.newY);
            (c.pressOk ? f.Button1 : f.Button2)->click();
        });
        // The dialog opens showing the values passed in, which is why the script reads 8 from
        // SpinEdit1 before changing it.
        int32_t x = 8, y = 8;
        EXPECT_EQ(EditGridSize(x, y), c.changed);
        EXPECT_EQ(x, c.changed ? c.newX : 8);
        EXPECT_EQ(y, c.changed ? c.newY : 8);
    }
}

// setValue clamps to the spin boxes' range, so 1 becomes 2 and 100 becomes 99.
TEST_F(PickerTest, GridSizeKeepsStepsBetweenTwoAndNinetyNine) {
    Modal().ThenOn<TGridSizeForm>([](TGridSizeForm& f) {
        f.SpinEdit1->setValue(1);
        f.SpinEdit2->setValue(100);
        EXPECT_EQ(f.SpinEdit1->value(), 2);
        EXPECT_EQ(f.SpinEdit2->value(), 99);
        // typed digits beyond two are refused
        f.SpinEdit2->selectAll();
        // With the text selected, typing 150 replaces it, but only two digits are accepted, so the
        // value stays at most 99.
        QTest::keyClicks(f.SpinEdit2, "150");
        EXPECT_LE(f.SpinEdit2->value(), 99);
        f.Button1->click();
    });
    int32_t x = 8, y = 8;
    EXPECT_TRUE(EditGridSize(x, y));
    EXPECT_EQ(x, 2);
    // Y is only bounded because the exact value left by the refused typing is not pinned down; it
    // must still lie within 2 to 99.
    EXPECT_LE(y, 99);
    EXPECT_GE(y, 2);
}

// Both scripts are queued before either call: the first dialog closes with Return and keeps 16,
// and the second closes with Escape and leaves x at 8.
TEST_F(PickerTest, GridSizeTakesEnterAsOkAndEscapeAsCancel) {
    Modal().ThenOn<TGridSizeForm>([](TGridSizeForm& f) {
        f.SpinEdit1->setValue(16);
        f.SpinEdit1->setFocus();
        QTest::keyClick(f.SpinEdit1, Qt::Key_Return);
    });
    Modal().ThenOn<TGridSizeForm>([](TGridSizeForm& f) {
        f.SpinEdit1->setValue(16);
        QTest::keyClick(f.SpinEdit1, Qt::Key_Escape);
    });
    int32_t x = 8, y = 8;
    EXPECT_TRUE(EditGridSize(x, y));
    EXPECT_EQ(x, 16);
    x = 8;
    EXPECT_FALSE(EditGridSize(x, y));
    EXPECT_EQ(x, 8);
}

// The boolean chooses what the picker edits: true shows a date editor labelled Date:, and false
// shows a time editor labelled Time:.
TEST_F(PickerTest, DateTimePickerChangesOnlyThePartItShows) {
    // 15 March 2023, 6:00
    const TDateTime start = QDateTimeToDateTime(QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
    Modal().ThenOn<TSelectDateTimeForm>([](TSelectDateTimeForm& f) {
        EXPECT_EQ(f.windowTitle(), "Date Time");
        EXPECT_EQ(f.Label1->text(), "Date:");
        f.Button1->click();
    });
    Modal().ThenOn<TSelectDateTimeForm>([](TSelectDateTimeForm& f) {
        f.DateTimePicker1->setDate(QDate(2024, 1, 2));
        f.Button1->click();
    });
    Modal().ThenOn<TSelectDateTimeForm>([](TSelectDateTimeForm& f) {
        EXPECT_EQ(f.Label1->text(), "Time:");
        f.DateTimePicker1->setTime(QTime(7, 30));
        f.Button2->click();
    });
    Modal().ThenOn<TSelectDateTimeForm>([](TSelectDateTimeForm& f) {
        f.DateTimePicker1->setTime(QTime(7, 30));
        f.Button1->click();
    });
    TDateTime value = start;
    EXPECT_FALSE(SelectDateTime(true, value)) << "OK without a change";
    EXPECT_EQ(value, start);
    // The second script changes only the date, so the time of 6:00 from the start value is kept.
    EXPECT_TRUE(SelectDateTime(true, value));
    EXPECT_EQ(DateTimeToQDateTime(value), QDateTime(QDate(2024, 1, 2), QTime(6, 0)));
    EXPECT_FALSE(SelectDateTime(false, value)) << "cancelled";
    // The third dialog was cancelled, so the value is only changed by this fourth call, which sets
    // 7:30 and keeps 2 January 2024.
    EXPECT_TRUE(SelectDateTime(false, value));
    EXPECT_EQ(DateTimeToQDateTime(value), QDateTime(QDate(2024, 1, 2), QTime(7, 30)));
}

TEST_F(PickerTest, DatePickerReportsAnotherDay) {
    // TDate counts in days, so 15 to 20 March is start + 5, as checked at the end.
    TDate date = QDateTimeToDateTime(QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    const TDate start = date;
    Modal().ThenOn<TSelectDateForm>([](TSelectDateForm& f) {
        EXPECT_EQ(f.windowTitle(), "Select Date");
        EXPECT_EQ(f.MonthCalendar1->selectedDate(), QDate(2023, 3, 15));
        f.Button1->click();
    });
    Modal().ThenOn<TSelectDateForm>([](TSelectDateForm& f) {
        f.MonthCalendar1->setSelectedDate(QDate(2023, 3, 20));
        f.Button2->click();
    });
    Modal().ThenOn<TSelectDateForm>([](TSelectDateForm& f) {
        f.MonthCalendar1->setSelectedDate(QDate(2023, 3, 20));
        f.Button1->click();
    });
    // The first call presses OK without a change and the second cancels after choosing the 20th;
    // neither reports a change nor alters the date.
    EXPECT_FALSE(SelectDate(date));
    EXPECT_FALSE(SelectDate(date));
    EXPECT_EQ(date, start);
    EXPECT_TRUE(SelectDate(date));
    EXPECT_EQ(date, start + 5);
}

TEST_F(PickerTest, ListPickerReturnsTheChosenLineOrTheGivenIndex) {
    const QStringList lines = {"Button1", "Edit1", "Memo1"};
    // With a null list no dialog is shown and the given index comes back unchanged; Runs() of 0
    // shows that no script was used.
    EXPECT_EQ(SelectObject(nullptr, 4), 4) << "without a list nothing is shown";
    EXPECT_EQ(Modal().Runs(), 0);

    Modal().ThenOn<TSelectObjectForm>([](TSelectObjectForm& f) {
        EXPECT_EQ(f.windowTitle(), "Select Object");
        EXPECT_EQ(f.ListBox1->count(), 3);
        // The given index chooses the row that is current when the dialog opens.
        EXPECT_EQ(f.ListBox1->currentRow(), 1);
        f.ListBox1->setCurrentRow(2);
        f.Button1->click();
    });
    EXPECT_EQ(SelectObject(&lines, 1), 2);

    Modal().ThenOn<TSelectObjectForm>([](TSelectObjectForm& f) {
        f.ListBox1->setCurrentRow(2);
        f.Button2->click();
    });
    EXPECT_EQ(SelectObject(&lines, 1), 1) << "cancelled";

    Modal().ThenOn<TSelectObjectForm>([](TSelectObjectForm& f) { f.Button1->click(); });
    // Starting from -1 with no row chosen, OK returns -1 unchanged.
    EXPECT_EQ(SelectObject(&lines, -1), -1) << "OK with nothing selected";
}

TEST_F(PickerTest, NewProjectKindSetsTheChosenKind) {
    struct Case {
        int entry;
        TApplicationType type;
        TAppScriptType syntax;
        int32_t detail;
    };
    // The five list entries pair each application type with script or no script syntax; entry 4 is
    // the normal type with detail 2.
    const Case cases[] = {
        {0, atNormal, apstScript, 0},        {1, atNormal, apstNone, 0}, {2, atWebStandAlone, apstScript, 0},
        {3, atWebStandAlone, apstNone, 0},   {4, atNormal, apstScript, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Modal().ThenOn<TSelectAppTypeForm>([&](TSelectAppTypeForm& f) {
            EXPECT_EQ(f.windowTitle(), "New Project");
            ASSERT_EQ(f.ListView1->topLevelItemCount(), 5);
            f.ListView1->setCurrentItem(f.ListView1->topLevelItem(c.entry));
            f.Button1->click();
        });
        // The starting values differ from every case's expected result, so each of the three
        // fields must actually be written by SelectAppType.
        TApplicationType type = atWebStandAlone;
        TAppScriptType syntax = apstNone;
        int32_t detail = 7;
        ASSERT_TRUE(SelectAppType(type, syntax, detail));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(syntax, c.syntax);
        EXPECT_EQ(detail, c.detail);
    }
}

TEST_F(PickerTest, NewProjectKindWithoutAChoiceKeepsTheValues) {
    // cancelled
    Modal().ThenOn<TSelectAppTypeForm>([](TSelectAppTypeForm& f) { f.Button2->click(); });
    // OK and a double click with nothing selected leave the dialog open
    Modal().ThenOn<TSelectAppTypeForm>([](TSelectAppTypeForm& f) {
        // With no item selected, OK leaves Ok false and the form open; closing it makes
        // SelectAppType return false without touching its arguments.
        f.ListView1->clearSelection();
        f.Button1->click();
        EXPECT_FALSE(f.Ok);
        EXPECT_TRUE(f.isVisible());
        f.close();
    });
    TApplicationType type = atWebStandAlone;
    TAppScriptType syntax = apstNone;
    int32_t detail = 7;
    EXPECT_FALSE(SelectAppType(type, syntax, detail));
    EXPECT_FALSE(SelectAppType(type, syntax, detail));
    EXPECT_EQ(type, atWebStandAlone);
    EXPECT_EQ(syntax, apstNone);
    EXPECT_EQ(detail, 7);
}

TEST_F(PickerTest, NewProjectKindConfirmsOnADoubleClick) {
    Modal().ThenOn<TSelectAppTypeForm>([](TSelectAppTypeForm& f) {
        QTreeWidgetItem* web = f.ListView1->topLevelItem(3);
        f.ListView1->setCurrentItem(web);
        // Emitting the signal directly stands in for the user's double click; it confirms the
        // current item as OK would.
        emit f.ListView1->itemDoubleClicked(web, 0);
    });
    TApplicationType type = atNormal;
    TAppScriptType syntax = apstScript;
    int32_t detail = 0;
    EXPECT_TRUE(SelectAppType(type, syntax, detail));
    EXPECT_EQ(type, atWebStandAlone);
    EXPECT_EQ(syntax, apstNone);
}

// Every kind's caption and description show whole, beside each other.
TEST_F(PickerTest, NewProjectKindShowsItsTextsWhole) {
    // The form is shown without running it as a modal dialog, so its layout can be measured
    // directly.
    TSelectAppTypeForm f;
    f.show();
    QApplication::processEvents();
    QTreeWidget& view = *f.ListView1;
    for (int row = 0; row < view.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = view.topLevelItem(row);
        SCOPED_TRACE(item->text(0).toStdString());
        for (int column = 0; column < 2; ++column) {
            const QRect cell = view.visualRect(view.model()->index(row, column));
            // The caption column also draws the icon, so its width is added to the text advance
            // for column 0 only.
            const int text = view.fontMetrics().horizontalAdvance(item->text(column)) + (column == 0 ? view.iconSize().width() : 0);
            EXPECT_GT(cell.width(), text);
            EXPECT_LE(cell.right(), view.viewport()->width()) << "in view without scrolling";
        }
    }
    // The saved picture is only for a person to look at; nothing checks its contents.
    QDir().mkpath(QuellScreenshotDir());
    f.grab().save(QDir(QuellScreenshotDir()).filePath(QStringLiteral("new_project_kind.png")));
}
