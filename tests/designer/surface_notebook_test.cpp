// Tab notebooks on the design surface: "New TabSheet", the sheet a selection
// brings forward (from the tree and from a press on a tab), and objects
// added onto a notebook.

#include "tests/support/test_paths.h"
#include "controls/container_controls.h"
#include "model/kinds/containers.h"
#include "tests/designer/surface_fixture.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>

namespace {
class SurfaceNotebook : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        notebook = Add(otTabNotebook, QRect(40, 40, 320, 200));
    }
    TZxTabNotebook& Control() { return *dynamic_cast<TZxTabNotebook*>(ObjectControlOf(*notebook)); }
    // "New TabSheet" with the object's node selected; the sheet added, if any.
    TZxObject* NewSheet(TZxObject& selected) {
        main->TreeView1->setCurrentItem(NodeOf(selected));
        const size_t before = notebook->Objects.size();
        main->NewTabSheet1Click();
        return notebook->Objects.size() > before ? notebook->Objects.back().get() : nullptr;
    }
    TZxObject* Shown() {
        QWidget* current = Control().PageControl().currentWidget();
        for (auto& sheet : notebook->Objects)
            if (ObjectControlOf(*sheet) == dynamic_cast<TObjectControl*>(current)) return sheet.get();
        return nullptr;
    }
    // The centre of the notebook's tab i on the surface.
    QPoint Tab(int i) {
        QTabBar* tabs = Control().PageControl().tabBar();
        return tabs->mapTo(&Page(), tabs->tabRect(i).center());
    }
    TZxObject* notebook = nullptr;
};
} // namespace

TEST_F(SurfaceNotebook, NewTabSheetAddsASheetToTheSelectedNotebookOrTheSelectedSheets) {
    TZxObject* button = Add(otStandardButton, QRect(400, 40, 97, 25));
    // the popup shows the command for notebooks and sheets only
    const auto offered = [&](TZxObject& o) {
        main->TreeView1->setCurrentItem(NodeOf(o));
        main->Edit1Click();
        return main->NewTabSheet1->isVisible() && main->NewTabSheetSeparator1->isVisible();
    };
    EXPECT_TRUE(offered(*notebook));
    EXPECT_FALSE(offered(*button));
    EXPECT_EQ(NewSheet(*button), nullptr);

    main->SetEditChanged(false);
    TZxObject* first = NewSheet(*notebook);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ObjectType, otTabSheet);
    // it shows its name on its tab, is selected in the tree and in the page
    EXPECT_EQ(static_cast<TZxTabSheetBlock&>(*first->Properties).Caption, first->ObjectName);
    ASSERT_EQ(Control().PageControl().count(), 1);
    EXPECT_EQ(Control().PageControl().tabText(0), first->ObjectName);
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*first));
    EXPECT_EQ(NodeOf(*first)->parent(), NodeOf(*notebook));
    EXPECT_EQ(SelectedNames(), QStringList{first->ObjectName});
    EXPECT_TRUE(Page().DataChanged);
    EXPECT_TRUE(offered(*first));

    // from a selected sheet the sheet goes to its notebook, and is shown
    TZxObject* second = NewSheet(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->ObjectName, first->ObjectName);
    EXPECT_EQ(Names(*notebook), (QStringList{first->ObjectName, second->ObjectName}));
    EXPECT_EQ(NodeTexts(NodeOf(*notebook)), Names(*notebook));
    EXPECT_EQ(Control().TabImages().size(), 2);  // its tab icons were rebuilt
    EXPECT_EQ(Shown(), second);

    Add(otStandardButton, QRect(16, 16, 97, 25), second);
    main->TreeView1->setCurrentItem(NodeOf(*second));
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(Surface().grab().save(QuellScreenshotDir() + QStringLiteral("/surface_notebook.png")));
}

TEST_F(SurfaceNotebook, SelectingAnObjectOnAHiddenSheetShowsThatSheet) {
    TZxObject* first = NewSheet(*notebook);
    TZxObject* second = NewSheet(*notebook);
    ASSERT_TRUE(first && second);
    TZxObject* box = Add(otGroupBox, QRect(8, 8, 200, 120), first);
    TZxObject* button = Add(otStandardButton, QRect(8, 8, 97, 25), box);
    main->TreeView1->setCurrentItem(NodeOf(*second));
    ASSERT_EQ(Shown(), second);
    EXPECT_TRUE(Surface().GetControlZxObjectVisibleRect(*button).isEmpty());

    // the button sits in a group box on the first sheet
    main->TreeView1->setCurrentItem(NodeOf(*button));
    EXPECT_EQ(Shown(), first);
    EXPECT_FALSE(Surface().GetControlZxObjectVisibleRect(*button).isEmpty());
    EXPECT_EQ(Surface().GetTopObject(Centre(*button).x(), Centre(*button).y()), button);
}

TEST_F(SurfaceNotebook, APressOnATabOfTheSelectedNotebookShowsItsSheet) {
    TZxObject* first = NewSheet(*notebook);
    TZxObject* second = NewSheet(*notebook);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Shown(), second);

    // an unselected notebook is selected first; its page stays
    main->TreeView1->setCurrentItem(main->PageNode(0));
    Click(Tab(0));
    EXPECT_EQ(SelectedNames(), QStringList{notebook->ObjectName});
    EXPECT_EQ(Shown(), second);

    Click(Tab(0));
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(SelectedNames(), QStringList{notebook->ObjectName});
    Click(Tab(1));
    EXPECT_EQ(Shown(), second);
}

TEST_F(SurfaceNotebook, ObjectsAddedOntoANotebookGoIntoItsShownSheetOrBesideIt) {
    TZxObject* sheet = NewSheet(*notebook);
    ASSERT_NE(sheet, nullptr);
    Arm(otStandardButton);
    Click(Surface().ObjectBounds(*sheet).topLeft() + QPoint(40, 40));
    ASSERT_EQ(sheet->Objects.size(), 1u);
    EXPECT_EQ(NodeOf(*sheet->Objects[0])->parent(), NodeOf(*sheet));

    // the tab strip beside the tabs is the notebook's own body: the new
    // object goes to the notebook's container, never into the notebook
    const size_t before = Root().Objects.size();
    Arm(otStandardButton);
    Click(QPoint(Surface().ObjectBounds(*notebook).right() - 20, Tab(0).y()));
    EXPECT_EQ(notebook->Objects.size(), 1u);
    ASSERT_EQ(Root().Objects.size(), before + 1);
    EXPECT_EQ(Root().Objects.back()->ObjectType, otStandardButton);
}
