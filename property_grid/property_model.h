#pragma once
// The rows of the property grid as a two-column table model ("Name",
// "Value"). Everything the grid's user does reaches the rows through the
// operations here, so the grid, the tests and the commit before a designer
// command share one path: typing applies each keystroke through the row's
// change handler, leaving a changed cell runs its validate handler, a choice
// from a list is a change, a double click steps a list or presses a button.

#include "property_grid/property_row.h"

#include <QtCore/QAbstractTableModel>
#include <vector>

class TPropertyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row; no handler runs.
    void SetRows(std::vector<TPropertyRow> rows);
    void Clear() { SetRows({}); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Row n, counted from 1.
    TPropertyRow& Row(int n) { return rows_.at(static_cast<size_t>(n - 1)); }
    const TPropertyRow& Row(int n) const { return rows_.at(static_cast<size_t>(n - 1)); }
    // The number of the first row with that key, or 0.
    int FindRow(const QString& key) const;

    // The cell's text becomes text (a keystroke or a choice): the change
    // handler applies it at once; a row with a validate handler waits for Leave.
    void Type(int n, const QString& text);
    // A choice from the list; nothing for a word the list does not hold.
    void Choose(int n, const QString& word);
    // The cell is left: a text changed since the last Leave is validated.
    // False when the validate handler refused it (the cell then shows the
    // property's value again).
    bool Leave(int n);
    // The cell's button: true when its editor reported a change.
    bool Press(int n);
    // A double click on the value cell: a list row steps to its next word
    // (after the last, the first), a button row presses its button.
    void DoubleClick(int n);
    // The words of the row's list, asking the row for an on-demand list.
    QStringList PickListOf(int n);
    // Writes a cell's text without running a handler.
    void SetCellText(int n, const QString& text);
    // True while the cell of row n holds typed text not yet validated.
    bool Pending(int n) const { return pending_ == n; }
    // The row whose typed text waits for its validation, or 0.
    int PendingRow() const { return pending_; }
    // True while a row's handler runs. A box or dialog it shows lets the
    // grid's events through (a double click's second half, the editor's
    // focus leaving): the operations above ignore them until it returns, so
    // one gesture asks one question.
    bool Busy() const { return busy_ > 0; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    class TBusy;
    void cellChanged(int n);
    void type(int n, const QString& text);
    bool press(int n);
    QStringList pickList(int n);
    std::vector<TPropertyRow> rows_;
    int pending_ = 0;  // the row whose typed text waits for its validation
    int busy_ = 0;     // the depth of the handlers running
};
