// The series editor: its pages per series type, each control writing its one
// series property, the data source page with its checks of the data set and
// its connection, and adding, deleting and clearing series.

#include "tests/support/page_objects.h"
#include "tests/support/sqlite_connection.h"
#include "tests/support/test_paths.h"
#include "dialogs/chart/chart_calc_form.h"
#include "dialogs/chart/chart_dialog_parts.h"
#include "dialogs/chart/chart_series_form.h"
#include "dialogs/chart/chart_single_record_form.h"
#include "dialogs/chart/select_series_form.h"
#include "controls/chart_image.h"
#include "model/cursors.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <cmath>

namespace {
using Form = TChartSeriesForm;

// Collects the titles of the visible tabs in tab order. Comparing this list against an expected
// list checks both which pages are shown and their order.
QStringList visiblePages(const Form& f) {
    QStringList pages;
    for (int i = 0; i < f.PageControl->count(); ++i)
        if (f.PageControl->isTabVisible(i)) pages << f.PageControl->tabText(i);
    return pages;
}

// Answers the text editor with a given text.
class TextEditors final : public TDefaultEditorService {
public:
    // Stands in for the text editor: EditText replaces the given text with the stored one and
    // reports acceptance, so the Data button receives a fixed string without a dialog appearing.
    explicit TextEditors(QString text) : text_(std::move(text)) {}
    bool EditText(QString& text) override {
        text = text_;
        return true;
    }

private:
    QString text_;
};

// A page holding the table object "Sales" (table "Orders": Id, Amount,
// Country), the query object "Report" without a connection name, the query
// object "Totals" (Country, Total) on "Shop" and the panel "Box"; the
// project's connection "Shop" is closed.
class ChartSeriesEditor : public ChartDialogTest {
protected:
    // A GeneralForm is created only if none exists, and ownsGeneralForm_ records whether TearDown
    // must reset it. The SQLite file in the temporary directory holds two orders, DE 10.5 and FR
    // 20.
    void SetUp() override {
        ChartDialogTest::SetUp();
        if (!GeneralForm) {
            GeneralForm = std::make_unique<TGeneralForm>();
            ownsGeneralForm_ = true;
        }
        const QString file = dir_.filePath(QStringLiteral("shop.db"));
        MakeSqliteFile(file, {"CREATE TABLE Orders (Id INTEGER, Amount REAL, Country TEXT)",
                              "INSERT INTO Orders VALUES (1, 10.5, 'DE'), (2, 20, 'FR')"});
        connection = &AddSqliteConnection(QStringLiteral("Shop"), file);

        // Keeps the address of the unique_ptr that owns the table's block; sales() dereferences it
        // twice and casts it to TZxDBTableBlock.
        table = &addObject(QStringLiteral("Sales"), otDBTable).Properties;
        sales().DatabaseName = QStringLiteral("Shop");
        sales().Table.TableName = QStringLiteral("Orders");
        // Report has no DatabaseName; this is the case the field list reports as "Database
        // property of the DataSet is missing."
        addObject(QStringLiteral("Report"), otDBQuery);
        auto& totals = static_cast<TZxDBQueryBlock&>(*addObject(QStringLiteral("Totals"), otDBQuery).Properties);
        totals.DatabaseName = QStringLiteral("Shop");
        totals.SQL = QStringLiteral("SELECT Country, SUM(Amount) AS Total FROM Orders GROUP BY Country");
        // Box is a panel, an object of another kind. The field-list checks stop on it without any
        // message.
        addObject(QStringLiteral("Box"), otPanel);
    }
    // Undoes SetUp in reverse: it deactivates the table, closes the connection, empties the
    // connection list and drops the GeneralForm only if SetUp created it.
    void TearDown() override {
        sales().DoActive(false, 0);
        connection->DoClose();
        GeneralForm->DBConnections.clear();
        if (ownsGeneralForm_) GeneralForm.reset();
        ChartDialogTest::TearDown();
    }
    TZxObject& addObject(const QString& name, TObjectType kind) { return AddKindObject(*page.PanelObject, name, kind); }
    TZxDBTableBlock& sales() { return static_cast<TZxDBTableBlock&>(**table); }
    // Opens the connection first and then activates the table on it. Tests that need rows, such as
    // the calculated series, call this before editing.
    void openSales() {
        connection->DoOpen(0);
        sales().DoActive(true, 0);
        ASSERT_TRUE(sales().DataSet().Active());
    }
    // Runs the editor on chart with step as the user's work; its result.
    bool Edit(TZxDBChartBlock& chart, std::function<void(Form&)> step) {
        Modal().ThenOn<Form>(std::move(step));
        Form form(&page);
        return form.EditChartSeries(chart);
    }
    // Adds one series per type, in order, so a series' index in chart.Series equals its row in the
    // series list.
    static TZxDBChartBlock ChartOf(std::initializer_list<int> types) {
        TZxDBChartBlock chart;
        for (int type : types) chart.AddChartSeries(type);
        return chart;
    }

