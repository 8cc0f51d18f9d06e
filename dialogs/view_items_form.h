#pragma once
// The "Item Editor" of list and tree views: a working copy of the view's
// control, made through the kind's block writer and reader, in which items
// or nodes are added, deleted and given names, captions, icons or image
// indexes, report sub-items and select actions. For a tree node it also
// edits the items that the tree's associated list view shows while the node
// is selected. Only OK after a change writes the copy back into the object.

#include "model/kinds/view_items.h"
#include "model/records.h"

#include <QtWidgets/QDialog>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TImageList;
class TViewEntry;
class TZxListView;
class TZxTreeView;

class TViewItemsForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewItemsForm(QWidget* parent = nullptr);
    ~TViewItemsForm() override;
    // True when OK was pressed after a change; the object's control then
    // shows the edited copy. False at once for an object of another kind.
    bool EditViewItems(TZxObject& object, int formX, int formY);

    // The working copy: one of the two is set while the dialog runs.
    TZxListView* ListCopy() const;
    TZxTreeView* TreeCopy() const;
    // The selected item or node of the copy, or none.
    TViewEntry* SelectedEntry() const;
    // Selects an item or node of the copy as a click does.
    void SelectEntry(TViewEntry* entry);

    QWidget* ViewArea;
    QPushButton* AddButton;
    QPushButton* AddRootButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* ListViewButton;
    QGroupBox* PropertiesGroup;
    QLineEdit* NameEdit;
    QLineEdit* CaptionEdit;
    QSpinBox* ImageIndexEdit;
    QLabel* IconLabel;
    QLabel* IconBox;
    QPushButton* SelectButton;
    QPushButton* DefaultIconButton;
    QLabel* IconNote;
    QLabel* OnSelectLabel;
    QLabel* OnSelectPanel;
    QPushButton* ActionsButton;
    QLabel* SubItemsLabel;
    QPlainTextEdit* SubItemsMemo;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Showing = false;
    bool Changed = false;
    bool Ok = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isList() const;
    bool makeCopy(TZxObject& object);
    bool writeBack(TZxObject& object);
    void rebuildCopy();
    void showSelected();
    void drawIcon(const TViewEntry* entry);
    void addItem();
    void addNode(bool root);
    void deleteItem();
    void clearItems();
    void editIcon();
    void defaultIcon();
    void editActions();
    void editListViewItems();

    TZxObject* object_ = nullptr;
    std::unique_ptr<TZxObject> copy_;
    const TImageList* imageList_ = nullptr;  // the image-list object's pictures in use, if any
    QVBoxLayout* viewLayout_ = nullptr;
};

bool EditViewItems(TZxObject* object, int formX, int formY);

// Copies of the items, each written with the item writer and read back, in
// order. All or nothing: false (after the reader's or writer's error box)
// leaves target as it was.
bool CopyListViewItems(const std::vector<TListViewItem>& source, std::vector<TListViewItem>& target);

// "<prefix><n>" with the lowest n from 1 that none of names is exactly.
QString FirstFreeName(const QString& prefix, const QStringList& names);
