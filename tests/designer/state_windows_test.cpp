// The windows that show state: progress, splash, about and what's new.

#include "catalogue/ini_file.h"
#include "designer/about_window.h"
#include "designer/product_header.h"
#include "designer/progress_window.h"
#include "designer/splash_dialogs.h"
#include "designer/splash_window.h"
#include "designer/whats_new_window.h"
#include "model/application.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

// Tests the windows that report state: the single progress window held in ProgressForm, the fading
// splash and the dialog wrapper that removes it, the about box, and the what's-new window with the
// version it stores in the ini file. The progress tests call CreateProgressForm, ShowProgress,
// DoProgressPosition and CloseProgress in that order, and watch the window through a QPointer to
// see when it is released. The modal tests queue a script with Modal().ThenOn before the call that
// opens the dialog, and Runs counts how many dialogs were shown. WhatsNewTest points IniFileName,
// ExeDir and ProgramVersion at a temporary folder holding a tips file, and restores them on
// teardown.
TEST(ProgressWindow, OneWindowIsReusedUntilItIsClosed) {
    CreateProgressForm();  // the hidden one made at start-up
    QPointer<TProgressForm> first = ProgressForm;
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());

    // The hidden start-up window is shown rather than a new one being made, with the given title
    // and a fixed 335 by 47 size.
    ShowProgress("Saving", 3);
    EXPECT_EQ(ProgressForm, first) << "the start-up window is the one shown";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Saving");
    EXPECT_EQ(first->Label1->text(), "Progress:");
    EXPECT_EQ(first->size(), QSize(335, 47));
    DoProgressPosition(2);
    EXPECT_EQ(first->ProgressBar1->value(), 2);

    // A second ShowProgress while shown resets the bar to 0 and takes the new maximum, in the same
    // window.
    ShowProgress("Build", 5);  // while shown: no second window
    EXPECT_EQ(ProgressForm, first);
    EXPECT_EQ(first->windowTitle(), "Build");
    EXPECT_EQ(first->ProgressBar1->maximum(), 5);
    EXPECT_EQ(first->ProgressBar1->value(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first.data()), 1);
    int progressWindows = 0;
    // No other TProgressForm exists among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) progressWindows += qobject_cast<TProgressForm*>(w) ? 1 : 0;
    EXPECT_EQ(progressWindows, 1);

    // The window is deleted at once, not deferred, since the QPointer is null right after. Later
    // position updates and closes find no window and do nothing.
    CloseProgress();
    EXPECT_FALSE(ProgressForm);
    EXPECT_FALSE(first) << "closing releases the window";
    DoProgressPosition(4);  // no window: nothing happens
    CloseProgress();
    EXPECT_FALSE(ProgressForm);
}

TEST(ProgressWindow, AProjectWithoutPagesShowsMaximumZero) {
    // A count of 0 gives a 0 to 0 range, which QProgressBar shows as a busy indicator instead of a
    // percentage.
    ShowProgress("Saving", 0);
    EXPECT_EQ(ProgressForm->ProgressBar1->maximum(), 0);
    EXPECT_EQ(ProgressForm->ProgressBar1->minimum(), 0);
    CloseProgress();
}

namespace {
// Records, for each dialog it is asked for, whether a splash was still there.
class SplashWitness final : public IDialogService {
public:
    // One entry per dialog request: true if the splash still existed when the request reached this
    // service.
    std::vector<bool> splashShown;
    TModalResult MessageBox(const TMessageBoxRequest&) override { return note(mrOk); }
    bool OpenFileName(const TOpenDialogRequest&, QString&) override { return note(false); }
    bool SaveFileName(const TOpenDialogRequest&, QString&) override { return note(false); }
    bool ChooseColor(TColor&) override { return note(false); }
    bool ChooseFont(TFont&) override { return note(false); }
    bool SelectFolder(const TFolderDialogRequest&, QString&) override { return note(false); }

private:
    template <class T>
    T note(T result) {
        // Read before returning, so it records the state at the moment the wrapped dialog would
        // open.
        splashShown.push_back(!ProSplashForm.isNull());
        return result;
    }
};
} // namespace

// A box raised while the splash shows (the start-up's "Invalid file format."
// of a project that can not be read) would open under the stay-on-top
// splash: the splash goes at once, before the box, with no fade.
TEST(SplashWindow, AnyDialogTakesTheSplashAwayFirst) {
    auto witness = std::make_unique<SplashWitness>();
    // The witness is moved into the wrapper, so a raw pointer is kept to read its record
    // afterwards.
    SplashWitness* seen = witness.get();
    // CloseSplashNow is the closing function, so the splash is released without its fade.
    TSplashFreeDialogs dialogs(std::move(witness), &CloseSplashNow);
    ShowSplash();
    QPointer<TProSplashForm> splash = ProSplashForm;
    ASSERT_TRUE(splash);
    // By the time the box reaches the witness the splash is already gone, giving the first false.
    // The QPointer is null right after the call, with no waiting.
    EXPECT_EQ(dialogs.MessageBox(TMessageBoxRequest{}), mrOk);
    EXPECT_TRUE(splash.isNull()) << "released before the box, not after a fade";
    // A new splash is shown so the second request also has one to remove.
    ShowSplash();
    QString name;
    EXPECT_FALSE(dialogs.OpenFileName(TOpenDialogRequest{}, name));
    TColor color = 0;
    // With no splash left, the request simply passes through, and the witness records false for it
    // too.
    EXPECT_FALSE(dialogs.ChooseColor(color));  // no splash left: shown as usual
    EXPECT_EQ(seen->splashShown, (std::vector<bool>{false, false, false}));
}