    TPageFormBase page;
    TZxDBConnection* connection = nullptr;
    std::unique_ptr<TKindBlock>* table = nullptr;

private:
    QTemporaryDir dir_;
    bool ownsGeneralForm_ = false;
};
} // namespace

TEST_F(ChartSeriesEditor, AChartWithoutSeriesHidesThePagesAndDeleteAndClearDoNothing) {
    TZxDBChartBlock chart;
    const QByteArray before = Bytes(chart);
    // No Expect is queued for Clear here, which matches the inline note that an empty chart asks
    // no question.
    EXPECT_FALSE(Edit(chart, [](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Chart Series"));
        EXPECT_EQ(f.SeriesList->topLevelItemCount(), 0);
        EXPECT_TRUE(f.PageControl->isHidden());
        EXPECT_FALSE(f.EmptyFrame->isHidden());
        f.DeleteButton->click();
        f.ClearButton->click();  // no question either
        f.CloseButton->click();
    }));
    EXPECT_EQ(Bytes(chart), before);
    EXPECT_EQ(Refreshes(), 0);
}

// Odd values are shown without being written back. Out-of-list styles and source types show no
// selection, a NaN origin shows 0 and a width of 500 shows 100. The pie value 2.5 shows 2, and the
// bytes stay the same even after every row has been selected.
TEST_F(ChartSeriesEditor, OpeningAndClosingLeavesEveryByteAndShowsOddValuesWithoutSelection) {
    TZxDBChartBlock chart = ChartOf({stLine, stBar, stHBar, stArea, stPoint, stPie});
    auto& bar = std::get<TBarSeriesPart>(chart.Series[1].Part);
    bar.YOrigin = std::nan("");
    bar.BarStyle = 0xEE;
    bar.BarWidthPercent = 500;
    auto& pie = std::get<TPieSeriesPart>(chart.Series[5].Part);
    pie.OtherSliceValue = 2.5;
    pie.OtherSliceStyle = 9;
    chart.Series[0].Common().MarksStyle = 0xEE;
    chart.Series[0].DataSourceType = 9;
    chart.Series[0].Common().Cursor = -7;
    const QByteArray before = Bytes(chart);
    EXPECT_FALSE(Edit(chart, [](Form& f) {
        EXPECT_EQ(f.Control<QComboBox>(QStringLiteral("Marks/Style:"))->currentIndex(), -1);
        EXPECT_EQ(f.DataSourceTypeBox->currentIndex(), -1);
        EXPECT_FALSE(f.DataButton->isEnabled());
        EXPECT_FALSE(f.DataSetBox->isEnabled());
        // Selecting each row once fills every page from its series. This is the step that would
        // write back any normalised value.
        for (int row = 0; row < f.SeriesList->topLevelItemCount(); ++row)
            f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(row));
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(1));
        EXPECT_EQ(f.Control<QComboBox>(QStringLiteral("BarSeries/Style:"))->currentIndex(), -1);
        EXPECT_EQ(f.Control<QSpinBox>(QStringLiteral("BarSeries/Origin:"))->value(), 0);
        EXPECT_EQ(f.Control<QSpinBox>(QStringLiteral("BarSeries/Bar Width (%):"))->value(), 100);
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(5));
        EXPECT_EQ(f.Control<QSpinBox>(QStringLiteral("PieSeries/Group Slices Value:"))->value(), 2) << "half to even";
        f.CloseButton->click();
    }));
    EXPECT_EQ(Bytes(chart), before);
    EXPECT_EQ(Refreshes(), 0);
}

