#pragma once
// The start dialog: the recently saved projects and the demo projects that
// still exist, in two groups; the chosen one's file is opened.

#include "designer/recent_project.h"

#include <QtWidgets/QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folder of the demo projects inside the user's documents folder.
QString DemoProjectsDir();

class TRecentForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRecentGroup = 0;
    static constexpr int kDemoGroup = 1;

    explicit TRecentForm(QWidget* parent = nullptr);
    // FileName starts empty. Lists every recent entry whose file exists and
    // every demo entry found in DemoProjectsDir(); with none, returns at once.
    // Otherwise the first entry is selected and the dialog shown; after OK
    // (or a double click on an entry) FileName is the entry's file.
    void GetRecentProjectFile(QString& FileName, const TRecentProjectList& RecentProjects,
                              const TRecentProjectList& DemoProjects);

    // The entries listed in a group: (caption, file) pairs.
    QList<QPair<QString, QString>> GroupEntries(int group) const;
    // The selected entry, or null; group headers are never selected.
    QTreeWidgetItem* SelectedEntry() const;

    QTreeWidget* ListView1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const TRecentProjectList& RecentProjects, const TRecentProjectList& DemoProjects);
    void addEntry(int group, const TRecentProject& entry, const QString& path);
    void fitFileNames();
    void confirm();
    void updateButtons();

    QTreeWidgetItem* groups_[2] = {};
};

// Creates the dialog, runs it and releases it.
void GetRecentProjectFile(QString& FileName, const TRecentProjectList& RecentProjects,
                          const TRecentProjectList& DemoProjects);
