#pragma once
// The "Menu Editor": a designed menu edited as a tree of records, one per
// item, and rebuilt from the tree after OK with a change. An item's name and
// click actions travel in its hint as an actions string.

#include "model/actions.h"
#include "platform/menus.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// One record per tree node, owned by the dialog.
struct TItemData {
    QTreeWidgetItem* TreeNode = nullptr;
    TShortCut ShotCut = 0;
    bool RadioItem = false;
    uint8_t GroupIndex = 0;
    bool Enabled = true;
    bool Default = false;
    bool Checked = false;
    bool AutoCheck = false;
    bool Visible = true;
    std::shared_ptr<const TGraphic> Image;  // a bitmap, or none
    QString Caption;
    QString Name;
    TZxActions ClickActions;
};

// The tree: a node dropped on another moves before it as its sibling, never
// into its own sub-tree.
class TMenuTree final : public QTreeWidget {
    Q_OBJECT
public:
    explicit TMenuTree(QWidget* parent);
    // Moves source (with its sub-nodes) just before target, as target's
    // sibling; false when target is source or lies in source's sub-tree.
    bool MoveNode(QTreeWidgetItem* source, QTreeWidgetItem* target);
    std::function<void()> OnMoved;

protected:
    void dropEvent(QDropEvent* event) override;
};

class TMenuEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TMenuEditorForm(QWidget* parent = nullptr);
    ~TMenuEditorForm() override;
    // Loads the menu, shows the dialog, rebuilds the menu after OK with a change.
    bool DoMenuEdit(TMenuItem& menu);
    // A free name "MenuItem" + n for a new child of parent (none: a root item).
    QString GetNewItemName(QTreeWidgetItem* parent) const;
    // True when no node of the tree has the name, compared in lower case.
    bool IsNewItemName_Script(const QString& name) const;
    TItemData* DataOf(QTreeWidgetItem* node) const;

    TMenuTree* TreeView1;
    QPushButton* AddRootButton;
    QPushButton* AddSubButton;
    QPushButton* DeleteButton;
    QGroupBox* PropertiesBox;
    QLineEdit* CaptionEdit;
    QComboBox* ShortCutBox;
    QLineEdit* NameEdit;
    QCheckBox* RadioItemBox;
    QCheckBox* CheckedBox;
    QCheckBox* DefaultBox;
    QCheckBox* EnabledBox;
    QCheckBox* VisibleBox;
    QCheckBox* AutoCheckBox;
    QSpinBox* GroupIndexEdit;
    QLabel* ImageBox;
    QPushButton* SelectImageButton;
    QLabel* OnClickPanel;
    QPushButton* ActionsButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    bool Changed = false;
    bool Showing = false;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent);
    void loadItem(const TMenuItem& item, QTreeWidgetItem* parent);
    void buildItem(QTreeWidgetItem* node, TMenuItem& parent);
    void deleteNode(QTreeWidgetItem* node);
    void showSelection();
    void renewText(TItemData& data);
    void selectImage();
    void editActions();
    void confirm();
    TItemData* selected() const;
    std::vector<QTreeWidgetItem*> allNodes() const;
    std::vector<std::unique_ptr<TItemData>> records_;
};

bool EditMenu(TMenuItem& menu);

