// The burn window over a stand-in engine whose drive jobs the tests drive
// step by step, and whose image files are written by the application's engine.

#include "tests/support/test_paths.h"
#include "designer/burn_engine.h"
#include "designer/cd_burner.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open is recorded but
// the calling test carries on; the write's result is not checked.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Records each drive call (device index, speed, label) in public members the tests read back, and
// returns whatever initializes, starts and media hold. Image sizing and ISO-file jobs go to the
// TBurnEngine member files, so a saved image is really built on disk.
class TFakeEngine final : public IDiscEngine {
public:
    bool Initialize() override { return initializes; }
    std::vector<TDiscDevice> Devices() override { return devices; }
    // Tests call the stored sink's OnWriteStatus, OnEraseStatus and error handlers directly to
    // move a job along; files gets the same sink so its ISO-file progress reaches the same window.
    void SetEvents(IDiscEvents* e) override {
        events = e;
        files.SetEvents(e);
    }
    // Logging each device asked lets a test check that each Write click queries the selected drive
    // once, e.g. {3, 3, 3} for three clicks.
    TMediaInfo MediaInfo(int device) override {
        mediaAsked.push_back(device);
        return media;
    }
    qint64 ImageSize(const TIsoJob& job, QString* error) override { return files.ImageSize(job, error); }
    // The error text is never filled; starts decides whether the window sees a start failure
    // ("Disc write can not be started!").
    bool StartWrite(int device, const TIsoJob& job, int speed, QString*) override {
        writes.push_back({device, speed});
        label = job.VolumeLabel;
        return starts;
    }
    // files is initialized before every image job; if that fails, the && skips StartIsoFile and
    // false is returned.
    bool StartIsoFile(const TIsoJob& job, QString* error) override {
        return files.Initialize() && files.StartIsoFile(job, error);
    }
    bool StartErase(int device, QString*) override {
        erases.push_back(device);
        return starts;
    }
    // Only counted: no status is sent back, so a test must send wsCancelled itself to end the
    // aborted job.
    void Abort() override { ++aborts; }
    void Eject(int device) override { ejects.push_back(device); }
    void CloseTray(int device) override { trays.push_back(device); }

    // Set to false, BurnCDWith shows "Devices cannot be initialized!" and returns false.
    bool initializes = true;
    bool starts = true;
    std::vector<TDiscDevice> devices;
    TMediaInfo media;
    // Null until the window calls SetEvents; tests dereference it only inside a step, after the
    // window is up.
    IDiscEvents* events = nullptr;
    std::vector<int> mediaAsked, erases, ejects, trays;
    std::vector<std::pair<int, int>> writes;
    QString label;
    int aborts = 0;
    TBurnEngine files;
};

// Copies every Log entry in order; tests compare slices of it with mid and last.
QStringList LogTexts(const TCDBurnerForm& f) {
    QStringList texts;
    for (int i = 0; i < f.Log->count(); ++i) texts << f.Log->item(i)->text();
    return texts;
}

