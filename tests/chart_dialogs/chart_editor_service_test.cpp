// The chart dialogs as the chart page opens them: each part's dialog with
// its caption, closing at once changes no byte, and a change redraws the
// chart's control before the surface is repainted.

#include "dialogs/chart/chart_editor_service.h"
#include "dialogs/chart/chart_live_editor.h"
#include "dialogs/chart/chart_series_form.h"
#include "editors/chart_editors.h"
#include "controls/chart_control.h"
#include "controls/widget_object_host.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "model/records.h"
#include "platform/sql_data_set.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace {
// Each test gets a DB chart object with one pie series, legend style 0xEE and left axis maximum
// 1e300, with the chart dialogs installed. TearDown removes the chart editors before the base
// tear-down.
class ChartEditorService : public ChartDialogTest {
protected:
    void SetUp() override {
        ChartDialogTest::SetUp();
        InstallChartDialogs();
        object->ObjectType = otDBChart;
        auto block = std::make_unique<TZxDBChartBlock>();
        block->AddChartSeries(stPie);
        block->Legend.LegendStyle = 0xEE;
        block->LeftAxis.Maximum = 1e300;
        object->Properties = std::move(block);
    }
    void TearDown() override {
        SetChartEditors(nullptr);
        ChartDialogTest::TearDown();
    }
    // The static_cast holds because SetUp stored a TZxDBChartBlock.
    TZxDBChartBlock& Chart() { return static_cast<TZxDBChartBlock&>(*object->Properties); }
    std::unique_ptr<TZxObject> object = NewZxObject();
};
} // namespace

// Each part's dialog is closed at once through its Close button, and EditChartPart must return
// false. The Legend and View3D entries have no caption to check. Afterwards the saved bytes must
// be unchanged and the surface must never have been repainted.
TEST_F(ChartEditorService, EachPartOpensItsDialogAndClosingAtOnceChangesNoByte) {
    const std::pair<TChartPart, const char*> parts[] = {
        {TChartPart::Series, "Chart Series"},          {TChartPart::Title, "Chart Title"},
        {TChartPart::Foot, "Chart Foot"},              {TChartPart::LeftWall, "Chart Left Wall"},
        {TChartPart::BackWall, "Chart Back Wall"},     {TChartPart::BottomWall, "Chart Bottom Wall"},
        {TChartPart::LeftAxis, "Chart Left Axis"},     {TChartPart::BottomAxis, "Chart Bottom Axis"},
        {TChartPart::RightAxis, "Chart Right Axis"},   {TChartPart::TopAxis, "Chart Top Axis"},
        {TChartPart::Legend, nullptr},                 {TChartPart::View3D, nullptr},
    };
    const QByteArray before = Bytes(Chart());
    for (const auto& [part, caption] : parts) {
        SCOPED_TRACE(static_cast<int>(part));
        // The init-capture is needed because a structured binding cannot be captured by a lambda
        // before C++20.
        Modal().Then([caption = caption](QDialog& f) {
            if (caption) {
                EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caption));
            }
            f.findChild<QPushButton*>(QStringLiteral("Close"))->click();
        });
        EXPECT_FALSE(ChartEditors().EditChartPart(*object, part));
    }
    EXPECT_EQ(Bytes(Chart()), before);
    EXPECT_EQ(Refreshes(), 0);
}

// Toggling the legend's Visible box in the live editor makes EditChartPart return true and
// triggers one repaint. A panel object gets false.
TEST_F(ChartEditorService, AChangeIsReportedAndAnObjectOfAnotherKindOpensNothing) {
    Modal().ThenOn<TChartLiveEditor>([](TChartLiveEditor& f) {
        f.Control<QCheckBox>(QStringLiteral("Visible"))->click();
        f.findChild<QPushButton*>(QStringLiteral("Close"))->click();
    });
    const bool visible = Chart().Legend.Visible;
    EXPECT_TRUE(ChartEditors().EditChartPart(*object, TChartPart::Legend));
    EXPECT_NE(Chart().Legend.Visible, visible);
    EXPECT_EQ(Refreshes(), 1);

    auto panel = NewZxObject();
    panel->ObjectType = otPanel;
    panel->Properties = CreateKindBlock(otPanel);
    // No dialog script is queued for this call.
    EXPECT_FALSE(ChartEditors().EditChartPart(*panel, TChartPart::Legend));
}

// A SQLite table with three rows feeds query Q. After the series editor points the series at Q,
// the series has no points until the query opens, and then it has three.
TEST_F(ChartEditorService, AfterTheSeriesEditorTheControlFollowsTheDataSetsTheSeriesNowRead) {
    QTemporaryDir dir;
    {
        TSqliteDb sqlite(dir.filePath(QStringLiteral("r.db")));
        QSqlDatabase& db = sqlite.Db();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (y REAL)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO t VALUES (1), (2), (3)"));
        TADOQuery query;
        query.SetConnection(db);
        query.SQL = QStringLiteral("SELECT y FROM t");
        TDataSource source;
        source.SetDataSet(&query);

        QWidget pageWidget;
        TWidgetObjectHost host(&pageWidget, TControlContext{});
        ASSERT_TRUE(host.CreateObjectControl(*object, nullptr, nullptr));
        auto* control = dynamic_cast<TZxDBChart*>(ObjectControlOf(*object));
        ASSERT_NE(control, nullptr);
        // Only the name "Q" resolves, to the source over the query.
        control->BindDataSources([&](const QString& name) { return name == QStringLiteral("Q") ? &source : nullptr; });
        TChartSeries& series = control->Chart().Series[0];
        ASSERT_EQ(series.Points.size(), 7u);

        Modal().ThenOn<TChartSeriesForm>([](TChartSeriesForm& f) {
            f.DataSourceTypeBox->setCurrentIndex(0);  // "DataSet"
            f.DataSetBox->setEditText(QStringLiteral("Q"));
            f.YFieldBox->setEditText(QStringLiteral("y"));
            f.CloseButton->click();
        });
        EXPECT_TRUE(ChartEditors().EditChartPart(*object, TChartPart::Series));
        EXPECT_TRUE(series.Points.empty()) << "no page form here, so nothing read yet";
        query.Open();
        EXPECT_EQ(series.Points.size(), 3u) << "the control reloads when the data set opens";
        // Unbinds the source before the query closes, and before locals are destroyed in reverse
        // order.
        source.SetDataSet(nullptr);
        query.Close();
        object.reset();  // before the page that holds its control
    }
}
