/*
 * Builds the two pages of the main window's right sidebar and wires them to the main window: a
 * tree over the project file's folder, and an icon list of form templates. The tree lists a folder
 * only when it is first expanded. Each sub-folder gets a placeholder child so that it can be
 * opened, and the first expansion replaces that child with the real listing. A node's facts live
 * in item data roles that addNode writes and Info reads back, and the delegate and drag code read
 * the same roles. ShellTree, TemplatesList and LoadRightSidebar find the widgets only after
 * InstallRightSidebar has put them into the tab widget.
 */
#include "designer/right_sidebar.h"

#include "designer/edit_form.h"
#include "designer/file_drop.h"
#include "designer/form_templates.h"
#include "designer/main_form.h"
#include "model/globals.h"
#include "model/paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QMimeDatabase>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>

#include <utility>

namespace {
// Roles start at Qt::UserRole. kHasInfoRole marks a real node, so a folder's placeholder child,
// which carries none of these roles, reads as empty through Info and is painted plainly.
enum TRole { kPathRole = Qt::UserRole, kFolderRole, kLoadedRole, kTypeRole, kHasInfoRole };

// Files show their type in italics after the name; the project file is
// drawn in bold italic blue with "  [Project File]".
class TShellTreeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Folders, placeholders and selected or focused rows use the standard painting. Only
        // unselected file rows get the custom name-and-type text.
        const bool plain = !index.data(kHasInfoRole).toBool() || index.data(kFolderRole).toBool() ||
                           (option.state & (QStyle::State_Selected | QStyle::State_HasFocus));
        if (plain) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the background and icon with the text removed. The text rectangle is
        // then measured with the name put back, so the hand-drawn text lands where the style would
        // have put it.
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString name = o.text;
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);  // background and icon
        o.text = name;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
        // The node counts as the project file when its stored absolute path equals
        // ProjectFileName, ignoring case.
        const bool project =
            index.data(kPathRole).toString().compare(ProjectFileName, Qt::CaseInsensitive) == 0;
        painter->save();
        QFont f = o.font;
        int x = textRect.left() + 2;
        if (project) {
            f.setBold(true);
            f.setItalic(true);
            painter->setFont(f);
            painter->setPen(Qt::blue);
            painter->drawText(QRect(x, textRect.top(), 10000, textRect.height()), Qt::AlignVCenter,
                              name + QStringLiteral("  [Project File]"));
        } else {
            painter->setFont(f);
            painter->drawText(QRect(x, textRect.top(), 10000, textRect.height()), Qt::AlignVCenter, name);
            // The type starts at least 80 pixels past the name's start. A 50-pixel name puts it at
            // left + 2 + 80, and a 120-pixel name at left + 2 + 120.
            x += std::max(QFontMetrics(f).horizontalAdvance(name), 80);
            f.setItalic(true);
            painter->setFont(f);
            painter->drawText(QRect(x, textRect.top(), 10000, textRect.height()), Qt::AlignVCenter,
                              QStringLiteral(" [%1]").arg(index.data(kTypeRole).toString()));
        }
        // Restoring undoes the font and pen changes so that the next item paints unaffected.
        painter->restore();
    }
};

// A folder gives the fixed word "Folder". Any other entry gives the readable comment of the MIME
// type that Qt's database matches to the file. The database is built once and shared by all calls.
QString typeName(const QFileInfo& f) {
    static const QMimeDatabase mimes;
    if (f.isDir()) return QStringLiteral("Folder");
    return mimes.mimeTypeForFile(f).comment();
}

// Every fresh node starts unloaded; LoadShellTreeNode marks a folder loaded once it has been
// listed.
TShellFileInfo infoOf(const QFileInfo& f) {
    return {f.fileName(), typeName(f), f.isDir(), f.absoluteFilePath(), false};
}

void toClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
} // namespace

