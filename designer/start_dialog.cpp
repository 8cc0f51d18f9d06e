/*
 * A modal dialog that lists, under two header rows, recently saved projects that still exist and
 * demo projects found in the projects folder, and gives back the chosen entry's path.
 * GetRecentProjectFile fills the list, widens the dialog to fit the paths, selects the first entry
 * and runs the dialog. The Ok flag, set only by confirm, decides whether a path is returned. An
 * event filter keeps the path column filling the list's width.
 */
#include "designer/start_dialog.h"

#include "designer/kind_icons.h"
#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "model/globals.h"
#include "model/known_folders.h"
#include "model/paths.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// Looked up by group number in addEntry.
const char* const kGroupCaptions[] = {"Recently Saved Projects", "Demo Projects"};

bool IsExistingFile(const QString& path) { return QFileInfo(path).isFile(); }
} // namespace

QString DemoProjectsDir() { return ProjectsFolderPath(); }

TRecentForm::TRecentForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Brevanto Vantermill"));
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Project [Application Title]"), QStringLiteral("File Name")});
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 350);
    ListView1->setIconSize(QSize(32, 32));
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column is not stretched because the event filter sizes it directly.
    ListView1->header()->setStretchLastSection(false);
    // a path wider than the screen keeps its file name, cut in the middle
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->installEventFilter(this);
    layout->addWidget(ListView1);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    // Every connection to the Ok button's clicked signal is dropped, so that only confirm handles
    // it and the dialog accepts only with an entry selected.
    disconnect(Button1, &QPushButton::clicked, nullptr, nullptr);
    connect(Button1, &QPushButton::clicked, this, &TRecentForm::confirm);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A group header has no parent, so double-clicking it does nothing.
        if (item && item->parent()) confirm();
    });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TRecentForm::updateButtons);
    resize(620, 400);
}

void TRecentForm::addEntry(int group, const TRecentProject& entry, const QString& path) {
    // A header appears only once its group has an entry. The recent header goes to the top and the
    // demo header to the end, in whichever order they are made. Headers are enabled but not
    // selectable. Spanning and expansion are set after insertion because the item forwards both to
    // its tree.
    if (!groups_[group]) {
        // a group's header appears with its first entry, in group order
        groups_[group] = new QTreeWidgetItem;
        groups_[group]->setText(0, QString::fromLatin1(kGroupCaptions[group]));
        groups_[group]->setFlags(Qt::ItemIsEnabled);
        QFont bold = ListView1->font();
        bold.setBold(true);
        groups_[group]->setFont(0, bold);
        ListView1->insertTopLevelItem(group == kRecentGroup ? 0 : ListView1->topLevelItemCount(), groups_[group]);
        groups_[group]->setFirstColumnSpanned(true);
        groups_[group]->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(groups_[group]);
    item->setText(0, entry.ProjectName.isEmpty() ? QStringLiteral("[Untitled]") : entry.ProjectName);
    item->setText(1, path);
    item->setToolTip(1, path);
    item->setIcon(0, QIcon(ProjectKindPixmap(entry.Icon)));
}

void TRecentForm::fitFileNames() {
    // the file column takes the list's width beyond the first column and 30
    // pixels; the dialog opens wide enough for the longest file name to show
    // whole there, as far as the screen allows
    const QFontMetrics metrics(ListView1->font());
    // Example: with margins of 9 and 9, the first column at 200, the 30, a widest path of 600 and
    // a focus-frame margin of 1 (air 14), needed is 862. On a screen 800 wide, most is 760, so a
    // dialog 620 wide grows to 760. The dialog never shrinks here.
    int widest = 0;
    for (QTreeWidgetItemIterator it(ListView1); *it; ++it)
        if ((*it)->parent()) widest = std::max(widest, metrics.horizontalAdvance((*it)->text(1)));
    const QMargins around = layout()->contentsMargins();
    // the text's margins in its cell, with some air
    const int air = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1) + 10;
    const int needed = around.left() + around.right() + ListView1->columnWidth(0) + 30 + widest + air;
    const QScreen* screen = this->screen();
    const int most = screen ? screen->availableGeometry().width() - 40 : needed;
    if (needed > width()) resize(std::min(needed, std::max(width(), most)), height());
}

void TRecentForm::fill(const TRecentProjectList& RecentProjects, const TRecentProjectList& DemoProjects) {
    ListView1->clear();
    // clear() deletes the header items, so the stored pointers must be reset.
    groups_[kRecentGroup] = groups_[kDemoGroup] = nullptr;
    // A recent entry is kept only when its file still exists, and it is shown with its stored
    // path.
    for (const TRecentProject& entry : RecentProjects)
        if (!entry.ProjectFileName.isEmpty() && IsExistingFile(entry.ProjectFileName))
            addEntry(kRecentGroup, entry, entry.ProjectFileName);
    for (const TRecentProject& entry : DemoProjects) {
        if (entry.ProjectFileName.isEmpty()) continue;
        // A demo entry names a file inside the demo folder. The LocalPath form of the joined path
        // is the one that is checked and shown.
        const QString path = LocalPath(DemoProjectsDir() + QLatin1Char('/') + entry.ProjectFileName);
        if (IsExistingFile(path)) addEntry(kDemoGroup, entry, path);
    }
}

void TRecentForm::GetRecentProjectFile(QString& FileName, const TRecentProjectList& RecentProjects,
                                       const TRecentProjectList& DemoProjects) {
    // FileName is emptied first, so an early return or a cancel yields an empty name.
    FileName.clear();
    fill(RecentProjects, DemoProjects);
    // With nothing listed, the dialog is not shown at all.
    if (ListView1->topLevelItemCount() == 0) return;
    fitFileNames();
    // The first top-level item always has a child, since headers are made with their first entry.
    // That child is the first recent project, or the first demo when no recent project exists.
    ListView1->setCurrentItem(ListView1->topLevelItem(0)->child(0));
    updateButtons();
    // Ok is reset before the run because only confirm sets it.
    Ok = false;
    RunModal(*this);
    if (!Ok) return;
    if (QTreeWidgetItem* item = SelectedEntry()) FileName = item->text(1);
}

QList<QPair<QString, QString>> TRecentForm::GroupEntries(int group) const {
    QList<QPair<QString, QString>> entries;
    // Returns name and path pairs in list order, or an empty list when the group has no header.
    if (const QTreeWidgetItem* header = groups_[group])
        for (int i = 0; i < header->childCount(); ++i)
            entries.append({header->child(i)->text(0), header->child(i)->text(1)});
    return entries;
}

QTreeWidgetItem* TRecentForm::SelectedEntry() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Group headers have no parent, so a selected header counts as no entry.
    return selected.isEmpty() || !selected.first()->parent() ? nullptr : selected.first();
}

void TRecentForm::confirm() {
    if (!SelectedEntry()) return;
    Ok = true;
    accept();
}

void TRecentForm::updateButtons() { Button1->setEnabled(SelectedEntry() != nullptr); }

bool TRecentForm::eventFilter(QObject* watched, QEvent* event) {
    // the file column takes the list's width beyond the first column
    if (watched == ListView1 && event->type() == QEvent::Resize)
        ListView1->setColumnWidth(1, ListView1->width() - ListView1->columnWidth(0) - 30);
    return QDialog::eventFilter(watched, event);
}

void GetRecentProjectFile(QString& FileName, const TRecentProjectList& RecentProjects,
                          const TRecentProjectList& DemoProjects) {
    TRecentForm form;
    form.GetRecentProjectFile(FileName, RecentProjects, DemoProjects);
}
