// The media kinds' controls: the media player on a fake device (and one
// real file), the PDF reader, the Flash player's message and the web
// browser.

#include "model/action_error.h"
#include "controls/media_controls.h"
#include "platform/module_loader.h"
#include "controls/pdf_view.h"
#include "model/globals.h"
#include "tests/controls/control_fixture.h"
#include "tests/controls/fake_media_backend.h"
#include "tests/controls/motion_jpeg_avi.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QEventLoop>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <QtPdf/QPdfDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// Polls done while running the event loop in slices of at most 20 ms, so that signals queued by
// the media device or the web engine are delivered between checks. It returns a last call to done
// rather than the loop's state, so a condition that turns true just as ms runs out still counts.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Fixture for the media, PDF, Flash and browser tests. Several tests set the global designer and
// test-run flags, and TearDown puts both back to false so the next test starts as a player run.
class MediaControls : public ControlTest {
protected:
    void TearDown() override {
        IsTestRun = false;
        IsDesigner = false;
        ControlTest::TearDown();
    }
    // A media player on a fake device where "/media/song.wav" exists.
    std::unique_ptr<TZxObject> Player(TFakeMediaBackend*& fake, const TZxMediaPlayerBlock& block = {}) {
        auto object = Load(otMediaPlayer, block, {0, 0, 289, 193});
        auto owned = std::make_unique<TFakeMediaBackend>();
        owned->Existing.insert(QStringLiteral("/media/song.wav"));
        // Taken before the move, since owned is empty afterwards; the test drives and inspects the
        // device through this pointer.
        fake = owned.get();
        ControlOf<TZxMediaPlayer>(*object).SetBackend(std::move(owned));
        return object;
    }
    // Whether the media device opens the file: its length arrives.
    static bool opens(TZxMediaPlayer& p, const QString& file) {
        p.SetFilename(file);
        // False at once if SetFilename already set Error, false if neither a length nor an error
        // arrives within ten seconds, and false if the error came while waiting.
        return !p.Error && waitFor([&] { return p.TrackBar()->maximum() > 0 || p.Error; }, 10000) && !p.Error;
    }
    static std::vector<bool> enabled(TZxMediaPlayer& p) {
        // Button states in the order Play, Pause, Stop, the order kOnlyPlay and kPauseStop are
        // written in.
        return {p.Button(btPlay)->isEnabled(), p.Button(btPause)->isEnabled(), p.Button(btStop)->isEnabled()};
    }
};
// Stopped or at the end, only Play can be pressed; while playing, Pause and Stop can.
const std::vector<bool> kOnlyPlay = {true, false, false}, kPauseStop = {false, true, true};
} // namespace