// Each type shows the General, Marks and DataSource pages plus its own: Point with LineSeries for
// line, BarSeries for both bar types, Point with AreaSeries for area, Point alone for point, and
// PieSeries for pie.
TEST_F(ChartSeriesEditor, EachTypeShowsItsOwnPagesAndTheCursorListIsRefilled) {
    TZxDBChartBlock chart = ChartOf({stLine, stBar, stHBar, stArea, stPoint, stPie});
    chart.Series[2].Common().Cursor = -21;  // "crHandPoint"
    Edit(chart, [](Form& f) {
        const QStringList common = {"General", "Marks", "DataSource"};
        const QStringList pages[] = {common + QStringList{"Point", "LineSeries"}, common + QStringList{"BarSeries"},
                                     common + QStringList{"BarSeries"},           common + QStringList{"Point", "AreaSeries"},
                                     common + QStringList{"Point"},               common + QStringList{"PieSeries"}};
        // The loop starts at row 1, so even the first step changes the selection away from row 0,
        // which is shown first.
        for (const int type : {1, 2, 3, 4, 5, 0}) {  // each a change of the selection
            SCOPED_TRACE(type);
            QTreeWidgetItem* row = f.SeriesList->topLevelItem(type);
            EXPECT_EQ(row->text(1), SeriesTypeName(type));
            // Leaving the DataSource page open before each selection checks that a new selection
            // goes back to General.
            f.PageControl->setCurrentIndex(2);
            f.SeriesList->setCurrentItem(row);
            EXPECT_EQ(visiblePages(f), pages[type]);
            EXPECT_EQ(f.PageControl->currentIndex(), 0) << "General comes first";
            // Selecting a series refills the cursor list, so its count stays at 22 however often
            // rows change.
            EXPECT_EQ(f.CursorBox->count(), 22) << "refilled, never appended to";
        }
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(2));
        EXPECT_EQ(f.CursorBox->currentText(), GetCursorName(-21));
        f.CloseButton->click();
    });
}

