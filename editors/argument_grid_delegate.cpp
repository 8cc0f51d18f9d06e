/*
 * Draws and edits the argument grid of TMethodArgumentsForm, asking the form for each row's key,
 * icon, current row, pick list and read-only state every time a cell is painted or opened. Column
 * 0 always paints the key itself. Column 1 paints "Disabled", a colour swatch or a date text when
 * the key and value allow it, and otherwise falls back to the default delegate. Editing goes
 * through createEditor, then setEditorData, then setModelData, all on one combo box per value
 * cell.
 */
#include "editors/argument_grid_delegate.h"

#include "designer/designer_images.h"
#include "editors/method_arguments_form.h"
#include "editors/value_texts.h"
#include "model/kinds/choice.h"
#include "platform/colors.h"
#include "platform/format.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {
constexpr int kNameIndent = 17;
constexpr int kDateIndent = 16;
constexpr int kSwatch = 14;
const QColor kDisabledFill(0xF5, 0xF5, 0xF5);
const QColor kDisabledText(0xC0, 0xC0, 0xC0);

// The cell's background (and selection) as the style draws it, without text.
void PaintBackground(QPainter& painter, const QStyleOptionViewItem& option) {
    // The copy has its text and icon cleared so the style paints only the background and selection
    // state; the callers draw their own text over it.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    // Without a widget in the option, the application style paints the cell.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, &painter, widget);
}

QColor TextColor(const QStyleOptionViewItem& option) {
    // Selected cells take the highlighted text colour so the text stays readable on the selection
    // fill.
    return option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}
} // namespace

TArgumentGridDelegate::TArgumentGridDelegate(TMethodArgumentsForm& form, QObject* parent)
    : QStyledItemDelegate(parent), form_(form) {}

void TArgumentGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // Saving and restoring the painter keeps the font and pen set by paintKey or paintValue from
    // carrying over into the next cell.
    painter->save();
    if (index.column() == 0) paintKey(*painter, option, index.row());
    else paintValue(*painter, option, index);
    painter->restore();
}

void TArgumentGridDelegate::paintKey(QPainter& painter, const QStyleOptionViewItem& option, int row) const {
    const QRect r = option.rect;
    painter.fillRect(r, option.palette.base());
    // A negative index means the row has no icon; the 16 by 16 icon is centred vertically at the
    // cell's left edge, inside the kNameIndent that the name skips.
    if (const int icon = form_.RowIcon(row); icon >= 0) {
        const QIcon picture = images_.Icon(icon);
        if (!picture.isNull()) picture.paint(&painter, QRect(r.left(), r.top() + (r.height() - 16) / 2, 16, 16));
    }
    QFont font = option.font;
    if (row == form_.CurrentRow()) {
        font.setBold(true);
        font.setUnderline(true);
    }
    painter.setFont(font);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(r.adjusted(kNameIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     form_.RowKey(row).Name);
}

void TArgumentGridDelegate::paintValue(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    // The disabled test comes first, so a disabled row reads "Disabled" whatever value it stores.
    const TSignatureRow key = form_.RowKey(index.row());
    const QString value = index.data().toString();
    const QRect r = option.rect;
    if (key.Disabled) {
        painter.fillRect(r, kDisabledFill);
        QFont font = option.font;
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(kDisabledText);
        painter.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Disabled"));
        return;
    }
    int32_t color = 0;
    double serial = 0;
    // The swatch is drawn only for a constant colour row whose text parses as an integer; a
    // variable name or unparsable text falls through to plain text.
    if (!key.IsVariable() && key.IsColor() && TryStrToInt(value, color)) {
        PaintBackground(painter, option);
        const QRect swatch(r.left() + 2, r.top() + (r.height() - kSwatch) / 2, kSwatch, kSwatch);
        painter.fillRect(swatch, ColorToQColor(color));
        painter.setPen(Qt::black);
        // Shrinking by one pixel keeps the outline inside the swatch's 14 by 14 square.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setFont(option.font);
        painter.setPen(TextColor(option));
        painter.drawText(r.adjusted(kSwatch + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, GetColorName(color));
        return;
    }
    // A constant date-time row whose text parses as a float is shown as that serial's formatted
    // date; other text falls through.
    if (!key.IsVariable() && key.IsDateTime() && TryStrToFloat(value, serial)) {
        PaintBackground(painter, option);
        painter.setFont(option.font);
        painter.setPen(TextColor(option));
        painter.drawText(r.adjusted(kDateIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, DateTimeText(serial));
        return;
    }
    QStyledItemDelegate::paint(&painter, option, index);
}

QWidget* TArgumentGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    // Only the value column opens an editor; a null return leaves the key column uneditable.
    if (index.column() != 1) return nullptr;
    const int row = index.row();
    const QStringList list = form_.GetPickList(row);
    const bool readOnly = form_.IsReadOnly(row);
    if (readOnly && list.isEmpty()) return nullptr;  // nothing to pick, nothing to type
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("ValueEditor"));
    // A read-only row gets a non-editable combo, so its value can only be picked from the list.
    combo->setEditable(!readOnly);
    // NoInsert keeps typed text out of the drop-down list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(list);
    // Lifts the line edit's length limit so long values are not cut off.
    if (combo->lineEdit()) combo->lineEdit()->setMaxLength(INT_MAX);
    // a pick from the list is taken at once, as a typed text is on Enter
    auto* self = const_cast<TArgumentGridDelegate*>(this);
    // createEditor is const but commitData is a non-const signal, which is why the cast is needed.
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    return combo;
}

void TArgumentGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString value = index.data().toString();
    if (combo->isEditable()) {
        // When the value is missing from the list the index becomes -1; setEditText then still
        // shows the exact stored text in the edit field.
        combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(value);
    } else {
        // A value missing from a non-editable list leaves the combo with no selection.
        combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void TArgumentGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    // a read-only row with nothing picked keeps its value
    if (!combo->isEditable() && combo->currentIndex() < 0) return;
    const QString text = combo->currentText();
    // The model is written only when the text differs, so closing the editor unchanged leaves the
    // data untouched.
    if (text != index.data().toString()) model->setData(index, text);
}