TEST_F(MediaControls, MediaPlayerOnAFakeDevice) {
    TFakeMediaBackend* fake = nullptr;
    {
        SCOPED_TRACE("no file: the error stands and the timer idles");
        // A player with no file starts in error. Play and a timer tick then start nothing, and a
        // name the fake device does not list keeps the error and leaves the track bar disabled.
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        EXPECT_TRUE(p.Error);
        p.SetFilename(QString());
        p.Play();
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 0);
        EXPECT_TRUE(p.Error);
        p.SetFilename(QStringLiteral("/media/missing.wav"));
        EXPECT_TRUE(p.Error);
        EXPECT_FALSE(p.TrackBar()->isEnabled());
    }
    {
        SCOPED_TRACE("the end replays within one tick; Stop stops for good; a later Play plays once");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        ASSERT_FALSE(p.Error);
        EXPECT_TRUE(p.TrackBar()->isEnabled());
        // The track bar spans the media's length with a page step of a tenth of it: a length of
        // 5000 gives a step of 500.
        EXPECT_EQ(p.TrackBar()->maximum(), 5000);
        EXPECT_EQ(p.TrackBar()->pageStep(), 500);
        p.Play();
        EXPECT_EQ(enabled(p), kPauseStop);
        // After the device moves 1200 on, one timer tick copies its position into the track bar.
        fake->Advance(1200);
        p.TimerTimer();
        EXPECT_EQ(p.TrackBar()->value(), 1200);
        // At the end of the media the buttons fall back to Play only, and with repeat on the next
        // tick plays again, which makes a second Play.
        fake->Finish();
        EXPECT_EQ(enabled(p), kOnlyPlay);
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 2);
        EXPECT_EQ(fake->Mode(), TMediaMode::Playing);

        // DoctStop turns repeat off, so the tick after it leaves the count at 2. The later
        // DoctPlay, its finish and two ticks raise the count only to 3, not once per tick.
        p.DoctStop();
        EXPECT_FALSE(p.IsRepeat);
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 2);
        p.DoctPlay();
        fake->Finish();
        p.TimerTimer();
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 3);
    }
    {
        SCOPED_TRACE("the Stop button: not replayed, rewound");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        p.Play();
        fake->Advance(700);
        // Clicking Stop records the button and rewinds the device to 0. The tick after it does not
        // replay, although IsRepeat stays true.
        p.Button(btStop)->click();
        EXPECT_EQ(p.LastButton, btStop);
        EXPECT_EQ(fake->Position(), 0);
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 1);
        EXPECT_TRUE(p.IsRepeat);
    }
    {
        SCOPED_TRACE("a track bar move stops there with only Play enabled");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        p.Play();
        // Setting the track bar seeks the device to 3000 and leaves it stopped; the tick after it
        // does not start it again.
        p.TrackBar()->setValue(3000);
        EXPECT_EQ(fake->Position(), 3000);
        EXPECT_EQ(fake->Mode(), TMediaMode::Stopped);
        EXPECT_EQ(enabled(p), kOnlyPlay);
        p.TimerTimer();
        EXPECT_EQ(fake->Plays, 1);
    }
    {
        SCOPED_TRACE("a short media: page size 1; a length known later");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        // With a length of 7 a tenth would be 0, and the step becomes 1. A length reported later
        // through OnLengthChanged resets both the maximum and the step: 90000 gives 9000.
        fake->MediaLength = 7;
        p.SetFilename(QStringLiteral("/media/song.wav"));
        EXPECT_EQ(p.TrackBar()->pageStep(), 1);
        fake->OnLengthChanged(90000);
        EXPECT_EQ(p.TrackBar()->maximum(), 90000);
        EXPECT_EQ(p.TrackBar()->pageStep(), 9000);
    }
    {
        SCOPED_TRACE("Close: the player stands in error until a file is set again");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        p.Play();
        // After Close the error flag is set, so a tick and Play start nothing and the count stays
        // 1. DoctPlay throws EActionError instead, with the test dialogs told to allow any
        // message. Setting the file again clears the error, and Play brings the count to 2.
        p.Close();
        EXPECT_TRUE(p.Error);
        fake->Advance(10);
        p.TimerTimer();
        p.Play();
        EXPECT_EQ(fake->Plays, 1);
        TestDialogs().AllowAny();
        EXPECT_THROW(p.DoctPlay(), EActionError);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        EXPECT_FALSE(p.Error);
        p.Play();
        EXPECT_EQ(fake->Plays, 2);
    }
    {
        SCOPED_TRACE("a decoding error later sets Error");
        auto object = Player(fake);
        auto& p = ControlOf<TZxMediaPlayer>(*object);
        p.SetFilename(QStringLiteral("/media/song.wav"));
        // An error reported by the device after the file opened also sets Error.
        fake->OnError();
        EXPECT_TRUE(p.Error);
    }
}

TEST_F(MediaControls, MediaPlayerBlockAppliesAndStores) {
    TZxMediaPlayerBlock block;
    block.ControlBar = false;
    block.Border = false;
    block.IsRepeat = false;
    block.Active = false;
    block.MediaFile = QStringLiteral("\\song.wav");
    // The block's settings reach the live player, and Saved reads them back; the media file name
    // keeps its leading backslash as written.
    auto object = Load(otMediaPlayer, block, {0, 0, 289, 193});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    EXPECT_FALSE(p.GetControlBar());
    EXPECT_FALSE(p.IsRepeat);
    EXPECT_FALSE(p.Active);
    EXPECT_TRUE(p.Error);  // no media is opened while reading
    EXPECT_EQ(p.frameStyle(), QFrame::NoFrame);
    const auto back = Saved<TZxMediaPlayerBlock>(*object);
    EXPECT_FALSE(back.ControlBar);
    EXPECT_FALSE(back.Border);
    EXPECT_EQ(back.MediaFile, block.MediaFile);
}