TEST_F(ChartSeriesEditor, EachControlWritesItsPropertyAndRepaints) {
    using Check = std::function<void(TChartSeries&)>;
    // row indexes the chart built below: 0 is the line series, 1 the bar, 2 the area and 3 the
    // pie.
    const struct {
        const char* control;
        int row;  // the series: line, bar, area, pie
        std::function<void(Form&, QWidget*)> act;
        Check check;
    } cases[] = {
        {"General/Show In Legend", 0, [](Form&, QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(false); },
         [](TChartSeries& s) { EXPECT_FALSE(s.Common().ShowInLegend); }},
        {"General/Formats/Values:", 0, [](Form&, QWidget* w) { static_cast<QLineEdit*>(w)->setText("0.0"); },
         [](TChartSeries& s) { EXPECT_EQ(s.Common().ValueFormat, "0.0"); }},
        {"General/Vertical Axis", 0, [](Form&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); },
         [](TChartSeries& s) { EXPECT_EQ(s.Common().VertAxis, 2); }},
        {"Marks/Style:", 0, [](Form&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(8); },
         [](TChartSeries& s) { EXPECT_EQ(s.Common().MarksStyle, 8); }},
        {"Marks/Arrow Length:", 0, [](Form&, QWidget* w) { static_cast<QSpinBox*>(w)->setValue(-20000); },
         [](TChartSeries& s) { EXPECT_EQ(s.Common().MarksArrowLength, -9999); }},
        {"Point/Height:", 0, [](Form&, QWidget* w) { static_cast<QSpinBox*>(w)->setValue(12); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TLineSeriesPart>(s.Part).Pointer.VertSize, 12); }},
        {"LineSeries/Stairs", 0, [](Form&, QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(true); },
         [](TChartSeries& s) { EXPECT_TRUE(std::get<TLineSeriesPart>(s.Part).Stairs); }},
        {"BarSeries/Style:", 1, [](Form&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(1); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TBarSeriesPart>(s.Part).BarStyle, 6) << "Rect Gradient"; }},
        {"BarSeries/Style:", 1, [](Form&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(4); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TBarSeriesPart>(s.Part).BarStyle, 3) << "Cilinder"; }},
        {"BarSeries/Origin:", 1, [](Form&, QWidget* w) { static_cast<QSpinBox*>(w)->setValue(-4); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TBarSeriesPart>(s.Part).YOrigin, -4.0); }},
        {"AreaSeries/Multiple Area:", 2, [](Form&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TAreaSeriesPart>(s.Part).MultiArea, 2); }},
        {"PieSeries/Rotation:", 3, [](Form&, QWidget* w) { static_cast<QSpinBox*>(w)->setValue(400); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TPieSeriesPart>(s.Part).RotationAngle, 359); }},
        {"PieSeries/Group Slices Label:", 3, [](Form&, QWidget* w) { static_cast<QLineEdit*>(w)->setText("Rest"); },
         [](TChartSeries& s) { EXPECT_EQ(std::get<TPieSeriesPart>(s.Part).OtherSliceText, "Rest"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        TZxDBChartBlock chart = ChartOf({stLine, stBar, stArea, stPie});
        const int before = Refreshes();
        EXPECT_TRUE(Edit(chart, [&](Form& f) {
            f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(c.row));
            // Control looks the widget up by its "Page/Label" name. A control missing from the
            // page fails here rather than crashing in act.
            QWidget* control = f.Control<QWidget>(QString::fromUtf8(c.control));
            ASSERT_NE(control, nullptr);
            c.act(f, control);
            f.CloseButton->click();
        }));
        c.check(chart.Series[size_t(c.row)]);
        // Exactly one repaint per control: each write repaints once.
        EXPECT_EQ(Refreshes(), before + 1);
    }
}

// A new title renames the row at once. The cursor choice is stored but causes no repaint, so one
// refresh in total means only the title repainted.
TEST_F(ChartSeriesEditor, TitleRenamesTheRowAndCursorWritesWithoutRepaint) {
    TZxDBChartBlock chart = ChartOf({stLine, stPie});
    EXPECT_TRUE(Edit(chart, [](Form& f) {
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(1));
        f.Control<QLineEdit>(QStringLiteral("General/Title:"))->setText(QStringLiteral("Shares"));
        EXPECT_EQ(f.SeriesList->topLevelItem(1)->text(0), QStringLiteral("Shares"));
        f.CursorBox->setCurrentIndex(f.CursorBox->findText(GetCursorName(-11)));
        f.CloseButton->click();
    }));
    EXPECT_EQ(chart.Series[1].Common().Title, QStringLiteral("Shares"));
    EXPECT_EQ(chart.Series[1].Common().Cursor, -11);
    EXPECT_EQ(Refreshes(), 1) << "only the title repainted";
}

