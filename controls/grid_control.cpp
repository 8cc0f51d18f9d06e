#include "controls/grid_control.h"

#include "controls/alignment.h"
#include "controls/grid_refusal.h"
#include "controls/max_length.h"
#include "model/errors.h"
#include "platform/dialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

namespace {
// The column a field gets when the grid's columns were not designed.
TGridColumn fieldColumn(const TField& field, const TZxDBGridBlock* block) {
    TGridColumn c;
    c.Design.FieldName = field.FieldName();
    c.Design.TitleCaption = field.DisplayLabel.isEmpty() ? field.FieldName() : field.DisplayLabel;
    c.Design.Alignment = field.IsNumeric() ? taRightJustify : taLeftJustify;
    c.Design.ReadOnly = field.ReadOnly;
    if (block) {
        c.Design.Color = block->Color;
        c.Design.Font = block->Font;
        c.Design.TitleColor = block->FixedColor;
        c.Design.TitleFont = block->TitleFont;
    }
    // characters of the field's width in the grid's font, within reason
    const int chars = field.DisplayWidth > 0 ? field.DisplayWidth : field.Size > 0 ? field.Size : 10;
    c.Design.Width = std::clamp(chars, 4, 40) * 7 + 4;
    return c;
}
} // namespace

// -- model -------------------------------------------------------------------

void TDataSetGridModel::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet) {
        connect(dataSet, &TDataSet::LayoutChanged, this, &TDataSetGridModel::Reload);
        connect(dataSet, &TDataSet::RecordsChanged, this, &TDataSetGridModel::rowsChanged);
        connect(dataSet, &TDataSet::StateChanged, this, [this] {
            if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
        });
        connect(dataSet, &TDataSet::FieldChanged, this, [this] {
            const int row = dataSet_ ? dataSet_->RecNo() - 1 : -1;
            if (row >= 0 && row < rows_ && !columns_.empty())
                emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
        });
        connect(dataSet, &QObject::destroyed, this, &TDataSetGridModel::Reload);
    }
    Reload();
}

void TDataSetGridModel::SetDesign(const TZxDBGridBlock* block) {
    block_ = block;
    Reload();
}

void TDataSetGridModel::Reload() {
    if (dataSet_) RearmGridRefusal(*dataSet_);
    beginResetModel();
    columns_.clear();
    if (block_ && !block_->Columns.empty()) {
        for (const TDBGridColumn& d : block_->Columns) columns_.push_back({d, true});
    } else if (dataSet_ && dataSet_->Active()) {
        for (const auto& field : dataSet_->Fields())
            if (field->Visible) columns_.push_back(fieldColumn(*field, block_));
    }
    rows_ = readFirstRows(0);
    endResetModel();
}

int TDataSetGridModel::readFirstRows(int keep) {
    if (!dataSet_) return 0;
    // enough rows for a screen (or the ones shown so far); the view asks for
    // more as it scrolls
    const int missing = kFirstRows - dataSet_->FetchedCount();
    if (missing > 0 && dataSet_->CanFetchMore()) {
        fetching_ = true;
        try {
            dataSet_->FetchMore(missing);
        } catch (const Exception& e) {
            ShowGridRefusal(*dataSet_, e.Message);
        }
        fetching_ = false;
    }
    return std::min(dataSet_->FetchedCount(), std::max(kFirstRows, keep));
}

void TDataSetGridModel::rowsChanged() {
    if (fetching_) return;  // fetchMore tells the view itself
    beginResetModel();
    rows_ = readFirstRows(rows_);
    endResetModel();
}

void TDataSetGridModel::UserActed() {
    if (dataSet_) RearmGridRefusal(*dataSet_);
}

void TDataSetGridModel::ShowRow(int row) {
    if (!dataSet_ || row < rows_) return;
    const int now = std::min(dataSet_->FetchedCount(), row + 1 + kFirstRows);
    if (now <= rows_) return;
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
}

