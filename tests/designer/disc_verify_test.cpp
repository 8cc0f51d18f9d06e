// A disc written through the burn window is read back and compared with its
// image before the window says it is complete: the application's engine on
// the disc library's pseudo-drive on a file, the disc then read by xorriso.

#include "tests/support/test_paths.h"
#include "designer/burn_engine.h"
#include "designer/cd_burner.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// An ASSERT in a void helper ends only the helper on failure, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class DiscVerify : public ModalTest {
protected:
    // The folder to burn holds a project file, a 2 MiB program file and one media file; disc.img
    // starts empty and is the file the engine's only device writes to.
    void SetUp() override {
        ModalTest::SetUp();
        folder = dir.filePath(QStringLiteral("Menu"));
        QDir().mkpath(folder + QStringLiteral("/Media"));
        writeBytes(folder + QStringLiteral("/Menu.zqm"), "project");
        writeBytes(folder + QStringLiteral("/Menu.exe"), QByteArray(2 * 1024 * 1024, 'x'));
        writeBytes(folder + QStringLiteral("/Media/clip.txt"), "clip");
        disc = dir.filePath(QStringLiteral("disc.img"));
        writeBytes(disc, QByteArray());
    }
    QTemporaryDir dir;
    QString folder, disc;
};

TEST_F(DiscVerify, AWrittenDiscIsReadBackBeforeItIsComplete) {
    TBurnEngine engine({QStringLiteral("stdio:") + disc});
    QStringList log;
    std::vector<int> progress;
    Modal().ThenOn<TCDBurnerForm>([&](TCDBurnerForm& f) {
        // A single device is listed because the engine was given one "stdio:" path.
        ASSERT_EQ(f.DeviceList->count(), 1);
        // The information box is queued before the write starts, since it appears while the window
        // is still open.
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Write and verify complete!"));
        f.WriteButton->click();
        // The write runs while the window stays open, so events are pumped every 5 ms until Abort
        // is disabled, for at most two minutes.
        const QDeadlineTimer deadline(120000);
        while (f.AbortButton->isEnabled() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_FALSE(f.AbortButton->isEnabled()) << "the write did not end";
        for (int i = 0; i < f.Log->count(); ++i) log << f.Log->item(i)->text();
        // The window is shown before grab so the screenshot has its laid-out contents.
        f.show();
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/cd_burner_verified.png"));
    });
    EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));
    EXPECT_TRUE(Modal().AllStepsRun());
    // WriteVerified tells that the read-back matched the image, and the log must then end with the
    // completion line.
    EXPECT_TRUE(engine.WriteVerified());
    EXPECT_EQ(log.last(), QStringLiteral("Write completed!")) << log.join(u'\n').toStdString();

    // the disc holds the folder
    QProcess p;
    // xorriso lists every path on the written image; the listing must name the media file and no
    // .zqm file, so the project file is left off the disc.
    p.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), disc, QStringLiteral("-find"), QStringLiteral("/")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString listing = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("'/Media/clip.txt'"))) << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("zqm"), Qt::CaseInsensitive)) << listing.toStdString();
}

TEST_F(DiscVerify, AnEngineThatCannotBeCreatedIsSaid) {
    // A null engine gives an error box and a false result.
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Create DVDEngine failed."));
    EXPECT_FALSE(BurnCDWith(static_cast<IDiscEngine*>(nullptr), folder, QStringLiteral("MENU"),
                            folder + QStringLiteral("/Menu.zqm")));
}
