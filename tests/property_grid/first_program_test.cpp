// The manual's first program, made step by step in the designer's own
// windows: a page with a table and a grid, a second page with a chart and a
// report over the same table, the page running and the report's preview.
// Each step checks what the user sees and saves its picture for the manual
// (scripts/manual-pictures copies them into docs/manual/).

#include "tests/support/test_paths.h"
#include "controls/chart_control.h"
#include "controls/grid_control.h"
#include "designer/build_run.h"
#include "dialogs/db/create_table_form.h"
#include "dialogs/db/db_connections_form.h"
#include "designer/object_palette.h"
#include "designer/page_frame.h"
#include "model/kinds/chart.h"
#include "model/kinds/report.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "player/name_lookup.h"
#include "player/report_preview.h"
#include "tests/property_grid/data_pages_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QToolButton>
#include <functional>

namespace {
void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Saves the window's picture, or the part of it within area.
void SavePicture(QWidget& window, const char* name, const QRect& area = QRect(QPoint(0, 0), QSize(-1, -1))) {
    Settle();
    ASSERT_TRUE(QDir().mkpath(QuellScreenshotDir()));
    const QImage picture = window.grab(area).toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QuellScreenshotDir() + u'/' + QLatin1String(name))) << name;
}

// The objects under parent, depth first.
void Walk(TZxObject& parent, const std::function<void(TZxObject&)>& visit) {
    for (auto& child : parent.Objects) {
        visit(*child);
        Walk(*child, visit);
    }
}
} // namespace

class FirstProgram : public DataPagesTest {
protected:
    TZentrixForm& Page() { return main->ZentrixForm(); }

    // Adds an object of the kind as the user does: the palette's button, then
    // a click on the page at the bounds' corner; the object takes the bounds.
    TZxObject& Add(TObjectType kind, const QRect& bounds) {
        main->UnselectZxObjects();
        QToolButton* button = main->PageScroller1->Button(kind);
        EXPECT_NE(button, nullptr);
        button->setChecked(true);
        EXPECT_TRUE(main->EditForm().DoAddZxObject(bounds.x(), bounds.y()));
        TZxObject* added = nullptr;
        Walk(*Page().PanelObject, [&](TZxObject& o) {
            if (o.Selected && o.ObjectType == kind) added = &o;
        });
        EXPECT_NE(added, nullptr);
        if (!IsNonVisualObjectType(kind)) TEditForm::SetObjectBounds(*added, bounds);
        main->EditForm().DoRefresh();
        return *added;
    }
    // The page's size, as dragging the page's corner sets it.
    void SizePage(int width, int height) {
        auto* frame = qobject_cast<TPageFrame*>(main->EditForm().parentWidget());
        ASSERT_NE(frame, nullptr);
        const QPoint corner(frame->width() - 2, frame->height() - 2);
        frame->BeginResize(corner);
        frame->EndResize(corner + QPoint(width - Page().width(), height - Page().height()));
    }
    // A table object on the page over the table Sales of the connection Shop, open.
    TZxObject& AddSalesTable() {
        TZxObject& table = Add(otDBTable, QRect(8, 8, 24, 24));
        auto& block = BlockOf<TZxDBTableBlock>(table);
        block.DatabaseName = QStringLiteral("Shop");
        block.Table.TableName = QStringLiteral("Sales");
        block.DoActive(true, 2);
        EXPECT_TRUE(block.Table.Active());
        return table;
    }
    void Bind(TZxObject& object) {
        ObjectControlOf(object)->ApplyProperties();
        Page().BindObjectDataSources(object);
    }
};