// Each source type sets which controls are usable. DataSet allows the field boxes but not the
// group button, which then reads "Data...". SingleRecord allows the data set but not the Y field,
// and the button reads "Fields...".
TEST_F(ChartSeriesEditor, ChoosingDataEmptiesTheSourcesAndPointsAndKeepsTheDataSetName) {
    TZxDBChartBlock chart = ChartOf({stBar});
    TChartSeries& s = chart.Series[0];
    s.DataSourceType = dstDataSet;
    s.DataSetName = QStringLiteral("Sales");
    s.Common().XLabelsSource = QStringLiteral("Country");
    s.Common().YValueSource = QStringLiteral("Amount");
    EXPECT_TRUE(Edit(chart, [](Form& f) {
        EXPECT_TRUE(f.XFieldBox->isEnabled());
        EXPECT_FALSE(f.GroupButton->isEnabled());
        EXPECT_EQ(f.GroupButton->text(), QStringLiteral("Data..."));
        EXPECT_EQ(f.DataSetBox->currentText(), QStringLiteral("Sales"));
        EXPECT_EQ(f.LabelsFieldBox->currentText(), QStringLiteral("Country"));
        f.DataSourceTypeBox->setCurrentIndex(1);  // "SingleRecord"
        EXPECT_TRUE(f.DataSetBox->isEnabled());
        EXPECT_FALSE(f.YFieldBox->isEnabled());
        EXPECT_EQ(f.GroupButton->text(), QStringLiteral("Fields..."));
        EXPECT_TRUE(f.GroupButton->isEnabled());
        // Switching to Data disables the data set and the group button and enables the Data
        // button. It also empties the field sources and points, but the data set name is kept.
        f.DataSourceTypeBox->setCurrentIndex(3);  // "Data"
        EXPECT_FALSE(f.DataSetBox->isEnabled());
        EXPECT_FALSE(f.GroupButton->isEnabled());
        EXPECT_TRUE(f.DataButton->isEnabled());
        EXPECT_TRUE(f.LabelsFieldBox->currentText().isEmpty());
        f.CloseButton->click();
    }));
    EXPECT_EQ(s.DataSourceType, dstDataString);
    EXPECT_TRUE(s.Points.empty());
    EXPECT_TRUE(s.DataString.isEmpty());
    EXPECT_TRUE(s.Common().XLabelsSource.isEmpty());
    EXPECT_TRUE(s.Common().YValueSource.isEmpty());
    EXPECT_EQ(s.DataSetName, QStringLiteral("Sales"));
}

TEST_F(ChartSeriesEditor, TheDataButtonParsesTheStringKeepingThePointsBeforeABadLine) {
    SetEditorService(std::make_unique<TextEditors>(QStringLiteral("1,2\r\n3, 4, a, b\r\nx,1\r\n5,6\r\n")));
    TZxDBChartBlock chart = ChartOf({stLine});
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Chart data error. (Line 3)"));
    EXPECT_TRUE(Edit(chart, [](Form& f) { f.DataButton->click(); }));
    const TChartSeries& s = chart.Series[0];
    EXPECT_EQ(s.DataString, QStringLiteral("1,2\r\n3, 4, a, b\r\nx,1\r\n5,6\r\n"));
    ASSERT_EQ(s.Points.size(), 2u);
    // Text after the second comma becomes the label as written, leading space included.
    EXPECT_EQ(s.Points[1].Label, QStringLiteral(" a, b"));
}