// Expansion is tied to shellTreeExpanding, which lists a folder the first time it opens. The drop
// options in the popup only hold check states here; InstallRightSidebar passes them to the design
// surface.
TCDFolderBrowser::TCDFolderBrowser(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("ShellTree"));
    setHeaderHidden(true);
    setItemDelegate(new TShellTreeDelegate(this));
    setDragEnabled(true);
    connect(this, &QTreeWidget::itemExpanded, this, &TCDFolderBrowser::shellTreeExpanding);

    PopupMenu2 = new QMenu(this);
    Refresh1 = PopupMenu2->addAction(QStringLiteral("Refresh"), this, &TCDFolderBrowser::LoadShellTree);
    PopupMenu2->addSeparator();
    CopyAbsolutePath1 = PopupMenu2->addAction(QStringLiteral("Copy Absolute Path"), this, &TCDFolderBrowser::CopyAbsolutePath);
    CopyRelativePath1 = PopupMenu2->addAction(QStringLiteral("Copy Relative Path"), this, &TCDFolderBrowser::CopyRelativePath);
    PopupMenu2->addSeparator();
    DragDropWithFileName1 = PopupMenu2->addAction(QStringLiteral("DragDrop with File Name"));
    DragDropWithFileName1->setCheckable(true);
    DragDropWithFileName1->setChecked(true);
    PopupMenu2->addSeparator();
    // An action group is exclusive by default, so ticking one icon option unticks the other two.
    auto* icons = new QActionGroup(this);
    DragDropWithLargeIcon1 = PopupMenu2->addAction(QStringLiteral("DragDrop with Large Icon"));
    DragDropWithSmallIcon1 = PopupMenu2->addAction(QStringLiteral("DragDrop with Small Icon"));
    DragDropWithoutIcon1 = PopupMenu2->addAction(QStringLiteral("DragDrop without Icon"));
    for (QAction* a : {DragDropWithLargeIcon1, DragDropWithSmallIcon1, DragDropWithoutIcon1}) {
        a->setCheckable(true);
        icons->addAction(a);
    }
    DragDropWithLargeIcon1->setChecked(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(viewport()->mapToGlobal(at)); });
}

// A null node or a placeholder child gives a default value with an empty Path, and callers test
// that Path to skip it.
TShellFileInfo TCDFolderBrowser::Info(const QTreeWidgetItem* node) {
    if (!node || !node->data(0, kHasInfoRole).toBool()) return {};
    return {node->text(0), node->data(0, kTypeRole).toString(), node->data(0, kFolderRole).toBool(),
            node->data(0, kPathRole).toString(), node->data(0, kLoadedRole).toBool()};
}

// A null parent makes a top-level node; otherwise the node is appended to parent's children. Each
// field of info goes into its role, and the icon comes from the platform's icon provider for the
// stored path.
QTreeWidgetItem* TCDFolderBrowser::addNode(QTreeWidgetItem* parent, const TShellFileInfo& info) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, info.DisplayName);
    node->setData(0, kHasInfoRole, true);
    node->setData(0, kPathRole, info.Path);
    node->setData(0, kFolderRole, info.IsFolder);
    node->setData(0, kLoadedRole, info.Loaded);
    node->setData(0, kTypeRole, info.TypeName);
    static const QFileIconProvider provider;
    node->setIcon(0, provider.icon(QFileInfo(info.Path)));
    return node;
}

// Rebuilds from scratch, so Refresh discards every listing done so far. The root is already marked
// loaded when it is expanded here, so shellTreeExpanding returns at once for it.
void TCDFolderBrowser::LoadShellTree() {
    clear();
    LoadShellTreeNode(nullptr);
    if (topLevelItemCount() > 0) topLevelItem(0)->setExpanded(true);
}

