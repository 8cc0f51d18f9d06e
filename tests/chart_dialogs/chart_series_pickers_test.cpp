// The series editor's small dialogs: the type picker, the calculation forms
// parsed and rebuilt, and the single-record field list.

#include "dialogs/chart/chart_calc_form.h"
#include "dialogs/chart/chart_single_record_form.h"
#include "dialogs/chart/select_series_form.h"
#include "model/kinds/chart_calculation.h"
#include "platform/data_set.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace {
// Finds the dialog's button by its object name "OK" and clicks it; findChild gives null when no
// child has that name, so each dialog under test must name its buttons exactly this way.
void PressOk(QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("OK"))->click(); }
void PressCancel(QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("Cancel"))->click(); }

// A closed data set that only carries persistent fields.
class FieldsOnly : public TDataSet {
protected:
    // InternalOpen returns no columns and InternalFetch reports no row, so the set never yields a
    // record; the tests use only the field definitions added with AddField.
    std::vector<TColumn> InternalOpen() override { return {}; }
    bool InternalFetch(std::vector<QVariant>&) override { return false; }
    void InternalClose() override {}
    void InternalInsert(std::vector<QVariant>&) override {}
    void InternalUpdate(const std::vector<QVariant>&, std::vector<QVariant>&) override {}
    void InternalDelete(const std::vector<QVariant>&) override {}
};

// Amount (float), Date (date), Country (text), Stamp (time stamp).
class SalesFields : public ChartDialogTest {
protected:
    // The four fields are added in a fixed order, and the calculation cases index the boxes by it:
    // CalcFieldBox index 0 is Amount and GroupFieldBox index 3 is Stamp.
    void SetUp() override {
        ChartDialogTest::SetUp();
        data.AddField(std::make_unique<TField>(QStringLiteral("Amount"), ftFloat));
        data.AddField(std::make_unique<TField>(QStringLiteral("Date"), ftDate));
        data.AddField(std::make_unique<TField>(QStringLiteral("Country"), ftWideString));
        data.AddField(std::make_unique<TField>(QStringLiteral("Stamp"), ftTimeStamp));
    }
    FieldsOnly data;
    // One name per CRLF-terminated line, in the same order as the AddField calls; the tests pass
    // this same text for both list arguments of GetChartCalc.
    const QString fields = QStringLiteral("Amount\r\nDate\r\nCountry\r\nStamp\r\n");
};
} // namespace

using ChartSeriesType = ChartDialogTest;

TEST_F(ChartSeriesType, PicksTheSelectedTypeOnOkOrDoubleClick) {
    const struct {
        const char* what;
        int select;  // -1: nothing selected
        // result is the expected return of SelectSeriesType and type the value left in its
        // argument; for Cancel and for OK with no row selected, type keeps the stPoint it started
        // with.
        bool doubleClick, ok, result;
        TSeriesType type;
    } cases[] = {
        {"OK on Pie", 5, false, true, true, stPie},
        {"double click on Horiz Bar", 2, true, false, true, stHBar},
        {"Cancel", 3, false, false, false, stPoint},
        {"OK with nothing selected", -1, false, true, false, stPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is registered before the call that opens the dialog, and it runs against the
        // dialog once that call shows it.
        Modal().ThenOn<TSelectSeriesForm>([&](TSelectSeriesForm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Select Series "));
            ASSERT_EQ(f.SeriesList->count(), 6);
            EXPECT_EQ(f.SeriesList->item(2)->text(), QStringLiteral("Horiz Bar"));
            // A select of -1 sets no row, so the list keeps no current row; OK must then return
            // false and leave the type alone.
            if (c.select >= 0) f.SeriesList->setCurrentRow(c.select);
            // The double-click signal is emitted directly with the chosen item, and that case
            // expects it to accept the dialog without OK.
            if (c.doubleClick) emit f.SeriesList->itemDoubleClicked(f.SeriesList->item(c.select));
            else if (c.ok) PressOk(f);
            else PressCancel(f);
        });
        TSeriesType type = stPoint;
        EXPECT_EQ(SelectSeriesType(type), c.result);
        EXPECT_EQ(type, c.type);
    }
}

// A source that starts with '#' holds a prefix up to the next '#', and everything after that '#'
// is the field, so "#A#B#C" keeps "B#C" whole. With no second '#' ("#SUM", "#") both parts come
// out empty, and with no leading '#' the whole text is the field.
TEST(ChartSources, SplitIntoPrefixAndField) {
    const struct {
        const char *source, *prefix, *field;
    } cases[] = {
        {"#SUM#Amount", "SUM", "Amount"}, {"Amount", "", "Amount"}, {"#SUM", "", ""},
        {"#", "", ""},                     {"##", "", ""},           {"#SUM#", "SUM", ""},
        {"#A#B#C", "A", "B#C"},            {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Both outputs start non-empty so each case proves SplitChartSource overwrites them,
        // including when the expected parts are empty.
        QString prefix = QStringLiteral("x"), field = QStringLiteral("y");
        SplitChartSource(QString::fromUtf8(c.source), prefix, field);
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix));
        EXPECT_EQ(field, QString::fromUtf8(c.field));
    }
}

