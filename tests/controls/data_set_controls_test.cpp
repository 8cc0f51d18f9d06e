// The table and query objects' controls: icons on the design surface only,
// with the object's block (and its data set) behind them.

#include "tests/support/test_paths.h"
#include "controls/data_set_controls.h"
#include "model/general_form.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

class DataSetControls : public ControlTest {};

TEST_F(DataSetControls, IconsOnTheDesignSurfaceOnly) {
    const bool ownForm = !GeneralForm;
    if (ownForm) GeneralForm = std::make_unique<TGeneralForm>();
    TZxDBTableBlock table;
    table.Table.TableName = QStringLiteral("Customers");
    // Loaded for the design surface with a 60x60 box, the control still takes its 24x24 icon size.
    auto designed = Load(otDBTable, table, {0, 0, 60, 60}, true);
    auto& control = ControlOf<TZxDBTable>(*designed);
    EXPECT_FALSE(control.isHidden());
    EXPECT_EQ(control.size(), QSize(24, 24));
    ASSERT_NE(control.Table(), nullptr);
    EXPECT_EQ(control.Table()->Table.TableName, "Customers");
    EXPECT_EQ(DataSourceOf(*designed), &control.Table()->DataSource());
    EXPECT_EQ(DataSourceOf(*designed)->DataSet(), &control.Table()->Table);

    auto query = Load(otDBQuery, TZxDBQueryBlock(), {0, 0, 24, 24}, true);
    // The canvas is two icons wide: the table at x 0, the query at x 24. The white fill lets a
    // non-white pixel at (12,12) count as drawn.
    QImage shot(48, 24, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    control.render(&shot, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    ControlOf<TZxDBQuery>(*query).render(&shot, QPoint(24, 0), QRegion(), QWidget::DrawChildren);
    QDir().mkpath(QuellScreenshotDir());
    shot.save(QuellScreenshotDir() + QStringLiteral("/data_set_icons.png"));
    // each shows its own picture
    EXPECT_NE(shot.pixel(12, 12), QColor(Qt::white).rgb());
    EXPECT_NE(shot.copy(0, 0, 24, 24), shot.copy(24, 0, 24, 24));
    if (ownForm) GeneralForm.reset();

    // Loaded with false, as at run time, the same block's control stays hidden.
    auto running = Load(otDBTable, table, {0, 0, 24, 24}, false);
    EXPECT_TRUE(ControlOf<TZxDBTable>(*running).isHidden());
}
