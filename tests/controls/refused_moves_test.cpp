// A record typed into in the grid whose post the database refuses when the
// user moves off it: the data set stays on the edited record, and so does
// the grid, highlight, current cell and indicator, whichever way the user
// tried to leave and whatever refused the post; what is typed next goes into
// the edited record, where the user sees it go.

#include "controls/data_aware_controls.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/support/box_hook_dialogs.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <set>

namespace {
constexpr int kMovesRows = 5000;
constexpr int kEditedRow = 3;  // the grid's row of the record typed into

class RefusedMoves : public DataControlTest {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        TZxDBGridBlock g;
        gridObject = Load(otDBGrid, g, {0, 0, 300, 200});
        TZxDBNavigatorBlock n;
        n.ConfirmDelete = false;
        navObject = Load(otDBNavigator, n, {0, 210, 289, 25});
        page.resize(400, 300);
        page.show();
    }
    void TearDown() override {
        gridObject.reset();
        navObject.reset();
        big.reset();
        DataControlTest::TearDown();
    }
    // A table of kMovesRows records (labels unique), the grid and navigator over it.
    void makeBig() {
        for (auto* o : {gridObject.get(), navObject.get()})
            dynamic_cast<IDataAwareControl*>(o->ObjectControl.data())->BindDataSources([](const QString&) {
                return nullptr;
            });
        big.reset();
        Exec("DROP TABLE IF EXISTS big");
        Exec("DROP TABLE IF EXISTS gone");
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20) UNIQUE)");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n")
                 .arg(kMovesRows));
        big = Table("big");
        source.SetDataSet(big.get());
        for (auto* o : {gridObject.get(), navObject.get()})
            dynamic_cast<IDataAwareControl*>(o->ObjectControl.data())->BindDataSources([this](const QString&) {
                return &source;
            });
    }
    TZxDBGrid& grid() { return ControlOf<TZxDBGrid>(*gridObject); }
    TDBGridDelegate& delegate() { return *dynamic_cast<TDBGridDelegate*>(grid().itemDelegate()); }
    void click(TNavigateBtn button) { ControlOf<TZxDBNavigator>(*navObject).Button(button)->click(); }
    void clickRow(int row) {
        TZxDBGrid& g = grid();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.GridModel().index(row, 1)).center());
    }
    // Types into the grid's current cell: the first key opens its editor.
    void typeIntoCell(const QString& text) {
        QTest::keyClick(&grid(), text.at(0).toLatin1());
        ASSERT_TRUE(delegate().OpenEditor());
        QTest::keyClicks(delegate().OpenEditor(), text.mid(1));
    }
    // The rows of the grid's viewport painted in the highlight colour.
    std::vector<int> highlightedRows() {
        TZxDBGrid& g = grid();
        const QImage shown = g.viewport()->grab().toImage();
        // near the colour: the style shades a focused cell's a little
        const QColor highlight = g.palette().color(QPalette::Active, QPalette::Highlight);
        const auto lit = [&](QColor c) {
            return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                       std::abs(c.blue() - highlight.blue()) < 24;
        };
        std::vector<int> rows;
        for (int row = g.rowAt(0); row >= 0 && row <= g.rowAt(g.viewport()->height() - 1); ++row) {
            const QRect cell = g.visualRect(g.GridModel().index(row, 1)).intersected(shown.rect());
            int litPixels = 0;
            for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                if (lit(shown.pixel(x, cell.center().y()))) ++litPixels;
            if (litPixels > cell.width() / 3) rows.push_back(row);
        }
        return rows;
    }
    std::unique_ptr<TADOTable> big;
    TDataSource source;
    std::unique_ptr<TZxObject> gridObject, navObject;
};
} // namespace

