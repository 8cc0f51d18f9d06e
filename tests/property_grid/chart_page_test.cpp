// The chart's page: its rows in order, the back gradient's words in both
// directions, and the button rows that open the chart dialogs.

#include "editors/chart_editors.h"
#include "model/kinds/chart.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <vector>

namespace {
// Records which chart dialog was opened; the series dialog removes every
// series when clearSeries is set, the others report changed.
struct TChartDialogLog {
    // Every part passed to EditChartPart is appended in call order, so a test can read back() for
    // the latest press or compare the whole vector.
    std::vector<TChartPart> parts;
    // The answer given for every call that does not clear series; it starts false, so a press
    // reports that nothing changed until a test sets it.
    bool changed = false;
    // When set, a Series call empties the chart's series and returns true whatever changed holds.
    bool clearSeries = false;
};

// Answers the chart rows' dialog calls from the shared log and never opens a window; SetUp
// installs it through SetChartEditors.
class RecordingChartEditors final : public IChartEditors {
public:
    // Shares ownership of the log with the fixture, so a test can flip changed or clearSeries
    // after the recorder is installed and read parts afterwards.
    explicit RecordingChartEditors(std::shared_ptr<TChartDialogLog> log) : log_(std::move(log)) {}
    // The returned bool is what Rows().Press reports for the button row that made the call.
    bool EditChartPart(TZxObject& chart, TChartPart part) override {
        log_->parts.push_back(part);
        if (part == TChartPart::Series && log_->clearSeries) {
            // Reads the chart's properties as a chart block; RemovingTheLastSeriesShowsNone relies
            // on this emptying the block the page shows.
            static_cast<TZxDBChartBlock&>(*chart.Properties).Series.clear();
            return true;
        }
        return log_->changed;
    }

private:
    std::shared_ptr<TChartDialogLog> log_;
};
} // namespace

class ChartPage : public KindPageTest {
protected:
    // Installs the recorder first, then builds a desktop kind (false; the web test passes true),
    // selects the page, adds one chart object and selects it, so every test starts on a chart's
    // rows.
    void SetUp() override {
        KindPageTest::SetUp();
        SetChartEditors(std::make_unique<RecordingChartEditors>(log));
        NewKind(false, apstScript);
        SelectPage();
        chart = &AddObject(otDBChart);
        Select(*chart);
    }
    // Removes the recorder before the base teardown, so no chart editors stay installed after this
    // fixture ends.
    void TearDown() override {
        SetChartEditors(nullptr);
        KindPageTest::TearDown();
    }
    TZxDBChartBlock& Block() { return BlockOf<TZxDBChartBlock>(*chart); }

    // Created at member initialisation, before SetUp runs, so the recorder built in SetUp and the
    // tests read the same log.
    std::shared_ptr<TChartDialogLog> log = std::make_shared<TChartDialogLog>();
    TZxObject* chart = nullptr;
};

TEST_F(ChartPage, ShowsItsRowsInOrderBeforeTheAlignCursorAndLocationGroups) {
    const QStringList keys = {"Name",       "Series",     "Title",     "Foot",         "WallVisible",
                              "LeftWall",   "BackWall",   "BottomWall", "AxisVisible", "LeftAxis",
                              "BottomAxis", "RightAxis",  "TopAxis",   "Legend",       "3DOptions",
                              "BackColor",  "Gradient",   "GradientStartColor", "GradientEndColor", "Border"};
    // The first twenty keys must match exactly and in order; value(keys.size()) is the
    // twenty-first key, which must be the first row of the align group.
    EXPECT_EQ(Keys().mid(0, keys.size()), keys);
    EXPECT_EQ(Keys().value(keys.size()), QStringLiteral("Align"));
    EXPECT_FALSE(Keys().contains(QStringLiteral("OnClick"))) << "no Action group";
    const std::pair<const char*, const char*> cells[] = {
        {"Title", "[Title]"},         {"Foot", "[Foot]"},           {"WallVisible", "True"},
        {"LeftWall", "[ChartWall]"},  {"TopAxis", "[ChartAxis]"},   {"Legend", "[Legend]"},
        {"3DOptions", "[3DOptions]"}, {"Gradient", "TopBottom"},    {"Border", "True"},
    };
    for (const auto& [key, cell] : cells) EXPECT_EQ(Cell(key), QString::fromUtf8(cell)) << key;
    // The Series cell depends on whether a new chart already has series, so the expectation
    // follows the block instead of assuming either case.
    EXPECT_EQ(Cell("Series"), Block().Series.empty() ? QStringLiteral("[None]") : QStringLiteral("[Series]"));
    const TPropertyRow& gradient = Rows().Row(RowOf("Gradient"));
    // Only six words are offered; BottomTop and RightLeft can be shown but are not on the list.
    EXPECT_EQ(gradient.PickList, (QStringList{"None", "TopBottom", "LeftRight", "FromCenter", "FromBottomLeft", "FromTopLeft"}));
    // Read-only here means the cell can only take a word from the list, not typed text.
    EXPECT_TRUE(gradient.ReadOnly);
    for (const char* key : {"Series", "Title", "LeftAxis", "BackColor"})
        EXPECT_EQ(Rows().Row(RowOf(key)).EditStyle, TEditStyle::Ellipsis) << key;
}