using ChartCalculation = SalesFields;

// x "#MONTH#Date" selects Date as the group field with the MONTH period; since Date is a date
// field, GroupByBox is on and sorting is off. OK with nothing changed returns false and leaves
// both strings as given.
TEST_F(ChartCalculation, ADateGroupShowsItsPeriodAndOkUnchangedIsFalse) {
    Modal().ThenOn<TChartCalc>([](TChartCalc& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Calculation"));
        EXPECT_EQ(f.CalcFieldBox->currentText(), QStringLiteral("Amount"));
        EXPECT_EQ(f.CalcFunctionBox->currentText(), QStringLiteral("SUM"));
        EXPECT_EQ(f.GroupFieldBox->currentText(), QStringLiteral("Date"));
        EXPECT_EQ(f.GroupByBox->currentText(), QStringLiteral("MONTH"));
        EXPECT_TRUE(f.GroupByBox->isEnabled());
        EXPECT_FALSE(f.SortBox->isEnabled());
        EXPECT_FALSE(f.SortLabel->isEnabled());
        PressOk(f);
    });
    QString x = QStringLiteral("#MONTH#Date"), y = QStringLiteral("#SUM#Amount");
    EXPECT_FALSE(GetChartCalc(&data, fields, fields, x, y));
    EXPECT_EQ(x, QStringLiteral("#MONTH#Date"));
    EXPECT_EQ(y, QStringLiteral("#SUM#Amount"));
}

// Each case opens the dialog on x and y, runs its step, then presses OK or Cancel. The result is
// expected true only when OK rebuilds x or y differently from what was given: "#SUM" rebuilt as ""
// counts as a change, and a plain "Date" group with no period chosen does not.
TEST_F(ChartCalculation, BuildsTheForms) {
    using Step = std::function<void(TChartCalc&)>;
    const struct {
        const char* what;
        const char *x, *y;
        Step step;
        bool ok, result;
        const char *xAfter, *yAfter;
    } cases[] = {
        {"text group sorted descending", "Country", "Amount",
         [](TChartCalc& f) {
             EXPECT_FALSE(f.GroupByBox->isEnabled());
             EXPECT_FALSE(f.GroupByLabel->isEnabled());
             EXPECT_TRUE(f.SortBox->isEnabled());
             EXPECT_EQ(f.SortBox->currentText(), QStringLiteral("None"));
             // SortBox index 0 is None, 1 ascending and 2 descending, so the text group field
             // becomes "#SORTDES#Country".
             f.SortBox->setCurrentIndex(2);
         },
         true, true, "#SORTDES#Country", "Amount"},
        {"ascending read back", "#SORTASC#Country", "Amount",
         [](TChartCalc& f) { EXPECT_EQ(f.SortBox->currentIndex(), 1); }, true, false, "#SORTASC#Country", "Amount"},
        {"#SUM selects nothing", "", "#SUM",
         [](TChartCalc& f) {
             // "#SUM" has no second '#', so it splits into an empty prefix and field; neither box
             // gets a selection and OK rebuilds y as empty.
             EXPECT_EQ(f.CalcFieldBox->currentIndex(), -1);
             EXPECT_EQ(f.CalcFunctionBox->currentIndex(), -1);
             EXPECT_FALSE(f.GroupByBox->isEnabled());
             EXPECT_FALSE(f.SortBox->isEnabled());
         },
         true, true, "", ""},
        {"a field without a function", "", "",
         [](TChartCalc& f) { f.CalcFieldBox->setCurrentIndex(0); }, true, true, "", "Amount"},
        {"a time stamp groups by period", "", "#COUNT#Amount",
         [](TChartCalc& f) {
             // A time stamp field enables GroupByBox just as a date field does; GroupByBox index 6
             // is expected to give the YEAR period, so x becomes "#YEAR#Stamp".
             f.GroupFieldBox->setCurrentIndex(3);
             EXPECT_TRUE(f.GroupByBox->isEnabled());
             f.GroupByBox->setCurrentIndex(6);
         },
         true, true, "#YEAR#Stamp", "#COUNT#Amount"},
        {"a date group without a period", "Date", "Amount",
         [](TChartCalc& f) { EXPECT_EQ(f.GroupByBox->currentIndex(), -1); }, true, false, "Date", "Amount"},
        {"no group field gives an empty X", "#SORTASC#Gone", "Amount", [](TChartCalc&) {}, true, true, "", "Amount"},
        {"Cancel", "Country", "Amount", [](TChartCalc& f) { f.SortBox->setCurrentIndex(1); }, false, false, "Country",
         "Amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modal().ThenOn<TChartCalc>([&](TChartCalc& f) {
            c.step(f);
            if (c.ok) PressOk(f);
            else PressCancel(f);
        });
        QString x = QString::fromUtf8(c.x), y = QString::fromUtf8(c.y);
        // In the "Gone" case the group field is not in the list, so the group box has no selection
        // and OK rebuilds x as empty, which counts as a change and returns true.
        EXPECT_EQ(GetChartCalc(&data, fields, fields, x, y), c.result);
        EXPECT_EQ(x, QString::fromUtf8(c.xAfter));
        EXPECT_EQ(y, QString::fromUtf8(c.yAfter));
    }
}