// Opening the field list runs its checks in this order: a data set name is set, an object has that
// name, the object is a data set, the data set names a database, the connection exists, and the
// connection is open or the user agrees to open it.
TEST_F(ChartSeriesEditor, FieldListsPassTheChecksOfDataSetAndConnectionInOrder) {
    TZxDBChartBlock chart = ChartOf({stLine});
    TChartSeries& s = chart.Series[0];
    s.DataSourceType = dstDataSet;
    const auto info = [](const QString& text, TModalResult answer = mrOk) {
        TestDialogs().Expect(QStringLiteral("Information"), text, answer);
    };
    Edit(chart, [&](Form& f) {
        // showPopup is what fills the field list. The items are read after the popup closes, so an
        // empty result means a check stopped the fill.
        const auto dropDown = [&f] {
            f.XFieldBox->showPopup();
            f.XFieldBox->hidePopup();
            QStringList items;
            for (int i = 0; i < f.XFieldBox->count(); ++i) items << f.XFieldBox->itemText(i);
            return items;
        };
        info(QStringLiteral("DataSet property is missing."));
        EXPECT_TRUE(dropDown().isEmpty());
        f.DataSetBox->setEditText(QStringLiteral("Nope"));
        info(QStringLiteral("DataSet \"Nope\" can not be found."));
        EXPECT_TRUE(dropDown().isEmpty());
        f.DataSetBox->setEditText(QStringLiteral("Box"));
        EXPECT_TRUE(dropDown().isEmpty()) << "another kind ends silently";
        f.DataSetBox->setEditText(QStringLiteral("Report"));
        info(QStringLiteral("Database property of the DataSet is missing."));
        EXPECT_TRUE(dropDown().isEmpty());
        // The table's DatabaseName is changed while the dialog is open, so the check reads the
        // object each time the list is dropped.
        sales().DatabaseName = QStringLiteral("Stock");
        f.DataSetBox->setEditText(QStringLiteral("Sales"));
        info(QStringLiteral("Database connection \"Stock\" can not be found."));
        EXPECT_TRUE(dropDown().isEmpty());
        sales().DatabaseName = QStringLiteral("Shop");
        const QString question = QStringLiteral("The database connection \"Shop\" is not connected. Open it?");
        // Answering No leaves the list empty and the connection closed. Answering Yes next opens
        // it, and the table's columns are listed.
        info(question, mrNo);
        EXPECT_TRUE(dropDown().isEmpty());
        EXPECT_FALSE(connection->Connected());
        info(question, mrYes);
        EXPECT_EQ(dropDown(), (QStringList{"Id", "Amount", "Country"})) << "a closed table lists its columns";
        f.DataSetBox->setEditText(QStringLiteral("Totals"));
        EXPECT_EQ(dropDown(), (QStringList{"Country", "Total"})) << "a closed query lists its statement's columns";
        f.DataSetBox->setEditText(QStringLiteral("Sales"));
        dropDown();
        // Index 1 is Amount, chosen from the table's column list before the source type changes.
        f.XFieldBox->setCurrentIndex(1);
        // the group button also wants an open data set
        f.DataSourceTypeBox->setCurrentIndex(2);  // "Calculated"
        // A calculated series needs an active data set to open its calculation. The table here is
        // not active, so the group button only shows this message.
        info(QStringLiteral("The dataset is not active."));
        f.GroupButton->click();
        f.CloseButton->click();
    });
    EXPECT_EQ(s.DataSetName, QStringLiteral("Sales"));
    EXPECT_EQ(s.DataSourceType, dstCalculated);
}

// The connection points to a file that does not exist. After the user agrees to open it, the
// connection's own error box appears, the field list stays empty and the connection remains
// closed.
TEST_F(ChartSeriesEditor, AConnectionThatFailsToOpenLeavesTheFieldListEmpty) {
    connection->DBConnectionString = QStringLiteral("/nowhere/shop.db");
    TZxDBChartBlock chart = ChartOf({stLine});
    chart.Series[0].DataSourceType = dstDataSet;
    chart.Series[0].DataSetName = QStringLiteral("Sales");
    Edit(chart, [](Form& f) {
        TestDialogs().Expect(QStringLiteral("Information"),
                             QStringLiteral("The database connection \"Shop\" is not connected. Open it?"), mrYes);
        TestDialogs().Expect(QStringLiteral("Database Connection"));  // the connection's own box
        f.YFieldBox->showPopup();
        f.YFieldBox->hidePopup();
        EXPECT_EQ(f.YFieldBox->count(), 0);
        f.CloseButton->click();
    });
    EXPECT_FALSE(connection->Connected());
}

