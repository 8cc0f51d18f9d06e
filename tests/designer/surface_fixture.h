#pragma once
// The design surface in the running main window: objects placed on the
// edited page, points on the surface, and mouse and key helpers.

#include "designer/edit_form.h"
#include "designer/menu_strip.h"
#include "designer/object_palette.h"
#include "designer/surface_geometry.h"
#include "controls/object_control.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/designer/designer_fixture.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

class SurfaceTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        GridSizeX = GridSizeY = 8;
        SnapToGrid = true;
        ASSERT_TRUE(main->EditForm().isVisible());
    }
    void TearDown() override {
        KeepSurfaceSelection = false;
        DesignerTest::TearDown();
    }
    TZentrixForm& Page() { return main->ZentrixForm(); }
    TEditForm& Surface() { return main->EditForm(); }
    TZxObject& Root() { return *Page().PanelObject; }
    QTreeWidgetItem* NodeOf(const TZxObject& o) { return static_cast<QTreeWidgetItem*>(const_cast<void*>(o.TreeNode)); }

    // An object of the kind at bounds in parent (the page root by default),
    // with its tree node, as the page would hold it after loading.
    TZxObject* Add(TObjectType kind, const QRect& bounds, TZxObject* parent = nullptr) {
        TZxObject* p = parent ? parent : &Root();
        TZxObject* o = AddNewZxObject(p, kind, bounds.x(), bounds.y(), Page());
        EXPECT_TRUE(o && o->ObjectControl);
        TEditForm::SetObjectBounds(*o, bounds);
        main->ShowZxObjectSubTreeNode(main->PageNode(0), Root());
        Surface().DoRefresh();
        return o;
    }
    // A point of the page root's client area on the surface.
    QPoint At(int x, int y) {
        auto* control = dynamic_cast<TObjectControl*>(Root().ObjectControl.data());
        return control->ChildParent()->mapTo(&Page(), QPoint(x, y));
    }
    QPoint Centre(const TZxObject& o) { return Surface().ObjectBounds(o).center(); }
    QPoint Handle(const TZxObject& o, int h) { return HandleCentre(Surface().ObjectBounds(o), h); }

    void Click(const QPoint& p, Qt::KeyboardModifiers m = {}) { QTest::mouseClick(&Surface(), Qt::LeftButton, m, p); }
    void Press(const QPoint& p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(&Surface(), Qt::LeftButton, m, p); }
    void MoveTo(const QPoint& p) { QTest::mouseMove(&Surface(), p); }
    void Release(const QPoint& p, Qt::KeyboardModifiers m = {}) {
        QTest::mouseRelease(&Surface(), Qt::LeftButton, m, p);
    }
    void Key(int key, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(main->Edit2, static_cast<Qt::Key>(key), m);
    }
    // Sets the Selected flags and moves the tree to focused, as a selection
    // made on the surface does.
    void Select(std::initializer_list<TZxObject*> objects, TZxObject* focused) {
        main->UnselectZxObjects();
        for (TZxObject* o : objects) o->Selected = true;
        KeepSurfaceSelection = true;
        main->TreeView1->setCurrentItem(NodeOf(*focused));
        KeepSurfaceSelection = false;
    }
    QStringList Names(const TZxObject& parent) const {
        QStringList names;
        for (const auto& c : parent.Objects) names << c->ObjectName;
        return names;
    }
    QStringList NodeTexts(QTreeWidgetItem* node) const {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
        return texts;
    }
    QStringList SelectedNames() const {
        QStringList names;
        std::function<void(const TZxObject&)> walk = [&](const TZxObject& o) {
            for (const auto& c : o.Objects) {
                if (c->Selected) names << c->ObjectName;
                walk(*c);
            }
        };
        walk(*main->ZentrixForm().PanelObject);
        return names;
    }
    // The main window's own palette in the tool bar.
    TObjectPalette& Palette() { return *main->PageScroller1; }
    void Arm(TObjectType kind) {
        ASSERT_NE(Palette().Button(kind), nullptr);
        Palette().Button(kind)->setChecked(true);
        ASSERT_EQ(Palette().ArmedKind(), kind);
    }
};
