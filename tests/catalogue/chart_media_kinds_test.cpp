// The chart's and the media kinds' methods through ExecuteMethod on live
// controls.

#include "catalogue/chart_kind.h"
#include "catalogue/media_kinds.h"
#include "controls/chart_control.h"
#include "controls/media_controls.h"
#include "model/globals.h"
#include "tests/catalogue/control_methods_fixture.h"
#include "tests/controls/fake_media_backend.h"

#include <gtest/gtest.h>

namespace {
class ChartMethods : public ControlMethodsTest {
protected:
    // Builds a fresh chart object with one line series titled "Sales" and loads it onto the page
    // at the given bounds. Each call gives a new control, so every case starts from the same seven
    // points.
    std::unique_ptr<TZxObject> Chart() {
        TZxDBChartBlock block;
        TChartSeries* s = block.AddChartSeries(stLine);
        s->Common().Title = QStringLiteral("Sales");
        auto object = Load(otDBChart, block, {0, 0, 361, 201});
        return object;
    }
    // Reaches the first series' point list through the loaded control. The dynamic_cast throws
    // std::bad_cast if the control is not a TZxDBChart, and at(0) throws if the chart has no
    // series. It returns a reference, so it shows the effect of later calls.
    static std::vector<TChartPoint>& Points(TZxObject& o) {
        return dynamic_cast<TZxDBChart&>(*o.ObjectControl.data()).Chart().Series.at(0).Points;
    }
};
} // namespace

TEST_F(ChartMethods, ListsAndRows) {
    QStringList names;
    DBChartGetMethodNames(names, true);
    EXPECT_EQ(names, (QStringList{"AddValue", "DeleteValue", "ClearValue", "SetValue"}));
    QStringList rows;
    DBChartGetMethodArguments(rows, QStringLiteral("SetValue"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i45~~DBChart", "sor:~~SeriesTitle", "ior:~~ValueIndex", "vifdo:~~XValue",
                                 "vifdo:~~YValue"}));
}