TEST_F(RefusedMoves, ARefusedMoveLeavesTheGridOnTheEditedRecord) {
    // a key goes where the user's would: to the cell editor while it is open
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* editor = delegate().OpenEditor();
        QTest::keyClick(editor ? editor : &grid(), k, modifiers);
    };
    const struct {
        const char* name;
        bool fromEditor;  // a move also while the cell editor is open
        bool keepsEditor;  // and the editor stays open
        std::function<void()> move;
    } moves[] = {
        {"Down", true, true, [&] { key(Qt::Key_Down); }},
        {"Up", true, true, [&] { key(Qt::Key_Up); }},
        {"Page Down", true, true, [&] { key(Qt::Key_PageDown); }},
        // the cell typed into is the last: the view opens an editor on the next row's first cell itself
        {"Tab at the last cell", true, true, [&] { key(Qt::Key_Tab); }},
        {"Ctrl+Home", false, false, [&] { key(Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+End", false, false, [&] { key(Qt::Key_End, Qt::ControlModifier); }},
        {"a click on another row", true, false, [this] { clickRow(kEditedRow + 4); }},
        {"the wheel, then a click", true, false, [this] {
             TZxDBGrid& g = grid();
             const QPoint at = g.viewport()->rect().center();
             for (int i = 0; i < 3; ++i) {
                 QWheelEvent wheel(at, g.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
                 QApplication::sendEvent(g.viewport(), &wheel);
             }
             clickRow(g.rowAt(at.y()));
         }},
        {"the navigator's Next", true, true, [this] { click(nbNext); }},
        {"the navigator's Last", true, true, [this] { click(nbLast); }},
    };
    const struct {
        const char* name;
        QString typed;
        std::function<void()> refuse;
    } causes[] = {
        {"row deleted by another program", QStringLiteral("typed"), [this] { Exec("DELETE FROM big WHERE id = 4"); }},
        {"table gone", QStringLiteral("typed"), [this] { Exec("ALTER TABLE big RENAME TO gone"); }},
        {"a value the table's constraint refuses", QStringLiteral("row 9"), [] {}},
    };
    for (const auto& cause : causes)
        for (const auto& move : moves)
            for (const bool editorOpen : {false, true}) {
                if (editorOpen && !move.fromEditor) continue;
                SCOPED_TRACE(std::string(move.name) + ", " + cause.name + (editorOpen ? ", editor open" : ""));
                makeBig();
                TZxDBGrid& g = grid();
                g.setFocus();
                g.setCurrentIndex(g.GridModel().index(kEditedRow, 1));
                ASSERT_EQ(big->RecNo(), kEditedRow + 1);
                typeIntoCell(cause.typed);
                if (HasFatalFailure()) return;
                if (!editorOpen) {
                    QTest::keyClick(delegate().OpenEditor(), Qt::Key_Return);
                    QCoreApplication::processEvents();
                }
                ASSERT_EQ(big->State(), dsEdit);
                cause.refuse();
                auto boxes = std::make_unique<BoxHookDialogs>();
                BoxHookDialogs* shown = boxes.get();
                auto was = SetDialogService(std::move(boxes));
                move.move();
                QCoreApplication::processEvents();
                EXPECT_EQ(shown->Boxes, 1);
                EXPECT_EQ(big->RecNo(), kEditedRow + 1);
                EXPECT_EQ(big->State(), dsEdit);
                EXPECT_EQ(big->FieldByName("label")->AsString(), cause.typed);
                EXPECT_EQ(g.currentIndex().row(), kEditedRow);
                std::set<int> selected;
                for (const QModelIndex& i : g.selectionModel()->selectedIndexes()) selected.insert(i.row());
                EXPECT_EQ(selected, std::set<int>{kEditedRow}) << "rows selected";
                // an editor open before stays open on the record, with what was typed
                QWidget* editor = delegate().OpenEditor();
                // (a click closes it as the focus leaves it for the grid)
                if (editorOpen && move.keepsEditor) EXPECT_TRUE(editor);
                if (editor) {
                    EXPECT_EQ(g.indexAt(editor->geometry().center()).row(), kEditedRow);
                    EXPECT_EQ(TDBGridDelegate::EditorText(editor), cause.typed);
                }
                // painted: the edited row lit where it shows, no other
                g.scrollTo(g.currentIndex());
                if (!editor) EXPECT_EQ(highlightedRows(), std::vector<int>{kEditedRow}) << "rows painted highlighted";
                // what is typed next goes into the edited record
                if (editor) QTest::keyClicks(editor, QStringLiteral("more"));
                else typeIntoCell(QStringLiteral("more"));
                if (HasFatalFailure()) return;
                ASSERT_TRUE(delegate().OpenEditor());
                EXPECT_EQ(g.indexAt(delegate().OpenEditor()->geometry().center()).row(), kEditedRow);
                QTest::keyClick(delegate().OpenEditor(), Qt::Key_Return);
                QCoreApplication::processEvents();  // the view closes the editor so
                EXPECT_EQ(big->RecNo(), kEditedRow + 1);
                EXPECT_TRUE(big->FieldByName("label")->AsString().endsWith(QStringLiteral("more")))
                    << big->FieldByName("label")->AsString().toStdString();
                SetDialogService(std::move(was));
                big->Cancel();
            }
}