void TCDFolderBrowser::LoadShellTreeNode(QTreeWidgetItem* node) {
    // Returns before the wait cursor is set, so a project with no file name leaves nothing to
    // undo.
    if (ProjectFileName.isEmpty()) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // blockSignals returns the previous blocking state, and that state is restored at the end
    // rather than unblocking unconditionally.
    const bool guard = blockSignals(true);
    if (!node) {
        // With no node, the root is the folder holding the project file, for example folder d for
        // d/app.prj. It gets the " [CDROM]" suffix and the theme's optical-media icon, falling
        // back to the provider's icon when the theme has none.
        TShellFileInfo root = infoOf(QFileInfo(QFileInfo(ProjectFileName).absolutePath()));
        node = addNode(nullptr, root);
        node->setText(0, root.DisplayName + QStringLiteral(" [CDROM]"));
        node->setIcon(0, QIcon::fromTheme(QStringLiteral("media-optical"), node->icon(0)));
    }
    const TShellFileInfo info = Info(node);
    // A file node lists nothing and stays unloaded. Hidden and system entries are included, and
    // sub-folders come before files, each group in whatever order the file system returns.
    if (info.IsFolder) {
        const QDir dir(info.Path);
        for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::Unsorted)) {
            QTreeWidgetItem* child = addNode(node, infoOf(f));
            // The placeholder makes the view show an expand indicator. Having no info roles, it is
            // empty to Info, the delegate and mimeData.
            new QTreeWidgetItem(child, {QStringLiteral("tmp")});  // openable before it is listed
        }
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
            addNode(node, infoOf(f));
        // Marking the folder loaded makes later expansions return early instead of listing it
        // again.
        node->setData(0, kLoadedRole, true);
    }
    blockSignals(guard);
    setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void TCDFolderBrowser::shellTreeExpanding(QTreeWidgetItem* node) {
    const TShellFileInfo info = Info(node);
    if (!info.IsFolder || info.Loaded) return;
    // The placeholder is taken out and deleted before the real entries are added, so it never sits
    // beside them.
    qDeleteAll(node->takeChildren());
    LoadShellTreeNode(node);
}

QStringList TCDFolderBrowser::mimeTypes() const { return {QString::fromLatin1(kShellItemMimeType)}; }

QMimeData* TCDFolderBrowser::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // Only the first dragged item counts. A placeholder yields null, and then the view starts no
    // drag.
    const TShellFileInfo info = Info(items.value(0));
    if (info.Path.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kShellItemMimeType), EncodeShellItem({info.Path, info.IsFolder}));
    return data;
}

void TCDFolderBrowser::CopyAbsolutePath() {
    // The path goes to the clipboard with the platform's separators. Nothing happens when no node
    // is current or the current node is a placeholder.
    if (const TShellFileInfo info = Info(currentItem()); !info.Path.isEmpty()) toClipboard(QDir::toNativeSeparators(info.Path));
}

void TCDFolderBrowser::CopyRelativePath() {
    if (const TShellFileInfo info = Info(currentItem()); !info.Path.isEmpty()) toClipboard(MakeRelativePath(info.Path));
}

// Icons sit in a grid that reflows on resize and cannot be moved by hand. The popup's actions get
// no handlers here; InstallRightSidebar links each one to a main-window command.
TTemplatesList::TTemplatesList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("ListView2"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kTemplateIconWidth, kTemplateIconHeight));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setDragEnabled(true);
    PopupMenu3 = new QMenu(this);
    Load1 = PopupMenu3->addAction(QStringLiteral("Load..."));
    Preview1 = PopupMenu3->addAction(QStringLiteral("Preview..."));
    PopupMenu3->addSeparator();
    Add1 = PopupMenu3->addAction(QStringLiteral("Add..."));
    Replace1 = PopupMenu3->addAction(QStringLiteral("Replace..."));
    Delete1 = PopupMenu3->addAction(QStringLiteral("Delete..."));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(viewport()->mapToGlobal(at)); });
}

void TTemplatesList::ShowPages(const QString& shippedFolder, const QString& userFolder) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Both folders are remembered for the argument-free ShowPages and for IsUserTemplate.
    shippedFolder_ = shippedFolder;
    userFolder_ = userFolder;
    clear();
    // Shipped templates come first, then the user's, each folder sorted by name. An empty folder
    // name is skipped, and so is a file whose thumbnail cannot be read. Each item keeps the file's
    // absolute path in Qt::UserRole, which is what drags and SelectedTemplate return.
    for (const QString& folder : {shippedFolder, userFolder}) {
        if (folder.isEmpty()) continue;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
            QImage thumbnail;
            if (!ReadTemplateThumbnail(f.absoluteFilePath(), thumbnail)) continue;
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), f.fileName(), this);
            item->setData(Qt::UserRole, f.absoluteFilePath());
        }
    }
    QGuiApplication::restoreOverrideCursor();
}

bool TTemplatesList::IsUserTemplate(const QString& file) const {
    if (file.isEmpty() || userFolder_.isEmpty()) return false;
    // The folders are compared as absolute path strings, exactly. With user folder u, the file
    // u/a.tpl counts as a user template but u/sub/a.tpl does not. When the user folder equals the
    // shipped folder, no file counts as a user template.
    const QString folder = QFileInfo(file).absolutePath();
    return folder == QFileInfo(userFolder_).absoluteFilePath() &&
           folder != QFileInfo(shippedFolder_).absoluteFilePath();
}

