// The object palette: its buttons, arming a kind and the kinds a project offers.

#include "designer/kind_icons.h"
#include "designer/object_palette.h"
#include "model/kind_block.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <set>

namespace {
// Builds a bare project that differs only in the two fields DoPalette reads in these tests; every
// other field keeps its default.
TZentrixProject ProjectOf(TApplicationType type, int32_t detail = 0) {
    TZentrixProject project;
    project.ApplicationType = type;
    project.ApplicationTypeDetail = detail;
    return project;
}

// Collects the kinds whose buttons are not hidden, walking PaletteEntries so the result can be
// compared as a set against the kinds a project type should offer.
std::set<TObjectType> ShownKinds(const TObjectPalette& palette) {
    std::set<TObjectType> shown;
    for (const TPaletteEntry& e : PaletteEntries())
        if (!palette.Button(e.Kind)->isHidden()) shown.insert(e.Kind);
    return shown;
}
} // namespace

TEST(ObjectPalette, OneNamedButtonPerKindButTheTabSheet) {
    TObjectPalette palette;
    std::set<TObjectType> kinds;
    for (const TPaletteEntry& e : PaletteEntries()) kinds.insert(e.Kind);
    EXPECT_EQ(kinds.size(), PaletteEntries().size()) << "no kind twice";
    // One entry per object kind except the tab sheet, so there are kObjectTypeCount - 1 entries.
    EXPECT_EQ(kinds.size(), size_t(kObjectTypeCount - 1));
    EXPECT_EQ(kinds.count(otTabSheet), 0u);
    EXPECT_EQ(palette.Button(otTabSheet), nullptr);

    // Only buttons whose object name starts with ToolButton_ are counted, which includes the
    // select arrow as well as every kind's button.
    const auto buttons = palette.ToolBar2->findChildren<QToolButton*>(QRegularExpression("^ToolButton_"));
    ASSERT_EQ(buttons.size(), qsizetype(kObjectTypeCount));  // the arrow and 71 kinds
    EXPECT_EQ(palette.ToolButton_Select->toolTip(), "");
    struct Named {
        TObjectType kind;
        const char* name;
        const char* hint;
    };
    for (const Named& n : {Named{otStandardButton, "ToolButton_StandardButton", "Add Button"},
                           Named{otSimpleText, "ToolButton_SimpleText", "Add Label"},
                           Named{otLabel, "ToolButton_Label", "Add FadeLabel"},
                           Named{otRepExpr, "ToolButton_RepExpr", "Add RepSUM (Report)"},
                           Named{otPanel, "ToolButton_Panel", "Add Panel (Container)"}}) {
        QToolButton* b = palette.Button(n.kind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), n.name);
        EXPECT_EQ(b->toolTip(), n.hint);
        // Every kind button is 31 pixels wide; the scroll test below relies on that width for its
        // step size.
        EXPECT_EQ(b->size(), QSize(31, 30));
        EXPECT_EQ(b->iconSize(), QSize(24, 24));
    }
    // The entry order sets the order of the buttons on the tool bar, from the panel first to the
    // report container last.
    EXPECT_EQ(PaletteEntries().front().Kind, otPanel);
    EXPECT_EQ(PaletteEntries().back().Kind, otRepContainer);
}

TEST(ObjectPalette, ArmsOneKindAtATimeUntilTheArrowIsPushedAgain) {
    TObjectPalette palette;
    palette.show();
    EXPECT_TRUE(palette.ToolButton_Select->isChecked());
    EXPECT_EQ(palette.ArmedKind(), std::nullopt) << "the arrow selects";

    // Clicking a kind arms it and releases the arrow; clicking another kind moves the armed state,
    // so only one button is ever checked at a time.
    palette.Button(otEdit)->click();
    EXPECT_EQ(palette.ArmedKind(), otEdit);
    palette.Button(otTimer)->click();
    EXPECT_EQ(palette.ArmedKind(), otTimer);
    EXPECT_FALSE(palette.Button(otEdit)->isChecked());
    EXPECT_FALSE(palette.ToolButton_Select->isChecked());

    palette.PushSelect();  // after an add
    EXPECT_EQ(palette.ArmedKind(), std::nullopt);
    EXPECT_FALSE(palette.Button(otTimer)->isChecked());
}