// Lets the engine's jobs run until the window is idle again (bounded).
void WaitIdle(const TCDBurnerForm& f) {
    // AbortButton is the one button enabled during a job (see ExpectBusy), so its state is the
    // idle test; processEvents lets the background job's queued signals reach the window, and the
    // 5 ms sleep keeps the loop from spinning, for at most 60 s.
    const QDeadlineTimer deadline(60000);
    while (f.AbortButton->isEnabled() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // EXPECT rather than ASSERT, so the caller's later checks still run and report their own
    // failures.
    EXPECT_FALSE(f.AbortButton->isEnabled()) << "the job did not end";
}

// The window is shown first so grab renders it laid out; the directory is created on demand and a
// failed save is not checked.
void Screenshot(TCDBurnerForm& f, const char* name) {
    f.show();
    QDir().mkpath(QuellScreenshotDir());
    f.grab().save(QuellScreenshotDir() + QStringLiteral("/") + QString::fromLatin1(name));
}

// Only Abort can be used while a job runs.
void ExpectBusy(const TCDBurnerForm& f) {
    // CloseButton is in the list, so the window cannot be closed by it mid-job, and the disabled
    // DeviceList keeps the drive from changing under the job.
    for (QPushButton* b : {f.WriteButton, f.SaveIsoButton, f.QuickEraseButton, f.EjectButton, f.CloseTrayButton,
                           f.CloseButton})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(f.AbortButton->isEnabled());
    EXPECT_FALSE(f.DeviceList->isEnabled());
}

// Each test gets a fresh temporary Menu folder holding the project file Menu.zqm, the program
// Menu.exe and Media/clip.txt; only Media and Menu.exe are expected in the layout log.
class Burner : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        folder = dir.filePath(QStringLiteral("Menu"));
        QDir().mkpath(folder + QStringLiteral("/Media"));
        WriteFile(folder + QStringLiteral("/Menu.zqm"), "project");
        WriteFile(folder + QStringLiteral("/Menu.exe"), "program");
        WriteFile(folder + QStringLiteral("/Media/clip.txt"), "clip");
    }
    // Runs the window over the folder with a drive (unless the test set
    // others); the step works it.
    void Run(std::function<void(TCDBurnerForm&)> step) {
        // The default drive has index 3, which later checks expect in writes, mediaAsked and
        // ejects; the number paired with the chosen speed text is what StartWrite receives, e.g.
        // {3, 2822} after index 1 is chosen.
        if (engine.devices.empty() && withDrive)
            engine.devices = {{QStringLiteral("Drive A"), 3, {{QStringLiteral("8.00x"), 1411}, {QStringLiteral("16.00x"), 2822}}}};
        // The step is queued before BurnCDWith because the window runs modally and the step is run
        // from inside it.
        Modal().ThenOn<TCDBurnerForm>(std::move(step));
        EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));
        // Fails if the window never opened, so the step's checks would not have run.
        EXPECT_TRUE(Modal().AllStepsRun());
    }
    QTemporaryDir dir;
    QString folder;
    TFakeEngine engine;
    bool withDrive = true;
};
} // namespace

TEST_F(Burner, WithoutADriveOnlyAnImageCanBeSaved) {
    const QString iso = dir.filePath(QStringLiteral("menu.iso"));
    // Queued ahead of the step's boxes: with no device this box comes as the window opens.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no compatible device!"));
    withDrive = false;
    Modal().ThenOn<TCDBurnerForm>([&](TCDBurnerForm& f) {
        // the project file, named in another letter case, stays off the disc
        const QStringList log = LogTexts(f);
        // Exactly the header line plus two entries: Menu.zqm is missing although it sits in the
        // folder.
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0], QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "));
        EXPECT_EQ(log[1], QStringLiteral("Media"));
        EXPECT_EQ(log[2], QStringLiteral("Menu.exe"));
        EXPECT_EQ(f.DeviceList->count(), 0);
        for (QPushButton* b : {f.WriteButton, f.QuickEraseButton, f.EjectButton, f.CloseTrayButton, f.AbortButton})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(f.SaveIsoButton->isEnabled());
        EXPECT_TRUE(f.CloseButton->isEnabled());
        Screenshot(f, "cd_burner.png");

        // the image is written by the application's engine, in the background
        TestDialogs().ExpectSaveFile(iso);
        f.SaveIsoButton->click();
        // Busy immediately after the click, since the image is written in the background.
        ExpectBusy(f);
        // Queued before WaitIdle because the box comes up while WaitIdle processes the job's final
        // events.
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Save ISO image completed!"));
        WaitIdle(f);
        // mid(3) skips the three layout lines; only the first three and the last of the rest are
        // checked, since the progress lines between them vary.
        const QStringList after = LogTexts(f).mid(3);
        ASSERT_GE(after.size(), 4);
        EXPECT_EQ(after[0], QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "));
        EXPECT_EQ(after[1], QStringLiteral("File name: ") + iso);
        EXPECT_EQ(after[2], QStringLiteral("Preparing image..."));
        EXPECT_EQ(after.last(), QStringLiteral("Save ISO image file completed!"));
        EXPECT_EQ(f.StatusLine->text(), QStringLiteral("Save ISO image file completed!"));
        EXPECT_EQ(f.ProgressBar1->value(), 100);
        EXPECT_TRUE(f.SaveIsoButton->isEnabled());
        EXPECT_TRUE(engine.ejects.empty()); // an image file is not ejected
    });
    // The project path is given in upper case while the file on disk is Menu.zqm, so the exclusion
    // checked above must ignore letter case.
    EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/MENU.ZQM")));
    EXPECT_GT(QFileInfo(iso).size(), 0);
    // Hidden is included so any hidden leftover beside the image would also fail the check; the
    // Menu folder is not listed because only files are asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("menu.iso")});
}

