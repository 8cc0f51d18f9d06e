// What the grid draws: group icons, the current key bold, colour swatches,
// fonts in their own font and greyed "Disabled" cells.

#include "tests/property_grid/property_pane_fixture.h"
#include "model/kinds/text_entry.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

class GridDrawing : public InspectorTest {
protected:
    QRect Cell(int n, int column) {
        TPropertyGrid& grid = inspector->Grid();
        QRect r = grid.visualRect(Rows().index(n - 1, column));
        return r.translated(grid.viewport()->pos());
    }
};

TEST_F(GridDrawing, ColourFontAndGreyedCellsArePaintedOverTheValue) {
    NewKind(false, apstScript);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    form.TransparentColorValue = clRed;
    dynamic_cast<TZxPanelBlock&>(*form.PanelObject->Properties).Font.Color = clWhite;
    main->ShowProperties();
    TPropertyGrid& grid = inspector->Grid();
    grid.resize(260, 900);
    grid.setCurrentIndex(Rows().index(RowOf("Caption") - 1, 1));
    EXPECT_EQ(Rows().Row(1).Icon, TMainForm::NodeImage(main->PageNode(0)));
    EXPECT_EQ(Rows().Row(inspector->FormPanelRow).Icon, 22);
    EXPECT_EQ(Rows().Row(inspector->LocationRow).Icon, 5);

    QImage shot = grid.grab().toImage();
    shot.save(QDir::current().filePath(QStringLiteral("property_grid_page_grid.png")));
    const QRect colour = Cell(RowOf("TransparentColor"), 1);
    EXPECT_EQ(shot.pixelColor(colour.left() + 8, colour.center().y()), QColor(Qt::red));
    // a white font is written on a silver box
    const QRect font = Cell(RowOf("Font"), 1);
    EXPECT_EQ(shot.pixelColor(font.right() - 4, font.center().y()), QColor(0xC0, 0xC0, 0xC0));

    // a web project greys what a web page cannot use
    NewKind(true, apstScript);
    SelectPage();
    grid.resize(260, 400);
    shot = grid.grab().toImage();
    shot.save(QDir::current().filePath(QStringLiteral("property_grid_web_page_grid.png")));
    const QRect greyed = Cell(RowOf("Cursor"), 1);
    EXPECT_EQ(shot.pixelColor(greyed.right() - 3, greyed.center().y()), QColor(0xF5, 0xF5, 0xF5));
}

TEST_F(GridDrawing, OnlyTheCurrentRowsKeyIsBold) {
    NewKind(false, apstScript);
    SelectProject();
    TPropertyGrid& grid = inspector->Grid();
    grid.resize(260, 500);
    auto inkOf = [&](int n) {
        const QImage shot = grid.grab().toImage();
        const QRect r = Cell(n, 0);
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 17; x <= r.right(); ++x) ink += shot.pixelColor(x, y).lightness() < 128;
        return ink;
    };
    const int row = RowOf("Description");
    const int plain = inkOf(row);
    grid.setCurrentIndex(Rows().index(row - 1, 1));
    EXPECT_GT(inkOf(row), plain);
    grid.setCurrentIndex(Rows().index(row, 1));
    EXPECT_EQ(inkOf(row), plain);
}

TEST_F(GridDrawing, TheGridSitsUnderTheTreeOfTheMainWindow) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& button = AddObject(otStandardButton);
    Select(button);
    EXPECT_TRUE(inspector->Grid().isVisible());
    EXPECT_TRUE(main->ValueEdit->isAncestorOf(&inspector->Grid()));
    EXPECT_GT(inspector->Grid().mapTo(main.get(), QPoint(0, 0)).y(), main->TreeView1->mapTo(main.get(), QPoint(0, 0)).y());
    // kept beside the test program for a look
    EXPECT_TRUE(main->grab().toImage().save(QDir::current().filePath(QStringLiteral("property_grid_main_window.png"))));
}

TEST_F(GridDrawing, TheCellEditorAppliesEachKeystrokeAndValidatesWhenAnotherCellIsChosen) {
    NewKind(false, apstScript);
    SelectPage();
    TPropertyGrid& grid = inspector->Grid();
    grid.setCurrentIndex(Rows().index(RowOf("Caption") - 1, 1));
    auto* caption = qobject_cast<QLineEdit*>(grid.indexWidget(Rows().index(RowOf("Caption") - 1, 1)));
    ASSERT_NE(caption, nullptr);
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Sal"));
    EXPECT_EQ(main->ZentrixForm().Caption, QStringLiteral("Sal"));

    const QModelIndex width = Rows().index(RowOf("Width") - 1, 1);
    grid.setCurrentIndex(width);
    auto* line = qobject_cast<QLineEdit*>(grid.indexWidget(width));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("wide"));
    EXPECT_EQ(main->ZentrixForm().Width, 696);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"wide\" is not a valid value."));
    grid.setCurrentIndex(Rows().index(RowOf("Height") - 1, 1));
    EXPECT_EQ(InspectorTest::Cell("Width"), QStringLiteral("696"));

    // a double click in a list cell steps to its next word
    const QModelIndex fade = Rows().index(RowOf("Fade") - 1, 1);
    grid.setCurrentIndex(fade);
    auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(fade));
    ASSERT_NE(combo, nullptr);
    QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(main->ZentrixForm().FormFade);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("False"));
}

