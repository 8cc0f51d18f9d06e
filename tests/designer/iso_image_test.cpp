// Writing a project folder as an ISO image, read back with xorriso: directly,
// and through the disc engine.

#include "designer/burn_engine.h"
#include "designer/iso_image.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {
// Creates or truncates path and writes bytes to it. A failed open is recorded as a test failure
// and returns from this helper only. The QFile closes when it goes out of scope, so the bytes are
// written to the file before the caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The files this process holds open.
QStringList OpenFiles() {
    // Each entry under /proc/self/fd is a link to what the process has open, so the link targets
    // are the open paths. QDir::System keeps links whose targets are not ordinary files, such as
    // pipes and sockets, in the listing.
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        files << fd.symLinkTarget();
    return files;
}

// What xorriso says about the image: its volume id and every path in it.
QString Listing(const QString& iso) {
    // xorriso loads the image with -indev. -pvd_info prints the volume descriptor, including the
    // volume id, and -find / prints every path, each in single quotes.
    QProcess p;
    p.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-pvd_info"),
                                        QStringLiteral("-find"), QStringLiteral("/")});
    // The process gets up to 30 s. A timeout is recorded as a failure, but whatever output arrived
    // is still returned.
    EXPECT_TRUE(p.waitForFinished(30000));
    // Both output streams are joined, so the checks find the text whichever stream xorriso used
    // for it.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
} // namespace

// The project file is named in upper case while the file on disk is Menu.zqm, and the final check
// searches the whole listing for zqm in any case, so the image must leave the project file out
// whatever case its name is given in. The progress callback records every percentage and returns
// true so the write goes on.
TEST(IsoImage, TheImageHoldsTheFolderButTheProjectFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Menu"));
    QDir().mkpath(folder + QStringLiteral("/Media/Deep"));
    WriteFile(folder + QStringLiteral("/Menu.zqm"), "project");
    WriteFile(folder + QStringLiteral("/Menu.exe"), QByteArray(100000, 'x'));
    WriteFile(folder + QStringLiteral("/autorun.inf"), "[autorun]\r\n");
    WriteFile(folder + QStringLiteral("/autorun.ico"), "icon");
    WriteFile(folder + QStringLiteral("/Media/Deep/Clip Name.txt"), "clip");
    const QString iso = dir.filePath(QStringLiteral("menu.iso"));
    QList<int> steps;
    // The job is built positionally from the source folder, the project file to leave out, the
    // volume id, the image path and the progress callback.
    TIsoJob job{folder, folder + QStringLiteral("/MENU.ZQM"), QStringLiteral("HOLIDAY_2026"), iso,
                [&](int percent) {
                    steps << percent;
                    return true;
                }};
    QString error;
    ASSERT_TRUE(WriteIsoImage(job, &error)) << error.toStdString();
    ASSERT_FALSE(steps.isEmpty());
    // The last report must be 100, so a write that succeeds ends on a full progress step.
    EXPECT_EQ(steps.last(), 100);

    const QString listing = Listing(iso);
    // The spacing matches the line that xorriso's -pvd_info prints for the volume id, so the id is
    // compared whole.
    EXPECT_TRUE(listing.contains(QStringLiteral("Volume Id    : HOLIDAY_2026"))) << listing.toStdString();
    // Each path is searched with the single quotes that -find prints around it. The space in Clip
    // Name.txt must survive, and the nested Media/Deep folders must keep their depth.
    for (const char* path : {"'/Menu.exe'", "'/autorun.inf'", "'/autorun.ico'", "'/Media'", "'/Media/Deep'",
                             "'/Media/Deep/Clip Name.txt'"})
        EXPECT_TRUE(listing.contains(QString::fromLatin1(path))) << path << "\n" << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("zqm"), Qt::CaseInsensitive)) << listing.toStdString();
}

// A callback that returns false at its first call must end the write with the cancel message and
// leave nothing in the output folder. A source folder that does not exist must be refused with a
// message.
TEST(IsoImage, AnAbortedOrImpossibleJobLeavesNoImage) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("a.bin")), QByteArray(200000, 'a'));
    QTemporaryDir out;
    const QString iso = out.filePath(QStringLiteral("x.iso"));
    QString error;
    // The source folder ends with a slash here, and the project-file field is left empty.
    TIsoJob aborted{dir.path() + QStringLiteral("/"), {}, QStringLiteral("CD"), iso, [](int) { return false; }};
    EXPECT_FALSE(WriteIsoImage(aborted, &error));
    EXPECT_EQ(error, QStringLiteral("Write cancelled!"));
    // QDir::Hidden is included so that a hidden partial file left by the aborted write would also
    // be counted.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // This job has no progress callback at all, so the missing folder has to be reported without
    // one.
    TIsoJob missing{dir.filePath(QStringLiteral("nothing")), {}, QStringLiteral("CD"), iso, {}};
    EXPECT_FALSE(WriteIsoImage(missing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("can not be found")));
}