// Each case row gives the series title, then X, Y, label, colour and the result variable, with "~"
// leaving a slot out. For example, "X and Y" adds X 2.5, which sorts after the point at X 2, so it
// lands at index 3 and "@n" receives 3. "Only Y" appends at index 7 with X 7. Titles match
// case-sensitively, and indexes of -1 or the count are ignored without an error.
TEST_F(ChartMethods, Cases) {
    // the series holds the seven sample points 0..6
    const struct {
        const char* label;
        const char* method;
        std::vector<QString> args;
        size_t points;    // afterwards
        int changed;      // the point whose values are then checked, -1: none
        double x, y;
        const char* result;  // the integer variable afterwards
    } cases[] = {
        {"only Y: the next position", "AddValue", {"Sales", "~", "42", "~", "~", "@n"}, 8, 7, 7, 42, "7"},
        {"X and Y, label and colour", "AddValue", {"Sales", "2.5", "9", "mid", "255", "@n"}, 8, 3, 2.5, 9, "3"},
        {"X as a date", "AddValue", {"Sales", "3/15/2023", "1"}, 8, 7, 45000, 1, "-"},
        {"only X", "AddValue", {"Sales", "10"}, 8, 7, 10, 0, "-"},
        {"neither", "AddValue", {"Sales", "~", "~", "x", "~", "@n"}, 7, -1, 0, 0, "-"},
        {"a title in another case", "AddValue", {"sales", "1", "1"}, 7, -1, 0, 0, "-"},
        {"no title", "AddValue", {"~", "1", "1"}, 7, -1, 0, 0, "-"},
        {"delete the first", "DeleteValue", {"Sales", "0"}, 6, -1, 0, 0, "-"},
        {"delete at -1", "DeleteValue", {"Sales", "-1"}, 7, -1, 0, 0, "-"},
        {"delete at the count", "DeleteValue", {"Sales", "7"}, 7, -1, 0, 0, "-"},
        {"delete without index", "DeleteValue", {"Sales"}, 7, -1, 0, 0, "-"},
        {"clear", "ClearValue", {"Sales"}, 0, -1, 0, 0, "-"},
        {"set both", "SetValue", {"Sales", "2", "20", "30"}, 7, 2, 20, 30, "-"},
        {"set Y only", "SetValue", {"Sales", "2", "~", "30"}, 7, 2, 2, 30, "-"},
        {"set at the count", "SetValue", {"Sales", "7", "20", "30"}, 7, -1, 0, 0, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Replaces "n" with a fresh variable marked nil before each case, so Value reads "-"
        // unless the method writes a result; cases without "@n", or that add nothing, must leave
        // it at "-".
        vars["n"] = Var(QStringLiteral("n"), vtInteger);
        vars["n"]->VarType = vtNil;
        auto object = Chart();
        // An ASSERT failure here returns from the whole test, so the remaining cases would not
        // run.
        const auto before = Points(*object);
        ASSERT_EQ(before.size(), 7u);
        // std::nullopt means the call raised no action error; this holds even for the cases that
        // leave the points untouched.
        EXPECT_EQ(Call(*object, QString::fromLatin1(c.method), c.args), std::nullopt);
        const auto& after = Points(*object);
        EXPECT_EQ(after.size(), c.points);
        if (c.changed >= 0) {
            EXPECT_EQ(after.at(size_t(c.changed)).X, c.x);
            EXPECT_EQ(after.at(size_t(c.changed)).Y, c.y);
        }
        EXPECT_EQ(Value(QStringLiteral("n")), QString::fromLatin1(c.result));
    }
    // A separate object checks the label and colour slots, which the table does not record. The
    // point again lands at index 3 because X 2.5 sorts after X 2.
    auto object = Chart();
    ASSERT_EQ(Call(*object, QStringLiteral("AddValue"), {"Sales", "2.5", "9", "mid", "255"}), std::nullopt);
    EXPECT_EQ(Points(*object).at(3).Label, QStringLiteral("mid"));
    EXPECT_EQ(Points(*object).at(3).Color, 255);
}

TEST_F(ChartMethods, NumberArgumentErrors) {
    auto object = Chart();
    // a pointer to nothing, a pointer to a string, a string
    EXPECT_EQ(Call(*object, QStringLiteral("AddValue"), {"Sales", "@o", "1"}),
              QStringLiteral("The object variable is nil or not assigned: \"o\"."));
    // With "o" pointing at a string variable, the error names the target "t" rather than the
    // pointer, so the pointer is followed before the type is tested.
    auto text = AddVar(QStringLiteral("t"), vtString);
    vars["o"]->PointerValue = std::weak_ptr<TVariable>(text);
    EXPECT_EQ(Call(*object, QStringLiteral("AddValue"), {"Sales", "@o", "1"}),
              QStringLiteral("Invalid variable type: \"t\"."));
    // A string variable passed directly, not through a pointer, fails the same way.
    EXPECT_EQ(Call(*object, QStringLiteral("SetValue"), {"Sales", "1", "@s"}),
              QStringLiteral("Invalid variable type: \"s\"."));
    // a pointer to a float: its value
    auto f = AddVar(QStringLiteral("f"), vtFloat);
    f->FloatValue = 6.5;
    vars["o"]->PointerValue = std::weak_ptr<TVariable>(f);
    // "o" now points at "f", so X is read through the pointer as 6.5. "@d" passes the fixture's
    // date-time variable directly, and the expectation shows its value is 0.
    EXPECT_EQ(Call(*object, QStringLiteral("SetValue"), {"Sales", "1", "@o", "@d"}), std::nullopt);
    EXPECT_EQ(Points(*object).at(1).X, 6.5);
    EXPECT_EQ(Points(*object).at(1).Y, 0.0);  // the date-time variable's value
    // an unreadable constant: nothing, silently
    EXPECT_EQ(Call(*object, QStringLiteral("SetValue"), {"Sales", "1", "abc"}), std::nullopt);
}

namespace {
class MediaMethods : public ControlMethodsTest {
protected:
    // Resets the two globals that this group's tests may change before the base teardown, so a
    // designer or test-run setting does not leak into later tests.
    void TearDown() override {
        IsDesigner = false;
        IsTestRun = false;
        ControlMethodsTest::TearDown();
    }
};
} // namespace

TEST_F(MediaMethods, ListsFollowTheProjectKind) {
    QStringList pdf, flash, media, web;
    // With the flag true, the PDF reader and Flash player list no methods, while the media player
    // and web browser list theirs. The Flash player's seven names appear only with the flag false.
    PDFReaderGetMethodNames(pdf, true);
    FlashPlayerGetMethodNames(flash, true);
    MediaPlayerGetMethodNames(media, true);
    WebBrowserGetMethodNames(web, true);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_TRUE(flash.isEmpty());
    EXPECT_EQ(media, (QStringList{"SetFileName", "Play", "Pause", "Stop", "Close"}));
    EXPECT_EQ(web, (QStringList{"Navigate", "GoBack", "GoForward", "Refresh", "Stop"}));
    FlashPlayerGetMethodNames(flash, false);
    EXPECT_EQ(flash, (QStringList{"SetFileName", "GetFileName", "Play", "Stop", "Back", "Forward", "Rewind"}));
    QStringList rows;
    // GetFileName's rows are the receiver row followed by one result string variable.
    FlashPlayerGetMethodArguments(rows, QStringLiteral("GetFileName"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i98~~FlashPlayer", "vsor:~~ResultFileName"}));
}

TEST_F(MediaMethods, MediaPlayerStopEndsRepeatingAndPlayPlaysOnce) {
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {0, 0, 289, 193});
    auto& player = dynamic_cast<TZxMediaPlayer&>(*object->ObjectControl.data());
    // The player takes ownership of the fake backend. The raw pointer stays valid only while the
    // player lives, and it lets the test finish playback and read the play counter.
    auto owned = std::make_unique<TFakeMediaBackend>();
    TFakeMediaBackend* fake = owned.get();
    // Only paths in Existing count as present, so SetFileName on this path leaves Error false.
    fake->Existing.insert(QStringLiteral("/m/a.wav"));
    player.SetBackend(std::move(owned));
    EXPECT_EQ(Call(*object, QStringLiteral("SetFileName"), {"/m/a.wav"}), std::nullopt);
    EXPECT_FALSE(player.Error);
    EXPECT_EQ(Call(*object, QStringLiteral("Play")), std::nullopt);
    // Stop clears IsRepeat, so the next Play must play only once.
    EXPECT_EQ(Call(*object, QStringLiteral("Stop")), std::nullopt);
    EXPECT_FALSE(player.IsRepeat);
    EXPECT_EQ(Call(*object, QStringLiteral("Play")), std::nullopt);
    // Finishing playback and then ticking the timer would restart a repeating player. Plays
    // staying at 2 counts only the two explicit Play calls.
    fake->Finish();
    player.TimerTimer();
    EXPECT_EQ(fake->Plays, 2);
    EXPECT_EQ(Call(*object, QStringLiteral("Pause")), std::nullopt);
    // Close leaves the player in error, and the following Play reports that error as the action's.
    EXPECT_EQ(Call(*object, QStringLiteral("Close")), std::nullopt);
    EXPECT_TRUE(player.Error);
    // the device's error in Play is the action's
    EXPECT_EQ(Call(*object, QStringLiteral("Play")), QStringLiteral("The media device is not open."));
}

TEST_F(MediaMethods, PdfAndFlashWithoutLiveControlsDoNothing) {
    IsDesigner = true;  // the designer: no live reader control
    auto reader = Load(otPDFReader, TZxPDFReaderBlock{}, {0, 0, 289, 193});
    // Without a reader control, LoadFile raises no error and does not create one either.
    EXPECT_EQ(Call(*reader, QStringLiteral("LoadFile"), {"/nowhere/doc.pdf"}), std::nullopt);
    EXPECT_FALSE(dynamic_cast<TZxPDFReader&>(*reader->ObjectControl.data()).HasReaderControl());
    IsDesigner = false;
    auto flash = Load(otFlashPlayer, TZxFlashPlayerBlock{}, {0, 0, 289, 193});
    // "s" holds a marker so the test can show that GetFileName writes nothing back.
    vars["s"]->StringValue = QStringLiteral("kept");
    EXPECT_EQ(Call(*flash, QStringLiteral("GetFileName"), {"@s"}), std::nullopt);
    EXPECT_EQ(Value(QStringLiteral("s")), QStringLiteral("kept"));
    EXPECT_EQ(Call(*flash, QStringLiteral("SetFileName"), {"\\movie.swf"}), std::nullopt);
    EXPECT_EQ(Call(*flash, QStringLiteral("Play")), std::nullopt);
}

TEST_F(MediaMethods, BrowserWithoutAPageIgnoresHistoryCommands) {
    // A freshly loaded browser has no page, so the history commands and Navigate with its slot
    // left out as "~" all return without an error.
    auto browser = Load(otWebBrowser, TZxWebBrowserBlock{}, {0, 0, 289, 193});
    for (const char* m : {"GoBack", "GoForward", "Refresh", "Stop"})
        EXPECT_EQ(Call(*browser, QString::fromLatin1(m)), std::nullopt) << m;
    EXPECT_EQ(Call(*browser, QStringLiteral("Navigate"), {"~"}), std::nullopt);
    // a web project's executor does nothing
    EXPECT_EQ(Call(*browser, QStringLiteral("Navigate"), {"/tmp/x.html"}, true), std::nullopt);
}