// A stored text has no length limit: a text longer than the 32,767
// characters a line edit takes by default, put into a row's editor as a
// paste puts it, is applied and kept whole when the cell is left.
TEST_F(GridDrawing, ATextCellKeepsALongTextWhole) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& edit = AddObject(otEdit);
    const QString text = QStringLiteral("0123456789").repeated(4000) + QStringLiteral("!");
    ASSERT_EQ(text.size(), 40001);
    const struct {
        const char* key;
        std::function<void()> select;
        std::function<QString()> stored;
    } cases[] = {
        {"Caption", [&] { SelectPage(); }, [&] { return main->ZentrixForm().Caption; }},
        {"Text", [&] { Select(edit); }, [&] { return dynamic_cast<TZxEditBlock&>(*edit.Properties).Text; }},
    };
    TPropertyGrid& grid = inspector->Grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.select();
        const int row = RowOf(QString::fromLatin1(c.key));
        grid.setCurrentIndex(Rows().index(row - 1, 1));
        auto* line = qobject_cast<QLineEdit*>(grid.indexWidget(Rows().index(row - 1, 1)));
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->insert(text);
        EXPECT_EQ(line->text().size(), text.size());
        grid.setCurrentIndex(Rows().index(row, 1));
        EXPECT_EQ(c.stored().size(), text.size());
        EXPECT_TRUE(c.stored() == text);
        EXPECT_EQ(InspectorTest::Cell(QString::fromLatin1(c.key)).size(), text.size());
    }
}

// The sidebar's narrow grid cut long names ("TransparentCo"): the name
// column fits the longest name, drawn bold, in the sidebar as it opens.
TEST_F(GridDrawing, TheNameColumnFitsTheLongestName) {
    NewKind(false, apstScript);
    SelectPage();
    TPropertyGrid& grid = inspector->Grid();
    main->ShowProperties();
    QFont bold = grid.font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("TransparentColor"));
    ASSERT_GT(RowOf("TransparentColor"), 0);
    EXPECT_GE(grid.columnWidth(0), needed);
    EXPECT_LE(grid.columnWidth(0), std::max(102, grid.viewport()->width() - 60)) << "the value keeps some room";
}

// At the left pane's own width the value column keeps room for a value; a
// name that the rest cannot hold is cut with an ellipsis, and the row's
// tooltip gives the name and the value whole.
TEST_F(GridDrawing, TheValueKeepsItsRoomAtTheLeftPanesOwnWidth) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& button = AddObject(otStandardButton);
    TZxObject& query = AddObject(otDBQuery, 60, 16);
    TPropertyGrid& grid = inspector->Grid();
    const struct {
        const char* what;
        std::function<void()> select;
    } pages[] = {{"page", [&] { SelectPage(); }}, {"button", [&] { Select(button); }}, {"query", [&] { Select(query); }}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        page.select();
        QTest::qWait(0);
        EXPECT_GE(grid.columnWidth(1), 80);
        EXPECT_LE(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());
        for (int n = 1; n <= Rows().RowCount(); ++n)
            for (const int column : {0, 1})
                EXPECT_EQ(Rows().data(Rows().index(n - 1, column), Qt::ToolTipRole).toString(),
                          !Rows().Row(n).Hint.isEmpty() ? Rows().Row(n).Hint
                                                        : column == 0 ? Rows().Row(n).Key : Rows().Row(n).Value);
        QDir().mkpath(QuellScreenshotDir());
        EXPECT_TRUE(main->grab().toImage().save(
            QuellScreenshotDir() + QStringLiteral("/kept_whole_grid_%1.png").arg(QLatin1String(page.what))));
    }
}

// A colour's name or a font's name too wide for its cell ends in an ellipsis,
// as other values do, instead of being cut off at the cell's edge: drawn in a
// narrow cell, the part shown differs from the same width of the whole name.
TEST_F(GridDrawing, AColourOrFontNameTooWideForItsCellEndsInAnEllipsis) {
    NewKind(false, apstScript);
    SelectPage();
    TPropertyGrid& grid = inspector->Grid();
    const auto cell = [&](int n, int width) {
        QImage image(width, grid.rowHeight(n - 1), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.font = grid.font();
        option.rect = image.rect();
        grid.itemDelegate()->paint(&p, option, Rows().index(n - 1, 1));
        return image;
    };
    int tried = 0;
    for (int n = 1; n <= Rows().RowCount(); ++n) {
        const TPropertyRow& row = Rows().Row(n);
        if (!row.SwatchColor && !row.ShownFont) continue;
        SCOPED_TRACE(row.Key.toStdString() + " = " + row.Value.toStdString());
        constexpr int kNarrow = 40;
        const QImage narrow = cell(n, kNarrow), wide = cell(n, 600).copy(0, 0, kNarrow, narrow.height());
        const int room = kNarrow - (row.SwatchColor ? 18 : 2);
        const QString shown = row.SwatchColor ? row.Value : row.ShownFont().Name;
        if (QFontMetrics(grid.font()).horizontalAdvance(shown) > room) {
            EXPECT_NE(narrow, wide) << "cut off at the edge, without an ellipsis";
            ++tried;
        }
    }
    EXPECT_GE(tried, 2);
}

// At the left pane's own width a click on any value leaves the names whole:
// the grid never scrolls sideways, and the name and value columns fit it.
TEST_F(GridDrawing, AClickedValueLeavesTheNamesWhole) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& button = AddObject(otStandardButton);
    for (const bool page : {true, false}) {
        if (page) SelectPage();
        else Select(button);
        TPropertyGrid& grid = inspector->Grid();
        for (int n = 1; n <= Rows().RowCount(); ++n) {
            grid.setCurrentIndex(Rows().index(n - 1, 1));
            QTest::qWait(0);
            SCOPED_TRACE(Rows().Row(n).Key.toStdString());
            EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
            EXPECT_EQ(grid.columnViewportPosition(0), 0);
            EXPECT_LE(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width())
                << grid.columnWidth(0) << " " << grid.columnWidth(1) << " " << grid.width();
            if (HasFailure()) return;
        }
    }
}
