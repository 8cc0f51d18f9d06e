// A grid over a table of a few thousand records follows each jump of its
// data set, also after a record was written there (typed into a cell or a
// DB edit and posted, inserted, deleted): it shows the record the data set
// moved to, marked as the current one, and a click goes on from there.

#include "controls/data_aware_controls.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/support/box_hook_dialogs.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>
#include <tuple>

namespace {
constexpr int kTableRows = 5000;
constexpr int kWalked = 1000;  // Down keys from the first row before the write

enum class TWrite { None, Cell, DBEdit, Insert, Delete };
enum class TJump { First, Last, Prior, Next, FarAhead, FarBack, Locate };

class GridJumps : public DataControlTest, public testing::WithParamInterface<std::tuple<TWrite, TJump>> {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n").arg(kTableRows));
        big = Table("big");
        source.SetDataSet(big.get());
        TZxDBGridBlock g;
        gridObject = Load(otDBGrid, g, {0, 0, 300, 200});
        TZxDBNavigatorBlock n;
        n.ConfirmDelete = false;
        navObject = Load(otDBNavigator, n, {0, 210, 289, 25});
        TZxDBEditBlock e;
        e.DataField = QStringLiteral("label");
        editObject = Load(otDBEdit, e, {0, 240, 150, 21});
        for (auto* o : {gridObject.get(), navObject.get(), editObject.get()})
            dynamic_cast<IDataAwareControl*>(o->ObjectControl.data())->BindDataSources([this](const QString&) {
                return &source;
            });
        page.resize(400, 300);
        page.show();
    }
    void TearDown() override {
        gridObject.reset();
        navObject.reset();
        editObject.reset();
        big.reset();
        DataControlTest::TearDown();
    }
    TZxDBGrid& grid() { return ControlOf<TZxDBGrid>(*gridObject); }
    // More records than the data set keeps at once (eight times as many).
    void growBig() {
        for (int times = 1; times <= 4; times *= 2)
            Exec(QStringLiteral("INSERT INTO big SELECT id + %1, label FROM big").arg(times * kTableRows));
    }
    // A box as a real one behaves: while it is shown the grids paint what it
    // uncovers and its loop runs; boxDeepest_ counts how deep boxes came on
    // top of each other.
    std::unique_ptr<BoxHookDialogs> modalBoxes(std::vector<QWidget*> paint) {
        boxDepth_ = boxDeepest_ = 0;
        auto boxes = std::make_unique<BoxHookDialogs>();
        boxes->OnBox = [this, paint] {
            boxDeepest_ = std::max(boxDeepest_, ++boxDepth_);
            if (boxDepth_ < 4) {
                for (QWidget* w : paint) w->grab();
                QCoreApplication::processEvents();
            }
            --boxDepth_;
        };
        return boxes;
    }
    int boxDepth_ = 0, boxDeepest_ = 0;
    void click(TNavigateBtn button) { ControlOf<TZxDBNavigator>(*navObject).Button(button)->click(); }
    // Types into the grid's current cell and leaves the cell with Return.
    void typeIntoCell(const QString& text) {
        QTest::keyClicks(&grid(), text);
        auto* delegate = dynamic_cast<TDBGridDelegate*>(grid().itemDelegate());
        ASSERT_TRUE(delegate && delegate->OpenEditor());
        QTest::keyClick(delegate->OpenEditor(), Qt::Key_Return);
    }
    void write(TWrite kind) {
        switch (kind) {
        case TWrite::None: return;
        case TWrite::Cell: typeIntoCell(QStringLiteral("typed")); break;
        case TWrite::DBEdit: QTest::keyClicks(&ControlOf<TZxDBEdit>(*editObject), QStringLiteral("typed")); break;
        case TWrite::Insert:
            click(nbInsert);
            typeIntoCell(QStringLiteral("new"));
            break;
        case TWrite::Delete: click(nbDelete); return;
        }
        ASSERT_NE(big->State(), dsBrowse);
        click(nbPost);
        ASSERT_EQ(big->State(), dsBrowse);
    }
    // The jump, and the record it should land on (0: wherever the data set says).
    int jump(TJump kind) {
        const int from = big->RecNo();
        switch (kind) {
        case TJump::First: click(nbFirst); return 1;
        case TJump::Last: click(nbLast); return big->RecordCount();
        case TJump::Prior: click(nbPrior); return from - 1;
        case TJump::Next: click(nbNext); return from + 1;
        case TJump::FarAhead: big->MoveBy(3000); return from + 3000;
        case TJump::FarBack: big->MoveBy(-900); return from - 900;
        case TJump::Locate:
            EXPECT_TRUE(big->Locate(QStringLiteral("label"), QStringLiteral("row 4321")));
            return 0;
        }
        return 0;
    }
    // The grid shows the current record whole, with the indicator's mark
    // painted beside it, and the same text as the data set.
    void expectShown() {
        TZxDBGrid& g = grid();
        const int row = big->RecNo() - 1;
        ASSERT_EQ(g.currentIndex().row(), row);
        EXPECT_EQ(g.currentIndex().column(), 1) << "the cell left its column";
        const QRect cell = g.visualRect(g.currentIndex());
        EXPECT_TRUE(cell.top() >= 0 && cell.bottom() < g.viewport()->height()) << "row " << row << " at " << cell.y() << ", rows "
                                                         << g.rowAt(0) << "-" << g.rowAt(g.viewport()->height() - 1);
        EXPECT_EQ(g.GridModel().index(row, 1).data().toString(), big->FieldByName("label")->DisplayText());
        QHeaderView& header = *g.verticalHeader();
        const QImage marks = header.grab().toImage();
        const int y = header.sectionViewportPosition(row) + header.sectionSize(row) / 2 + header.viewport()->y();
        int dark = 0;
        for (int x = 0; x < marks.width(); ++x)
            if (y >= 0 && y < marks.height() && qGray(marks.pixel(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 0) << "no mark beside row " << row;
    }

    std::unique_ptr<TADOTable> big;
    TDataSource source;
    std::unique_ptr<TZxObject> gridObject, navObject, editObject;
};
} // namespace

TEST_P(GridJumps, TheGridShowsTheRecordAJumpAfterAWriteLandsOn) {
    const auto [writeKind, jumpKind] = GetParam();
    TZxDBGrid& g = grid();
    g.setFocus();
    g.setCurrentIndex(g.GridModel().index(0, 1));
    for (int i = 0; i < kWalked; ++i) QTest::keyClick(&g, Qt::Key_Down);
    ASSERT_EQ(big->RecNo(), kWalked + 1);
    write(writeKind);
    if (HasFatalFailure()) return;
    const int expected = jump(jumpKind);
    if (expected) EXPECT_EQ(big->RecNo(), expected);
    expectShown();

    // a click on another row shown goes on from there
    const int row = big->RecNo() - 1;
    int other = g.rowAt(g.viewport()->height() / 2);
    if (other == row) other = g.rowAt(2);
    const QString text = g.GridModel().index(other, 1).data().toString();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.GridModel().index(other, 1)).center());
    EXPECT_EQ(big->RecNo(), other + 1);
    EXPECT_EQ(big->FieldByName("label")->DisplayText(), text);
    expectShown();
}