TField* TDataSetGridModel::FieldOf(int column) const {
    if (!dataSet_ || !dataSet_->Active() || column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
    return dataSet_->FindField(columns_[column].Design.FieldName);
}

int TDataSetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDataSetGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    const TDBGridColumn& c = columns_[index.column()].Design;
    const TField* field = FieldOf(index.column());
    const int recNo = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: return field ? readCell([&] { return field->DisplayTextAt(recNo); }) : QVariant();
    case Qt::EditRole: {
        if (!field) return {};
        // the current record shows its edit text, with the edits made so far
        if (recNo == dataSet_->RecNo()) return readCell([&] { return field->Text(); });
        return readCell([&] { return field->ValueAt(recNo).toString(); });
    }
    case Qt::FontRole: return c.Font.ToQFont();
    case Qt::ForegroundRole: return c.Font.QtColor();
    case Qt::BackgroundRole: return ColorToQColor(c.Color);
    case Qt::TextAlignmentRole: return QVariant::fromValue(HorizontalAlignment(c.Alignment) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant TDataSetGridModel::readCell(const std::function<QString()>& read) const {
    try {
        return read();
    } catch (const Exception& e) {
        // a cell is read while the grid paints: it stays empty, the box comes after the paint
        if (dataSet_) ShowGridRefusal(*dataSet_, e.Message);
        return {};
    }
}

QVariant TDataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // the indicator: the current record, and whether it is edited or new
        if (role != Qt::DisplayRole || !dataSet_ || section + 1 != dataSet_->RecNo()) return {};
        switch (dataSet_->State()) {
        case dsEdit: return QStringLiteral("I");
        case dsInsert: return QStringLiteral("*");
        default: return QString(QChar(0x25B6));
        }
    }
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const TDBGridColumn& c = columns_[section].Design;
    switch (role) {
    case Qt::DisplayRole: return c.TitleCaption.isEmpty() ? c.FieldName : c.TitleCaption;
    case Qt::FontRole: return c.TitleFont.ToQFont();
    case Qt::ForegroundRole: return c.TitleFont.QtColor();
    case Qt::BackgroundRole: return ColorToQColor(c.TitleColor);
    case Qt::TextAlignmentRole: return QVariant::fromValue(HorizontalAlignment(c.TitleAlignment) | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags TDataSetGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField* field = FieldOf(index.column());
    if (Editable && field && !field->ReadOnly && field->FieldKind() == fkData && !columns_[index.column()].Design.ReadOnly &&
        dataSet_->CanModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataSetGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    refused_ = false;
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    TField* field = FieldOf(index.column());
    TDataSet* set = dataSet_.data();
    if (data(index, Qt::EditRole).toString() == value.toString()) return false;  // nothing typed
    refused_ = !RunFieldWrite(set, [&] {
        if (set->RecNo() != index.row() + 1) set->SetRecNo(index.row() + 1);
        set->Edit();
        field->SetText(value.toString());
    });
    return !refused_;
}

bool TDataSetGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && dataSet_ && (rows_ < dataSet_->FetchedCount() || dataSet_->CanFetchMore());
}

void TDataSetGridModel::fetchMore(const QModelIndex& parent) {
    constexpr int kMoreRows = 256;
    if (!canFetchMore(parent)) return;
    if (rows_ + kMoreRows > dataSet_->FetchedCount() && dataSet_->CanFetchMore()) {
        fetching_ = true;
        // the view asks for more as it lays itself out, also while a box is shown
        try {
            dataSet_->FetchMore(kMoreRows);
        } catch (const Exception& e) {
            ShowGridRefusal(*dataSet_, e.Message);
        }
        fetching_ = false;
    }
    const int now = dataSet_ ? std::min(dataSet_->FetchedCount(), rows_ + kMoreRows) : 0;
    if (now <= rows_) return;
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
}

// -- delegate ------------------------------------------------------------------

namespace {
const char* const kTypedProperty = "quellTyped";

// A key the grid takes as a move to another cell.
bool movesCell(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
    }
}
} // namespace

QWidget* TDBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const auto& columns = model_.Columns();
    QWidget* editor = nullptr;
    if (index.column() < static_cast<int>(columns.size()) && !columns[index.column()].Design.PickList.isEmpty()) {
        const TDBGridColumn& c = columns[index.column()].Design;
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(c.PickList);
        box->setMaxVisibleItems(std::max(1, c.DropDownRows));
        box->setFont(c.Font.ToQFont());
        connect(box, &QComboBox::activated, box, [this, box, row = index.row()] { typed(box, row); });
        editor = box;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* box = qobject_cast<QComboBox*>(editor)) line = box->lineEdit();
    // a cell takes what its field takes: a text column as many characters as it declares
    if (line) ApplyTextLimit(*line, FieldTextLimit(model_.FieldOf(index.column())), index.data(Qt::EditRole).toString());
    if (line) connect(line, &QLineEdit::textEdited, editor, [this, editor, row = index.row()] { typed(editor, row); });
    editor_ = editor;
    return editor;
}

