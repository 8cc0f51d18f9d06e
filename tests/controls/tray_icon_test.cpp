// The image list's tray icon, shown through a stand-in of the desktop's tray.

#include "controls/timer_image_list_controls.h"
#include "model/kinds/timer_image_list.h"
#include "tests/controls/control_fixture.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {
struct FakeTray : ITrayIcon {
    bool Visible = false;
    qint64 IconKey = 0;
    QString Tip;
    QStringList Messages;  // "title|text|timeout"
    void SetVisible(bool v) override { Visible = v; }
    void SetIcon(const QIcon& icon) override { IconKey = icon.cacheKey(); }
    void SetToolTip(const QString& t) override { Tip = t; }
    void ShowMessage(const QString& title, const QString& text, int timeout) override {
        Messages << QStringLiteral("%1|%2|%3").arg(title, text).arg(timeout);
    }
};

QImage Picture(const QColor& c) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}
} // namespace

class TrayIcons : public ControlTest {
protected:
    void SetUp() override {
        // Calls the base SetUp first so the page and loader exist before this fixture changes the
        // tray factory and the display name.
        ControlTest::SetUp();
        // The factory hands out FakeTrays and keeps a raw pointer to each in made, so a test can
        // count the trays made and call into them. The factory it replaces is kept in saved_ so
        // TearDown can put it back.
        saved_ = InstallTrayIconFactory([this] {
            auto tray = std::make_unique<FakeTray>();
            made.push_back(tray.get());
            return tray;
        });
        savedTitle_ = QGuiApplication::applicationDisplayName();
        // A fixed display name makes the balloon predictable: with no pictures, the balloon's
        // title and text both read "Shop", as the test at 102 expects.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Shop"));
    }
    void TearDown() override {
        // Puts back the factory and display name and clears IsDesigner and IsTestRun, which the
        // edit-mode test sets, so each later test starts from the defaults.
        InstallTrayIconFactory(saved_);
        QGuiApplication::setApplicationDisplayName(savedTitle_);
        IsDesigner = false;
        IsTestRun = false;
        ControlTest::TearDown();
    }
    // A list of three pictures (red, green, blue) wanting its tray icon.
    static TZxImageListBlock ThreePictures() {
        TZxImageListBlock b;
        b.Images.Images = {Picture(Qt::red), Picture(Qt::green), Picture(Qt::blue)};
        // Tray_Visible asks for a tray, but none is made until RunTrayStep runs.
        b.Tray_Visible = true;
        return b;
    }
    TZxImageList& ListOf(TZxObject& object) { return ControlOf<TZxImageList>(object); }
    // The cast holds only because every tray in these tests comes from the SetUp factory. With no
    // tray it yields nullptr.
    FakeTray* Tray(TZxImageList& list) { return static_cast<FakeTray*>(list.TrayIcon()); }

    // Non-owning: the factory hands each tray away in a unique_ptr, so a pointer here must not be
    // used after the list drops its tray.
    std::vector<FakeTray*> made;

private:
    TTrayIconFactory saved_;
    QString savedTitle_;
};

TEST_F(TrayIcons, NoTrayBeforeTheStepNorFromAVersion0Block) {
    auto object = Load(otImageList, ThreePictures());
    // A Load alone makes no tray; only RunTrayStep does.
    EXPECT_TRUE(made.empty());  // the block never makes one

    TZxImageListBlock old = ThreePictures();
    TMemoryStream s;
    // A version number of 0 comes first. Only the transparent colour and the pictures follow, with
    // no tray fields, so even after the step no tray is wanted.
    s.WriteInt32(0);
    TBlockWriter w(s);
    w.Color(old.TransparentColor);
    w.Pictures(old.Images, old.TransparentColor);
    // Rewinds so LoadFromStream reads from the version onward.
    s.SetPosition(0);
    TZxImageListBlock v0;
    ASSERT_TRUE(v0.LoadFromStream(s));
    auto fromV0 = Load(otImageList, v0);
    ListOf(*fromV0).RunTrayStep();
    EXPECT_TRUE(made.empty());
}