QStringList TTemplatesList::mimeTypes() const { return {QString::fromLatin1(kTemplateItemMimeType)}; }

QMimeData* TTemplatesList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    // Only the first item's absolute path is sent, as UTF-8.
    data->setData(QString::fromLatin1(kTemplateItemMimeType), items.first()->data(Qt::UserRole).toString().toUtf8());
    return data;
}

QString TTemplatesList::SelectedTemplate() const {
    const QListWidgetItem* item = currentItem();
    // A current item can remain after the selection is cleared, so it must also be selected to
    // count.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

// Each finder returns the first descendant of that class under the tab widget, or null before
// InstallRightSidebar has run.
TCDFolderBrowser* ShellTree(TMainForm& main) { return main.PageControl1->findChild<TCDFolderBrowser*>(); }
TTemplatesList* TemplatesList(TMainForm& main) { return main.PageControl1->findChild<TTemplatesList*>(); }

void InstallRightSidebar(TMainForm& main) {
    QTabWidget* tabs = main.PageControl1;
    // A missing tab gives an empty caption and a null widget, and deleting a null widget does
    // nothing.
    const QString captions[] = {tabs->tabText(0), tabs->tabText(1)};
    QWidget* old0 = tabs->widget(0);
    QWidget* old1 = tabs->widget(1);
    // clear() only removes the pages from the tab widget, so the old widgets are deleted
    // explicitly.
    tabs->clear();
    delete old0;
    delete old1;
    auto* browser = new TCDFolderBrowser;
    tabs->addTab(browser, captions[0]);
    auto* templates = new TTemplatesList;
    tabs->addTab(templates, captions[1]);
    // the list's popup runs the Tools menu's template commands and takes
    // their states as it opens
    const std::pair<QAction*, QAction*> twins[] = {{templates->Load1, main.LoadTemplate1},
                                                   {templates->Preview1, main.PreviewTemplate1},
                                                   {templates->Add1, main.AddTemplate1},
                                                   {templates->Replace1, main.ReplaceTemplate1},
                                                   {templates->Delete1, main.DeleteTemplate1}};
    // Choosing a popup item triggers its twin action in the main window, so each command's logic
    // stays in one place.
    for (const auto& [item, command] : twins) QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    // Before the popup opens, the main window recomputes its template commands' enabled states and
    // each popup item copies its twin's. main is captured by reference, so it must outlive the
    // list.
    QObject::connect(templates->PopupMenu3, &QMenu::aboutToShow, templates, [&main, twins] {
        main.EnableTemplateMenuItems();
        for (const auto& [item, command] : twins) item->setEnabled(command->isEnabled());
    });
    // the surface drops with the options ticked in the browser's menu
    TEditForm& surface = main.EditForm();
    // The without-icon option has no flag of its own; it shows as LargeIcon and SmallIcon both
    // false. surface is captured by reference, so it must outlive the browser.
    const auto takeOptions = [browser, &surface] {
        surface.DropOptions.WithFileName = browser->DragDropWithFileName1->isChecked();
        surface.DropOptions.LargeIcon = browser->DragDropWithLargeIcon1->isChecked();
        surface.DropOptions.SmallIcon = browser->DragDropWithSmallIcon1->isChecked();
    };
    for (QAction* a : {browser->DragDropWithFileName1, browser->DragDropWithLargeIcon1, browser->DragDropWithSmallIcon1,
                       browser->DragDropWithoutIcon1})
        QObject::connect(a, &QAction::toggled, browser, takeOptions);
    // Applies the initial ticks at once: file name on, large icon on, small icon off.
    takeOptions();
}

void LoadRightSidebar(TMainForm& main) {
    // The browser is rebuilt on every call. The templates are listed only while the list is empty,
    // so a list that found no readable template is retried on the next call.
    if (TCDFolderBrowser* tree = ShellTree(main)) tree->LoadShellTree();
    if (TTemplatesList* list = TemplatesList(main); list && list->count() == 0)
        list->ShowPages(ShippedTemplatesFolder(), UserTemplatesFolder());
}