// The single-record dialog's ">>" moves all three columns, stored as one ';'-joined list. The
// calculation dialog stores "#AVG#Amount" with Country as the labels, and the series is reloaded
// into one point per group.
TEST_F(ChartSeriesEditor, FieldsAndCalculationStoreWhatTheirDialogsBuild) {
    openSales();
    TZxDBChartBlock chart = ChartOf({stPie, stBar});
    chart.Series[0].DataSourceType = dstSingleRecord;
    chart.Series[0].DataSetName = QStringLiteral("Sales");
    chart.Series[1].DataSourceType = dstCalculated;
    chart.Series[1].DataSetName = QStringLiteral("Sales");
    EXPECT_TRUE(Edit(chart, [this](Form& f) {
        Modal().ThenOn<TChartSingleRecordFieldsForm>([](TChartSingleRecordFieldsForm& d) {
            EXPECT_EQ(d.AvailableList->count(), 3);
            d.findChild<QPushButton*>(QStringLiteral(">>"))->click();
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        f.GroupButton->click();
        // Selecting the calculated series changes the group button's text to fit its source type.
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(1));
        EXPECT_EQ(f.GroupButton->text(), QStringLiteral("Calculation..."));
        Modal().ThenOn<TChartCalc>([](TChartCalc& d) {
            d.CalcFieldBox->setCurrentIndex(d.CalcFieldBox->findText(QStringLiteral("Amount")));
            d.CalcFunctionBox->setCurrentIndex(d.CalcFunctionBox->findText(QStringLiteral("AVG")));
            d.GroupFieldBox->setCurrentIndex(d.GroupFieldBox->findText(QStringLiteral("Country")));
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        f.GroupButton->click();
        EXPECT_EQ(f.LabelsFieldBox->currentText(), QStringLiteral("Country"));
        f.CloseButton->click();
    }));
    EXPECT_EQ(chart.Series[0].Common().YValueSource, QStringLiteral("Id;Amount;Country"));
    EXPECT_EQ(chart.Series[1].Common().YValueSource, QStringLiteral("#AVG#Amount"));
    EXPECT_EQ(chart.Series[1].Common().XLabelsSource, QStringLiteral("Country"));
    // the calculated series shows its groups
    const std::vector<TChartPoint>& points = chart.Series[1].Points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Label, QStringLiteral("DE"));
    // Each country has one order, so its average equals that order's amount: DE 10.5 and FR 20.
    EXPECT_EQ(points[0].Y, 10.5);
    EXPECT_EQ(points[1].Label, QStringLiteral("FR"));
    EXPECT_EQ(points[1].Y, 20.0);
}

// A series bound to an open table shows its rows as soon as its fields are
// chosen, not only after the project is opened again.
TEST_F(ChartSeriesEditor, ChoosingAFieldReloadsTheSeries) {
    // The table has to be open, because the series is reloaded from live rows as each field box
    // changes.
    openSales();
    TZxDBChartBlock chart = ChartOf({stBar});
    TChartSeries& s = chart.Series[0];
    s.DataSourceType = dstDataSet;
    s.DataSetName = QStringLiteral("Sales");
    EXPECT_TRUE(Edit(chart, [&](Form& f) {
        const int refreshesBefore = Refreshes();
        f.YFieldBox->setEditText(QStringLiteral("Amount"));
        EXPECT_FALSE(s.Points.empty()) << "the Y field alone shows the rows";
        f.LabelsFieldBox->setEditText(QStringLiteral("Country"));
        ASSERT_FALSE(s.Points.empty());
        EXPECT_FALSE(s.Points[0].Label.isEmpty()) << "the labels field names the rows";
        EXPECT_GT(Refreshes(), refreshesBefore) << "the surface shows it";
        f.CloseButton->click();
    }));
}

// Add opens the type list. Choosing the pie row adds a series named "Series 2", selects it and
// shows its pie page; Cancel adds nothing.
TEST_F(ChartSeriesEditor, AddDeleteAndClear) {
    TZxDBChartBlock chart = ChartOf({stLine});
    EXPECT_TRUE(Edit(chart, [this](Form& f) {
        Modal().ThenOn<TSelectSeriesForm>([](TSelectSeriesForm& d) {
            d.SeriesList->setCurrentRow(stPie);
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        f.AddButton->click();
        ASSERT_EQ(f.SeriesList->topLevelItemCount(), 2);
        EXPECT_EQ(f.SeriesList->currentItem(), f.SeriesList->topLevelItem(1));
        EXPECT_EQ(f.SeriesList->topLevelItem(1)->text(0), QStringLiteral("Series 2"));
        EXPECT_TRUE(visiblePages(f).contains(QStringLiteral("PieSeries")));
        Modal().ThenOn<TSelectSeriesForm>([](TSelectSeriesForm& d) { d.findChild<QPushButton*>("Cancel")->click(); });
        f.AddButton->click();
        EXPECT_EQ(f.SeriesList->topLevelItemCount(), 2);

        const QString question = QStringLiteral("Are you sure you want to delete all the series?");
        // Clear asks before deleting. No keeps both series, while Delete removes only the selected
        // series, with no question, from both the list and ChartForEdit.
        TestDialogs().Expect(QStringLiteral("Confirm"), question, mrNo);
        f.ClearButton->click();
        EXPECT_EQ(f.SeriesList->topLevelItemCount(), 2);
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(0));
        f.DeleteButton->click();
        ASSERT_EQ(f.SeriesList->topLevelItemCount(), 1);
        EXPECT_EQ(f.ChartForEdit->Series.size(), 1u);
        // Yes removes every series and hides the pages. The chart ends with no series.
        TestDialogs().Expect(QStringLiteral("Confirm"), question, mrYes);
        f.ClearButton->click();
        EXPECT_EQ(f.SeriesList->topLevelItemCount(), 0);
        EXPECT_TRUE(f.PageControl->isHidden());
        f.CloseButton->click();
    }));
    EXPECT_TRUE(chart.Series.empty());
}

// Takes screenshots of three pages, changes the bar colour and the line title, then renders the
// edited chart to an image and saves it.
TEST_F(ChartSeriesEditor, Screenshot) {
    TZxDBChartBlock chart = ChartOf({stBar, stLine});
    Edit(chart, [](Form& f) {
        ChartDialogTest::Screenshot(f, QStringLiteral("chart_series_general"));
        f.PageControl->setCurrentIndex(5);
        f.Control<QComboBox>(QStringLiteral("BarSeries/Color:"))->setCurrentText(QStringLiteral("Green"));
        ChartDialogTest::Screenshot(f, QStringLiteral("chart_series_bar"));
        f.PageControl->setCurrentIndex(2);
        ChartDialogTest::Screenshot(f, QStringLiteral("chart_series_data_source"));
        f.SeriesList->setCurrentItem(f.SeriesList->topLevelItem(1));
        f.Control<QLineEdit>(QStringLiteral("General/Title:"))->setText(QStringLiteral("Trend"));
        f.CloseButton->click();
    });
    const QImage edited = RenderChartImage(chart, QSize(400, 260));
    ASSERT_FALSE(edited.isNull());
    edited.save(QuellScreenshotDir() + QStringLiteral("/chart_series_edited_chart.png"));
}

// The dialog has one size whether a series is shown or not: adding the first
// series grows nothing.
TEST_F(ChartSeriesEditor, TheDialogKeepsItsSizeWhenTheFirstSeriesIsAdded) {
    TZxDBChartBlock chart;
    EXPECT_TRUE(Edit(chart, [this](Form& f) {
        // The form is shown and events are processed so that the layout settles before its size is
        // measured.
        f.show();
        QApplication::processEvents();
        const QSize empty = f.size();
        EXPECT_GE(empty.width(), f.PageControl->sizeHint().width());
        Modal().ThenOn<TSelectSeriesForm>([](TSelectSeriesForm& d) {
            d.SeriesList->setCurrentRow(stBar);
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        f.AddButton->click();
        ASSERT_FALSE(f.PageControl->isHidden());
        QApplication::processEvents();
        EXPECT_EQ(f.size(), empty);
        // nothing the pages need now is more than the dialog had
        EXPECT_EQ(f.minimumSizeHint().boundedTo(empty), f.minimumSizeHint());
        f.CloseButton->click();
    }));
}

TEST_F(ChartSeriesEditor, ALongTitleIsShownWholeInTheList) {
    TZxDBChartBlock chart = ChartOf({stLine});
    chart.Series[0].Common().Title = QStringLiteral("Monthly sales of the northern region");
    Edit(chart, [](Form& f) {
        // Forces the header to lay out its sections before section 0's width is compared with the
        // width of the title text.
        f.SeriesList->header()->doItemsLayout();
        ChartDialogTest::Screenshot(f, QStringLiteral("last_rows_series_titles"));
        const QString title = f.SeriesList->topLevelItem(0)->text(0);
        EXPECT_GE(f.SeriesList->header()->sectionSize(0), f.SeriesList->fontMetrics().horizontalAdvance(title));
        f.CloseButton->click();
    });
}