TEST_F(TrayIcons, WithoutPicturesTheApplicationIconAndTitleShow) {
    TZxImageListBlock b;
    b.Tray_Visible = true;
    // The timeout reaches the tray unchanged, as the last field of the message "Shop|Shop|3000".
    b.Tray_BalloonTimeout = 3000;
    auto object = Load(otImageList, b);
    object->Hint = QStringLiteral("Shop is open");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture(Qt::yellow))));
    auto& list = ListOf(*object);
    list.RunTrayStep();
    ASSERT_EQ(made.size(), 1u);
    FakeTray* tray = Tray(list);
    EXPECT_TRUE(tray->Visible);
    EXPECT_EQ(tray->IconKey, QApplication::windowIcon().cacheKey());
    // With no pictures there is no picture index to show, so TrayPicture is -1 and nothing
    // animates.
    EXPECT_EQ(list.TrayPicture(), -1);
    EXPECT_FALSE(list.TrayAnimating());
    EXPECT_EQ(tray->Tip, QStringLiteral("Shop is open"));
    EXPECT_EQ(tray->Messages, QStringList{QStringLiteral("Shop|Shop|3000")});
    // A second step shows no second balloon: the balloon comes once per load.
    list.RunTrayStep();  // once per load
    EXPECT_EQ(tray->Messages.size(), 1);
}

TEST_F(TrayIcons, AnIndexOutsideThePicturesIsStoredButNeverShown) {
    TZxImageListBlock b = ThreePictures();
    b.Tray_Animate = false;
    b.Tray_IconIndex = 1;
    auto object = Load(otImageList, b);
    auto& list = ListOf(*object);
    list.RunTrayStep();
    EXPECT_EQ(list.TrayPicture(), 1);
    // With three pictures, index 5 is stored in the block but not shown, so the shown picture
    // stays 1. Setting 2 then shows 2.
    list.TraySetIconIndex(5);
    EXPECT_EQ(static_cast<TZxImageListBlock&>(*object->Properties).Tray_IconIndex, 5);
    EXPECT_EQ(list.TrayPicture(), 1);
    list.TraySetVisible(true);
    EXPECT_EQ(list.TrayPicture(), 1);
    list.TraySetIconIndex(2);
    EXPECT_EQ(list.TrayPicture(), 2);
    list.TraySetVisible(false);
    // Hiding the tray destroys it, so TrayIcon returns nullptr and a later balloon call has
    // nothing to show on.
    EXPECT_EQ(list.TrayIcon(), nullptr);
    list.TrayShowBalloonHint();  // without a tray: nothing
}

TEST_F(TrayIcons, AnimationIntervalIsNeverBelowOne) {
    TZxImageListBlock b = ThreePictures();
    b.Tray_AnimateInterval = 0;
    auto object = Load(otImageList, b);
    auto& list = ListOf(*object);
    list.RunTrayStep();
    EXPECT_TRUE(list.TrayAnimating());
    // The block keeps the 0 it read, but the timer runs at 1.
    EXPECT_EQ(list.TrayAnimationInterval(), 1);
    auto& block = static_cast<TZxImageListBlock&>(*object->Properties);
    EXPECT_EQ(block.Tray_AnimateInterval, 0);  // the block keeps what it read
    // A setter clamps before storing, so -5 is stored in the block as 1.
    list.TraySetAnimateInterval(-5);
    EXPECT_EQ(block.Tray_AnimateInterval, 1);
    list.TraySetAnimateInterval(250);
    EXPECT_EQ(list.TrayAnimationInterval(), 250);
    list.TraySetAnimate(false);
    EXPECT_FALSE(list.TrayAnimating());
}

TEST_F(TrayIcons, AClickIsMouseDownClickMouseUp) {
    auto object = Load(otImageList, ThreePictures());
    auto& list = ListOf(*object);
    QStringList calls;
    list.OnMouseDown = [&](QWidget*) { calls << "down"; };
    list.OnClick = [&](QWidget*) { calls << "click"; };
    list.OnMouseUp = [&](QWidget*) { calls << "up"; };
    list.RunTrayStep();
    ASSERT_EQ(made.size(), 1u);
    // One tray click yields three handler calls in this order: down, click, up.
    made[0]->OnClick();
    EXPECT_EQ(calls, (QStringList{"down", "click", "up"}));

    // click actions that free the object end the click there
    calls.clear();
    list.OnClick = [&](QWidget*) {
        calls << "click";
        // Frees the object from inside its own click handler. The click stops there, so "up" is
        // never recorded.
        object.reset();
    };
    made[0]->OnClick();
    EXPECT_EQ(calls, (QStringList{"down", "click"}));
}

TEST_F(TrayIcons, EditModeNeverMakesATrayButATestRunDoes) {
    // In designer mode no tray is made even after the step. Setting IsTestRun on top of it brings
    // the tray back.
    IsDesigner = true;
    auto designed = Load(otImageList, ThreePictures(), {0, 0, 24, 24}, true);
    ListOf(*designed).RunTrayStep();
    EXPECT_TRUE(made.empty());
    IsTestRun = true;
    auto tested = Load(otImageList, ThreePictures());
    ListOf(*tested).RunTrayStep();
    EXPECT_EQ(made.size(), 1u);
}