TEST_F(ChartPage, GradientWordsShowAndApplyBothWays) {
    // shown: every direction, "None" when off, nothing for an unknown one
    const std::pair<int, const char*> shown[] = {{0, "TopBottom"},  {1, "BottomTop"},   {2, "LeftRight"},
                                                 {3, "RightLeft"},  {4, "FromCenter"}, {5, "FromTopLeft"},
                                                 {6, "FromBottomLeft"}, {7, ""},       {0xEE, ""}};
    for (const auto& [direction, word] : shown) {
        // Visibility is set on every pass, and Reselect rebuilds the cells from the block so the
        // new direction is read; for example, direction 5 shows FromTopLeft, and 7 and 0xEE show
        // an empty cell.
        Block().GradientVisible = true;
        Block().GradientDirection = uint8_t(direction);
        Reselect(*chart);
        EXPECT_EQ(Cell("Gradient"), QString::fromUtf8(word)) << direction;
    }
    // The loop ends with direction 0xEE, so the check below proves that showing None when the
    // gradient is off leaves that stored value untouched.
    Block().GradientVisible = false;
    Reselect(*chart);
    EXPECT_EQ(Cell("Gradient"), QStringLiteral("None"));
    EXPECT_EQ(Block().GradientDirection, 0xEE) << "showing rewrites nothing";

    // applied: each word its direction, "None" keeps the direction
    Block().GradientStartColor = clRed;
    Block().GradientEndColor = clBlue;
    // The order matters: FromBottomLeft stores 6, then None hides the gradient but keeps 6, then
    // each following word stores its own direction and turns visibility back on.
    const std::pair<const char*, int> applied[] = {{"FromBottomLeft", 6}, {"None", 6},      {"FromTopLeft", 5},
                                                   {"LeftRight", 2},      {"FromCenter", 4}, {"TopBottom", 0}};
    for (const auto& [word, direction] : applied) {
        Rows().Choose(RowOf("Gradient"), QString::fromUtf8(word));
        EXPECT_EQ(Block().GradientDirection, direction) << word;
        // Visibility follows the word: every word except None turns it on.
        EXPECT_EQ(Block().GradientVisible, QString::fromUtf8(word) != "None") << word;
    }
    EXPECT_EQ(Block().GradientStartColor, clRed);
    EXPECT_EQ(Block().GradientEndColor, clBlue);
    EXPECT_TRUE(Changed());
    // the two words only shown still apply when the cell holds them
    for (const auto& [word, direction] : {std::pair{"BottomTop", 1}, std::pair{"RightLeft", 3}}) {
        Block().GradientVisible = false;
        Rows().Row(RowOf("Gradient")).Change(QString::fromUtf8(word));
        EXPECT_EQ(Block().GradientDirection, direction) << word;
        EXPECT_TRUE(Block().GradientVisible) << word;
    }
}

TEST_F(ChartPage, ButtonRowsOpenTheirDialogsOnTheChart) {
    const std::pair<const char*, TChartPart> rows[] = {
        {"Title", TChartPart::Title},           {"Foot", TChartPart::Foot},
        {"LeftWall", TChartPart::LeftWall},     {"BackWall", TChartPart::BackWall},
        {"BottomWall", TChartPart::BottomWall}, {"LeftAxis", TChartPart::LeftAxis},
        {"BottomAxis", TChartPart::BottomAxis}, {"RightAxis", TChartPart::RightAxis},
        {"TopAxis", TChartPart::TopAxis},       {"Legend", TChartPart::Legend},
        {"3DOptions", TChartPart::View3D},
    };
    // Clears the project's changed flag so the final Changed() check reflects only these presses.
    main->ZentrixForm().DataChanged = false;
    for (const auto& [key, part] : rows) {
        const QString cell = Cell(key);
        // Press returns false here because the recorder answers with changed, which is still
        // false.
        EXPECT_FALSE(Rows().Press(RowOf(key))) << key;
        ASSERT_FALSE(log->parts.empty());
        // back() is the part just pressed, so each row is shown to open its own dialog, including
        // 3DOptions opening View3D.
        EXPECT_EQ(log->parts.back(), part) << key;
        // A press that reports no change leaves the cell text as it was.
        EXPECT_EQ(Cell(key), cell);
    }
    EXPECT_FALSE(Changed()) << "nothing changed, nothing marked";
    // From now on the recorder reports a change, so the Legend press returns true, keeps the
    // [Legend] cell and marks the project changed.
    log->changed = true;
    EXPECT_TRUE(Rows().Press(RowOf("Legend")));
    EXPECT_EQ(Cell("Legend"), QStringLiteral("[Legend]"));
    EXPECT_TRUE(Changed());
}

TEST_F(ChartPage, RemovingTheLastSeriesShowsNone) {
    // Adds a bar series only when the new chart has none, so the test starts from [Series] either
    // way.
    if (Block().Series.empty()) Block().AddChartSeries(stBar);
    Reselect(*chart);
    main->ZentrixForm().DataChanged = false;
    EXPECT_EQ(Cell("Series"), QStringLiteral("[Series]"));
    // The recorder now empties Series on the series dialog and reports a change.
    log->clearSeries = true;
    EXPECT_TRUE(Rows().Press(RowOf("Series")));
    // Exactly one dialog was opened, and it was the series dialog.
    EXPECT_EQ(log->parts, std::vector<TChartPart>{TChartPart::Series});
    // With the list emptied, the cell falls back to [None] once the press returns.
    EXPECT_EQ(Cell("Series"), QStringLiteral("[None]"));
    EXPECT_TRUE(Changed());
}

TEST_F(ChartPage, AWebProjectGreysOnlyThePopupMenuRow) {
    // Rebuilds a web project and places a fresh chart in it, since the fixture's chart belongs to
    // the desktop kind.
    NewKind(true, apstScript);
    SelectPage();
    chart = &AddObject(otDBChart);
    Select(*chart);
    EXPECT_EQ(Greyed(), QList<int>{RowOf("PopupMenu")});
}
