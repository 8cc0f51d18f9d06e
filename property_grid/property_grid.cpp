#include "property_grid/property_grid.h"

#include "controls/max_length.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {
constexpr TColor kGreyedCell = 0xF5F5F5;
// The key is written after the room of its group icon.
constexpr int kKeyIndent = 17;
// The least width the value column keeps while the names take the rest.
constexpr int kValueRoom = 80;

// The editor of a button row: the text (typed or read-only) and the "..." button.
class TButtonEditor : public QWidget {
public:
    explicit TButtonEditor(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Edit = new QLineEdit(this);
        Edit->setFrame(false);
        Button = new QToolButton(this);
        Button->setText(QStringLiteral("..."));
        Button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(Edit, 1);
        layout->addWidget(Button);
        setFocusProxy(Edit);
    }
    QLineEdit* Edit;
    QToolButton* Button;
};

// Steps the list or presses the button of the current row on a double click
// in its editor's text. A box the row's handler shows takes the focus, and
// the grid closes the editor then: it is touched afterwards only when it is
// still there.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(TPropertyGrid& grid, QObject* parent) : QObject(parent), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        TPropertyModel& model = grid_.Model();
        // the second half of a gesture whose box is still up
        if (model.Busy()) return true;
        const int n = grid_.CurrentRow();
        if (n < 1 || n > model.RowCount() || !(model.Row(n).HasList() || model.Row(n).HasButton())) return false;
        const QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(watched);
        model.DoubleClick(n);
        if (line && n <= model.RowCount()) line->setText(model.Row(n).Value);
        return true;
    }

private:
    TPropertyGrid& grid_;
};

QLineEdit* lineEditOf(QWidget* editor) {
    if (auto* b = dynamic_cast<TButtonEditor*>(editor)) return b->Edit;
    if (auto* c = qobject_cast<QComboBox*>(editor)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}
} // namespace

TPropertyDelegate::TPropertyDelegate(TPropertyGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void TPropertyDelegate::paintKey(QPainter* p, const QStyleOptionViewItem& option, const TPropertyRow& row,
                                 int n) const {
    const QRect r = option.rect;
    p->fillRect(r, option.palette.base());
    if (row.Icon >= 0 && grid_.IconOf) grid_.IconOf(row.Icon).paint(p, QRect(r.left(), r.top() + 1, 16, 16));
    QFont f = option.font;
    if (n == grid_.CurrentRow()) {
        f.setBold(true);
        f.setUnderline(true);
    }
    p->setFont(f);
    p->setPen(option.palette.color(QPalette::Text));
    // a name longer than a narrow grid leaves room for is cut with an
    // ellipsis; the row's tooltip gives it whole
    const QRect text = r.adjusted(kKeyIndent, 2, 0, 0);
    p->drawText(text, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(f).elidedText(row.Key, Qt::ElideRight, text.width()));
}

void TPropertyDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int n = index.row() + 1;
    const TPropertyRow& row = grid_.Model().Row(n);
    p->save();
    p->setClipRect(option.rect);
    const QRect r = option.rect;
    if (index.column() == 0) {
        paintKey(p, option, row, n);
    } else if (!row.Enabled) {
        p->fillRect(r, ColorToQColor(kGreyedCell));
        QFont f = option.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(ColorToQColor(clSilver));
        p->drawText(r.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Disabled"));
    } else if (row.SwatchColor) {
        p->fillRect(r, option.palette.base());
        p->setFont(option.font);
        p->setPen(option.palette.color(QPalette::Text));
        const QRect text = r.adjusted(18, 2, 0, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(option.font).elidedText(row.Value, Qt::ElideRight, text.width()));
        const QRect swatch(QPoint(r.left() + 2, r.top() + 2), QPoint(r.left() + 15, r.bottom() - 2));
        p->fillRect(swatch, ColorToQColor(row.SwatchColor()));
        p->setPen(option.palette.color(QPalette::Text));
        p->drawRect(swatch);
    } else if (row.ShownFont) {
        p->fillRect(r, option.palette.base());
        const TFont font = row.ShownFont();
        QFont f = font.ToQFont();
        f.setPointSizeF(option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 9);
        if (option.font.pixelSize() > 0) f.setPixelSize(option.font.pixelSize());
        p->setFont(f);
        const QColor textColor = font.QtColor();
        // a font in the grid's own background colour is shown on a silver box
        if (textColor.rgb() == option.palette.color(QPalette::Base).rgb())
            p->fillRect(r.adjusted(2, 2, -2, -2), ColorToQColor(clSilver));
        p->setPen(textColor);
        const QRect text = r.adjusted(2, 2, 0, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(f).elidedText(font.Name, Qt::ElideRight, text.width()));
    } else {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(p, plain, index);
    }
    p->restore();
}

QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int n = index.row() + 1;
    TPropertyModel& model = grid_.Model();
    if (index.column() != 1 || n > model.RowCount() || !model.Row(n).Enabled) return nullptr;
    QWidget* editor = nullptr;
    // a list filled on demand drops down only when it came back with entries;
    // filling it may ask, and what it asks may rebuild the rows
    const QStringList words = model.Row(n).HasList() ? model.PickListOf(n) : QStringList();
    if (n > model.RowCount()) return nullptr;
    const TPropertyRow& row = model.Row(n);
    if (row.HasList() && (!words.isEmpty() || !row.OnDemandList)) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setReadOnly(!row.Typable());
        combo->addItems(words);
        connect(combo, &QComboBox::textActivated, this, [&model, n](const QString& word) { model.Choose(n, word); });
        editor = combo;
    } else if (row.HasButton()) {
        auto* b = new TButtonEditor(parent);
        b->Edit->setReadOnly(!row.Typable());
        // the dialog the button opens takes the focus, which may close the editor
        connect(b->Button, &QToolButton::clicked, this, [&model, n, line = QPointer<QLineEdit>(b->Edit)] {
            if (model.Press(n) && line && n <= model.RowCount()) line->setText(model.Row(n).Value);
        });
        editor = b;
    } else if (row.Typable()) {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    } else {
        return nullptr;
    }
    if (QLineEdit* line = lineEditOf(editor)) {
        ApplyMaxLength(*line, 0);  // a stored text has no length limit
        if (row.Secret) line->setEchoMode(QLineEdit::Password);
        connect(line, &QLineEdit::textEdited, this, [&model, n](const QString& text) { model.Type(n, text); });
        line->installEventFilter(new TDoubleClickFilter(grid_, line));
    }
    return editor;
}

