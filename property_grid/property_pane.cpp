/*
 * Builds the inspector's rows for the project tree's selection and shows them in the grid.
 * ShowProperties picks the level from the selected node, resets the group anchors and appends the
 * rows of that level's groups. It then greys the rows a web page cannot use, puts each group's
 * icon on its anchor row and hands the list to the grid. UpdateValueEdit is the main window's
 * commit hook, and InstallPropertyInspector wires all four hooks to one inspector that is a child
 * of the main window.
 */
#include "property_grid/property_pane.h"

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "property_grid/group_icons.h"
#include "property_grid/pages/kind_page.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <map>
#include <memory>

QString ColorRowText(int32_t color) { return GetColorName(color); }

// With entries the marker is bracketed, so marker "Items" gives "[Items]"; without entries the
// text is "[None]" whatever the marker.
QString CollectionRowText(bool hasEntries, const QString& marker) {
    return hasEntries ? QStringLiteral("[%1]").arg(marker) : QStringLiteral("[None]");
}

TPropertyInspector::TPropertyInspector(TMainForm& main) : QObject(&main), main_(main) {
    grid_ = new TPropertyGrid(main.ValueEdit);
    auto* layout = new QVBoxLayout(main.ValueEdit);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Images the main image list holds come from it directly; others are drawn once and cached.
    // The cache sits behind a shared_ptr so every copy std::function makes of this lambda shares
    // one map.
    grid_->IconOf = [&main, groups = std::make_shared<std::map<int, QIcon>>()](int image) {
        QIcon icon = main.ImageList2.Icon(image);
        if (!icon.isNull()) return icon;
        auto [at, added] = groups->try_emplace(image);
        if (added) at->second = DrawGroupIcon(image);
        return at->second;
    };
    // Stays hidden until ShowProperties has rows for a level.
    grid_->hide();
}

TPropertyInspector::~TPropertyInspector() = default;

TPropertyInspector* InstallPropertyInspector(TMainForm& main) {
    auto* inspector = new TPropertyInspector(main);
    // The hooks capture the raw pointer; the inspector is a QObject child of main, so it lives as
    // long as the window that calls them.
    main.ValueEditShow = [inspector] { inspector->ShowProperties(); };
    main.ValueEditCommit = [inspector] { return inspector->UpdateValueEdit(); };
    main.EditPageMenuBar = [inspector, &main] { return inspector->EditPageMenuBar(main.ZentrixForm()); };
    main.EditPageStatusBar = [inspector, &main] { return inspector->EditPageStatusBar(main.ZentrixForm()); };
    return inspector;
}

TZentrixForm& TPropertyInspector::page() { return main_.ZentrixForm(); }

void TPropertyInspector::resetAnchors() {
    // Every anchor starts at kNoAnchor, so a group the new page does not build keeps an
    // out-of-range number instead of the previous page's row.
    for (int* anchor : {&AlignRow, &CursorRow, &LocationRow, &ActionRow, &CustomEventRow, &VariableRow, &SecurityRow,
                        &DatabaseRow, &WebRow, &FormPanelRow, &AlphaRow, &FormMenuBarRow, &FontEffectRow, &ShapeRow,
                        &TrayIconRow})
        *anchor = kNoAnchor;
}

void TPropertyInspector::setEditChanged() { main_.SetEditChanged(true); }

void TPropertyInspector::setProjectChanged() { main_.SetProjectChanged(true); }

void TPropertyInspector::refresh() { main_.EditForm().DoRefresh(); }

void TPropertyInspector::ShowProperties() {
    // Showing already set means the main window is clearing the grid: no node is taken, the level
    // stays -1 and the grid is emptied. Showing is reset at the end either way.
    const bool clearing = main_.Showing;
    main_.Showing = true;
    grid_->hide();
    resetAnchors();
    level_ = -1;
    object_ = nullptr;
    TRows rows;
    QTreeWidgetItem* node = clearing ? nullptr : main_.TreeView1->currentItem();
    const int level = node ? TMainForm::NodeLevel(node) : -1;
    if (level == 0) {
        level_ = 0;
        showProjectProperties(rows);
        showObjectAction(rows, nullptr, true);
        showCustomEventsProperties(rows, &Project.CustomEvents, true);
    } else if (level == 1 && main_.EditedPage() && TMainForm::NodePage(node) == main_.EditedPage() &&
               page().PanelObject) {
        level_ = 1;
        showFormProperties(rows);
        showObjectCursor(rows, *page().PanelObject);
        showObjectLocation(rows, nullptr);
        showObjectAction(rows, nullptr, false);
        showCustomEventsProperties(rows, &page().CustomEvents, false);
    } else if (level >= 2 && TMainForm::NodeObject(node)) {
        level_ = level;
        object_ = TMainForm::NodeObject(node);
        showObjectName(rows, *object_);
        // The kind page is fully built before it replaces kindPage_, and is kept there because the
        // rows its builder appends refer to it.
        if (TKindPageBuilder builder = KindPageBuilder(object_->ObjectType); builder && object_->Properties) {
            auto kindPage = std::make_unique<TKindPage>(*this, *object_, rows);
            builder(*kindPage);
            kindPage_ = std::move(kindPage);
        }
        showObjectGroups(rows, *object_);
    }
    if (level_ >= 0) {
        // rows a web page cannot use offer nothing
        for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
            // object_ is null on levels 0 and 1, where GetPropertyEnabled decides by row number
            // alone. A greyed row loses its button and list through Enabled and can no longer be
            // typed.
            if (GetPropertyEnabled(object_, n)) continue;
            TPropertyRow& row = rows[static_cast<size_t>(n - 1)];
            row.Enabled = false;
            row.ReadOnly = true;
            row.EditStyle = TEditStyle::Plain;
        }
        // the first row of each group carries the group's icon, row 1 the
        // selected node's own icon
        const std::pair<int, int> groupIcons[] = {
            {AlphaRow, 4}, {LocationRow, 5}, {ActionRow, 6}, {CustomEventRow, ActionRow > 1000 ? 6 : -1},
            {FormMenuBarRow, 7}, {CursorRow, 8}, {AlignRow, 9}, {FormPanelRow, 22}, {ShapeRow, 22},
            {DatabaseRow, 29}, {WebRow, 69}, {SecurityRow, 24}, {VariableRow, 70}, {FontEffectRow, 26},
            {TrayIconRow, 101}};
        // Anchors left at kNoAnchor fall outside 1..size and are skipped. The custom-event group
        // gets image 6 only when ActionRow is above 1000, that is, when the page has no action
        // group; otherwise -1 leaves it without an icon.
        for (const auto& [anchor, image] : groupIcons)
            if (anchor >= 1 && anchor <= static_cast<int>(rows.size())) rows[static_cast<size_t>(anchor - 1)].Icon = image;
        // Set after the group icons, so the node's own image wins when row 1 is also a group's
        // first row.
        if (!rows.empty()) rows.front().Icon = TMainForm::NodeImage(node);
        grid_->ShowRows(std::move(rows));
        grid_->show();
        grid_->viewport()->update();
    } else {
        grid_->ShowRows({});
    }
    main_.Showing = false;
}

bool TPropertyInspector::UpdateValueEdit() {
    // A hidden, empty grid has nothing to commit, which counts as success for the caller.
    if (!grid_->isVisible() && grid_->Model().RowCount() == 0) return true;
    return grid_->CommitEdit();
}