TEST_F(FirstProgram, EachStepAsTheUserSeesIt) {
    NewKind(false, apstScript);
    AddShopFile(QStringLiteral("sales.db"),
                {"CREATE TABLE Sales (Id INTEGER PRIMARY KEY, Month VARCHAR(3), Amount DOUBLE)",
                 "INSERT INTO Sales (Month, Amount) VALUES ('Jan', 120), ('Feb', 180), ('Mar', 150), ('Apr', 210), "
                 "('May', 240), ('Jun', 195)"})
        .DoOpen(0);
    main->resize(1000, 640);
    main->show();

    // 1. the first page: its table, a grid that shows it and a button that leads on
    main->TreeView1->setCurrentItem(main->PageNode(0));
    EXPECT_TRUE(Enter("FormName", QStringLiteral("Sales")));
    EXPECT_TRUE(Enter("Caption", QStringLiteral("Sales")));
    SizePage(460, 330);
    TZxObject& table = AddSalesTable();
    TZxObject& grid = Add(otDBGrid, QRect(16, 48, 420, 200));
    BlockOf<TZxDBGridBlock>(grid).DataSetName = table.ObjectName;
    for (const auto& [field, width] : {std::pair{"Id", 48}, std::pair{"Month", 120}, std::pair{"Amount", 120}}) {
        TDBGridColumn column;
        column.FieldName = QString::fromLatin1(field);
        column.TitleCaption = column.FieldName;
        column.Width = width;
        BlockOf<TZxDBGridBlock>(grid).Columns.push_back(column);
    }
    Bind(grid);
    auto& gridModel = static_cast<TZxDBGrid*>(grid.ObjectControl.data())->GridModel();
    EXPECT_EQ(gridModel.rowCount(), 6) << "the designer shows the open table's records";
    TZxObject& button = Add(otStandardButton, QRect(16, 264, 180, 32));
    BlockOf<TZxStandardButtonBlock>(button).Caption = QStringLiteral("Chart and report");
    ObjectControlOf(button)->ApplyProperties();
    Select(table);
    EXPECT_EQ(Cell("TableName"), QStringLiteral("Sales"));
    SavePicture(*main, "first_program_table.png");

    // 2. the page running: the grid shows the records
    ASSERT_TRUE(PreviewPageForm(Page(), [](TZentrixForm& running) {
        running.show();
        SavePicture(running, "first_program_running.png");
        running.hide();
    }));

    // 3. the second page: a chart and a report over the same table
    main->resize(1500, 760);
    main->AddPage1Click();
    ASSERT_EQ(Project.Forms.size(), 2u);
    main->TreeView1->setCurrentItem(main->PageNode(1));
    EXPECT_TRUE(Enter("FormName", QStringLiteral("Chart")));
    EXPECT_TRUE(Enter("Caption", QStringLiteral("Sales by month")));
    SizePage(1220, 520);
    TZxObject& table2 = AddSalesTable();
    TZxObject& chart = Add(otDBChart, QRect(16, 48, 360, 260));
    {
        auto& block = BlockOf<TZxDBChartBlock>(chart);
        TChartSeries series;
        series.Part = TBarSeriesPart{};
        series.DataSourceType = dstDataSet;
        series.DataSetName = table2.ObjectName;
        series.Common().Title = QStringLiteral("Amount");
        series.Common().XLabelsSource = QStringLiteral("Month");
        series.Common().YValueSource = QStringLiteral("Amount");
        series.Common().SeriesColor = 0xC07020;
        block.Series.push_back(std::move(series));
        Bind(chart);
        EXPECT_EQ(block.Series.front().Points.size(), 6u) << "one bar per record";
    }
    TZxObject& previewButton = Add(otStandardButton, QRect(16, 324, 180, 32));
    BlockOf<TZxStandardButtonBlock>(previewButton).Caption = QStringLiteral("Preview report");
    ObjectControlOf(previewButton)->ApplyProperties();
    TestDialogs().Expect(QStringLiteral("Report"), {}, mrYes);
    TZxObject& report = Add(otReport, QRect(400, 16, 794, 1123));
    BlockOf<TZxReportBlock>(report).DataSetName = table2.ObjectName;
    BlockOf<TZxReportBlock>(report).ReportTitle = QStringLiteral("Sales by month");
    TZxObject* detail = nullptr;
    for (auto& band : report.Objects) {
        if (band->ObjectType != otRepBand) continue;
        auto& look = BlockOf<TZxRepBandBlock>(*band);
        if (look.BandType == rbDetail) detail = band.get();
        if (look.BandType == rbTitle)
            for (auto& label : band->Objects) {
                BlockOf<TZxRepLabelBlock>(*label).Caption = QStringLiteral("Sales by month");
                ObjectControlOf(*label)->ApplyProperties();
            }
    }
    ASSERT_NE(detail, nullptr);
    int left = 16;
    for (const char* field : {"Month", "Amount"}) {
        TZxObject* text = AddNewZxObject(detail, otRepDBText, left, 8, Page());
        ASSERT_NE(text, nullptr);
        auto& element = BlockOf<TZxRepDBTextBlock>(*text);
        element.DataSetName = table2.ObjectName;
        element.DataField = QString::fromLatin1(field);
        ObjectControlOf(*text)->ApplyProperties();
        left += 160;
    }
    main->ShowZxObjectSubTreeNode(main->PageNode(1), *Page().PanelObject);
    main->EditForm().DoRefresh();
    Select(chart);
    SavePicture(*main, "first_program_chart.png");

    // 4. the second page running, and the report's preview from an action of the page
    ASSERT_TRUE(PreviewPageForm(Page(), [&](TZentrixForm& running) {
        running.show();
        SavePicture(running, "first_program_chart_running.png", QRect(0, 0, 392, 372));
        TZxAction preview;
        preview.Command = ctPreviewPreport;
        preview.Param1 = report.ObjectName;
        running.DoAction(preview, nullptr, nullptr);
        TRepPreviewForm* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<TRepPreviewForm*>(w); p && p->isVisible()) window = p;
        ASSERT_NE(window, nullptr) << "the preview opens";
        window->resize(760, 640);
        SavePicture(*window, "first_program_report.png");
        window->close();
        running.hide();
    }));
}

