#pragma once
// The grid: a table view over the records of its data set. Its columns are
// the designed ones of its block, or one per visible field when none were
// designed; each column's fonts, colours, alignment, pick list and read-only
// flag reach the view through the model and the delegate. Rows are read as
// the view scrolls to them (the first paint never reads the whole table).
// The current row is the data set's current record, scrolled into view
// wherever the data set moves, in the column the user was in; an edited row
// is posted when another row becomes current. A value its field refuses keeps the cell
// editor open on its cell with the text as typed, after the field's error
// box: the grid does not move, and nothing is posted without it. Where the
// data set cannot move (a value refused by another control, a post the
// database refuses) the grid's current cell, selection and open cell
// editor stay with the record, whichever way the user tried to leave it.

#include "controls/data_link.h"
#include "controls/object_control.h"
#include "model/kinds/grid_navigator.h"
#include "model/live_objects.h"

#include <QtCore/QAbstractTableModel>
#include <functional>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

// What one shown column is: a designed column, or the defaults for a field.
struct TGridColumn {
    TDBGridColumn Design;
    bool Designed = false;
};

class TDataSetGridModel final : public QAbstractTableModel {
public:
    explicit TDataSetGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The data set and the grid's columns (none designed: one per visible field).
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_.data(); }
    void SetDesign(const TZxDBGridBlock* block);
    // Reads the columns and the rows fetched so far again.
    void Reload();
    const std::vector<TGridColumn>& Columns() const { return columns_; }
    // The field shown in a column; null when the data set has none of that name.
    TField* FieldOf(int column) const;
    bool Editable = true;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The field refused the value last written by setData.
    bool Refused() const { return refused_; }
    // The view holds the rows read up to a screen past the ones it showed;
    // it asks for more as it scrolls, and ShowRow adds them up to a record
    // the grid moves to, so a walk through the data set grows no row of the
    // view.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void ShowRow(int row);
    // The user acted on the grid: a refusal met from now on is shown again.
    void UserActed();

private:
    static constexpr int kFirstRows = 64;
    void rowsChanged();
    int readFirstRows(int keep);
    // What read gives; where the data set refuses, an empty cell and the
    // refusal shown once the paint is over (controls/grid_refusal.h).
    QVariant readCell(const std::function<QString()>& read) const;
    QPointer<TDataSet> dataSet_;
    const TZxDBGridBlock* block_ = nullptr;
    std::vector<TGridColumn> columns_;
    int rows_ = 0;
    bool fetching_ = false;
    bool refused_ = false;
};

// Gives a column with a pick list a drop-down editor of its entries. The
// first change typed into a cell editor puts the record into edit state, and
// from then on the editor keeps what was typed until it is written.
class TDBGridDelegate final : public QStyledItemDelegate {
public:
    explicit TDBGridDelegate(TDataSetGridModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The cell editor last opened; null once it is closed.
    QWidget* OpenEditor() const { return editor_.data(); }
    // The text in a cell editor.
    static QString EditorText(const QWidget* editor);

protected:
    // A box, a menu or another window taking the focus is not leaving the
    // cell: the editor stays open as it is.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void typed(QWidget* editor, int row) const;
    TDataSetGridModel& model_;
    mutable QPointer<QWidget> editor_;
};

class TZxDBGrid : public TZxWidget<QTableView>, public IDataAwareControl {
public:
    explicit TZxDBGrid(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    TDataSetGridModel& GridModel() { return model_; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void updateGeometries() override;

private:
    // The open cell editor holds a value its field refused.
    bool holdsRefusedValue() const;
    // Whether the mouse may act at a point of the viewport (or on a row):
    // not while a refused value holds the grid or the focus stayed in
    // another control for one, and only once the data set has moved to the
    // record there.
    bool mayMoveTo(const QPoint& point);
    bool mayMoveTo(int row);
    void showCurrentRecord();
    // A move off the record that the data set refused (its post refused),
    // and whether a cell editor was open on it.
    enum class TRefusedMove { None, Moved, WithEditor };
    // After such a move: the current cell, the selection and an editor that
    // was open are on the data set's record again.
    void holdOnRecord(TRefusedMove refused);
    // Before a post or a move: the open cell editor's text goes into its field.
    void writeOpenEditor();
    uint16_t options() const;
    TDBGridDelegate* delegate_ = nullptr;
    QMetaObject::Connection updateLink_;
    TDataLink link_;
    TDataSetGridModel model_;
    bool following_ = false;  // moving the view to the data set's record
    // Rows came or went since the view last laid them out: its scroll range
    // still ends where the old rows did.
    bool rowsUnplaced_ = false;
    // The column of the current cell, kept while the model reads its rows
    // again (which leaves the view without a current cell).
    int column_ = 0;
    QPointer<QWidget> refused_;  // the open editor whose text its field refused
    bool heldMouse_ = false;     // a press was refused: the rest of it does nothing
    bool entered_ = false;       // the grid had the focus (not only on its way back elsewhere)
    TRefusedMove refusedMove_ = TRefusedMove::None;  // the last refused move of a key
    QPersistentModelIndex refusedFrom_;                // the cell it left
    bool inKey_ = false;                               // the view is handling a key
};