void TDBGridDelegate::typed(QWidget* editor, int row) const {
    if (editor->property(kTypedProperty).toBool()) return;
    editor->setProperty(kTypedProperty, true);
    // the record is being edited from the first change on, as a
    // data-aware control's is, so that a post takes the text
    TDataSet* set = model_.DataSet();
    if (set && set->Active() && set->State() == dsBrowse && set->RecNo() == row + 1 && set->CanModify())
        RunDataStep([&] { set->Edit(); }, set);
}

void TDBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // what was typed stays while the record changes around it
    if (editor->property(kTypedProperty).toBool()) return;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TDBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QString TDBGridDelegate::EditorText(const QWidget* editor) {
    if (const auto* box = qobject_cast<const QComboBox*>(editor)) return box->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
    return {};
}

bool TDBGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !LeavesControl(*static_cast<QFocusEvent*>(event))) return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

// -- grid ------------------------------------------------------------------------

TZxDBGrid::TZxDBGrid(QWidget* parent) : TZxWidget(parent) {
    setModel(&model_);
    delegate_ = new TDBGridDelegate(model_, this);
    setItemDelegate(delegate_);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(12);
    verticalHeader()->viewport()->installEventFilter(this);
    for (const auto rowsMoved : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model_, rowsMoved, this, [this] { rowsUnplaced_ = true; });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { rowsUnplaced_ = true; });
    // a scroll bar dragged, clicked or wheeled
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { model_.UserActed(); });
    link_.OnDataChange = [this] { showCurrentRecord(); };
    link_.OnStateChange = [this] {
        if (model_.DataSet() != link_.DataSet()) model_.SetDataSet(link_.DataSet());
        showCurrentRecord();
    };
}

uint16_t TZxDBGrid::options() const { return ZxObject ? Properties<TZxDBGridBlock>().Options : kDefaultDBGridOptions; }

void TZxDBGrid::ApplyProperties() {
    const auto& b = Properties<TZxDBGridBlock>();
    const uint16_t o = b.Options;
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    horizontalHeader()->setVisible(o & dgTitles);
    verticalHeader()->setVisible(o & dgIndicator);
    horizontalHeader()->setSectionResizeMode((o & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setFont(b.TitleFont.ToQFont());
    // one colour for the title row and the indicator column
    const QString fixed = ColorToQColor(b.FixedColor).name();
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(fixed));
    verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(fixed));
    // Qt draws both kinds of grid lines or neither
    setShowGrid(o & (dgColLines | dgRowLines));
    setTabKeyNavigation(o & dgTabs);
    setSelectionBehavior((o & dgRowSelect) ? SelectRows : SelectItems);
    setSelectionMode((o & dgMultiSelect) ? ExtendedSelection : SingleSelection);
    const bool editing = (o & dgEditing) && !b.ReadOnly;
    model_.Editable = editing;
    EditTriggers triggers = NoEditTriggers;
    if (editing) {
        triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
        if (o & dgAlwaysShowEditor) triggers |= CurrentChanged;
    }
    setEditTriggers(triggers);
    if (o & dgAlwaysShowSelection) {
        QPalette p = palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        setPalette(p);
    }
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    model_.SetDesign(&b);
    for (int i = 0; i < model_.columnCount(); ++i) setColumnWidth(i, model_.Columns()[i].Design.Width);
    showCurrentRecord();
}

void TZxDBGrid::BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) {
    link_.SetDataSource(sourceOf(Properties<TZxDBGridBlock>().DataSetName));
    disconnect(updateLink_);
    if (TDataSource* source = link_.DataSource())
        updateLink_ = connect(source, &TDataSource::UpdateData, this, &TZxDBGrid::writeOpenEditor);
    model_.SetDataSet(link_.DataSet());
    for (int i = 0; i < model_.columnCount(); ++i) setColumnWidth(i, model_.Columns()[i].Design.Width);
    showCurrentRecord();
}

void TZxDBGrid::writeOpenEditor() {
    QWidget* editor = delegate_->OpenEditor();
    if (state() != EditingState || !editor) return;
    // the delegate writes it through the model, which reports a refused value
    commitData(editor);
    // written: the editor follows the field again; refused: it keeps the text
    if (model_.data(currentIndex(), Qt::EditRole).toString() == TDBGridDelegate::EditorText(editor))
        editor->setProperty(kTypedProperty, false);
}

void TZxDBGrid::commitData(QWidget* editor) {
    QTableView::commitData(editor);
    if (editor == delegate_->OpenEditor()) refused_ = model_.Refused() ? editor : nullptr;
    if (refused_ == editor && editor) KeepFocusAfterRefusal(*editor);
}

