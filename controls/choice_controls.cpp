#include "controls/choice_controls.h"

#include "model/kinds/choice.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractItemView>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {
Qt::FocusPolicy tabFocus(bool tabStop) { return tabStop ? Qt::StrongFocus : Qt::ClickFocus; }

Qt::CheckState toQt(TCheckBoxState s) {
    switch (s) {
    case cbChecked: return Qt::Checked;
    case cbGrayed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

TCheckBoxState fromQt(Qt::CheckState s) {
    switch (s) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

// What the check box and the radio button share; the look keeps where the
// caption goes and whether it wraps, for the painting.
void applyButton(QAbstractButton& button, const TChoiceButtonFields& f, TChoiceLook& look) {
    button.setText(f.Caption);
    ApplyFontAndBackground(button, f.Font, f.Color);
    look.CaptionLeft = f.Alignment == caCaptionLeftOfBox;
    look.WordWrap = f.WordWrap;
    button.setFocusPolicy(tabFocus(f.TabStop));
    button.update();
}

QStringList itemTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

QStringList itemTexts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

const QString kCustomEntry = QStringLiteral("Custom...");

// A colour swatch with a thin dark frame; no colour shows an empty frame.
QIcon swatch(TColor color, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(Qt::black));
    painter.setBrush(color == clNone ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(color)));
    painter.drawRect(0, 0, side - 1, side - 1);
    return QIcon(pixmap);
}
} // namespace

// --- check box

TZxCheckBox::TZxCheckBox(QWidget* parent) : TZxWidget(parent) {}

void TZxCheckBox::ApplyProperties() {
    const auto& b = Properties<TZxCheckBoxBlock>();
    applyButton(*this, b, look_);
    allowGrayed_ = b.AllowGrayed;
    // a stored grayed state shows even where the user may not choose it
    setTristate(b.AllowGrayed || b.State == cbGrayed);
    setChecked(b.Checked);
    setCheckState(toQt(b.State));  // after Checked: the state decides
}

void TZxCheckBox::StoreProperties() {
    auto& b = Properties<TZxCheckBoxBlock>();
    b.Caption = text();
    b.State = fromQt(checkState());
    b.Checked = b.State == cbChecked;
}

void TZxCheckBox::paintEvent(QPaintEvent*) { PaintChoiceButton(*this, look_); }

