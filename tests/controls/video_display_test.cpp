// A video in a media player on a real X display (Xvfb), with and without a
// sound server: the picture moves on, the position advances, Stop stops it
// and IsRepeat plays it again, whether or not a sound output works. The
// test program starts itself again on the display (the tests here run
// offscreen) with the sound server of the case; that second run plays the
// video in a shown window and looks at the screen's pixels. A video with
// sound played again after its end stays where Stop or Pause halts it (a
// second run with a sound server, offscreen).

#include "controls/media_controls.h"
#include "tests/app/x_display.h"
#include "tests/controls/control_fixture.h"
#include "tests/controls/motion_jpeg_avi.h"
#include "tests/support/test_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <set>

namespace {
constexpr char kChildVariable[] = "QUELL_VIDEO_ON_DISPLAY";

struct TVideoCase {
    const char* name;
    bool soundServer;  // a sound server with an output runs
    bool soundTrack;   // the video carries sound
};

// A private sound server with one output that plays into nothing, on a
// socket in its own folder; ends with the object.
class TSoundServer {
public:
    explicit TSoundServer(const QString& folder) : socket_(folder + QStringLiteral("/native")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) env.insert(QString::fromLatin1(name), folder);
        env.remove(QStringLiteral("DISPLAY"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                       QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                       QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_)});
        started_ = server_.waitForStarted(10000) && xdisplay::PollFor([this] { return QFile::exists(socket_); }, 20000);
    }
    ~TSoundServer() { xdisplay::Stop(server_); }
    bool Started() const { return started_; }
    QString Address() const { return QStringLiteral("unix:") + socket_; }

private:
    QString socket_;
    QProcess server_;
    bool started_ = false;
};

// Frame i of the video: a colour of its own, so that the picture shows
// which frame is up.
QColor FrameColour(int i) { return QColor::fromHsv((i * 37) % 360, 255, 255); }

// count frames of that size, frame i in FrameColour(i)
std::vector<QImage> ColourFrames(int count, QSize size) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(FrameColour(i));
        frames.push_back(frame);
    }
    return frames;
}

// Lets the program run (events, the media's own work) for ms.
void wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the current test again in a program of its own with env, which marks
// it as the second run; that run's result is the test's.
void RunThisTestAgain(QProcessEnvironment env) {
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                            QString::fromLatin1(info->name()))});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(180000);
    if (!ended) xdisplay::Stop(child);
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

class VideoOnADisplay : public ControlTest, public testing::WithParamInterface<TVideoCase> {
protected:
    void PlayOnTheDisplay();
    void RunOnTheDisplay();
};

