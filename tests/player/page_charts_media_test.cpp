// A page's charts and media players in the page window: the charts' points
// once the page is read, the media players' start after the fade-in, and
// the PrintChart command.

#include "controls/chart_control.h"
#include "controls/media_controls.h"
#include "model/kinds/chart.h"
#include "model/kinds/media.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Adds a top-level object at 0,0 sized 289 x 193; the block moves into the object and the page's
// list owns the object.
void addObject(TPageFormBase& page, const QString& name, TObjectType kind, std::unique_ptr<TKindBlock> block) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = kind;
    o->Left = 0;
    o->Top = 0;
    o->Width = 289;
    o->Height = 193;
    o->Properties = std::move(block);
    page.PanelObject->Objects.push_back(std::move(o));
}

// Writes a minimal PCM WAV file and returns its path. The RIFF size 36 + 800 counts everything
// after the first 8 bytes. The 16-byte fmt chunk gives format 1, one channel, 8000 samples/s, 8000
// bytes/s, block align 1 and 8 bits. The 800 data bytes of 0x80, the unsigned 8-bit midpoint, are
// 0.1 s of silence.
QString writeSilence(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    // WAV header fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + 800);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(800);
    f.write(QByteArray(800, char(0x80)));
    return path;
}

class PageChartsMedia : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        IsDesigner = false;
        IsTestRun = false;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        IsDesigner = false;
        Project.Forms.clear();
        ModelTest::TearDown();
    }
    template <typename Control> static Control& ControlNamed(TZentrixForm& form, const QString& name) {
        // The object must exist; a control of another type makes the reference dynamic_cast throw
        // std::bad_cast.
        return dynamic_cast<Control&>(*form.GetZxObjectFromName(name)->ObjectControl.data());
    }
};
} // namespace

// The bar series' inline data has two lines, "1,5" and "2,6", so it gets two points. The line
// series is bound to "Query1", which no object on the page has, and ends up empty without failing
// the load.
TEST_F(PageChartsMedia, ChartsLoadTheirDataWhenThePageIsRead) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Charts"));
    auto chart = std::make_unique<TZxDBChartBlock>();
    chart->AddChartSeries(stBar)->DataString = QStringLiteral("1,5\r\n2,6");
    TChartSeries* bound = chart->AddChartSeries(stLine);
    bound->DataSourceType = dstDataSet;
    bound->DataSetName = QStringLiteral("Query1");  // no such object
    addObject(page, QStringLiteral("DBChart1"), otDBChart, std::move(chart));
    TZentrixForm form;
    TMemoryStream s(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(s, false));
    auto& shown = ControlNamed<TZxDBChart>(form, QStringLiteral("DBChart1")).Chart();
    EXPECT_EQ(shown.Series[0].Points.size(), 2u);
    EXPECT_TRUE(shown.Series[1].Points.empty());
}

// Four players: "Playing" is active with a file, "Waiting" has the file but is inactive, "Empty"
// has no file and "Missing" names a file that was never written.
TEST_F(PageChartsMedia, MediaPlayersStartAfterTheFadeIn) {
    QTemporaryDir dir;
    const QString wav = writeSilence(dir.filePath(QStringLiteral("a.wav")));
    TPageFormBase page;
    page.InitForm(QStringLiteral("Media"));
    page.Width = 320;
    page.Height = 240;
    const struct {
        const char* name;
        QString file;
        bool active;
    } players[] = {{"Playing", wav, true}, {"Waiting", wav, false}, {"Empty", QString(), true},
                   {"Missing", dir.filePath(QStringLiteral("none.wav")), true}};
    for (const auto& p : players) {
        auto block = std::make_unique<TZxMediaPlayerBlock>();
        block->MediaFile = p.file;
        block->Active = p.active;
        addObject(page, QString::fromLatin1(p.name), otMediaPlayer, std::move(block));
    }
    TZentrixForm form;
    TMemoryStream s(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(s, false));
    // A no-op FadeSleep keeps the fade-in from delaying the test.
    form.FadeSleep = [](int) {};
    // nothing opens while the page is read
    EXPECT_TRUE(ControlNamed<TZxMediaPlayer>(form, QStringLiteral("Playing")).Error);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto& playing = ControlNamed<TZxMediaPlayer>(form, QStringLiteral("Playing"));
    // The active player gets its FileName only after the show, once the fade-in has run.
    ASSERT_TRUE(WaitFor([&] { return !playing.FileName.isEmpty(); }));
    EXPECT_EQ(playing.LastButton, btPlay);
    auto& waiting = ControlNamed<TZxMediaPlayer>(form, QStringLiteral("Waiting"));
    // The inactive player opens its file without error but stays stopped.
    EXPECT_FALSE(waiting.Error);
    EXPECT_EQ(waiting.LastButton, btStop);
    // Without a file, or with a missing one, Error stays set.
    EXPECT_TRUE(ControlNamed<TZxMediaPlayer>(form, QStringLiteral("Empty")).Error);
    EXPECT_TRUE(ControlNamed<TZxMediaPlayer>(form, QStringLiteral("Missing")).Error);
    form.close();
}

TEST_F(PageChartsMedia, PrintChartWithoutAPrinterIsAnActionError) {
    // Runs only where no default printer exists, so nothing is ever sent to a real printer.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer; nothing is printed on it";
    TPageFormBase page;
    page.InitForm(QStringLiteral("Print"));
    auto chart = std::make_unique<TZxDBChartBlock>();
    chart->AddChartSeries(stPie);
    addObject(page, QStringLiteral("DBChart1"), otDBChart, std::move(chart));
    TZentrixForm form;
    TMemoryStream s(PageBlob(page));
    ASSERT_TRUE(form.LoadFromStream(s, false));
    // An unknown chart name is passed over silently, so "after an unknown name" still shows.
    // Printing DBChart1 without a printer gives the action error box, and the list stops there, so
    // "never" is not shown.
    TZxActions list = List({Command(ctPrintChart, "Nothing"), Message("after an unknown name"),
                            Command(ctPrintChart, "DBChart1"), Message("never")});
    RunActionsFromEvent(&list, &form, &list.Variables);
    EXPECT_EQ(BoxTexts(), (QStringList{"after an unknown name", "No printer is installed."}));
}

// The sound server's client and the font cache keep some objects until the
// process ends; that is not this program's fault.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\nleak:libfontconfig.so\n"; }