namespace {
std::string caseName(const testing::TestParamInfo<std::tuple<TWrite, TJump>>& info) {
    static const char* const writes[] = {"Unwritten", "Cell", "DBEdit", "Insert", "Delete"};
    static const char* const jumps[] = {"First", "Last", "Prior", "Next", "FarAhead", "FarBack", "Locate"};
    return std::string(writes[int(std::get<0>(info.param))]) + jumps[int(std::get<1>(info.param))];
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    WritesAndJumps, GridJumps,
    testing::Combine(testing::Values(TWrite::None, TWrite::Cell, TWrite::DBEdit, TWrite::Insert, TWrite::Delete),
                     testing::Values(TJump::First, TJump::Last, TJump::Prior, TJump::Next, TJump::FarAhead,
                                     TJump::FarBack, TJump::Locate)),
    caseName);

// A grid that paints records its data set can no longer read (here the
// table went while the grid showed its end) leaves those cells empty and
// shows the refusal once the paint is over, once, and the program goes on:
// nothing thrown through the paint.
TEST_F(GridJumps, ARecordThatCannotBeReadWhileTheGridPaintsIsAnEmptyCellAndOneBox) {
    // more records than the data set keeps at once
    big->Close();
    growBig();
    big->Open();
    click(nbLast);
    ASSERT_EQ(big->RecNo(), 8 * kTableRows);
    Exec("DROP TABLE big");
    TestDialogs().Expect(QStringLiteral("Error"));
    grid().scrollToTop();
    QCoreApplication::processEvents();
    // two paints before the box can show
    grid().viewport()->grab();
    grid().viewport()->grab();
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_TRUE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("big"))) << TestDialogs().Shown()[0].Text.toStdString();
    // a read that fails after the user acted on the grid again shows it again
    TestDialogs().Expect(QStringLiteral("Error"));
    QTest::keyClick(&grid(), Qt::Key_PageDown);
    EXPECT_EQ(grid().model()->data(grid().model()->index(0, 0)), QVariant());
    QCoreApplication::processEvents();
    EXPECT_EQ(TestDialogs().Shown().size(), 2u);
}