using ChartSingleRecord = ChartDialogTest;

// The field list uses LF line ends and the selection uses ';' separators. Names missing from the
// list and empty entries are dropped, and the remaining names keep their given order.
TEST_F(ChartSingleRecord, KeepsOnlyFieldsAndMovesBetweenTheLists) {
    const QString fields = QStringLiteral("A\nB\nC\nD\n");
    using Step = std::function<void(TChartSingleRecordFieldsForm&)>;
    // press builds a step that clicks the button with the given object name; the lambda captures
    // the pointer to a string literal, which lives for the whole program.
    const auto press = [](const char* name) {
        return [=](TChartSingleRecordFieldsForm& f) { f.findChild<QPushButton*>(QString::fromUtf8(name))->click(); };
    };
    const struct {
        const char* what;
        const char* given;
        Step step;
        bool ok, result;
        const char* after;
    } cases[] = {
        {"unknown and empty names dropped", "A;B;;Z",
         [](TChartSingleRecordFieldsForm& f) {
             EXPECT_EQ(f.SelectedList->count(), 2);
             ASSERT_EQ(f.AvailableList->count(), 2);
             EXPECT_EQ(f.AvailableList->item(0)->text(), QStringLiteral("C"));
         },
         true, true, "A;B"},
        {">", "B",
         [](TChartSingleRecordFieldsForm& f) {
             // D is selected before A, but '>' is expected to append them in list order, A then D,
             // after the B already selected.
             f.AvailableList->item(2)->setSelected(true);  // D
             f.AvailableList->item(0)->setSelected(true);  // A
             f.findChild<QPushButton*>(QStringLiteral(">"))->click();
         },
         true, true, "B;A;D"},
        {">>", "C", press(">>"), true, true, "C;A;B;D"},
        {"<", "A;B;C",
         [](TChartSingleRecordFieldsForm& f) {
             // Item 1 is B. Moved back, it lands at index 1, after D, the one field still
             // available, so a removed field goes to the end of AvailableList rather than back to
             // its place in the field list.
             f.SelectedList->item(1)->setSelected(true);
             f.findChild<QPushButton*>(QStringLiteral("<"))->click();
             EXPECT_EQ(f.AvailableList->item(1)->text(), QStringLiteral("B"));
         },
         true, true, "A;C"},
        {"<<", "A;B", press("<<"), true, true, ""},
        {"unchanged", "A;C", [](TChartSingleRecordFieldsForm&) {}, true, false, "A;C"},
        {"Cancel", "A", press(">>"), false, false, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modal().ThenOn<TChartSingleRecordFieldsForm>([&](TChartSingleRecordFieldsForm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Single Record Fields"));
            c.step(f);
            if (c.ok) PressOk(f);
            else PressCancel(f);
        });
        QString given = QString::fromUtf8(c.given);
        // The result is true only after OK with a changed selection; in the Cancel case given
        // stays "A" even though ">>" moved every field.
        EXPECT_EQ(GetChartSingleRecordFields(fields, given), c.result);
        EXPECT_EQ(given, QString::fromUtf8(c.after));
    }
}

TEST_F(ChartSingleRecord, RepeatedAndEmptyFieldNames) {
    Modal().ThenOn<TChartSingleRecordFieldsForm>([](TChartSingleRecordFieldsForm& f) {
        EXPECT_EQ(f.AvailableList->count(), 1);  // "" is a line; both A are selected
        PressOk(f);
    });
    QString given = QStringLiteral("A");
    // The list has three lines: A, an empty line and A again. The given "A" selects both A lines,
    // leaving only the empty line available, and OK then reports no change.
    EXPECT_FALSE(GetChartSingleRecordFields(QStringLiteral("A\n\nA\n"), given));
    EXPECT_EQ(given, QStringLiteral("A"));
}

// The three dialogs are only constructed, never shown, so their window flags and geometry are
// checked as construction leaves them.
TEST(ChartSmallDialogs, HaveAFixedWindowWithOnlyACloseButtonInTheMiddleOfTheScreen) {
    TSelectSeriesForm picker;
    TChartCalc calc;
    TChartSingleRecordFieldsForm single;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QDialog* form : {static_cast<QDialog*>(&picker), static_cast<QDialog*>(&calc), static_cast<QDialog*>(&single)}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
        // Equal minimum and maximum sizes fix the size, so the border cannot resize the window.
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the border does not resize";
        // One pixel of slack lets integer rounding of the two centres differ.
        EXPECT_LE(std::abs(form->geometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(form->geometry().center().y() - screen.center().y()), 1);
    }
}