// A file of 4 GiB or more cannot go onto the disc's file system: a folder
// holding one and such a file of the project's folder are each named in
// their own box as the layout is made, stay out of the log and off the
// disc, and the rest is written.
TEST_F(Burner, APathThatCannotGoOntoTheDiscIsNamedAndLeftOut) {
    // 5 << 30 is 5,368,709,120 bytes, above the 4 GiB limit.
    const qint64 tooLarge = qint64(5) << 30;  // sparse: takes no room
    QDir().mkpath(folder + QStringLiteral("/Huge"));
    // One file inside a subfolder and one directly in the project folder, which produce the two
    // different boxes expected below.
    for (const QString& name : {QStringLiteral("/Huge/movie.bin"), QStringLiteral("/movie.bin")}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(tooLarge));
    }
    const QString iso = dir.filePath(QStringLiteral("menu.iso"));
    TestDialogs().Expect(QStringLiteral("Error"),
                         QStringLiteral("\"%1\" can not be added to the CD/DVD image!").arg(folder + QStringLiteral("/Huge")));
    TestDialogs().Expect(QStringLiteral("Error"),
                         QStringLiteral("Can not add \"%1\" to the image!").arg(folder + QStringLiteral("/movie.bin")));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no compatible device!"));
    withDrive = false;
    Modal().ThenOn<TCDBurnerForm>([&](TCDBurnerForm& f) {
        QStringList log = LogTexts(f);
        // Sorted so the check does not depend on the order entries are logged; the header still
        // sorts first because '=' comes before any letter.
        log.sort();
        EXPECT_EQ(log, (QStringList{QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "), QStringLiteral("Media"),
                                    QStringLiteral("Menu.exe")}));
        TestDialogs().ExpectSaveFile(iso);
        f.SaveIsoButton->click();
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Save ISO image completed!"));
        WaitIdle(f);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Save ISO image file completed!"));
    });
    EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));
    EXPECT_TRUE(Modal().AllStepsRun());
    EXPECT_GT(QFileInfo(iso).size(), 0);
    // Under 1 GiB proves neither 5 GiB file went into the image.
    EXPECT_LT(QFileInfo(iso).size(), qint64(1) << 30);
}

TEST_F(Burner, ADriveOffersItsSpeedsAndTheDriveCommands) {
    // Drive B has index 1 and no speed entries.
    engine.devices = {{QStringLiteral("Drive A"), 0, {{QStringLiteral("8.00x"), 1411}, {QStringLiteral("16.00x"), 2822}}},
                      {QStringLiteral("Drive B"), 1, {}}};
    Run([&](TCDBurnerForm& f) {
        EXPECT_EQ(f.DeviceList->count(), 2);
        EXPECT_EQ(f.SpeedList->count(), 2);
        // The first speed of the first drive is selected by default.
        EXPECT_EQ(f.SpeedList->currentText(), QStringLiteral("8.00x"));
        for (QPushButton* b : {f.WriteButton, f.SaveIsoButton, f.QuickEraseButton, f.EjectButton, f.CloseTrayButton,
                               f.CloseButton})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(f.AbortButton->isEnabled());
        Screenshot(f, "cd_burner_drive.png");
        // Changing the drive refills SpeedList; a drive without speeds gets the single entry
        // "MAX".
        f.DeviceList->setCurrentIndex(1);
        EXPECT_EQ(f.SpeedList->count(), 1);
        EXPECT_EQ(f.SpeedList->currentText(), QStringLiteral("MAX"));
        f.EjectButton->click();
        f.CloseTrayButton->click();
        // Eject and close tray act on the selected drive, Drive B.
        EXPECT_EQ(engine.ejects, std::vector<int>{1});
        EXPECT_EQ(engine.trays, std::vector<int>{1});
    });

    // A second opening with initialization failing: the error box is shown and BurnCDWith returns
    // false without a step being queued.
    engine.initializes = false;
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Devices cannot be initialized!"));
    EXPECT_FALSE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));
}