// The application's disc engine writes image files through the disc library's
// file pseudo-drive, the same way as it writes discs.
namespace {
// TRecorder collects what the engine reports for one job. Each status goes into statuses, and the
// percentage of wsWriting goes into lastProgress. Error texts go into errors and per-file warnings
// into warnings. The erase callbacks are ignored.
class TRecorder final : public IDiscEvents {
public:
    void OnWriteStatus(int status, int progress) override {
        statuses.push_back(status);
        if (status == wsWriting) lastProgress = progress;
        // wsCompleted, wsCancelled and wsFailed are the three statuses that end a job, and any one
        // of them releases Wait.
        if (status == wsCompleted || status == wsCancelled || status == wsFailed) ended = true;
    }
    // The texts of one error are joined with semicolons into a single entry, so the count of
    // entries is the count of error reports.
    void OnWriteError(const TDiscError& error) override { errors << error.Texts.join(QStringLiteral("; ")); }
    void OnTrackFileWarning(const QString& file, const QString& why) override { warnings << file + QStringLiteral(" -- ") + why; }
    void OnEraseStatus(int, int) override {}
    void OnEraseError(const TDiscError&) override {}

    // Lets the job run until it reports its end (bounded).
    void Wait() {
        // Wait polls ended for at most 60 s. Between polls it runs the Qt event loop and sleeps 5
        // ms, so callbacks delivered through this thread's event loop can arrive while it waits.
        const QDeadlineTimer deadline(60000);
        while (!ended && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // This is a fatal assertion inside a void member, so on a timeout it returns from Wait
        // only and records the failure. The calling test goes on.
        ASSERT_TRUE(ended) << "the job did not end";
    }
    std::vector<int> statuses;
    QStringList errors, warnings;
    int lastProgress = -1;
    bool ended = false;
};
} // namespace

// The image is written through the engine rather than by WriteIsoImage. The checks cover the
// status sequence, the refusal of a second job, the exact size predicted beforehand and the
// image's contents, and a second write over the same path.
TEST(BurnEngine, AnImageFileIsWrittenThroughTheFilePseudoDrive) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Menu"));
    QDir().mkpath(folder + QStringLiteral("/Media"));
    WriteFile(folder + QStringLiteral("/Menu.zqm"), "project");
    WriteFile(folder + QStringLiteral("/Menu.exe"), QByteArray(3 * 1024 * 1024, 'x'));
    WriteFile(folder + QStringLiteral("/Media/Clip Name.txt"), "clip");
    QTemporaryDir out;
    const QString iso = out.filePath(QStringLiteral("menu.iso"));
    // The project file is again given in a case that differs from Menu.zqm on disk, and the job
    // has no progress callback.
    const TIsoJob job{folder, folder + QStringLiteral("/menu.ZQM"), QStringLiteral("HOLIDAY_2026"), iso, {}};

    TBurnEngine engine;
    ASSERT_TRUE(engine.Initialize());
    TRecorder events;
    engine.SetEvents(&events);
    QString error;
    // The size is asked for before the write starts. The image file must later have exactly this
    // size, and the 3 MiB Menu.exe alone puts it above 3 MiB.
    const qint64 size = engine.ImageSize(job, &error);
    ASSERT_GT(size, 3 * 1024 * 1024) << error.toStdString();
    ASSERT_TRUE(engine.StartIsoFile(job, &error)) << error.toStdString();
    EXPECT_TRUE(engine.Busy());
    // While the first job runs, a second start is refused, so one engine runs one job at a time.
    EXPECT_FALSE(engine.StartIsoFile(job, &error)); // one job at a time
    events.Wait();
    ASSERT_FALSE(events.statuses.empty());
    EXPECT_EQ(events.statuses.front(), wsPreparing);
    EXPECT_EQ(events.statuses.back(), wsCompleted) << events.errors.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(engine.Busy());

    // the file holds exactly the image, and nothing else is left beside it
    EXPECT_EQ(QFileInfo(iso).size(), size);
    // Only menu.iso may remain in the output folder, hidden files included, so the write leaves no
    // side files behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("menu.iso")});
    const QString listing = Listing(iso);
    EXPECT_TRUE(listing.contains(QStringLiteral("Volume Id    : HOLIDAY_2026"))) << listing.toStdString();
    for (const char* path : {"'/Menu.exe'", "'/Media'", "'/Media/Clip Name.txt'"})
        EXPECT_TRUE(listing.contains(QString::fromLatin1(path))) << path << "\n" << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("zqm"), Qt::CaseInsensitive)) << listing.toStdString();

    // a second image over the first replaces it
    TRecorder again;
    // A fresh recorder is used so the statuses of the first job do not mix with those of the
    // second.
    engine.SetEvents(&again);
    ASSERT_TRUE(engine.StartIsoFile(job, &error)) << error.toStdString();
    again.Wait();
    EXPECT_EQ(again.statuses.back(), wsCompleted);
    // The same size as before shows that the second image replaced the first rather than being
    // added to it.
    EXPECT_EQ(QFileInfo(iso).size(), size);
}