TEST_F(MediaControls, RealWaveFileLoads) {
    // Writes a WAV file by hand and opens it through the player's own device. Where the platform's
    // media stack cannot open it, the test is skipped rather than failed.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    {
        // one second of 8 kHz, 8-bit mono silence
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream out(&f);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 samples = 8000;
        out.writeRawData("RIFF", 4);
        // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 for the fmt chunk
        // with its header, 8 for the data header, then the samples, so 36 + 8000.
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        // The fmt chunk: 16 bytes long, PCM format 1, one channel, 8000 samples a second, 8000
        // bytes a second and blocks of 1 byte, since each sample is a single 8-bit byte.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        // Unsigned 8-bit PCM is silent at its midpoint, 0x80.
        f.write(QByteArray(int(samples), char(0x80)));
    }
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {0, 0, 289, 193});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    if (!opens(p, wav)) GTEST_SKIP() << "GStreamer could not open the file here (no decoder or sink)";
    // 8000 samples at 8000 a second last 1000 ms; the length must come within 50 of that.
    EXPECT_NEAR(p.TrackBar()->maximum(), 1000, 50);
}

// The device's video frames are drawn into the player's own client area, as
// large as fits with their proportions on black, so that a picture of the
// page (a fade, a print) takes the video as it shows.
TEST_F(MediaControls, AVideoFrameShowsInThePlayersClientArea) {
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {0, 0, 289, 193});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    // Called before the sink is looked up, because the sink is searched for among the client
    // panel's children.
    p.Backend();  // the media module's device, which draws into the client area
    QWidget* area = p.ClientPanel();
    auto* sink = area->findChild<QVideoSink*>();
    ASSERT_NE(sink, nullptr);
    QImage frame(160, 40, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // Copies the image into the mapped frame row by row, because the frame's bytes per line can
    // differ from the image's.
    QVideoFrame red(QVideoFrameFormat(frame.size(), QVideoFrameFormat::pixelFormatFromImageFormat(frame.format())));
    ASSERT_TRUE(red.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(red.bits(0) + y * red.bytesPerLine(0), frame.constScanLine(y), size_t(frame.bytesPerLine()));
    red.unmap();
    sink->setVideoFrame(red);
    QCoreApplication::processEvents();
    const QImage shown = area->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // a wide frame in the area: its whole width, black above and below
    const int w = shown.width(), h = shown.height();
    // The area must be taller than the 4:1 frame scaled to fit, plus 20, so that there are bands
    // above and below to probe. A 280-wide area, for example, fits the frame at 280 x 70.
    ASSERT_GT(h, QSize(160, 40).scaled(shown.size(), Qt::KeepAspectRatio).height() + 20);
    EXPECT_EQ(shown.pixel(w / 2, h / 2), qRgb(255, 0, 0));
    // Pixels at x 1 and w - 2 are red, so the frame spans the area's whole width.
    EXPECT_EQ(shown.pixel(1, h / 2), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(w - 2, h / 2), qRgb(255, 0, 0));
    // At y 2 and h - 3 the probes fall inside the black bands.
    EXPECT_EQ(shown.pixel(w / 2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(w / 2, h - 3), qRgb(0, 0, 0));
}

// A real video file: its pictures show in the player's client area.
TEST_F(MediaControls, AVideoFilePlaysIntoTheClientArea) {
    QTemporaryDir dir;
    const QString avi = dir.filePath(QStringLiteral("colours.avi"));
    std::vector<QImage> frames;
    // Thirty frames of one light blue are three seconds at the generator's ten a second, which is
    // long enough for a frame to be caught on screen.
    for (int i = 0; i < 30; ++i) {
        QImage frame(320, 80, QImage::Format_RGB32);
        frame.fill(QColor(0, 160, 255));
        frames.push_back(frame);
    }
    {
        QFile f(avi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MotionJpegAvi(frames));
    }
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {0, 0, 289, 193});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    ASSERT_TRUE(opens(p, avi));
    // Plays through the device directly, not through the control's buttons.
    p.Backend().Play();
    QWidget* area = p.ClientPanel();
    const auto middle = [&] {
        const QImage shown = area->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    // JPEG keeps the colour within a few steps
    EXPECT_TRUE(waitFor([&] { return middle().blue() > 200 && middle().red() < 40; }, 10000)) << middle().name().toStdString();
    const QImage shown = area->grab().toImage();
    // The 320 x 80 picture is 4:1, wider than the area's proportions.
    EXPECT_EQ(shown.pixel(shown.width() / 2, 2), qRgb(0, 0, 0));  // a wide picture: black above it
}

TEST_F(MediaControls, PdfReaderLoadsAndResolvesRelativeNames) {
    // A file name starting with a backslash is looked up beside the project file in a test run and
    // in ExeDir in a player.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    {
        QPdfWriter writer(file);
        // Two A6 pages, so a loaded document reports a page count of 2.
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("one"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("two"));
    }
    TZxPDFReaderBlock block;
    block.FileName = QStringLiteral("\\doc.pdf");

    // a test run: the project's folder
    IsDesigner = true;
    IsTestRun = true;
    // Only the project file's folder is used here, so the file itself is never written.
    ProjectFileName = dir.filePath(QStringLiteral("project.qpr"));
    auto inTestRun = Load(otPDFReader, block, {0, 0, 289, 193});
    auto& reader = ControlOf<TZxPDFReader>(*inTestRun);
    ASSERT_TRUE(reader.HasReaderControl());
    EXPECT_TRUE(reader.MessageLabel->isHidden());
    EXPECT_EQ(reader.PageCount(), 2);

    // a player: the executable's folder
    IsDesigner = false;
    IsTestRun = false;
    ProjectFileName.clear();
    const QString oldExeDir = ExeDir;
    ExeDir = dir.path() + QStringLiteral("/");
    auto inPlayer = Load(otPDFReader, block, {0, 0, 289, 193});
    EXPECT_EQ(ControlOf<TZxPDFReader>(*inPlayer).PageCount(), 2);
    // In a folder without the file, loading gives 0 pages; LoadFile with the full path then loads
    // it into the same control.
    ExeDir = dir.path() + QStringLiteral("/elsewhere/");
    auto missing = Load(otPDFReader, block, {0, 0, 289, 193});  // no box
    EXPECT_EQ(ControlOf<TZxPDFReader>(*missing).PageCount(), 0);
    ControlOf<TZxPDFReader>(*missing).LoadFile(file);
    EXPECT_EQ(ControlOf<TZxPDFReader>(*missing).PageCount(), 2);
    // ExeDir is a process-wide global, so it is restored for later tests.
    ExeDir = oldExeDir;

    // replacing the live control marks the COM objects as used
    ComObjectsUsed = false;
    reader.Run();
    EXPECT_TRUE(ComObjectsUsed);
    // Cleared again so that later tests start with the flag false.
    ComObjectsUsed = false;

    // in the designer: an empty white panel
    IsDesigner = true;
    auto designed = Load(otPDFReader, block, {0, 0, 289, 193});
    // In the designer no reader control is created.
    EXPECT_FALSE(ControlOf<TZxPDFReader>(*designed).HasReaderControl());
}

TEST_F(MediaControls, FlashPlayerSaysNotInstalled) {
    TZxFlashPlayerBlock block;
    // Outside the designer the Flash player shows its message on a panel frame; in the designer
    // the message is hidden.
    auto played = Load(otFlashPlayer, block, {0, 0, 289, 193});
    auto& flash = ControlOf<TZxFlashPlayer>(*played);
    EXPECT_FALSE(flash.HasFlashControl());
    EXPECT_FALSE(flash.MessageLabel->isHidden());
    EXPECT_EQ(flash.MessageLabel->text(), QStringLiteral("Flash player is not installed.\r\nPlease click here to get it."));
    EXPECT_EQ(flash.frameShape(), QFrame::Panel);

    IsDesigner = true;
    auto designed = Load(otFlashPlayer, block, {0, 0, 289, 193});
    EXPECT_TRUE(ControlOf<TZxFlashPlayer>(*designed).MessageLabel->isHidden());
}

// The engines' modules are found beside the build's program; a missing module
// or entry point is reported, not a crash.
TEST_F(MediaControls, ModulesLoadOrSayWhy) {
    QString error;
    EXPECT_NE(ResolveModuleSymbol(kPdfViewModule, kCreatePdfViewSymbol, &error), nullptr) << qPrintable(error);
    // A module that is not there gives null and an error naming it. A module that is there but
    // lacks the entry point also gives null, with a message that starts with the load failure's
    // prefix.
    EXPECT_EQ(ResolveModuleSymbol("libquell_nosuch.so", kCreatePdfViewSymbol, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The module \"libquell_nosuch.so\" was not found beside the program."));
    EXPECT_EQ(ResolveModuleSymbol(kPdfViewModule, "NoSuchEntry", &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The module \"libquell_pdfview.so\" could not be loaded: "))) << qPrintable(error);
}