TEST_F(Burner, WriteNeedsAWritableMediumWithRoom) {
    struct Case {
        TMediaInfo media;
        QString box;
    };
    const QString insert = QStringLiteral("Please insert writable media before continuing!");
    // A case with an empty box has its free space and message filled in below from the computed
    // image size.
    const std::vector<Case> cases = {
        {{0, false, false, false, 0}, insert},
        {{0x08, false, false, false, 0}, insert}, // a pressed disc
        {{0x09, true, false, false, 1048576}, {}}, // the image needs more than 1 MB (set below)
    };
    Run([&](TCDBurnerForm& f) {
        // The same ImageSize path the window uses, over the folder, project file and label, so
        // required matches what the window compares against.
        const qint64 required = engine.ImageSize(TIsoJob{folder, folder + QStringLiteral("/Menu.zqm"), QStringLiteral("MENU"), {}, {}}, nullptr);
        ASSERT_GT(required, 0);
        // Taken by value so the const cases can be adjusted per run.
        for (Case c : cases) {
            if (c.box.isEmpty()) {
                // 2048 bytes short of the image, the smallest case that must still be refused.
                c.media.FreeBytes = required - 2048;
                // Both sizes are shown in MB with two decimals, e.g. 1,200,000 bytes prints as
                // 1.14.
                c.box = QStringLiteral("Free space on the loaded disc is %1 MB\r\nThis data image requires %2 MB of free space!")
                            .arg(QString::number(c.media.FreeBytes / 1048576.0, 'f', 2),
                                 QString::number(required / 1048576.0, 'f', 2));
            }
            engine.media = c.media;
            TestDialogs().Expect(QStringLiteral("Information"), c.box);
            f.WriteButton->click();
            // Checked per case so a missing box names its case.
            EXPECT_TRUE(TestDialogs().AllExpectedShown()) << c.box.toStdString();
        }
        EXPECT_TRUE(engine.writes.empty()); // nothing was written
        // Each click asked drive 3 once, yet no case reached StartWrite.
        EXPECT_EQ(engine.mediaAsked, (std::vector<int>{3, 3, 3}));
    });
}