// One refusal is one box, whatever paints meet it: a second grid over the
// data set, the grids painting again what the box covers while it is shown
// (its own event loop runs) and after it closed, never bring a box on top of
// a box nor a box after a box; the user's next scroll that meets it is told.
TEST_F(GridJumps, OneRefusalIsOneBoxWhateverGridsPaintWhileItIsShown) {
    big->Close();
    const struct {
        const char* what;
        const char* gone;
        bool twoGrids;
        bool pageUp;  // else the grid is scrolled to the top
    } cases[] = {
        {"one grid, dropped", "DROP TABLE big", false, false},
        {"two grids, dropped", "DROP TABLE big", true, false},
        {"two grids, renamed, Page Up", "ALTER TABLE big RENAME TO big2", true, true},
    };
    const std::unique_ptr<TZxObject> other = [&] {
        TZxDBGridBlock g;
        return Load(otDBGrid, g, {0, 0, 300, 200});
    }();
    auto& grid2 = ControlOf<TZxDBGrid>(*other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // more records than the data set keeps at once
        Exec("DROP TABLE IF EXISTS big");
        Exec("DROP TABLE IF EXISTS big2");
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n").arg(8 * kTableRows));
        big->Open();
        grid2.BindDataSources([&](const QString&) { return c.twoGrids ? &source : nullptr; });
        grid2.setVisible(c.twoGrids);
        click(nbLast);
        QCoreApplication::processEvents();
        Exec(c.gone);
        auto boxes = modalBoxes({grid().viewport(), grid2.viewport()});
        BoxHookDialogs* shown = boxes.get();
        auto was = SetDialogService(std::move(boxes));
        if (c.pageUp) {
            grid().setFocus();
            for (int i = 0; i < 12; ++i) QTest::keyClick(&grid(), Qt::Key_PageUp);
        }
        grid().scrollToTop();
        grid().viewport()->grab();
        grid2.viewport()->grab();
        QCoreApplication::processEvents();
        // and what the box covered painted again as it closes
        grid().viewport()->grab();
        grid2.viewport()->grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxDeepest_, 1) << "boxes on top of boxes";
        // the grids painting again later, with nothing done meanwhile, bring no box after the box
        for (int paint = 0; paint < 6; ++paint) {
            QTest::qWait(50 * paint);
            grid().viewport()->grab();
            grid2.viewport()->grab();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(shown->Boxes, 1);
        // a scroll the user makes that meets the refusal again is told
        grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid().viewport()->grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown->Boxes, 2);
        SetDialogService(std::move(was));
        big->Close();
    }
    grid2.BindDataSources([&](const QString&) { return nullptr; });
}

// A step the user asks for (the navigator's First, an action list's Last)
// that the data set refuses shows its box; the grids painting meanwhile and
// after it add none.
TEST_F(GridJumps, ARefusedStepWhileGridsPaintIsOneBox) {
    big->Close();
    growBig();
    big->Open();
    click(nbLast);
    QCoreApplication::processEvents();
    Exec("DROP TABLE big");
    auto boxes = modalBoxes({grid().viewport()});
    BoxHookDialogs* shown = boxes.get();
    auto was = SetDialogService(std::move(boxes));
    click(nbFirst);
    for (int paint = 0; paint < 3; ++paint) {
        grid().viewport()->grab();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shown->Boxes, 1);
    EXPECT_EQ(boxDeepest_, 1) << "boxes on top of boxes";
    // the user's next step is told again
    click(nbFirst);
    EXPECT_EQ(shown->Boxes, 2);
    // a step of an action list, which shows its box without the grids
    grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    try {
        big->Last();
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message);
    }
    grid().viewport()->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->Boxes, 3);
    EXPECT_EQ(boxDeepest_, 1) << "boxes on top of boxes";
    SetDialogService(std::move(was));
}