void TZxCheckBox::nextCheckState() {
    if (allowGrayed_) {
        QCheckBox::nextCheckState();  // unchecked, grayed, checked, unchecked
        return;
    }
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// --- radio button

TZxRadioButton::TZxRadioButton(QWidget* parent) : TZxWidget(parent) {}

void TZxRadioButton::ApplyProperties() {
    const auto& b = Properties<TZxRadioButtonBlock>();
    applyButton(*this, b, look_);
    setChecked(b.Checked);
}

void TZxRadioButton::nextCheckState() {
    if (!isChecked()) QRadioButton::nextCheckState();
}

void TZxRadioButton::paintEvent(QPaintEvent*) { PaintChoiceButton(*this, look_); }

void TZxRadioButton::StoreProperties() {
    auto& b = Properties<TZxRadioButtonBlock>();
    b.Caption = text();
    b.Checked = isChecked();
}

// --- list box

TZxListBox::TZxListBox(QWidget* parent) : TZxWidget(parent) {
    CutWideItems(*this);
}

TZxListBox::~TZxListBox() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxListBox::ApplyProperties() {
    const auto& b = Properties<TZxListBoxBlock>();
    clear();
    addItems(b.Items);
    Values = b.Values;
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setSelectionMode(b.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(tabFocus(b.TabStop));
    // the stored index: with multiple selection the item is selected as well
    // as focused; an index outside the items selects nothing
    const int i = b.ItemIndex;
    if (b.MultiSelect && i >= 0 && i < count()) item(i)->setSelected(true);
    SetItemIndex(i);
}

void TZxListBox::StoreProperties() {
    auto& b = Properties<TZxListBoxBlock>();
    b.Items = itemTexts(*this);
    b.Values = Values;
    b.ItemIndex = ItemIndex();
}

int TZxListBox::ItemIndex() const {
    if (selectionMode() != QAbstractItemView::SingleSelection) return currentRow();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TZxListBox::SetItemIndex(int index) {
    const QModelIndex at = model()->index(index, 0);  // invalid outside the items
    if (selectionMode() != QAbstractItemView::SingleSelection) {
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);  // invalid: clears
}

QString TZxListBox::DatabaseValue() const {
    if (selectedItems().isEmpty()) return {};
    return SelectedItemValue(itemTexts(*this), Values, ItemIndex());
}

// --- combo box

TZxComboBox::TZxComboBox(QWidget* parent) : TZxWidget(parent) {
    setEditable(false);  // a drop-down list: the user only picks an item
    connect(this, &QComboBox::currentIndexChanged, this, [this] { notifyChange(); });
}

TZxComboBox::~TZxComboBox() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxComboBox::ApplyProperties() {
    const auto& b = Properties<TZxComboBoxBlock>();
    // showing the stored selection is no change of the user's
    const QSignalBlocker quiet(this);
    clear();
    addItems(b.Items);
    Values = b.Values;
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setMaxVisibleItems(std::max(1, b.DropDownCount));
    setCurrentIndex(b.ItemIndex);  // outside the items: none
    setFocusPolicy(tabFocus(b.TabStop));
    KeepOneLine(*this);
    applied_ = true;
}

void TZxComboBox::changeEvent(QEvent* e) {
    // nothing has measured the box yet, and there is no list to pass the font to
    if (e->type() == QEvent::FontChange && !applied_ && !findChild<QAbstractItemView*>()) {
        QWidget::changeEvent(e);
        return;
    }
    TZxWidget::changeEvent(e);
}

void TZxComboBox::StoreProperties() {
    auto& b = Properties<TZxComboBoxBlock>();
    b.Items = itemTexts(*this);
    b.Values = Values;
    b.ItemIndex = currentIndex();
}

QString TZxComboBox::DatabaseValue() const { return SelectedItemValue(itemTexts(*this), Values, currentIndex()); }

// --- colour box

TZxColorBox::TZxColorBox(QWidget* parent) : TZxWidget(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { notifyChange(); });
}

TZxColorBox::~TZxColorBox() { disconnect(this, nullptr, nullptr, nullptr); }

// a new colour box also offers a custom colour and lists the pretty names
void TZxColorBox::TakeNewObjectDefaults() {
    Properties<TZxColorBoxBlock>().Style |= cbsCustomColor | cbsPrettyNames;
}

void TZxColorBox::ApplyProperties() {
    const auto& b = Properties<TZxColorBoxBlock>();
    const QSignalBlocker quiet(this);
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setMaxVisibleItems(std::max(1, b.DropDownCount));
    setFocusPolicy(tabFocus(b.TabStop));
    style_ = b.Style;
    itemHeight_ = std::max(1, b.ItemHeight);
    fillEntries();
    SetSelected(b.Selected);
    KeepOneLine(*this);
}

void TZxColorBox::StoreProperties() {
    auto& b = Properties<TZxColorBoxBlock>();
    b.Selected = Selected();
}

TColor TZxColorBox::Selected() const {
    if (currentIndex() >= 0) return currentData().toInt();
    return unlisted_;
}

void TZxColorBox::SetSelected(TColor color) {
    // the custom entry holds whatever was last put there: look past it first
    const int first = (style_ & cbsCustomColor) ? 1 : 0;
    for (int i = first; i < count(); ++i) {
        if (itemData(i).toInt() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    if (style_ & cbsCustomColor) {
        setItemData(0, color);
        setItemIcon(0, swatch(color, iconSize().height()));
        setCurrentIndex(0);
        return;
    }
    // without a custom entry nothing is selected; the colour is kept
    unlisted_ = color;
    setCurrentIndex(-1);
}

void TZxColorBox::fillEntries() {
    clear();
    const int side = std::max(4, itemHeight_ - 4);
    setIconSize(QSize(side, side));
    const bool pretty = style_ & cbsPrettyNames;
    auto add = [&](const TNamedColor& c) { addEntry(QString::fromLatin1(pretty ? c.Pretty : c.Ident), c.Color); };
    if (style_ & cbsCustomColor) addEntry(kCustomEntry, clBlack);
    if (style_ & cbsStandardColors)
        for (const auto& c : StandardColorNames()) add(c);
    if (style_ & cbsExtendedColors)
        for (const auto& c : ExtendedColorNames()) add(c);
    if (style_ & cbsSystemColors)
        for (const auto& c : SystemColorNames()) add(c);
    if (style_ & cbsIncludeNone) add(kNoneColorName);
    if (style_ & cbsIncludeDefault) add(kDefaultColorName);
    // cbsCustomColors: the list of custom colours comes from the running
    // application; a stored box has none
}

int TZxColorBox::addEntry(const QString& name, TColor color) {
    addItem(swatch(color, iconSize().height()), name, color);
    const int i = count() - 1;
    setItemData(i, QSize(0, itemHeight_), Qt::SizeHintRole);
    return i;
}