void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    QLineEdit* line = lineEditOf(editor);
    if (!line) return;
    const QString text = grid_.Model().Row(index.row() + 1).Value;
    if (line->text() != text) line->setText(text);
}

void TPropertyDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex& index) const {
    // each keystroke is in the model already; leaving validates it
    if (index.row() < grid_.Model().RowCount()) grid_.Model().Leave(index.row() + 1);
}

void TPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

TPropertyGrid::TPropertyGrid(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("PropertyGrid"));
    setModel(&model_);
    setItemDelegate(new TPropertyDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(18);
    horizontalHeader()->resizeSection(0, 102);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 102);
    setColumnWidth(1, 105);
    setWordWrap(false);
    // both columns fit the grid's width (fitNameColumn): nothing lies beside it
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setMinimumSectionSize(1);
}

int TPropertyGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool TPropertyGrid::CommitEdit() {
    const int n = model_.PendingRow();
    if (n == 0) return true;
    if (QWidget* editor = indexWidget(model_.index(n - 1, 1))) {
        // the editor stays; its text is taken as when the cell is left
        const bool ok = model_.Leave(n);
        if (QLineEdit* line = lineEditOf(editor); line && n <= model_.RowCount()) line->setText(model_.Row(n).Value);
        return ok;
    }
    return model_.Leave(n);
}

void TPropertyGrid::ShowRows(std::vector<TPropertyRow> rows) {
    model_.SetRows(std::move(rows));
    // the name column fits the longest name (drawn bold on the current row),
    // leaving the value some room
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    widestName_ = 0;
    for (int n = 1; n <= model_.RowCount(); ++n)
        widestName_ = std::max(widestName_, metrics.horizontalAdvance(model_.Row(n).Key));
    fitNameColumn();
}

void TPropertyGrid::fitNameColumn() {
    const int most = std::max(102, viewport()->width() - kValueRoom);
    setColumnWidth(0, std::clamp(kKeyIndent + widestName_ + 4, 102, most));
    // the value takes the rest: a stretched last column never gets narrower
    // than the width it was last given
    setColumnWidth(1, std::max(1, viewport()->width() - columnWidth(0)));
}

void TPropertyGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitNameColumn();
}

void TPropertyGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(0);
}

void TPropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // the value cell takes the focus; the bold key follows the current row
    if (current.isValid() && current.column() == 0) {
        setCurrentIndex(model_.index(current.row(), 1));
        return;
    }
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void TPropertyGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.column() == 1) {
        model_.DoubleClick(at.row() + 1);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
