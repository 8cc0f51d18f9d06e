// The burn window over a stand-in engine and over the ISO engine.

#include "designer/cd_burner.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TFakeEngine final : public IDiscEngine {
public:
    bool Initialize() override { return initializes; }
    std::vector<TDiscDevice> Devices() override { return devices; }
    bool SaveIso(const TIsoJob& job, QString* error) override { return iso.SaveIso(job, error); }
    bool initializes = true;
    std::vector<TDiscDevice> devices;
    TIsoDiscEngine iso;
};

QStringList LogTexts(const TCDBurnerForm& f) {
    QStringList texts;
    for (int i = 0; i < f.Log->count(); ++i) texts << f.Log->item(i)->text();
    return texts;
}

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
    QTemporaryDir dir;
    QString folder;
    TFakeEngine engine;
};
} // namespace

TEST_F(Burner, WithoutADriveOnlyAnImageCanBeSaved) {
    const QString iso = dir.filePath(QStringLiteral("menu.iso"));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no compatible device!"));
    Modal().ThenOn<TCDBurnerForm>([&](TCDBurnerForm& f) {
        // the project file, named in another letter case, stays off the disc
        const QStringList log = LogTexts(f);
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0], QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "));
        EXPECT_EQ(log[1], QStringLiteral("Media"));
        EXPECT_EQ(log[2], QStringLiteral("Menu.exe"));
        EXPECT_EQ(f.DeviceList->count(), 0);
        for (QPushButton* b : {f.WriteButton, f.QuickEraseButton, f.EjectButton, f.CloseTrayButton, f.AbortButton})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(f.SaveIsoButton->isEnabled());
        EXPECT_TRUE(f.CloseButton->isEnabled());
        f.show();
        QDir().mkpath(QStringLiteral(QUELL_SCREENSHOT_DIR));
        f.grab().save(QStringLiteral(QUELL_SCREENSHOT_DIR "/cd_burner.png"));

        TestDialogs().ExpectSaveFile(iso);
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Save ISO image completed!"));
        f.SaveIsoButton->click();
        EXPECT_EQ(LogTexts(f).last(), QStringLiteral("Save ISO image file completed!"));
        EXPECT_EQ(f.StatusLine->text(), QStringLiteral("Save ISO image file completed!"));
        EXPECT_TRUE(f.SaveIsoButton->isEnabled());
    });
    EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/MENU.ZQM")));
    EXPECT_TRUE(QFileInfo(iso).size() > 0);
}

TEST_F(Burner, ADriveOffersItsSpeedsAndTheWriteCommands) {
    engine.devices = {{QStringLiteral("Drive A"), 0, {{QStringLiteral("8.00x"), 1411}, {QStringLiteral("16.00x"), 2822}}},
                      {QStringLiteral("Drive B"), 1, {}}};
    Modal().ThenOn<TCDBurnerForm>([&](TCDBurnerForm& f) {
        EXPECT_EQ(f.DeviceList->count(), 2);
        EXPECT_EQ(f.SpeedList->count(), 2);
        EXPECT_EQ(f.SpeedList->currentText(), QStringLiteral("8.00x"));
        EXPECT_TRUE(f.WriteButton->isEnabled());
        f.DeviceList->setCurrentIndex(1);
        EXPECT_EQ(f.SpeedList->count(), 1);
        EXPECT_EQ(f.SpeedList->currentText(), QStringLiteral("MAX"));
    });
    EXPECT_TRUE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));

    engine.initializes = false;
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Devices cannot be initialized!"));
    EXPECT_FALSE(BurnCDWith(engine, folder, QStringLiteral("MENU"), folder + QStringLiteral("/Menu.zqm")));
}

TEST_F(Burner, TheMenuCommandAsksForTheLabelFirst) {
    ProjectFileName.clear();
    BurnCD1Click();  // no project file: nothing shown
    EXPECT_EQ(Modal().Runs(), 0);

    ProjectFileName = folder + QStringLiteral("/Menu.zqm");
    Modal().Then([](QDialog& d) { d.reject(); });  // the options window cancelled
    BurnCD1Click();
    EXPECT_EQ(Modal().Runs(), 1);
    ProjectFileName.clear();
}
