#pragma once
// The right sidebar of a CD-menu project: "CD Folder", a browser over the
// project's folder (listed a folder at a time, as folders are opened), from
// which paths are copied or files dragged onto the page; and "Templates",
// the form templates list with their thumbnails.

#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>

class QAction;
class QMenu;
class TMainForm;

// What a browser node stands for, kept in the node's data roles.
struct TShellFileInfo {
    QString DisplayName;
    QString TypeName;
    bool IsFolder = false;
    QString Path;
    bool Loaded = false;
};

class TCDFolderBrowser : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCDFolderBrowser(QWidget* parent = nullptr);

    // Clears the tree and lists the project's folder again under its root
    // node "<name> [CDROM]"; nothing for a project without a file.
    void LoadShellTree();
    // Lists the folder of node (the project's folder for none): its
    // sub-folders first, each with a dummy child until it is opened, then
    // its files.
    void LoadShellTreeNode(QTreeWidgetItem* node);
    static TShellFileInfo Info(const QTreeWidgetItem* node);

    // The selected node's full path, or its path relative to the project's
    // folder, to the clipboard.
    void CopyAbsolutePath();
    void CopyRelativePath();

    QMenu* PopupMenu2;
    QAction *Refresh1, *CopyAbsolutePath1, *CopyRelativePath1, *DragDropWithFileName1, *DragDropWithLargeIcon1,
        *DragDropWithSmallIcon1, *DragDropWithoutIcon1;

    // A dragged node carries its path and whether it is a folder; the dummy
    // child of a folder not yet listed carries nothing. Drags only copy.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const TShellFileInfo& info);
    void shellTreeExpanding(QTreeWidgetItem* node);
};

class TTemplatesList : public QListWidget {
    Q_OBJECT
public:
    explicit TTemplatesList(QWidget* parent = nullptr);
    // Lists every file whose thumbnail can be read, captioned with its file
    // name: first those of the shipped folder, then the user's.
    void ShowPages(const QString& shippedFolder, const QString& userFolder);
    // Lists the same two folders again.
    void ShowPages() { ShowPages(shippedFolder_, userFolder_); }
    // The folder the user's templates are written to, as last listed.
    QString UserFolder() const { return userFolder_; }
    // Whether file is one of the user's templates (shipped ones are never written).
    bool IsUserTemplate(const QString& file) const;
    // The selected template's file; '' for none.
    QString SelectedTemplate() const;

    // The list's popup menu: the template commands of the Tools menu, which
    // they run and whose states they take as the menu opens
    // (InstallRightSidebar links them).
    QMenu* PopupMenu3;
    QAction *Load1, *Preview1, *Add1, *Replace1, *Delete1;

    // A dragged template carries its file's path; drags only copy.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    QString shippedFolder_;
    QString userFolder_;
};

// Puts the browser and the templates list into the sidebar's two tabs; the
// browser's drop options are those of the main window's design surface.
void InstallRightSidebar(TMainForm& main);
// Fills the shown sidebar: the browser is rebuilt and the templates are
// listed when the list is empty (the main window's ShowRightSideBar calls it).
void LoadRightSidebar(TMainForm& main);
TCDFolderBrowser* ShellTree(TMainForm& main);
TTemplatesList* TemplatesList(TMainForm& main);