// The table of the first program as the table designer composes it.
// Step 2 as the manual tells it: the project saved as sales.zqm, a
// connection Shop of the first kind whose Create... makes sales.db in the
// project's folder, connected.
TEST_F(FirstProgram, TheShopConnectionAsStepTwoMakesIt) {
    NewKind(false, apstScript);
    TestDialogs().ExpectSaveFile(Path(QStringLiteral("sales.zqm")));
    main->SaveAs1Click();
    ASSERT_EQ(ProjectFileName, Path(QStringLiteral("sales.zqm")));
    TDBConnectionsForm form(GeneralForm->DBConnections);
    form.show();
    form.AddClick();
    form.NameEdit->setText(QStringLiteral("Shop"));
    emit form.NameEdit->textEdited(QStringLiteral("Shop"));
    TestDialogs().ExpectSaveFile(Path(QStringLiteral("sales.db")));
    form.CreateButton->click();
    EXPECT_EQ(form.ConnectionEdit->text(), QStringLiteral("\\sales.db"));
    form.ConnectClick();
    ASSERT_EQ(GeneralForm->DBConnections.size(), 1u);
    EXPECT_EQ(GeneralForm->DBConnections[0]->DBConnectionName, QStringLiteral("Shop"));
    EXPECT_TRUE(GeneralForm->DBConnections[0]->Connected());
    SavePicture(form, "first_program_connections.png");
    form.DisconnectClick();
}

TEST_F(FirstProgram, TheSalesTableInTheTableDesigner) {
    TSqliteDb sqlite(Path(QStringLiteral("new.db")));
    TCreateTableForm form(sqlite.Db(), QStringLiteral("Sales"));
    const auto field = [&form](const QString& name, int type) {
        form.AddFieldClick();
        form.FieldNameEdit->setText(name);
        emit form.FieldNameEdit->textEdited(name);
        form.DataTypeBox->setCurrentIndex(type);
        emit form.DataTypeBox->activated(type);
    };
    field(QStringLiteral("Id"), cttAutoNumber);
    form.PrimaryKeyClick();
    field(QStringLiteral("Month"), cttText);
    form.FieldSizeEdit->setValue(3);
    field(QStringLiteral("Amount"), cttDouble);
    ASSERT_EQ(form.List->topLevelItemCount(), 3);
    EXPECT_EQ(form.List->topLevelItem(0)->text(1), QStringLiteral("Auto Number"));
    EXPECT_EQ(form.List->topLevelItem(1)->text(1), QStringLiteral("Text"));
    EXPECT_EQ(form.List->topLevelItem(2)->text(1), QStringLiteral("Double"));
    form.List->setCurrentItem(form.List->topLevelItem(1));
    form.show();
    SavePicture(form, "first_program_create_table.png");
    form.CancelButton->click();
}
