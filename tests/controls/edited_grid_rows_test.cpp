// A grid over more records than its data set keeps at once, while a record
// typed into is not yet posted (an edit, a new record): scrolled far from it
// and back (the scroll bar dragged, paged with its keys, the wheel turned),
// the grid shows the rows the table holds wherever it is scrolled, the
// record keeps its place and what was typed, nothing is written by the
// scroll, and Post then writes what was typed.

#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <QtTest/QTest>
#include <tuple>

namespace edited_grid_rows {

constexpr int kRows = TDataSet::kRecordWindow * 8;
constexpr int kTyped = kRows / 2 + 1000;  // the record typed into (or before which one is inserted)

enum class TSource { Keyed, Keyless, Query };
enum class TChange { Edit, Insert };
enum class TScroll { Drag, PageKeys, Wheel };

class EditedGridRows : public DataControlTest, public testing::WithParamInterface<std::tuple<TSource, TChange, TScroll>> {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        const auto [sourceKind, change, scroll] = GetParam();
        Exec(sourceKind == TSource::Keyless ? "CREATE TABLE big (id INTEGER, label VARCHAR(20))"
                                            : "CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n").arg(kRows));
        if (sourceKind == TSource::Query) {
            // an order the reading cannot follow by key: read by position
            auto q = std::make_unique<TADOQuery>();
            q->SetConnection(db_);
            q->SQL = QStringLiteral("SELECT id, label FROM big ORDER BY id + 0");
            q->Open();
            set = std::move(q);
        } else {
            set = Table("big");
        }
        source.SetDataSet(set.get());
        TZxDBGridBlock g;
        gridObject = Load(otDBGrid, g, {0, 0, 300, 200});
        TZxDBNavigatorBlock n;
        navObject = Load(otDBNavigator, n, {0, 210, 289, 25});
        for (auto* o : {gridObject.get(), navObject.get()})
            dynamic_cast<IDataAwareControl*>(o->ObjectControl.data())->BindDataSources([this](const QString&) {
                return &source;
            });
        page.resize(400, 300);
        page.show();
    }
    void TearDown() override {
        gridObject.reset();
        navObject.reset();
        set.reset();
        DataControlTest::TearDown();
    }
    TZxDBGrid& grid() { return ControlOf<TZxDBGrid>(*gridObject); }
    QWidget* openEditor() {
        auto* delegate = dynamic_cast<TDBGridDelegate*>(grid().itemDelegate());
        return delegate ? delegate->OpenEditor() : nullptr;
    }
    // What was typed into the record and not yet posted: in the cell editor,
    // else (the editor closed as its row left the view) in the field.
    QString pendingText() {
        if (QWidget* editor = openEditor()) return TDBGridDelegate::EditorText(editor);
        return set->FieldByName("label")->AsString();
    }
    QString cell(int row, int column) { return grid().GridModel().index(row, column).data().toString(); }
    int topRow() { return grid().rowAt(0); }

    // Scrolls the grid so that its top row is about row, as the user does.
    void scrollTo(int row, TScroll way) {
        QScrollBar& bar = *grid().verticalScrollBar();
        const int target = std::clamp(row, bar.minimum(), bar.maximum());
        switch (way) {
        case TScroll::Drag: {
            QStyleOptionSlider option;
            option.initFrom(&bar);
            option.subControls = QStyle::SC_All;
            option.orientation = bar.orientation();
            option.minimum = bar.minimum();
            option.maximum = bar.maximum();
            option.sliderPosition = bar.sliderPosition();
            option.sliderValue = bar.value();
            option.singleStep = bar.singleStep();
            option.pageStep = bar.pageStep();
            const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
            const QRect groove = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
            const int y = groove.top() + handle.height() / 2 +
                          QStyle::sliderPositionFromValue(bar.minimum(), bar.maximum(), target, groove.height() - handle.height());
            QTest::mousePress(&bar, Qt::LeftButton, {}, handle.center());
            // the rows passed paint on the way
            const int from = handle.center().y();
            for (int step = 1; step <= 8; ++step) {
                QMouseEvent move(QEvent::MouseMove, QPointF(handle.center().x(), from + (y - from) * step / 8),
                                 bar.mapToGlobal(QPointF(handle.center().x(), from + (y - from) * step / 8)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&bar, &move);
                grid().viewport()->grab();
            }
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(handle.center().x(), y));
            // a pixel of the groove is many rows: the arrows the rest of the way
            for (int clicks = 0; clicks < kRows && bar.value() != target; ++clicks)
                bar.triggerAction(bar.value() < target ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
            break;
        }
        case TScroll::PageKeys:
            for (int presses = 0; presses < kRows && bar.value() != target; ++presses) {
                const bool down = bar.value() < target;
                if (std::abs(bar.value() - target) < bar.pageStep()) {
                    bar.triggerAction(down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
                    continue;
                }
                QTest::keyClick(&bar, down ? Qt::Key_PageDown : Qt::Key_PageUp);
                if (presses % 64 == 0) grid().viewport()->grab();
            }
            break;
        case TScroll::Wheel:
            for (int turns = 0; turns < kRows && bar.value() != target; ++turns) {
                // a notch (120) scrolls three rows
                const int rows = std::min(std::abs(bar.value() - target), 300);
                const int delta = (bar.value() < target ? -1 : 1) * rows * 40;
                const QPointF at = grid().viewport()->rect().center();
                QWheelEvent wheel(at, grid().viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(grid().viewport(), &wheel);
                if (turns % 16 == 0) grid().viewport()->grab();
            }
            break;
        }
        QCoreApplication::processEvents();
        grid().viewport()->grab();
    }

    // The rows painted show the table's records: the id and its label, the
    // records after a new one a row further down.
    void expectTableShown(int newRow) {
        const int bottom = grid().rowAt(grid().viewport()->height() - 1);
        const int last = bottom < 0 ? grid().GridModel().rowCount() - 1 : bottom;
        ASSERT_GE(topRow(), 0);
        QStringList wrong;
        for (int row = topRow(); row <= last; ++row) {
            if (row == kTyped - 1) continue;  // the record typed into
            const int id = newRow >= 0 && row > newRow ? row : row + 1;
            if (cell(row, 0) != QString::number(id) || cell(row, 1) != QStringLiteral("row %1").arg(id))
                wrong << QStringLiteral("row %1: '%2' '%3'").arg(row).arg(cell(row, 0), cell(row, 1));
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << last - topRow() + 1 << " rows wrong: "
                                     << wrong.join(QStringLiteral(", ")).toStdString();
    }

    std::unique_ptr<TSqlDataSet> set;
    TDataSource source;
    std::unique_ptr<TZxObject> gridObject, navObject;
};

TEST_P(EditedGridRows, RowsFarFromTheTypedRecordShowTheTableAndTheTypingStays) {
    const auto [sourceKind, change, scroll] = GetParam();
    TZxDBGrid& g = grid();
    ASSERT_TRUE(set->CanModify());
    set->Last();
    set->SetRecNo(kTyped);
    ASSERT_EQ(g.GridModel().rowCount(), kRows);
    g.setFocus();
    g.setCurrentIndex(g.GridModel().index(kTyped - 1, 1));
    if (change == TChange::Insert) ControlOf<TZxDBNavigator>(*navObject).Button(nbInsert)->click();
    g.setFocus();
    // the first key opens the cell editor, the others go to it
    QTest::keyClick(&g, Qt::Key_T);
    QWidget* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("yped"));
    const QString typed = TDBGridDelegate::EditorText(editor);
    ASSERT_TRUE(typed.contains(QStringLiteral("typed"))) << typed.toStdString();
    const TDataSetState editing = change == TChange::Insert ? dsInsert : dsEdit;
    ASSERT_EQ(set->State(), editing);
    const int newRow = change == TChange::Insert ? kTyped - 1 : -1;

    // far before it, between, far after it, and back to it
    for (const int row : {0, kRows / 4, kRows - 1, kRows / 8 * 7, kTyped - 5}) {
        SCOPED_TRACE(testing::Message() << "scrolled to row " << row);
        scrollTo(row, scroll);
        ASSERT_NEAR(topRow(), std::min(row, g.verticalScrollBar()->maximum()), 1);
        expectTableShown(newRow);
        if (row == 0 && sourceKind == TSource::Keyed && change == TChange::Edit && scroll == TScroll::Drag) {
            g.horizontalScrollBar()->setValue(0);
            QDir().mkpath(QuellScreenshotDir());
            EXPECT_TRUE(page.grab().save(QuellScreenshotDir() + QStringLiteral("/grid_scrolled_while_edited.png")));
        }
        // the edit stays as typed, and the record where it was
        EXPECT_EQ(set->State(), editing);
        EXPECT_EQ(set->RecNo(), kTyped);
        EXPECT_EQ(pendingText(), typed);
    }
    EXPECT_EQ(g.currentIndex().row(), kTyped - 1);
    if (!openEditor()) EXPECT_EQ(cell(kTyped - 1, 1), typed);
    EXPECT_EQ(cell(kTyped, 1), QStringLiteral("row %1").arg(newRow >= 0 ? kTyped : kTyped + 1));
    // nothing written by the scroll
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big")).toInt(), kRows);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big WHERE label = 'row ' || id")).toInt(), kRows);

    ControlOf<TZxDBNavigator>(*navObject).Button(nbPost)->click();
    ASSERT_EQ(set->State(), dsBrowse);
    if (change == TChange::Insert) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big")).toInt(), kRows + 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big WHERE label = '%1'").arg(typed)).toInt(), 1);
    } else {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT label FROM big WHERE id = %1").arg(kTyped)).toString(), typed);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big")).toInt(), kRows);
    }
    EXPECT_EQ(set->FieldByName("label")->AsString(), typed);
}

std::string caseName(const testing::TestParamInfo<std::tuple<TSource, TChange, TScroll>>& info) {
    static const char* const sources[] = {"Keyed", "Keyless", "Query"};
    static const char* const changes[] = {"Edit", "Insert"};
    static const char* const scrolls[] = {"Drag", "PageKeys", "Wheel"};
    return std::string(sources[int(std::get<0>(info.param))]) + changes[int(std::get<1>(info.param))] +
           scrolls[int(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(SourcesChangesScrolls, EditedGridRows,
                         testing::Combine(testing::Values(TSource::Keyed, TSource::Keyless, TSource::Query),
                                          testing::Values(TChange::Edit, TChange::Insert),
                                          testing::Values(TScroll::Drag, TScroll::PageKeys, TScroll::Wheel)),
                         caseName);
} // namespace edited_grid_rows