bool TZxDBGrid::holdsRefusedValue() const {
    return refused_ && refused_ == delegate_->OpenEditor() && state() == EditingState;
}

void TZxDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Esc drops the text; any other way of closing waits until it is put right
    if (editor == refused_ && holdsRefusedValue() && hint != QAbstractItemDelegate::RevertModelCache) {
        KeepFocusAfterRefusal(*editor);
        return;
    }
    if (editor == refused_) refused_ = nullptr;
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Tab or Shift+Tab in an editor: the view moves to the next cell and
    // opens an editor there itself. Where the data set refused the move, the
    // grid goes back to the record, and an editor the view opened on the
    // cell it meant to reach is closed before anything is typed into it.
    const bool wasInKey = std::exchange(inKey_, true);
    refusedMove_ = TRefusedMove::None;
    QTableView::closeEditor(editor, hint);
    inKey_ = wasInKey;
    if (std::exchange(refusedMove_, TRefusedMove::None) == TRefusedMove::None) return;
    const TDataSet* set = link_.DataSet();
    if (QWidget* opened = delegate_->OpenEditor(); opened && state() == EditingState && set && set->Active() &&
                                                   indexAt(opened->geometry().center()).row() != set->RecNo() - 1)
        QTableView::closeEditor(opened, QAbstractItemDelegate::NoHint);
    holdOnRecord(TRefusedMove::WithEditor);
}

void TZxDBGrid::showCurrentRecord() {
    if (model_.DataSet() != link_.DataSet()) model_.SetDataSet(link_.DataSet());
    const TDataSet* set = link_.DataSet();
    const int row = set && set->Active() ? set->RecNo() - 1 : -1;
    if (row >= model_.rowCount()) model_.ShowRow(row);
    if (row < 0 || row >= model_.rowCount()) return;
    if (currentIndex().row() == row) {
        viewport()->update();
        return;
    }
    // the view places new rows only later: a scroll to one of them now
    // would stop at the end of the rows it had
    if (rowsUnplaced_) doItemsLayout();
    following_ = true;
    const int column = std::clamp(currentIndex().isValid() ? currentIndex().column() : column_, 0,
                                  std::max(0, model_.columnCount() - 1));
    setCurrentIndex(model_.index(row, column));
    following_ = false;
}

void TZxDBGrid::updateGeometries() {
    QTableView::updateGeometries();
    rowsUnplaced_ = false;
}

void TZxDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // the view closes an editor on the row it leaves
    const bool editorOpen = state() == EditingState && delegate_->OpenEditor();
    QTableView::currentChanged(current, previous);
    if (current.isValid()) column_ = current.column();
    if (!following_ && holdsRefusedValue() && previous.isValid() && current != previous) {
        // the editor kept its refused text on the cell it left: back to it
        // (a key's move; a click never gets this far)
        following_ = true;
        setCurrentIndex(previous);
        following_ = false;
        return;
    }
    TDataSet* set = link_.DataSet();
    if (following_ || !current.isValid() || !set || !set->Active() || current.row() == previous.row()) return;
    // another row: the data set moves there, posting the edited record
    if (set->RecNo() != current.row() + 1 && !RunDataStep([&] { set->SetRecNo(current.row() + 1); }, set)) {
        // refused (a post the database refused): the grid stays on the record
        refusedMove_ = editorOpen ? TRefusedMove::WithEditor : TRefusedMove::Moved;
        refusedFrom_ = previous;
        showCurrentRecord();
        // a key's move: once the view has done with the key
        if (!inKey_) holdOnRecord(std::exchange(refusedMove_, TRefusedMove::None));
    }
}

void TZxDBGrid::holdOnRecord(TRefusedMove refused) {
    if (refused == TRefusedMove::None) return;
    const TDataSet* set = link_.DataSet();
    if (!set || !set->Active()) return;
    const int row = set->RecNo() - 1;
    if (row < 0 || row >= model_.rowCount()) return;
    // back on the cell left, where it was the record's
    const int column = refusedFrom_.isValid() && refusedFrom_.row() == row ? refusedFrom_.column()
                       : currentIndex().isValid()                           ? currentIndex().column()
                                                                            : column_;
    const QModelIndex at = model_.index(row, column);
    if (currentIndex() != at) {
        following_ = true;
        setCurrentIndex(at);
        following_ = false;
    }
    // the view selects the cell it moved to before it tells of the move:
    // only the record's cell (or row) stays selected
    QItemSelectionModel::SelectionFlags select = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows) select |= QItemSelectionModel::Rows;
    selectionModel()->select(at, select);
    // and the editor the move closed opens again on it, with what was typed
    if (refused == TRefusedMove::WithEditor && state() != EditingState && (model_.flags(at) & Qt::ItemIsEditable)) edit(at);
    viewport()->update();
}

