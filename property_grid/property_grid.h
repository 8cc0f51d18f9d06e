#pragma once
// The property grid: a two-column table ("Name", "Value") over the rows of
// TPropertyModel. The current row's key is drawn bold and underlined, each
// row may carry an icon before its key, colour rows show a swatch, font rows
// their name in their font, greyed rows "Disabled". A value cell opens its
// editor as soon as it becomes current: a line edit, a line edit with a
// "..." button, or a list.

#include "property_grid/property_model.h"

#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <functional>

class TPropertyGrid;

class TPropertyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TPropertyDelegate(TPropertyGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintKey(QPainter* p, const QStyleOptionViewItem& option, const TPropertyRow& row, int n) const;
    TPropertyGrid& grid_;
};

class TPropertyGrid : public QTableView {
    Q_OBJECT
public:
    explicit TPropertyGrid(QWidget* parent = nullptr);

    TPropertyModel& Model() { return model_; }
    // The icon of an image number of the designer's image list.
    std::function<QIcon(int image)> IconOf;
    // The number of the current row (from 1), or 0.
    int CurrentRow() const;
    // Commits the cell being edited: its text is validated as when the cell
    // is left. False when the text was refused.
    bool CommitEdit();
    // Replaces the rows, keeping nothing of the previous page.
    void ShowRows(std::vector<TPropertyRow> rows);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // The grid never scrolls sideways: a chosen value cell is brought into
    // view only up and down, so the names stay whole.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    // The name column as wide as the longest name, leaving the value some
    // room in the grid's width.
    void fitNameColumn();

    TPropertyModel model_;
    int widestName_ = 0;
};
