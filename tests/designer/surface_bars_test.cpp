// The menu strip and the page's status bar on the design surface: a click on
// either opens its editor, the property grid is shown again after a change,
// and presses there neither select nor drag.

#include "tests/support/test_paths.h"
#include "tests/designer/surface_fixture.h"

#include <QtCore/QDir>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

class SurfaceBars : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        main->EditPageMenuBar = [this] {
            ++menuEdits;
            return menuChanges;
        };
        main->EditPageStatusBar = [this] {
            ++statusEdits;
            return statusChanges;
        };
        main->ValueEditShow = [this] { ++shows; };
    }
    void TearDown() override {
        main->EditPageMenuBar = nullptr;
        main->EditPageStatusBar = nullptr;
        main->ValueEditShow = nullptr;
        main->ValueEditCommit = nullptr;
        SurfaceTest::TearDown();
    }
    // A page with a menu item and a status panel: the strip and the status bar shown.
    void ShowBars() {
        if (!Page().MainMenu) Page().MainMenu = std::make_unique<TMenuItem>();
        Page().MainMenu->Add().Caption = QStringLiteral("&File");
        Page().RefreshMenuBar();
        Page().StatusPanels.push_back({taLeftJustify, QStringLiteral("Ready"), 80});
        Page().RefreshStatusBar();
        Surface().UpdateForm();
    }
    QRect MenuBar() { return Surface().ScrollBox1->geometry(); }
    QRect StatusBar() { return Page().statusBar()->geometry(); }

    int menuEdits = 0, statusEdits = 0, shows = 0;
    bool menuChanges = true, statusChanges = true;
};

TEST_F(SurfaceBars, AClickOnABarOpensItsEditorAndShowsThePropertiesAfterAChange) {
    ShowBars();
    ASSERT_TRUE(Surface().ScrollBox1->isVisibleTo(&Surface()));
    ASSERT_TRUE(Page().statusBar()->isVisibleTo(&Page()));
    EXPECT_EQ(Surface().PartAt(MenuBar().center()), TEditForm::TSurfacePart::MenuBar);
    EXPECT_EQ(Surface().PartAt(StatusBar().center()), TEditForm::TSurfacePart::StatusBar);
    EXPECT_EQ(Surface().PartAt(At(100, 100)), TEditForm::TSurfacePart::Page);

    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    Select({b}, b);
    shows = 0;
    Click(MenuBar().center());
    EXPECT_EQ(menuEdits, 1);
    EXPECT_EQ(shows, 1);
    Click(StatusBar().center());
    EXPECT_EQ(statusEdits, 1);
    EXPECT_EQ(shows, 2);
    // the bars are no part of the page: the selection stays, no band starts
    EXPECT_TRUE(b->Selected);
    EXPECT_EQ(Surface().MouseDownGraphic, -1);

    // an editor that changed nothing leaves the grid as it was
    menuChanges = statusChanges = false;
    Click(MenuBar().center());
    Click(StatusBar().center());
    EXPECT_EQ(menuEdits, 2);
    EXPECT_EQ(statusEdits, 2);
    EXPECT_EQ(shows, 2);
}

TEST_F(SurfaceBars, OnlyAWholeClickOnAShownBarCounts) {
    // without items and panels the bars are hidden: the page takes the press
    EXPECT_EQ(Surface().PartAt(QPoint(5, 2)), TEditForm::TSurfacePart::Page);
    Click(QPoint(5, 2));
    EXPECT_EQ(menuEdits + statusEdits, 0);

    ShowBars();
    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    // pressed on one bar, released elsewhere: no click, no drag
    Press(MenuBar().center());
    MoveTo(Centre(*b));
    Release(Centre(*b));
    Press(StatusBar().center());
    Release(MenuBar().center());
    EXPECT_EQ(menuEdits + statusEdits, 0);
    EXPECT_FALSE(b->Selected);
    // the right button opens nothing
    QTest::mouseClick(&Surface(), Qt::RightButton, {}, MenuBar().center());
    EXPECT_EQ(menuEdits, 0);
    // a value the property grid refuses cancels the click
    main->ValueEditCommit = [] { return false; };
    Click(MenuBar().center());
    Click(StatusBar().center());
    EXPECT_EQ(menuEdits + statusEdits, 0);
}

TEST_F(SurfaceBars, TheBarsArePaintedOnTheSurface) {
    ShowBars();
    const QImage shown = Surface().grab().toImage();
    EXPECT_EQ(shown.size(), Page().size());
    // the strip above the page ends in its white line; the status bar below
    // shows, not the page's background (between the grid's dots)
    const QColor page = shown.pixelColor(At(300 + 4, 300 + 4));
    EXPECT_EQ(shown.pixelColor(MenuBar().right() - 3, MenuBar().bottom()), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(StatusBar().center().x(), StatusBar().center().y()), page);
    EXPECT_TRUE(QDir().mkpath(QuellScreenshotDir()));
    shown.save(QuellScreenshotDir() + QStringLiteral("/surface_bars.png"));
}