TEST_F(Burner, AWriteRunsThroughItsStatusesAndEjectsTheDisc) {
    // 700 MiB free, more than the image needs.
    engine.media = {0x09, true, false, false, 700LL * 1024 * 1024};
    Run([&](TCDBurnerForm& f) {
        f.SpeedList->setCurrentIndex(1);
        f.WriteButton->click();
        ASSERT_EQ(engine.writes.size(), 1u);
        EXPECT_EQ(engine.writes[0], (std::pair<int, int>{3, 2822}));
        EXPECT_EQ(engine.label, QStringLiteral("MENU"));
        // Writing stays true until a final status arrives.
        EXPECT_TRUE(f.Writing);
        ExpectBusy(f);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("========== WRITE DATA TO CD/DVD ... "));

        IDiscEvents& e = *engine.events;
        e.OnWriteStatus(wsPreparing, 0);
        e.OnWriteStatus(wsWriting, 40);
        EXPECT_EQ(f.ProgressBar1->value(), 40);
        Screenshot(f, "cd_burner_writing.png");
        // Neither the unknown status 7 nor wsWriting adds a log line: the six-line tail below runs
        // straight from "Preparing image..." to "Closing track...".
        e.OnWriteStatus(7, 0); // not shown
        for (int status : {wsClosingTrack, wsLeadIn, wsLeadOut, wsUpdating}) e.OnWriteStatus(status, 90);
        ExpectBusy(f);
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Write complete!"));
        // The completed status shows the box, logs "Write completed!", ejects drive 3 and frees
        // the buttons.
        e.OnWriteStatus(wsCompleted, 100);
        EXPECT_EQ(LogTexts(f).mid(LogTexts(f).size() - 6),
                  (QStringList{QStringLiteral("Preparing image..."), QStringLiteral("Closing track..."),
                               QStringLiteral("Writing lead-in..."), QStringLiteral("Writing lead-out..."),
                               QStringLiteral("Updating volume..."), QStringLiteral("Write completed!")}));
        EXPECT_EQ(engine.ejects, std::vector<int>{3});
        EXPECT_TRUE(f.WriteButton->isEnabled());
        EXPECT_FALSE(f.AbortButton->isEnabled());

        // the "MAX" speed of a drive without speeds passes 0, the fastest
        f.SpeedList->clear();
        f.SpeedList->addItem(QStringLiteral("MAX"));
        f.WriteButton->click();
        EXPECT_EQ(engine.writes.back(), (std::pair<int, int>{3, 0}));
        // Ends the second write so the step leaves the window idle.
        e.OnWriteStatus(wsCancelled, 0);
    });
}

TEST_F(Burner, AbortAndErrorsEndAWriteWithAClearBox) {
    engine.media = {0x1a, true, true, false, 4700LL * 1000 * 1000};
    Run([&](TCDBurnerForm& f) {
        IDiscEvents& e = *engine.events;
        // Abort, also by Escape or the window's close button while busy
        int closed = 0;
        QObject::connect(&f, &QDialog::finished, [&] { ++closed; });
        f.WriteButton->click();
        // Both the Abort button and reject() call the engine's Abort, giving 2, while the window
        // stays open.
        f.AbortButton->click();
        f.reject();
        EXPECT_EQ(engine.aborts, 2);
        EXPECT_EQ(closed, 0); // the window stays over its job
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Aborting write..."));
        e.OnWriteStatus(wsCancelled, 0);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Write cancelled!"));
        EXPECT_TRUE(f.WriteButton->isEnabled());

        struct Case {
            TDiscError error;
            QString box;
        };
        // A device error joins all three texts with "; "; the other kinds show only the first text
        // ("more" is dropped), each with its own prefix.
        const std::vector<Case> cases = {
            {{weDevice, {QStringLiteral("Write failed"), QStringLiteral("sense 5/21/02"), QStringLiteral("Drive /dev/sr0")}},
             QStringLiteral("Device Error: Write failed; sense 5/21/02; Drive /dev/sr0")},
            {{weOutputFile, {QStringLiteral("Disk full"), QStringLiteral("more")}}, QStringLiteral("Output File Error: Disk full")},
            {{weSourceFile, {QStringLiteral("clip.txt unreadable")}}, QStringLiteral("Source File Error: clip.txt unreadable")},
            {{weSystem, {QStringLiteral("Out of memory")}}, QStringLiteral("System Error: Out of memory")},
            {{weOther, {QStringLiteral("Buffer underrun")}}, QStringLiteral("Write Error: Buffer underrun")},
        };
        for (const Case& c : cases) {
            f.WriteButton->click();
            TestDialogs().Expect(QStringLiteral("Error"), c.box);
            // The box comes from the error event; the "Write error!" log line and the re-enabled
            // buttons come from the wsFailed status after it.
            e.OnWriteError(c.error);
            e.OnWriteStatus(wsFailed, 0);
            EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Write error!"));
            EXPECT_TRUE(f.WriteButton->isEnabled());
        }
        // Neither a cancelled nor a failed write ejects the disc.
        EXPECT_TRUE(engine.ejects.empty());

        // A file warning is logged as "File Warning: path -- text" even with no job running.
        e.OnTrackFileWarning(QStringLiteral("/Media/clip.txt"), QStringLiteral("name shortened"));
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("File Warning: /Media/clip.txt -- name shortened"));

        engine.starts = false;
        TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Disc write can not be started!"));
        f.WriteButton->click();
        EXPECT_TRUE(f.WriteButton->isEnabled());
    });
}