// The 64 MiB file gives the write a lot of data when Abort follows at once after the start. The
// cancelled job must end in wsCancelled and leave no file.
TEST(BurnEngine, AnAbortedOrImpossibleImageLeavesNoFile) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("a.bin")), QByteArray(64 * 1024 * 1024, 'a'));
    QTemporaryDir out;
    const QString iso = out.filePath(QStringLiteral("x.iso"));
    TBurnEngine engine;
    ASSERT_TRUE(engine.Initialize());
    TRecorder events;
    engine.SetEvents(&events);
    QString error;
    ASSERT_TRUE(engine.StartIsoFile({dir.path(), {}, QStringLiteral("CD"), iso, {}}, &error)) << error.toStdString();
    engine.Abort();
    events.Wait();
    EXPECT_EQ(events.statuses.back(), wsCancelled);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // a folder that is not there, and an image into a folder that is not there
    EXPECT_FALSE(engine.StartIsoFile({dir.filePath(QStringLiteral("nothing")), {}, QStringLiteral("CD"), iso, {}}, &error));
    // The missing source folder is refused at start with the same message that WriteIsoImage
    // gives.
    EXPECT_TRUE(error.contains(QStringLiteral("can not be found"))) << error.toStdString();
    // An image path inside a subfolder that does not exist is refused at start with some message.
    // The engine stays idle afterwards and makes no file.
    EXPECT_FALSE(engine.StartIsoFile({dir.path(), {}, QStringLiteral("CD"), out.filePath(QStringLiteral("no/x.iso")), {}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(engine.Busy());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A drive index equal to the number of devices found lies one past the last one. Whatever the scan
// finds, even none, it never names a real drive.
TEST(BurnEngine, ADriveThatIsNotThereRefusesItsJobs) {
    TBurnEngine engine;
    ASSERT_TRUE(engine.Initialize());
    // a real scan: the test machines may have no drive at all
    const int missing = static_cast<int>(engine.Devices().size());
    // A drive that is not there reports media type 0.
    EXPECT_EQ(engine.MediaInfo(missing).MediaType, 0);
    QTemporaryDir dir;
    QString error;
    // The write is refused with a message, and so is the erase after it. Eject, CloseTray and
    // Abort on the same index must then leave the engine idle.
    EXPECT_FALSE(engine.StartWrite(missing, {dir.path(), {}, QStringLiteral("CD"), {}, {}}, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(engine.StartErase(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    engine.Eject(missing);
    engine.CloseTray(missing);
    engine.Abort();
    EXPECT_FALSE(engine.Busy());
}

TEST(BurnEngine, AFileThatCannotBeReadIsReportedAndTheImageGoesOn) {
    // The image's writer reads the files' data one at a time, in an order of
    // the library's own, and holds the file it reads open; it stops when its
    // buffer, a few megabytes of the 48, is full. Once it holds one file, the
    // other goes: the writer cannot have reached it.
    QTemporaryDir dir;
    // Two 48 MiB files are written, each larger than the writer's buffer as the comment above
    // describes.
    for (const char* name : {"one.bin", "two.bin"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), QByteArray(48 * 1024 * 1024, 'x'));
    QTemporaryDir out;
    TBurnEngine engine;
    ASSERT_TRUE(engine.Initialize());
    TRecorder events;
    engine.SetEvents(&events);
    // The paths are made canonical because the links under /proc/self/fd point at resolved
    // absolute paths, so an unresolved path would never match.
    const QString one = QFileInfo(dir.filePath(QStringLiteral("one.bin"))).canonicalFilePath();
    const QString two = QFileInfo(dir.filePath(QStringLiteral("two.bin"))).canonicalFilePath();
    QString gone;
    bool removed = false;
    // The hook polls the open files for up to 60 s. Once one of the two files is open, it deletes
    // the other one. removed becomes true only if a file was picked and the delete succeeded.
    engine.SetImageStartedHook([&] {
        for (QDeadlineTimer deadline(60000); gone.isEmpty() && !deadline.hasExpired(); QThread::msleep(5)) {
            const QStringList open = OpenFiles();
            if (open.contains(one)) gone = QStringLiteral("two.bin");
            else if (open.contains(two)) gone = QStringLiteral("one.bin");
        }
        removed = !gone.isEmpty() && QFile::remove(dir.filePath(gone));
    });
    QString error;
    ASSERT_TRUE(engine.StartIsoFile({dir.path(), {}, QStringLiteral("CD"), out.filePath(QStringLiteral("x.iso")), {}}, &error))
        << error.toStdString();
    // removed is read as soon as StartIsoFile returns, so the test counts on the hook having
    // finished by then.
    ASSERT_TRUE(removed) << "the writer opened neither file";
    events.Wait();
    // A file that cannot be read does not fail the image. The job still completes, and it gives
    // exactly one warning that names the deleted file and says it does not exist.
    EXPECT_EQ(events.statuses.back(), wsCompleted) << events.errors.join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(events.warnings.size(), 1) << gone.toStdString();
    EXPECT_TRUE(events.warnings[0].contains(gone)) << events.warnings[0].toStdString();
    EXPECT_TRUE(events.warnings[0].contains(QStringLiteral("does not exist"))) << events.warnings[0].toStdString();
}
