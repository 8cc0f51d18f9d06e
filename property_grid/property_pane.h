#pragma once
// The property inspector: the grid under the project tree of the designer's
// main window, showing the properties of the tree's selected node: the
// project (level 0), the edited page (level 1) or one of its objects (level 2
// and deeper). The grid is rebuilt on every selection from the page's row
// lists; typed values are applied to the project, the page form, the object
// record and its live control at once, numbers when their cell is left, and
// button rows open the editors. In web projects the rows a web page cannot
// use are greyed.
//
// The main window knows the grid only through its hooks (ValueEditShow,
// ValueEditCommit, and the page's bar editors EditPageMenuBar and
// EditPageStatusBar); InstallPropertyInspector fills them.

#include "property_grid/property_grid.h"

#include <QtCore/QObject>
#include <memory>
#include <vector>

class TMainForm;
class TKindPage;
class TZentrixForm;
class QTreeWidgetItem;
struct TZxObject;
struct TZxActions;
struct TZxActionsGroup;

// The anchor of a row group that the shown page does not have.
constexpr int kNoAnchor = 10000;

class TPropertyInspector : public QObject {
    Q_OBJECT
public:
    explicit TPropertyInspector(TMainForm& main);
    ~TPropertyInspector() override;

    TPropertyGrid& Grid() { return *grid_; }
    TPropertyModel& Model() { return grid_->Model(); }

    // Rebuilds the grid for the tree's selection; while the main window
    // clears the grid (Showing set), empties and hides it.
    void ShowProperties();
    // Commits the cell being edited; false when its number was refused.
    bool UpdateValueEdit();
    // False for a row a web page cannot use; object is null on the project
    // and page levels. Keyed by the row numbers of the shown page.
    bool GetPropertyEnabled(const TZxObject* object, int index) const;

    // The first row of each row group of the shown page, or kNoAnchor.
    int AlignRow = kNoAnchor, CursorRow = kNoAnchor, LocationRow = kNoAnchor, ActionRow = kNoAnchor,
        CustomEventRow = kNoAnchor, VariableRow = kNoAnchor, SecurityRow = kNoAnchor, DatabaseRow = kNoAnchor,
        WebRow = kNoAnchor, FormPanelRow = kNoAnchor, AlphaRow = kNoAnchor, FormMenuBarRow = kNoAnchor,
        FontEffectRow = kNoAnchor, ShapeRow = kNoAnchor, TrayIconRow = kNoAnchor;
    // The colours the swatches of the text effect's "GradientColor" and
    // "ShadowColor" rows show.
    TColor FontEffectGradientColor = 0, FontEffectShadowColor = 0;

    // The level of the shown page (-1 none) and its object, if any.
    int Level() const { return level_; }
    TZxObject* ShownObject() const { return object_; }

    // The menu and status-bar editors on the page (its rows and clicks on
    // the surface's bars open them); True when they changed it (the page is
    // then marked changed and the surface updated).
    bool EditPageMenuBar(TZentrixForm& form);
    bool EditPageStatusBar(TZentrixForm& form);

private:
    // The kind pages apply through the inspector's changed marks and repaint.
    friend class TKindPage;
    using TRows = std::vector<TPropertyRow>;
    TZentrixForm& page();
    void resetAnchors();
    // The row number the next appended row gets.
    static int nextRow(const TRows& rows) { return static_cast<int>(rows.size()) + 1; }
    void setEditChanged();
    void setProjectChanged();
    void refresh();

    // project_page.cpp
    void showProjectProperties(TRows& rows);
    // page_page.cpp
    void showFormProperties(TRows& rows);
    void showFormPanelProperties(TRows& rows);
    void showFormAlphaProperties(TRows& rows);
    void showFormMenuBarProperties(TRows& rows);
    void applyPageSettings();
    // object_groups.cpp
    void showObjectName(TRows& rows, TZxObject& object);
    void showPageName(TRows& rows);
    void showObjectAlign(TRows& rows, TZxObject& object);
    void showObjectCursor(TRows& rows, TZxObject& object);
    void showObjectLocation(TRows& rows, TZxObject* object);
    void showObjectAction(TRows& rows, TZxObject* object, bool project);
    void showCustomEventsProperties(TRows& rows, TZxActionsGroup* group, bool project);
    TPropertyRow actionRow(const QString& key, TZxActions& list, const QString& caption, bool project);
    void showObjectGroups(TRows& rows, TZxObject& object);

    TMainForm& main_;
    TPropertyGrid* grid_;
    int level_ = -1;
    TZxObject* object_ = nullptr;
    // The shown object's kind page; its rows refer to it until the next rebuild.
    std::unique_ptr<TKindPage> kindPage_;
};

// Makes the inspector, places its grid in the main window and installs the
// main window's hooks. The main window owns it.
TPropertyInspector* InstallPropertyInspector(TMainForm& main);

// The text of a colour row, a font row, a picture row and a collection row.
QString ColorRowText(int32_t color);
QString CollectionRowText(bool hasEntries, const QString& marker);