// The child's part: the page is a real window on the display.
void VideoOnADisplay::PlayOnTheDisplay() {
    const TVideoCase& c = GetParam();
    QTemporaryDir dir;
    const QString avi = dir.filePath(QStringLiteral("colours.avi"));
    const std::vector<QImage> frames = ColourFrames(20, {160, 120});
    {
        QFile f(avi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MotionJpegAvi(frames, c.soundTrack));
    }
    page.resize(320, 260);
    page.show();
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {10, 10, 289, 230});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    ASSERT_TRUE(p.IsRepeat);
    // as the page does once it has loaded
    p.SetFilename(avi);
    p.SetRunMode();
    p.Play();
    ASSERT_FALSE(p.Error);

    // what the screen shows in the middle of the player's client area
    QWidget* area = p.ClientPanel();
    const auto screenPicture = [&] {
        const QPoint at = area->mapTo(&page, QPoint(0, 0));
        return page.screen()->grabWindow(page.winId(), at.x(), at.y(), area->width(), area->height()).toImage();
    };
    const auto frameShown = [&](const QImage& shot) {
        const QColor seen = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        for (int i = 0; i < int(frames.size()); ++i) {
            const QColor f = FrameColour(i);
            if (std::abs(f.red() - seen.red()) + std::abs(f.green() - seen.green()) + std::abs(f.blue() - seen.blue()) < 40)
                return i;
        }
        return -1;
    };
    const QString shots = QuellScreenshotDir() + QStringLiteral("/video_%1").arg(QString::fromLatin1(c.name));
    QDir().mkpath(shots);

    // the first play: the pictures and the position move on
    std::set<int> framesSeen;
    int64_t firstPosition = -1, lastPosition = -1;
    int lastBar = 0;
    for (int tick = 0; tick < 12; ++tick) {
        wait(150);
        const QImage shot = screenPicture();
        shot.save(shots + QStringLiteral("/play_%1.png").arg(tick, 2, 10, QLatin1Char('0')));
        if (const int f = frameShown(shot); f >= 0) framesSeen.insert(f);
        if (firstPosition < 0) firstPosition = p.Backend().Position();
        lastPosition = p.Backend().Position();
        lastBar = p.TrackBar()->value();
    }
    EXPECT_FALSE(p.Error);
    EXPECT_GE(framesSeen.size(), 4u) << "the picture does not move on";
    EXPECT_GT(lastPosition, firstPosition + 800);
    EXPECT_GT(lastBar, 0) << "the track bar stays at the start";

    // at its end the media plays again, from its first frames
    bool restarted = false;
    int64_t previous = lastPosition;
    for (int tick = 0; tick < 60 && !restarted; ++tick) {
        wait(100);
        const int64_t now = p.Backend().Position();
        restarted = now + 500 < previous;
        previous = now;
    }
    EXPECT_TRUE(restarted) << "the media is not played again at its end";
    wait(600);
    const int64_t replaying = p.Backend().Position();
    wait(500);
    EXPECT_GT(p.Backend().Position(), replaying + 200) << "the replay does not advance";
    EXPECT_FALSE(p.Error);

    // Stop: the picture and the position stay, and nothing plays again
    p.DoctStop();
    wait(300);
    const int64_t stoppedAt = p.Backend().Position();
    const QImage stopped = screenPicture();
    stopped.save(shots + QStringLiteral("/stopped.png"));
    EXPECT_GE(frameShown(stopped), 0);
    wait(2200);  // two timer ticks
    EXPECT_EQ(p.Backend().Mode(), TMediaMode::Stopped);
    EXPECT_NEAR(double(p.Backend().Position()), double(stoppedAt), 50.0);
    EXPECT_EQ(frameShown(screenPicture()), frameShown(stopped));
    page.hide();
}

// The parent's part: a display and the case's sound server, then this test
// again in a program of its own on that display.
void VideoOnADisplay::RunOnTheDisplay() {
    const TVideoCase& c = GetParam();
    xdisplay::TXDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "no X server could be started here";
    QTemporaryDir sound;
    ASSERT_TRUE(sound.isValid());
    QProcessEnvironment env = display.Environment();
    std::unique_ptr<TSoundServer> server;
    if (c.soundServer) {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "no sound server is installed here";
        server = std::make_unique<TSoundServer>(sound.path());
        ASSERT_TRUE(server->Started()) << "the sound server did not start";
        env.insert(QStringLiteral("PULSE_SERVER"), server->Address());
    } else {
        // no server answers, and none is started on demand
        const QString config = sound.filePath(QStringLiteral("client.conf"));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("autospawn = no\n");
        f.close();
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), config);
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + sound.filePath(QStringLiteral("none")));
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sound.path());
    RunThisTestAgain(env);
}

TEST_P(VideoOnADisplay, PlaysMovesOnStopsAndRepeats) {
    if (qEnvironmentVariableIsSet(kChildVariable)) PlayOnTheDisplay();
    else RunOnTheDisplay();
}

INSTANTIATE_TEST_SUITE_P(Sound, VideoOnADisplay,
                         testing::Values(TVideoCase{"no_server_silent", false, false},
                                         TVideoCase{"no_server_with_sound", false, true},
                                         TVideoCase{"server_silent", true, false},
                                         TVideoCase{"server_with_sound", true, true}),
                         [](const testing::TestParamInfo<TVideoCase>& i) { return std::string(i.param.name); });