TEST(ObjectPalette, WebProjectsShowOnlyTheKindsWithAWebCounterpart) {
    TObjectPalette palette;
    palette.resize(400, palette.height());
    palette.show();
    // The palette is armed and scrolled first, so the checks below can show that DoPalette resets
    // both the armed kind and the scroll position.
    palette.Button(otTimer)->click();
    palette.ScrollSteps(2);

    palette.DoPalette(ProjectOf(atWebStandAlone));
    const std::set<TObjectType> web = {
        otStandardButton, otSimpleText, otImage, otBevel, otEdit, otCheckBox, otRadioButton, otListBox,
        otComboBox, otMemo, otDBQuery, otDBTable, otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo,
        otDBListBox, otDBComboBox, otDBRadioGroup, otDBCheckBox, otDBLookupListBox, otDBLookupComboBox,
        otDBImage, otDBChart};
    EXPECT_EQ(ShownKinds(palette), web);
    EXPECT_EQ(palette.ArmedKind(), std::nullopt) << "DoPalette pushes the arrow down";
    EXPECT_EQ(palette.ScrollPosition(), 0) << "and scrolls back to the start";

    // ApplicationTypeDetail 2 under atNormal shows every button again, as does a plain atNormal
    // project.
    palette.DoPalette(ProjectOf(atNormal, 2));  // a CD menu shows everything again
    EXPECT_EQ(ShownKinds(palette).size(), PaletteEntries().size());
    palette.DoPalette(ProjectOf(atNormal));
    EXPECT_EQ(ShownKinds(palette).size(), PaletteEntries().size());
}

// A step is four buttons of 31 pixels: one step gives 4 * 31 = 124, two more give 372, one back
// gives 248, and going five back stops at 0 rather than going negative.
TEST(ObjectPalette, ScrollsFourButtonsAStepWithinTheToolBar) {
    TObjectPalette palette;
    palette.resize(400, palette.height());
    palette.show();
    // Lets the shown widget finish its layout before scrolling, so the tool bar has its real
    // width.
    QCoreApplication::processEvents();
    palette.ScrollSteps(1);
    EXPECT_EQ(palette.ScrollPosition(), 124);
    palette.ScrollSteps(2);
    EXPECT_EQ(palette.ScrollPosition(), 372);
    palette.ScrollSteps(-1);
    EXPECT_EQ(palette.ScrollPosition(), 248);
    palette.ScrollSteps(-5);
    EXPECT_EQ(palette.ScrollPosition(), 0);
    // A step count far past the end is clamped, leaving the position above the last checked value
    // and below the tool bar's width.
    palette.ScrollSteps(1000);
    // clamped at the end of the tool bar
    EXPECT_LT(palette.ScrollPosition(), palette.ToolBar2->width());
    EXPECT_GT(palette.ScrollPosition(), 372);
}

TEST(KindIcons, EveryKindAndProjectKindHasAPictureOfItsOwn) {
    std::set<QByteArray> seen;
    // Converting to ARGB32 first makes two identical pictures give identical bytes whatever format
    // each pixmap was stored in.
    auto bytes = [](const QPixmap& p) {
        const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
        return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    };
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const QPixmap p = ObjectKindPixmap(TObjectType(k), 24);
        ASSERT_EQ(p.size(), QSize(24, 24));
        const QImage image = p.toImage();
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 20) << ObjectTypeName(TObjectType(k)).toStdString() << " is drawn";
        EXPECT_TRUE(seen.insert(bytes(p)).second) << ObjectTypeName(TObjectType(k)).toStdString() << " looks like another kind";
    }
    // Project kind icons 0 to 5 are 32 by 32 and join the same set, so they must also differ from
    // every object kind icon.
    for (int icon = 0; icon <= 5; ++icon) {
        const QPixmap p = ProjectKindPixmap(icon);
        ASSERT_EQ(p.size(), QSize(32, 32));
        EXPECT_TRUE(seen.insert(bytes(p)).second) << "project kind " << icon;
    }
    EXPECT_TRUE(ProjectKindPixmap(6).isNull()) << "a missing icon key shows no icon";
    EXPECT_TRUE(ProjectKindPixmap(-1).isNull());
}