// A box that asks or tells something else (a Delete's confirmation, an
// action list's box) while the grids paint over a table that went away is
// their box too: the refusal is told by the step that follows it, or after
// the user's next act on a grid, never on top of it.
TEST_F(GridJumps, NoRefusalBoxOpensOnTopOfAnotherBox) {
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"the navigator's Delete, confirmed", [this] { click(nbDelete); }},
        {"the grid's Ctrl+Delete, confirmed", [this] { QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier); }},
        {"an action list's box", [] { ShowWinMessageBox(QStringLiteral("Caption"), QStringLiteral("Done"), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        big->Close();
        Exec("DROP TABLE IF EXISTS big");
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n")
                 .arg(8 * kTableRows));
        big->Open();
        click(nbLast);
        grid().viewport()->grab();
        QCoreApplication::processEvents();
        Exec("DROP TABLE big");
        grid().scrollToTop();
        auto boxes = modalBoxes({grid().viewport()});
        auto was = SetDialogService(std::move(boxes));
        c.open();
        for (int paint = 0; paint < 3; ++paint) {
            grid().viewport()->grab();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(boxDeepest_, 1) << "boxes on top of boxes";
        SetDialogService(std::move(was));
    }
}

// A refusal the grids meet while a box that is not an error box is open
// (a Delete's confirmation, an action list's notice) is shown once that box
// closes, unless the step it asked about is refused with its own box: the
// user is told once why the grids cannot show the records, and the grids
// show the records held in memory again.
TEST_F(GridJumps, ARefusalMetUnderAnotherBoxIsToldOnceItCloses) {
    const struct {
        const char* what;
        TModalResult answer;  // to the confirmation
        std::function<void()> open;
    } cases[] = {
        {"the navigator's Delete, cancelled", mrCancel, [this] { click(nbDelete); }},
        {"the navigator's Delete, confirmed", mrOk, [this] { click(nbDelete); }},
        {"the grid's Ctrl+Delete, cancelled", mrCancel, [this] { QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier); }},
        {"the grid's Ctrl+Delete, confirmed", mrOk, [this] { QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier); }},
        {"an action list's notice", mrOk, [] { ShowWinMessageBox(QStringLiteral("Caption"), QStringLiteral("Done"), 0); }},
        {"an action list's question, No", mrNo, [] {
             ShowWinMessageBox(QStringLiteral("Caption"), QStringLiteral("Go on?"), WinMessageBox::MB_YESNO);
         }},
    };
    TZxDBNavigatorBlock confirming;
    confirming.ConfirmDelete = true;
    navObject = Load(otDBNavigator, confirming, {0, 210, 289, 25});
    dynamic_cast<IDataAwareControl*>(navObject->ObjectControl.data())->BindDataSources([this](const QString&) {
        return &source;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        big->Close();
        Exec("DROP TABLE IF EXISTS big");
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
        Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO big SELECT i, 'row ' || i FROM n")
                 .arg(8 * kTableRows));
        big->Open();
        click(nbLast);
        grid().viewport()->grab();
        QCoreApplication::processEvents();
        Exec("DROP TABLE big");
        // rows far from the records held: the grid meets the refusal as it paints them
        grid().scrollToTop();
        auto boxes = modalBoxes({grid().viewport()});
        BoxHookDialogs* shown = boxes.get();
        shown->Answer = [&](const TMessageBoxRequest& r) { return r.Icon == mtError ? mrOk : c.answer; };
        auto was = SetDialogService(std::move(boxes));
        c.open();
        for (int paint = 0; paint < 6; ++paint) {
            grid().viewport()->grab();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(boxDeepest_, 1) << "boxes on top of boxes";
        EXPECT_EQ(shown->Shown.size(), 2u);
        if (shown->Shown.size() >= 2) {
            EXPECT_NE(shown->Shown[0].Icon, mtError);
            EXPECT_EQ(shown->Shown[1].Icon, mtError);
            EXPECT_TRUE(shown->Shown[1].Text.contains(QStringLiteral("big"))) << shown->Shown[1].Text.toStdString();
        }
        // the grid back at the record shows the records held in memory
        grid().scrollTo(grid().currentIndex());
        grid().viewport()->grab();
        QCoreApplication::processEvents();
        const int row = big->RecNo() - 1;
        EXPECT_EQ(grid().GridModel().index(row, 1).data().toString(), QStringLiteral("row %1").arg(8 * kTableRows));
        EXPECT_EQ(shown->Boxes, 2);
        SetDialogService(std::move(was));
    }
}