// A media with sound played again after its end, from its start or from
// where the track bar puts it, then stopped or paused: it stays where it
// was halted, every time round, and does not run on to its end.
struct TAgainCase {
    const char* name;
    int seekTo;  // where the track bar is put after the end; -1: Play from the end
    bool pause;  // Pause, not Stop
};

class MediaPlayedAgain : public ControlTest, public testing::WithParamInterface<TAgainCase> {
protected:
    void PlayAgainAndHalt();
};

void MediaPlayedAgain::PlayAgainAndHalt() {
    const TAgainCase& c = GetParam();
    QTemporaryDir dir;
    const QString avi = dir.filePath(QStringLiteral("second.avi"));
    {
        QFile f(avi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MotionJpegAvi(ColourFrames(10, {32, 24}), true));
    }
    auto object = Load(otMediaPlayer, TZxMediaPlayerBlock{}, {10, 10, 200, 150});
    auto& p = ControlOf<TZxMediaPlayer>(*object);
    p.IsRepeat = false;
    p.SetFilename(avi);
    p.SetRunMode();
    IMediaBackend& media = p.Backend();
    // the middle of the player's picture is a frame's colour, not black
    const auto pictureShown = [&] {
        const QImage shot = p.ClientPanel()->grab().toImage();
        return qGray(shot.pixel(shot.width() / 2, shot.height() / 2)) > 40;
    };
    const auto waitFor = [&](const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 30000) wait(20);
        return condition();
    };
    p.Play();
    ASSERT_FALSE(p.Error);
    // a media halted after playing again ran on about every second time
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitFor([&] { return media.Mode() == TMediaMode::Stopped; })) << "the media does not end";
        const int64_t start = c.seekTo < 0 ? 0 : c.seekTo;
        if (c.seekTo >= 0) p.TrackBar()->setValue(c.seekTo);
        p.DoctPlay();
        EXPECT_NEAR(double(media.Position()), double(start), 50.0);
        int64_t lowest = media.Position();
        bool blank = false;
        ASSERT_TRUE(waitFor([&] {
            lowest = std::min(lowest, media.Position());
            blank = blank || !pictureShown();
            return media.Position() >= start + 300;
        })) << "the media does not play again";
        EXPECT_GE(lowest, start - 50) << "the media does not play on from where the track bar put it";
        EXPECT_FALSE(blank) << "the picture goes black while the media starts again";

        if (c.pause) p.DoctPause();
        else p.DoctStop();
        wait(300);
        const int64_t halted = media.Position();
        for (int tick = 0; tick < 8; ++tick) {
            wait(100);
            EXPECT_EQ(media.Mode(), c.pause ? TMediaMode::Paused : TMediaMode::Stopped);
            EXPECT_NEAR(double(media.Position()), double(halted), 50.0) << "the media runs on after being halted";
        }
        EXPECT_FALSE(p.Error);
        // on to the end for the next round
        p.DoctPlay();
    }
}

TEST_P(MediaPlayedAgain, StaysWhereHalted) {
    if (qEnvironmentVariableIsSet(kChildVariable)) return PlayAgainAndHalt();
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "no sound server is installed here";
    QTemporaryDir sound;
    ASSERT_TRUE(sound.isValid());
    TSoundServer server(sound.path());
    ASSERT_TRUE(server.Started()) << "the sound server did not start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server.Address());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sound.path());
    RunThisTestAgain(env);
}

INSTANTIATE_TEST_SUITE_P(Halts, MediaPlayedAgain,
                         testing::Values(TAgainCase{"play_stop", -1, false}, TAgainCase{"play_pause", -1, true},
                                         TAgainCase{"seek_stop", 400, false}, TAgainCase{"seek_pause", 400, true}),
                         [](const testing::TestParamInfo<TAgainCase>& i) { return std::string(i.param.name); });
} // namespace

// What the sound server's client and the message bus keep until the
// process ends is no leak of the player's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\nleak:libdbus-1.so\n"; }