TEST_F(MediaControls, BrowserAddresses) {
    const QString oldExeDir = ExeDir;
    ExeDir = QStringLiteral("/app/");
    EXPECT_EQ(BrowserAddress(QStringLiteral("https://example.org/a?b=c")), QStringLiteral("https://example.org/a?b=c"));
    EXPECT_EQ(BrowserAddress(QStringLiteral("file:///tmp/x.html")), QStringLiteral("file:///tmp/x.html"));
    EXPECT_EQ(BrowserAddress(QStringLiteral("\\help\\index.html")), QStringLiteral("file:///app/help/index.html"));
    EXPECT_EQ(BrowserAddress(QStringLiteral("/srv/page.html")), QStringLiteral("file:///srv/page.html"));
    EXPECT_EQ(BrowserAddress(QString()), QString());
    ExeDir = oldExeDir;
}

TEST_F(MediaControls, WebBrowserNavigatesAndGoesBack) {
    // tests run as root, where the engine's sandbox cannot start (a player turns it off there itself)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir dir;
    // Writes an HTML file whose title and body are the given text and returns its full path.
    const auto page = [&](const QString& name, const QString& title) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8());
        return f.fileName();
    };
    const QString first = page(QStringLiteral("first.html"), QStringLiteral("First page"));
    const QString second = page(QStringLiteral("second.html"), QStringLiteral("Second page"));
    TZxWebBrowserBlock block;
    block.URL = first;
    auto object = Load(otWebBrowser, block, {0, 0, 289, 193});
    auto& browser = ControlOf<TZxWebBrowser>(*object);
    browser.show();
    // the engine's view lives in a module loaded on first use; its title is a property
    QWidget* view = browser.View();
    ASSERT_NE(view, nullptr) << "the web engine module was not loaded";
    const auto title = [&] { return view->property("title").toString(); };
    // Loading is asynchronous, so the title is polled; a first page that never loads skips the
    // test rather than failing it.
    if (!waitFor([&] { return title() == QStringLiteral("First page"); }, 20000))
        GTEST_SKIP() << "the web engine could not load a page offscreen here";
    browser.GoBack();  // only one page: nothing happens
    QCoreApplication::processEvents();
    EXPECT_EQ(title(), QStringLiteral("First page"));
    // Navigate then GoBack returns to the first page; each step is waited for for up to 20 s.
    browser.Navigate(second);
    ASSERT_TRUE(waitFor([&] { return title() == QStringLiteral("Second page"); }, 20000));
    browser.GoBack();
    EXPECT_TRUE(waitFor([&] { return title() == QStringLiteral("First page"); }, 20000));
}

// The web engine's own library frees some objects with a size other than
// the one it allocated them with; that is not this program's fault.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
// Nor are the objects that the web engine, the sound server's client, the
// font cache and the PDF view's kinetic scroller keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // One LeakSanitizer suppression per line, each matching a library or function in a leak's
    // stack.
    return "leak:libQt6WebEngineCore.so\nleak:libpulse.so\nleak:libfontconfig.so\nleak:QScroller::grabGesture\nleak:libQt6Pdf.so\n";
}
