#include "property_grid/property_model.h"

class TPropertyModel::TBusy {
public:
    explicit TBusy(int& depth) : depth_(depth) { ++depth_; }
    ~TBusy() { --depth_; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    int& depth_;
};

void TPropertyModel::SetRows(std::vector<TPropertyRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    pending_ = 0;
    endResetModel();
}

int TPropertyModel::FindRow(const QString& key) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Key == key) return static_cast<int>(i) + 1;
    return 0;
}

void TPropertyModel::cellChanged(int n) {
    const QModelIndex cell = index(n - 1, 1);
    emit dataChanged(cell, cell);
}

void TPropertyModel::SetCellText(int n, const QString& text) {
    Row(n).Value = text;
    cellChanged(n);
}

void TPropertyModel::Type(int n, const QString& text) {
    if (Busy() || n < 1 || n > RowCount()) return;
    const TBusy busy(busy_);
    type(n, text);
}

void TPropertyModel::type(int n, const QString& text) {
    TPropertyRow& row = Row(n);
    if (!row.Enabled) return;
    row.Value = text;
    cellChanged(n);
    if (row.Validate) pending_ = n;
    if (row.Change) row.Change(text);
}

void TPropertyModel::Choose(int n, const QString& word) {
    if (Busy() || n < 1 || n > RowCount() || !PickListOf(n).contains(word)) return;
    Type(n, word);
}

// A handler's box taking the focus leaves the cell too: that leave waits, and
// the text is validated when the cell is next left.
bool TPropertyModel::Leave(int n) {
    if (Busy() || pending_ != n || n < 1 || n > RowCount()) return true;
    const TBusy busy(busy_);
    pending_ = 0;
    QString text = Row(n).Value;
    const bool ok = Row(n).Validate(text);
    // the handler may have rebuilt the rows
    if (n <= RowCount()) SetCellText(n, text);
    return ok;
}

bool TPropertyModel::Press(int n) {
    if (Busy() || n < 1 || n > RowCount()) return false;
    const TBusy busy(busy_);
    return press(n);
}

bool TPropertyModel::press(int n) {
    TPropertyRow& row = Row(n);
    if (!row.HasButton() || !row.Edit) return false;
    QString text = row.Value;
    if (!row.Edit(text)) return false;
    // the handler may have rebuilt the rows (a renamed page, say)
    if (n <= RowCount()) SetCellText(n, text);
    return true;
}

void TPropertyModel::DoubleClick(int n) {
    if (Busy() || n < 1 || n > RowCount()) return;
    const TBusy busy(busy_);
    if (Row(n).HasList()) {
        // an on-demand list may ask first, and what it asks may rebuild the rows
        const QStringList words = pickList(n);
        if (words.isEmpty() || n > RowCount()) return;
        const int at = words.indexOf(Row(n).Value);
        type(n, words.at(at < 0 || at + 1 >= words.size() ? 0 : at + 1));
        return;
    }
    if (Row(n).HasButton()) press(n);
}

QStringList TPropertyModel::PickListOf(int n) {
    if (n < 1 || n > RowCount()) return {};
    // while a handler's box is up, a list that may ask is not asked again
    if (Busy() && Row(n).OnDemandList) return {};
    const TBusy busy(busy_);
    return pickList(n);
}

QStringList TPropertyModel::pickList(int n) {
    const TPropertyRow& row = Row(n);
    if (!row.Enabled) return {};
    if (!row.OnDemandList) return row.PickList;
    // a copy: the list may ask, and what it asks may rebuild the rows
    const std::function<QStringList()> list = row.OnDemandList;
    return list();
}

int TPropertyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TPropertyModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TPropertyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RowCount()) return {};
    const TPropertyRow& row = rows_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return index.column() == 0 ? row.Key : row.Value;
    // the hint, else the whole name or value a narrow column may cut
    if (role == Qt::ToolTipRole) return !row.Hint.isEmpty() ? row.Hint : index.column() == 0 ? row.Key : row.Value;
    return {};
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Value");
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // the key column is never edited; a greyed row offers nothing
    const TPropertyRow& row = rows_[static_cast<size_t>(index.row())];
    if (index.column() == 1 && row.Enabled && (row.Typable() || row.HasButton() || row.HasList()))
        f |= Qt::ItemIsEditable;
    return f;
}