void TZxDBGrid::keyPressEvent(QKeyEvent* e) {
    model_.UserActed();
    if (state() == EditingState && movesCell(*e)) {
        // the editor is written before the grid moves: a refused value keeps it here
        if (QWidget* editor = delegate_->OpenEditor()) commitData(editor);
        if (holdsRefusedValue()) {
            e->accept();
            return;
        }
    }
    TDataSet* set = link_.DataSet();
    if (set && set->Active() && state() != EditingState) {
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier && model_.Editable &&
            set->CanModify() && !set->IsEmpty()) {
            if ((options() & dgConfirmDelete) &&
                ShowMessageBox({QStringLiteral("Confirm"), QStringLiteral("Delete record?"), mtConfirmation,
                                      mbOKCancel, mrOk}) != mrOk)
                return;
            RunDataStep([&] { set->Delete(); }, set);
            return;
        }
        if (e->key() == Qt::Key_Escape && (set->State() == dsEdit || set->State() == dsInsert)) {
            RunDataStep([&] { set->Cancel(); }, set);
            return;
        }
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier && model_.Editable && set->CanModify()) {
            RunDataStep([&] { set->Insert(); }, set);
            return;
        }
    }
    // the view closes an open editor before it tells of the move
    const bool editorOpen = state() == EditingState && delegate_->OpenEditor();
    refusedMove_ = TRefusedMove::None;
    inKey_ = true;
    QTableView::keyPressEvent(e);
    inKey_ = false;
    TRefusedMove refused = std::exchange(refusedMove_, TRefusedMove::None);
    if (refused == TRefusedMove::Moved && editorOpen) refused = TRefusedMove::WithEditor;
    holdOnRecord(refused);
}

bool TZxDBGrid::mayMoveTo(int row) {
    if (holdsRefusedValue()) return false;
    // another control kept the focus for a value its field refused (its
    // window's focus: after a box the window may not be active again yet)
    const QWidget* focus = window()->focusWidget();
    if (focus && focus != this && !isAncestorOf(focus)) return false;
    TDataSet* set = link_.DataSet();
    if (row < 0 || !set || !set->Active() || set->RecNo() == row + 1) return true;
    // the data set moves first (posting the edited record), the grid with it
    return RunDataStep([&] { set->SetRecNo(row + 1); }, set);
}

bool TZxDBGrid::mayMoveTo(const QPoint& point) { return mayMoveTo(indexAt(point).row()); }

bool TZxDBGrid::eventFilter(QObject* object, QEvent* event) {
    // a click on the indicator column selects its row: the same rules
    if (object == verticalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        !mayMoveTo(verticalHeader()->logicalIndexAt(static_cast<QMouseEvent*>(event)->position().toPoint())))
        return true;
    return QTableView::eventFilter(object, event);
}

void TZxDBGrid::mousePressEvent(QMouseEvent* e) {
    model_.UserActed();
    heldMouse_ = !mayMoveTo(e->position().toPoint());
    if (!heldMouse_) QTableView::mousePressEvent(e);
}

void TZxDBGrid::mouseMoveEvent(QMouseEvent* e) {
    // a drag selects only where the data set could follow
    if (!heldMouse_ && (e->buttons() & Qt::LeftButton)) heldMouse_ = !mayMoveTo(e->position().toPoint());
    if (!heldMouse_) QTableView::mouseMoveEvent(e);
}

void TZxDBGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (std::exchange(heldMouse_, false)) return;
    QTableView::mouseReleaseEvent(e);
}

void TZxDBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    heldMouse_ = !mayMoveTo(e->position().toPoint());
    if (!heldMouse_) QTableView::mouseDoubleClickEvent(e);
}

void TZxDBGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    entered_ = true;
}

void TZxDBGrid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    // only leaving the grid for another control counts; the focus passing
    // through it on the way back to a control that refused a value does not
    if (!LeavesControl(*e) || !std::exchange(entered_, false)) return;
    // leaving the grid drops a new record nothing was typed into
    TDataSet* set = link_.DataSet();
    if ((options() & dgCancelOnExit) && set && set->State() == dsInsert && !set->Modified() && state() != EditingState)
        RunDataStep([&] { set->Cancel(); }, set);
}