TEST(SplashWindow, FadesInAndReleasesItselfAfterFadingOut) {
    ShowSplash();
    QPointer<TProSplashForm> splash = ProSplashForm;
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    // The splash is frameless and 484 by 112.
    EXPECT_EQ(splash->size(), QSize(484, 112));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->AALabel1->Text(), "Vantermill");
    EXPECT_EQ(splash->AALabel2->Text(), "Brevanto Software");
    EXPECT_LT(splash->windowOpacity(), 1.0) << "the fade-in has only begun";
    // Opacity starts below 1 and must reach full within 2000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(splash->windowOpacity(), 1.0, 2000);

    // CloseSplash clears the global at once, but the window lives on while it fades out and then
    // deletes itself within 2000 ms. A second call finds nothing and does nothing.
    CloseSplash();
    EXPECT_FALSE(ProSplashForm) << "forgotten at once";
    EXPECT_TRUE(splash) << "still fading out";
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 2000);
    CloseSplash();  // none left: nothing happens
}

using AboutTest = ModalTest;

TEST_F(AboutTest, ShowsTheProgramVersion) {
    const QString saved = ProgramVersion;
    // The version and title are set before the dialog opens. The window title is "About " plus the
    // application title, and the label is "Version: " plus the version.
    ProgramVersion = "1.2.3.4";
    SetApplicationTitle("Brevanto Vantermill");
    Modal().ThenOn<TAboutForm>([](TAboutForm& f) {
        EXPECT_EQ(f.windowTitle(), "About Brevanto Vantermill");
        EXPECT_EQ(f.Label1->text(), "Version: 1.2.3.4");
        EXPECT_EQ(f.AALabel1->Text(), "   Vantermill");
        EXPECT_EQ(f.size(), QSize(556, 405));
        f.Button1->click();
    });
    ShowAbout();
    EXPECT_EQ(Modal().Runs(), 1);
    // The globals are restored so later tests see their own values.
    ProgramVersion = saved;
    SetApplicationTitle(QString());
}

namespace {
class WhatsNewTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The three globals are saved by index, 0 to 2, and TearDown restores them by the same
        // indices.
        saved = {IniFileName, ExeDir, ProgramVersion};
        IniFileName = dir.filePath("Quellarium.ini");
        ExeDir = dir.path();
        ProgramVersion = "2.0.0.0";
        QFile tips(dir.filePath("Tips.rtf"));
        ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
        // The RTF holds a bold group and a paragraph end. The read-only rich edit shows only its
        // plain text, "Faster pages".
        tips.write("{\\rtf1\\ansi {\\b Faster} pages\\par}");
    }
    void TearDown() override {
        IniFileName = saved[0];
        ExeDir = saved[1];
        ProgramVersion = saved[2];
        ModalTest::TearDown();
    }
    QString StoredVersion() const { return TIniFile(IniFileName).ReadString("SYSTEM", "Version", "<none>"); }

    QTemporaryDir dir;
    QStringList saved;
};
} // namespace

TEST_F(WhatsNewTest, ShownOncePerVersionWhenTurnedOff) {
    // first start of this version: shown with the check box; turned off
    Modal().ThenOn<TTipsForm>([](TTipsForm& f) {
        EXPECT_EQ(f.windowTitle(), "What's New?");
        EXPECT_FALSE(f.CheckBox1->isHidden());
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_EQ(f.CheckBox1->text(), "Show this on startup");
        EXPECT_EQ(f.RichEdit1->toPlainText(), "Faster pages");
        EXPECT_TRUE(f.RichEdit1->isReadOnly());
        f.CheckBox1->setChecked(false);
        f.Button1->click();
    });
    ShowTips(true);
    EXPECT_EQ(StoredVersion(), "2.0.0.0");

    // The stored version now equals ProgramVersion, so a start-up call shows nothing and Runs
    // stays 1.
    ShowTips(true);  // next start: not shown
    EXPECT_EQ(Modal().Runs(), 1);

    // from the menu: shown, without the check box, and nothing written
    Modal().ThenOn<TTipsForm>([](TTipsForm& f) {
        EXPECT_TRUE(f.CheckBox1->isHidden());
        f.Button1->click();
    });
    // A call with false always shows the window, hides the check box and writes nothing.
    ShowTips(false);
    EXPECT_EQ(Modal().Runs(), 2);
}

TEST_F(WhatsNewTest, LeftCheckedItIsShownAgainAtTheNextStart) {
    TIniFile(IniFileName).WriteString("SYSTEM", "Version", "1.0.0.0");
    for (int start = 0; start < 2; ++start) {
        Modal().ThenOn<TTipsForm>([](TTipsForm& f) {
            EXPECT_FALSE(f.CheckBox1->isHidden());
            f.Button1->click();
        });
        ShowTips(true);
    }
    EXPECT_EQ(Modal().Runs(), 2);
    EXPECT_EQ(StoredVersion(), "1.0.0.0");
}

TEST_F(WhatsNewTest, WithoutTipsFileNothingIsShown) {
    // With no tips file, neither start-up nor menu calls show anything, and no version is stored.
    ASSERT_TRUE(QFile::remove(dir.filePath("Tips.rtf")));
    ShowTips(true);
    ShowTips(false);
    EXPECT_EQ(Modal().Runs(), 0);
    EXPECT_EQ(StoredVersion(), "<none>");
}