TEST_F(Burner, QuickEraseChecksTheMediumThenErases) {
    struct Case {
        TMediaInfo media;
        QString caption, box;
    };
    // The three refusals in the order the window checks them; only the unsupported-format case is
    // captioned Error.
    const std::vector<Case> cases = {
        {{0, false, false, false, 0}, QStringLiteral("Information"), QStringLiteral("No media loaded!")},
        {{0x09, true, false, false, 0}, QStringLiteral("Information"), QStringLiteral("The current media is not re-writable!")},
        {{0x43, true, true, false, 0}, QStringLiteral("Error"),
         QStringLiteral("Selected drive does not support re-writable discs of this format.")},
    };
    Run([&](TCDBurnerForm& f) {
        for (const Case& c : cases) {
            engine.media = c.media;
            TestDialogs().Expect(c.caption, c.box);
            f.QuickEraseButton->click();
        }
        // None of the refused media started an erase.
        EXPECT_TRUE(engine.erases.empty());

        // Accepted for erasing: erase goes to drive 3.
        engine.media = {0x0a, false, true, true, 0};
        f.QuickEraseButton->click();
        EXPECT_EQ(engine.erases, std::vector<int>{3});
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("========== ERASE DISC ... "));
        IDiscEvents& e = *engine.events;
        e.OnEraseStatus(esStarted, 0);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Erasing disc, please wait..."));
        ExpectBusy(f);
        e.OnEraseStatus(esProgress, 55);
        EXPECT_EQ(f.ProgressBar1->value(), 55);
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Erase operation complete."));
        e.OnEraseStatus(esCompleted, 100);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Erase operation complete!"));
        EXPECT_TRUE(f.QuickEraseButton->isEnabled());

        f.QuickEraseButton->click();
        e.OnEraseStatus(esStarted, 0);
        // Erase errors are formatted differently from write errors: first text, CRLF, then the
        // third and second joined by " - ", and the same text is logged.
        const QString text = QStringLiteral("Device Error: Blank failed\r\nDrive /dev/sr0 - sense 3/0C/00");
        TestDialogs().Expect(QStringLiteral("Error"), text);
        e.OnEraseError({weDevice, {QStringLiteral("Blank failed"), QStringLiteral("sense 3/0C/00"), QStringLiteral("Drive /dev/sr0")}});
        EXPECT_EQ(LogTexts(f).last(), text);
        // The failed status then adds its own log line after the error text.
        e.OnEraseStatus(esFailed, 0);
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Error erasing disc!"));
        EXPECT_TRUE(f.QuickEraseButton->isEnabled());

        // A start failure shows its box and no erase status follows.
        engine.starts = false;
        TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Can not start erase operation!"));
        f.QuickEraseButton->click();
    });
}

TEST_F(Burner, TheMenuCommandAsksForTheLabelFirst) {
    // BurnCD1Click reads the global ProjectFileName; left empty it opens no window at all.
    ProjectFileName.clear();
    BurnCD1Click();  // no project file: nothing shown
    EXPECT_EQ(Modal().Runs(), 0);

    ProjectFileName = folder + QStringLiteral("/Menu.zqm");
    // Cancelling the options window stops the command before the burn window, so only one modal
    // run is counted.
    Modal().Then([](QDialog& d) { d.reject(); });  // the options window cancelled
    BurnCD1Click();
    EXPECT_EQ(Modal().Runs(), 1);
    // Cleared so the global does not leak into other tests.
    ProjectFileName.clear();
}
