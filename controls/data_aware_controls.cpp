/*
 * Data-bound controls that join a standard Qt widget to a field through Link. DataChange shows the
 * field's current value, UpdateData writes the widget's value back, and ApplyProperties reads the
 * stored block, then binds the field. Changes that the code makes itself run inside quietly with
 * showing_ set, and the widgets' signal handlers return early while that flag is set, so they are
 * not taken for user edits. Before a user change takes effect, Link.Modified() is asked; when it
 * returns false, the control shows the field again. Memo and rich text can show a blob field's
 * name until they are loaded. The lookup kinds list key and text pairs read from a second data set
 * and write the chosen key.
 */
#include "controls/data_aware_controls.h"

#include "controls/max_length.h"
#include "controls/alignment.h"
#include "model/errors.h"
#include "model/file_pickers.h"
#include "platform/rtf.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// With TabStop set, the control takes focus both by Tab and by a click; without it, only a click
// gives it focus.
Qt::FocusPolicy tabStopPolicy(bool tabStop) { return tabStop ? Qt::StrongFocus : Qt::ClickFocus; }

QString withCase(const QString& text, TEditCharCase c) {
    switch (c) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    default: return text;
    }
}

// Selects the row of a list widget or combo box without telling the user's handlers.
template <typename Fn> void quietly(bool& flag, Fn&& fn) {
    // Handlers check the flag and return early while it is set, so whatever fn does to the widget
    // is not treated as a user change.
    flag = true;
    fn();
    flag = false;
}

// A blob field that a memo without AutoDisplay leaves unloaded: the text
// shown in its place, the field's name in parentheses; empty when the memo
// shows the field itself.
QString unloadedText(const TDataLink& link, bool autoDisplay) {
    const TField* field = link.Field();
    // Returns an empty string when autoDisplay is set, when there is no field or when the field is
    // not a blob. Otherwise, a blob named Notes whose DisplayLabel is empty gives "(Notes)".
    if (autoDisplay || !field || !field->IsBlob()) return {};
    return QLatin1Char('(') + (field->DisplayLabel.isEmpty() ? field->FieldName() : field->DisplayLabel) +
           QLatin1Char(')');
}

// Both the main Return key and the keypad Enter key count.
bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
} // namespace

// -- text ------------------------------------------------------------------

TZxDBText::TZxDBText(QWidget* parent) : TZxDataWidget(parent) {
    // Plain text format makes field content that looks like markup show literally.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TZxDBText::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setAutoFillBackground(!b.Transparent);
    setAlignment(HorizontalAlignment(b.Alignment) | Qt::AlignTop);
    setWordWrap(b.WordWrap);
    // Where the other kinds pass their ReadOnly setting, this label always passes true; it never
    // writes to the field.
    bindField(b.DataField, true);
    // The size is fitted again in DataChange, because each new value changes the text.
    if (b.AutoSize) adjustSize();
}

void TZxDBText::DataChange() {
    setText(Link.DisplayText());
    // ZxObject is tested because the link can report a change before the control has a record.
    if (ZxObject && block().AutoSize) adjustSize();
}

void TZxDBText::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (DesignLook) DrawDesignFrame(*this);
}

// -- edit ------------------------------------------------------------------

TZxDBEdit::TZxDBEdit(QWidget* parent) : TZxDataWidget(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { notifyChange(); });
    // textEdited fires only for user typing, not for setText. When the field refuses the change,
    // DataChange puts the field's text back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!Link.Modified()) {
            DataChange();  // the field cannot change: show it again
            return;
        }
        if (!ZxObject) return;
        // The character case is applied as the user types. The cursor position is saved because
        // setText moves the cursor to the end. For example, typing "a" in an upper-case edit
        // leaves "A" with the caret just after it.
        const QString cased = withCase(text, block().CharCase);
        if (cased != text) {
            const int pos = cursorPosition();
            setText(cased);
            setCursorPosition(pos);
        }
    });
}

// Drops every connection sent by this control, so none of the lambdas above, which use this
// class's members, can run while the base classes are destroyed.
TZxDBEdit::~TZxDBEdit() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxDBEdit::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFrame(b.BorderStyle == bsSingle);
    ApplyMaxLength(*this, b.MaxLength);
    setReadOnly(b.ReadOnly);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    bindField(b.DataField, b.ReadOnly);
    // The height follows the font; changeEvent repeats this call on a font change.
    KeepAutoHeight(*this, b.AutoSize);
}

void TZxDBEdit::changeEvent(QEvent* e) {
    TZxDataWidget::changeEvent(e);
    // hasBlock guards against font changes that arrive before a record is linked.
    if (e->type() == QEvent::FontChange && hasBlock()) KeepAutoHeight(*this, block().AutoSize);
}

void TZxDBEdit::DataChange() {
    // the edit text while the user works in the edit, the display text otherwise
    if (Link.IsModified()) return;
    const QString text = hasFocus() ? Link.EditText() : Link.DisplayText();
    // typing stops at the edit's own limit or the field's declared length
    ApplyTextLimit(*this, FieldTextLimit(Link.Field(), ZxObject ? block().MaxLength : 0), text);
    setText(text);
}

void TZxDBEdit::UpdateData() { Link.SetText(text()); }

// Refreshing on focus in and on focus out switches between the edit text and the display text.
void TZxDBEdit::focusInEvent(QFocusEvent* e) {
    TZxDataWidget::focusInEvent(e);
    DataChange();
}

void TZxDBEdit::focusOutEvent(QFocusEvent* e) {
    TZxDataWidget::focusOutEvent(e);
    DataChange();
}

void TZxDBEdit::keyPressEvent(QKeyEvent* e) {
    // Escape drops what was typed since the field was last shown
    if (e->key() == Qt::Key_Escape && Link.IsModified()) {
        Link.Reset();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// -- memo ------------------------------------------------------------------

TZxDBMemo::TZxDBMemo(QWidget* parent) : TZxDataWidget(parent) {
    // keepMaxLength trims the text before notifyChange runs, so the change is reported only after
    // the text fits the limit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        keepMaxLength();
        notifyChange();
        if (!Link.Modified()) DataChange();
    });
}

// The stored length counts each line break twice, because UpdateData writes each one as "\r\n".
// For example, with MaxLength 5 the text "ab\ncd" counts 6, so one character before the cursor is
// deleted. The length is measured again after every deletion, since deleting a newline removes
// two. Deleting stops at position 0 even if the text still does not fit.
void TZxDBMemo::keepMaxLength() {
    const int maxLength = ZxObject ? block().MaxLength : 0;
    if (maxLength <= 0) return;
    const auto storedLength = [this] {
        const QString text = toPlainText();
        return text.size() + text.count(QLatin1Char('\n'));
    };
    QTextCursor cursor = textCursor();
    qsizetype excess = storedLength() - maxLength;
    if (excess <= 0) return;
    // what was just typed or pasted stands before the cursor
    quietly(showing_, [&] {
        while (excess > 0 && cursor.position() > 0) {
            cursor.deletePreviousChar();
            excess = storedLength() - maxLength;
        }
    });
    // The caret is placed where the deletions ended.
    setTextCursor(cursor);
}

TZxDBMemo::~TZxDBMemo() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxDBMemo::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setLineWrapMode(b.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool h = b.ScrollBars == ssHorizontal || b.ScrollBars == ssBoth;
    const bool v = b.ScrollBars == ssVertical || b.ScrollBars == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // QPlainTextEdit has no setAlignment, so the alignment goes into the document's default text
    // option, which applies to every paragraph.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(HorizontalAlignment(b.Alignment));
    document()->setDefaultTextOption(option);
    setReadOnly(b.ReadOnly);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    bindField(b.DataField, b.ReadOnly);
}

void TZxDBMemo::DataChange() {
    if (Link.IsModified()) return;
    // Without a record, autoDisplay is taken as true, so no placeholder is shown.
    const QString placeholder = unloadedText(Link, !ZxObject || block().AutoDisplay);
    if (!placeholder.isEmpty()) {
        loaded_ = false;
        setReadOnly(true);  // nothing typed into the name
        // Setting the placeholder only when it differs keeps the caret when the same blob field is
        // reported again.
        if (placeholder != toPlainText()) quietly(showing_, [&] { setPlainText(placeholder); });
        return;
    }
    LoadMemo();
}

void TZxDBMemo::LoadMemo() {
    // The block's ReadOnly setting is restored only when leaving the placeholder, because the
    // placeholder forced the widget read-only.
    if (!loaded_) setReadOnly(ZxObject && block().ReadOnly);
    loaded_ = true;
    const QString text = Link.EditText();
    // Unchanged text is not set again, which keeps the caret and the scroll position.
    if (text == toPlainText()) return;
    quietly(showing_, [&] { setPlainText(text); });
    // The text was set quietly, so the textChanged handler skipped notifyChange; it is called here
    // instead.
    notifyChange();
}

void TZxDBMemo::UpdateData() {
    if (!loaded_) return;  // the name in parentheses is no text of the field
    QString text = toPlainText();
    // Newlines are written as "\r\n", which matches how keepMaxLength counts length.
    Link.SetText(text.replace(QLatin1Char('\n'), QLatin1String("\r\n")));
}

void TZxDBMemo::keyPressEvent(QKeyEvent* e) {
    // While the placeholder is shown, Enter loads the field instead of typing into the name.
    if (!loaded_ && isEnterKey(e)) return LoadMemo();
    QPlainTextEdit::keyPressEvent(e);
}

void TZxDBMemo::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!loaded_) return LoadMemo();
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

// -- check box ---------------------------------------------------------------

Qt::CheckState CheckStateOfValue(const QVariant& value, const QString& valueChecked, const QString& valueUnchecked) {
    // An invalid or null value shows as partially checked. A bool maps directly. Any other value
    // is compared as text, ignoring case, with each ';'-separated entry. For example, with
    // ValueChecked "True;Yes", the value "yes" gives Checked, and "maybe" matches neither list and
    // gives PartiallyChecked.
    if (!value.isValid() || value.isNull()) return Qt::PartiallyChecked;
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? Qt::Checked : Qt::Unchecked;
    const QString text = value.toString();
    const auto matches = [&](const QString& values) {
        for (const QString& v : values.split(QLatin1Char(';')))
            if (v.compare(text, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (matches(valueChecked)) return Qt::Checked;
    if (matches(valueUnchecked)) return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

TZxDBCheckBox::TZxDBCheckBox(QWidget* parent) : TZxDataWidget(parent) {
    // Tristate lets a null field show as partially checked.
    setTristate(true);
    connect(this, &QCheckBox::clicked, this, [this] {
        // a click moves between checked and unchecked only, and writes at once
        const bool checked = checkState() != Qt::Unchecked;
        setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (Link.Modified()) Link.UpdateRecord();
        else DataChange();
    });
}

void TZxDBCheckBox::ApplyProperties() {
    const auto& b = block();
    setText(b.Caption);
    ApplyFontAndBackground(*this, b.Font, b.Color);
    look_.CaptionLeft = b.Alignment == dcaLeftJustify;
    look_.WordWrap = b.WordWrap;
    setFocusPolicy(tabStopPolicy(b.TabStop));
    bindField(b.DataField, b.ReadOnly);
    update();
}

void TZxDBCheckBox::paintEvent(QPaintEvent*) { PaintChoiceButton(*this, look_); }

void TZxDBCheckBox::DataChange() {
    // With the link inactive, the box shows unchecked rather than partially checked.
    setCheckState(Link.Active() ? CheckStateOfValue(Link.Value(), block().ValueChecked, block().ValueUnchecked)
                                : Qt::Unchecked);
}

void TZxDBCheckBox::UpdateData() {
    const bool checked = checkState() == Qt::Checked;
    // A boolean field takes a bool. Any other field takes the first entry of the list: "True;Yes"
    // writes "True", and a list without ';' is written whole.
    if (Link.Field() && Link.Field()->DataType() == ftBoolean) {
        Link.SetValue(checked);
        return;
    }
    // a text field takes the first of the state's values
    const QString& values = checked ? block().ValueChecked : block().ValueUnchecked;
    Link.SetText(values.section(QLatin1Char(';'), 0, 0));
}

// -- list box ----------------------------------------------------------------

// A row chosen by the user (the list has the focus) is written at once; a
// row changed by the program (its items edited) only shows the field again.
template <typename List> void onRowChosen(List& list, bool showing, TDataLink& link) {
    if (showing) return;
    // A row is written only when the list has focus, a row is selected and the field accepts the
    // change. Otherwise Reset shows the field again.
    if (list.hasFocus() && list.currentRow() >= 0 && link.Modified()) link.UpdateRecord();
    else link.Reset();
}

TZxDBListBox::TZxDBListBox(QWidget* parent) : TZxDataWidget(parent) {
    CutWideItems(*this);
    connect(this, &QListWidget::currentRowChanged, this, [this] { onRowChosen(*this, showing_, Link); });
}

void TZxDBListBox::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    // Items are reloaded with showing_ set, so clearing the list does not write to the field.
    quietly(showing_, [&] {
        clear();
        addItems(b.Items);
    });
    bindField(b.DataField, b.ReadOnly);
}

// The current items are copied back into the block, so changes made at run time are saved with it.
void TZxDBListBox::StoreProperties() {
    auto& items = Properties<TZxDBListBoxBlock>().Items;
    items.clear();
    for (int i = 0; i < count(); ++i) items << item(i)->text();
}

void TZxDBListBox::DataChange() {
    const QString text = Link.EditText();
    int row = -1;
    // Matching is exact and case-sensitive. With the link inactive, no row matches, and row -1
    // clears the selection.
    for (int i = 0; i < count() && Link.Active(); ++i)
        if (item(i)->text() == text) {
            row = i;
            break;
        }
    quietly(showing_, [&] { setCurrentRow(row); });
}

void TZxDBListBox::UpdateData() {
    // With no current item, nothing is written.
    if (currentItem()) Link.SetText(currentItem()->text());
}

// -- combo box ---------------------------------------------------------------

TZxDBComboBox::TZxDBComboBox(QWidget* parent) : TZxDataWidget(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (!showing_) notifyChange();
    });
    // a choice from the list is written at once; typed text on leaving
    connect(this, &QComboBox::activated, this, [this] {
        if (Link.Modified()) Link.UpdateRecord();
        else Link.Reset();
    });
}

void TZxDBComboBox::takeEditor() {
    // a lambda cannot be connected uniquely: each new line is hooked once
    QLineEdit* line = lineEdit();
    // lineEdit() is null when the box is not editable, and it changes when editability is
    // switched. hookedLine_ makes repeated ApplyProperties calls skip a line edit that is already
    // hooked.
    if (!line || line == hookedLine_) return;
    hookedLine_ = line;
    ApplyMaxLength(*line, 0);  // the box has no length limit
    connect(line, &QLineEdit::textEdited, this, [this] {
        // While the field refuses a change, typing is undone by showing the field again.
        if (!Link.Modified()) Link.Reset();
    });
}

TZxDBComboBox::~TZxDBComboBox() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxDBComboBox::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    // The drop-down and simple styles can be typed into; the other styles only choose from the
    // list.
    setEditable(b.Style == dcsDropDown || b.Style == dcsSimple);
    takeEditor();
    // At least one row stays visible, even when DropDownCount is 0 or negative.
    setMaxVisibleItems(std::max(1, b.DropDownCount));
    setFocusPolicy(tabStopPolicy(b.TabStop));
    quietly(showing_, [&] {
        clear();
        addItems(b.Items);
    });
    bindField(b.DataField, b.ReadOnly);
    // the simple style shows its list below the edit, in the stored height
    if (b.Style != dcsSimple) KeepOneLine(*this);
}

void TZxDBComboBox::StoreProperties() {
    auto& items = Properties<TZxDBComboBoxBlock>().Items;
    items.clear();
    for (int i = 0; i < count(); ++i) items << itemText(i);
}

void TZxDBComboBox::DataChange() {
    if (Link.IsModified()) return;
    const QString text = Link.EditText();
    quietly(showing_, [&] {
        // findText gives -1 when no item matches. An editable box still shows the field's text; a
        // non-editable box shows nothing selected.
        const int index = findText(text);
        setCurrentIndex(index);
        if (isEditable()) setEditText(text);
    });
}

void TZxDBComboBox::UpdateData() { Link.SetText(currentText()); }

// -- radio group ---------------------------------------------------------------

TZxDBRadioGroup::TZxDBRadioGroup(QWidget* parent) : TZxDataWidget(parent) {
    // The layout is owned by this widget, and SetItems adds a button to it for each item.
    new QVBoxLayout(this);
    group_ = new QButtonGroup(this);
    // idClicked comes from clicks, not from the setChecked calls in DataChange; showing_ guards
    // those calls as well.
    connect(group_, &QButtonGroup::idClicked, this, [this] {
        if (showing_) return;
        if (Link.Modified()) Link.UpdateRecord();
        else DataChange();
    });
}

void TZxDBRadioGroup::ApplyProperties() {
    const auto& b = block();
    setTitle(b.Caption);
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    SetItems(b.Items);
    bindField(b.DataField, b.ReadOnly);
}

void TZxDBRadioGroup::StoreProperties() { Properties<TZxDBRadioGroupBlock>().Items = items_; }

void TZxDBRadioGroup::SetItems(const QStringList& items) {
    // Deleting a button also removes it from the group and from the layout. Each button's id is
    // its item index.
    for (QAbstractButton* button : group_->buttons()) delete button;
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout()->addWidget(button);
    }
    // After the rebuild, the button matching the field's value is checked again.
    DataChange();
}

int TZxDBRadioGroup::ItemIndex() const { return group_->checkedId(); }

QString TZxDBRadioGroup::valueOf(int index) const {
    const QStringList& values = ZxObject ? block().Values : QStringList();
    // Values gives the stored value for each index; where Values is shorter than the items, the
    // item's caption is used instead. For example, Items {"Red","Green"} with Values {"R"} gives
    // "R", then "Green".
    return index < values.size() ? values[index] : items_.value(index);
}

void TZxDBRadioGroup::DataChange() {
    const QString text = Link.EditText();
    int found = -1;
    for (int i = 0; i < items_.size() && Link.Active(); ++i)
        if (valueOf(i) == text) {
            found = i;
            break;
        }
    quietly(showing_, [&] {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // switched off long enough to uncheck every button when found is -1.
        group_->setExclusive(false);
        for (QAbstractButton* button : group_->buttons()) button->setChecked(group_->id(button) == found);
        group_->setExclusive(true);
    });
}

void TZxDBRadioGroup::UpdateData() {
    // checkedId is -1 when no button is checked, and then nothing is written.
    if (ItemIndex() >= 0) Link.SetText(valueOf(ItemIndex()));
}

// -- lookup list and combo -------------------------------------------------------

bool IsShortCutKey(uint16_t shortCut, const QKeyEvent& e) {
    // A stored value of 0 means no shortcut key.
    if (shortCut == 0) return false;
    // the stored key: a virtual-key code in the low byte; Shift, Ctrl and Alt
    // in bits 13, 14 and 15
    const int vk = shortCut & 0xFF;
    int key = 0;
    // Digits and letters keep their code. The twelve codes from 0x70 to 0x7B map in order onto F1
    // to F12. Any low byte not listed leaves key at 0, which never matches.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) key = vk;
    else if (vk >= 0x70 && vk <= 0x7B) key = Qt::Key_F1 + (vk - 0x70);
    else if (vk == 0x2E) key = Qt::Key_Delete;
    else if (vk == 0x08) key = Qt::Key_Backspace;
    else if (vk == 0x1B) key = Qt::Key_Escape;
    else if (vk == 0x2D) key = Qt::Key_Insert;
    else if (vk == 0x20) key = Qt::Key_Space;
    if (key == 0 || e.key() != key) return false;
    Qt::KeyboardModifiers wanted;
    if (shortCut & 0x2000) wanted |= Qt::ShiftModifier;
    if (shortCut & 0x4000) wanted |= Qt::ControlModifier;
    if (shortCut & 0x8000) wanted |= Qt::AltModifier;
    // Exactly Shift, Ctrl and Alt are compared, and any other modifier is ignored. For example,
    // 0x4041 (low byte 'A', bit 0x4000) matches Ctrl+A but not Ctrl+Shift+A.
    return (e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == wanted;
}

namespace {
// The lookup kinds' clearing key: the field loses its value.
bool clearOnNullValueKey(TDataLink& link, uint16_t nullValueKey, const QKeyEvent& e) {
    if (!IsShortCutKey(nullValueKey, e)) return false;
    // The key is taken as handled even when the field refuses to be cleared.
    if (link.Modified() && link.SetValue(QVariant())) link.Reset();  // shows the empty value
    return true;
}
} // namespace

void TLookupList::Read(TDataSet* list, const QString& keyField, const QString& listField, int listFieldIndex) {
    // Both lists are cleared first, so an inactive data set or a missing key field leaves them
    // empty.
    Keys.clear();
    Texts.clear();
    if (!list || !list->Active()) return;
    const TField* key = list->FindField(keyField);
    if (!key) return;
    const QStringList names = listField.split(QLatin1Char(';'));
    // ListField may name several fields separated by ';'. An index out of range falls back to the
    // first. For example, "Name;City" with index 1 shows City.
    const int at = listFieldIndex >= 0 && listFieldIndex < names.size() ? listFieldIndex : 0;
    const TField* shown = list->FindField(names[at].trimmed());
    // When the text field is not found, the key itself is shown.
    if (!shown) shown = key;
    // read once, in order: records other programs add or remove meanwhile
    // shift none of the others
    list->ForEachRecord([&](int) {
        // Keys and Texts stay parallel: entry i of each belongs to row i of the widget.
        Keys << key->Value();
        Texts << shown->DisplayText();
    });
}

int TLookupList::IndexOfKey(const QVariant& key) const {
    // A null key matches no row. Keys are compared as variants or as text, so an integer 5 matches
    // the string "5".
    if (!key.isValid() || key.isNull()) return -1;
    for (int i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key || Keys[i].toString() == key.toString()) return i;
    return -1;
}

template <typename Base, typename Block>
TZxDBLookupWidget<Base, Block>::TZxDBLookupWidget(QWidget* parent) : TZxDataWidget<Base, Block>(parent) {
    // A change of state on the list link reads the list again.
    listLink_.OnStateChange = [this] { readList(); };
}

template <typename Base, typename Block> QString TZxDBLookupWidget<Base, Block>::ListDataSetName() const {
    return this->ZxObject ? this->block().ListDataSetName : QString();
}

template <typename Base, typename Block>
void TZxDBLookupWidget<Base, Block>::BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) {
    this->Link.SetDataSource(sourceOf(this->DataSetName()));
    listLink_.SetDataSource(sourceOf(ListDataSetName()));
    // the list follows the list data set's records, not its moves
    if (TDataSet* list = listLink_.DataSet()) {
        // UniqueConnection keeps rebinding from adding duplicate connections.
        QObject::connect(list, &TDataSet::RecordsChanged, this, &TZxDBLookupWidget::readList, Qt::UniqueConnection);
        QObject::connect(list, &TDataSet::LayoutChanged, this, &TZxDBLookupWidget::readList, Qt::UniqueConnection);
    }
    readList();
}

template <typename Base, typename Block> void TZxDBLookupWidget<Base, Block>::keyPressEvent(QKeyEvent* e) {
    // The null-value key is checked before the widget sees the key, and is consumed when it
    // matches.
    if (this->ZxObject && clearOnNullValueKey(this->Link, this->block().NullValueKey, *e)) return;
    Base::keyPressEvent(e);
}

template <typename Base, typename Block> void TZxDBLookupWidget<Base, Block>::readList() {
    // A control without a record reads the list with empty field names.
    const bool stored = this->ZxObject != nullptr;
    list_.Read(listLink_.DataSet(), stored ? this->block().KeyField : QString(),
               stored ? this->block().ListField : QString(), stored ? this->block().ListFieldIndex : 0);
    // The items are rebuilt with showing_ set, so clearing them does not write to the field.
    quietly(showing_, [&] {
        this->clear();
        this->addItems(list_.Texts);
    });
    DataChange();
}

template <typename Base, typename Block> void TZxDBLookupWidget<Base, Block>::DataChange() {
    // With the link inactive, no row is shown.
    const int row = this->Link.Active() ? list_.IndexOfKey(this->Link.Value()) : -1;
    quietly(showing_, [&] { showRow(row); });
}

template <typename Base, typename Block> void TZxDBLookupWidget<Base, Block>::UpdateData() {
    const int row = shownRow();
    // Nothing is written when no row is shown or the row is past the key list.
    if (row >= 0 && row < list_.Keys.size()) this->Link.SetValue(list_.Keys[row]);
}

// The template's members are defined in this file, so only these two explicit instantiations exist
// for other files to use.
template class TZxDBLookupWidget<QListWidget, TZxDBLookupListBoxBlock>;
template class TZxDBLookupWidget<QComboBox, TZxDBLookupComboBoxBlock>;

TZxDBLookupListBox::TZxDBLookupListBox(QWidget* parent) : TZxDBLookupWidget(parent) {
    CutWideItems(*this);
    connect(this, &QListWidget::currentRowChanged, this, [this] { onRowChosen(*this, showing_, Link); });
}

void TZxDBLookupListBox::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    // The lookup kinds set the link directly instead of calling bindField, then read the list so
    // the current key can be selected.
    Link.ReadOnly = b.ReadOnly;
    Link.SetFieldName(b.DataField);
    readList();
}

TZxDBLookupComboBox::TZxDBLookupComboBox(QWidget* parent) : TZxDBLookupWidget(parent) {
    connect(this, &QComboBox::activated, this, [this] {
        if (Link.Modified()) Link.UpdateRecord();
        else Link.Reset();
    });
}

void TZxDBLookupComboBox::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    // At least one row stays visible, even when DropDownRows is 0 or negative.
    setMaxVisibleItems(std::max(1, b.DropDownRows));
    setFocusPolicy(tabStopPolicy(b.TabStop));
    Link.ReadOnly = b.ReadOnly;
    Link.SetFieldName(b.DataField);
    readList();
    KeepOneLine(*this);
}

void TZxDBLookupComboBox::showPopup() {
    const auto& b = block();
    // A DropDownWidth of 0 or less leaves the popup's width to the box; a larger value is clamped
    // to the largest widget size.
    view()->setMinimumWidth(b.DropDownWidth > 0 ? std::min(b.DropDownWidth, QWIDGETSIZE_MAX) : 0);
    QComboBox::showPopup();
    // With no separate popup window, there is nothing to move.
    QWidget* popup = view()->window();
    if (!popup || popup == window()) return;
    const QPoint below = mapToGlobal(QPoint(0, height()));
    int x = below.x();
    // Only x changes. Right alignment lines up the right edges: a box 100 wide with a popup 160
    // wide places the popup 60 pixels left of the box. Left alignment keeps Qt's position.
    if (b.DropDownAlign == taRightJustify) x = below.x() + width() - popup->width();
    else if (b.DropDownAlign == taCenter) x = below.x() + (width() - popup->width()) / 2;
    if (b.DropDownAlign != taLeftJustify) popup->move(x, popup->y());
}

// -- rich text ---------------------------------------------------------------------

TZxDBRichText::TZxDBRichText(QWidget* parent) : TZxDataWidget(parent) {
    popMenu_ = new QMenu(this);
    QAction* load = popMenu_->addAction(QStringLiteral("Load from File..."));
    load->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    load->setData(1);
    connect(load, &QAction::triggered, this, [this] { LoadFromFile(); });
    // an unloaded field is read-only only until something is loaded
    connect(popMenu_, &QMenu::aboutToShow, this,
            [this, load] { load->setEnabled(ZxObject ? !block().ReadOnly : !isReadOnly()); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popMenu_->exec(mapToGlobal(at)); });
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!showing_ && !Link.Modified()) DataChange();
    });
}

void TZxDBRichText::ApplyProperties() {
    const auto& b = block();
    ApplyBackground(*this, b.Color);
    setAlignment(HorizontalAlignment(b.Alignment));
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setLineWrapMode(b.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    const auto policy = [&](bool on) {
        // A scroll bar that is off never shows. With HideScrollBars set it shows only when needed;
        // otherwise it always shows.
        return !on ? Qt::ScrollBarAlwaysOff : b.HideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    setHorizontalScrollBarPolicy(policy(b.ScrollBars == ssHorizontal || b.ScrollBars == ssBoth));
    setVerticalScrollBarPolicy(policy(b.ScrollBars == ssVertical || b.ScrollBars == ssBoth));
    setReadOnly(b.ReadOnly);
    setFocusPolicy(tabStopPolicy(b.TabStop));
    ApplyHideSelection(*this, b.HideSelection);
    bindField(b.DataField, b.ReadOnly);
}

void TZxDBRichText::DataChange() {
    if (Link.IsModified()) return;
    const QString placeholder = unloadedText(Link, !ZxObject || block().AutoDisplay);
    if (!placeholder.isEmpty()) {
        loaded_ = false;
        setReadOnly(true);
        quietly(showing_, [&] {
            setPlainText(placeholder);
            // The placeholder takes the control's alignment, like plain text does.
            alignParagraphs();
        });
        return;
    }
    LoadMemo();
}

void TZxDBRichText::keyPressEvent(QKeyEvent* e) {
    if (!loaded_ && isEnterKey(e)) return LoadMemo();
    QTextEdit::keyPressEvent(e);
}

void TZxDBRichText::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!loaded_) return LoadMemo();
    QTextEdit::mouseDoubleClickEvent(e);
}

void TZxDBRichText::LoadMemo() {
    if (!loaded_) setReadOnly(ZxObject && block().ReadOnly);
    loaded_ = true;
    // a text field holds characters, a blob bytes as a file does
    const QVariant v = Link.Value();
    // A byte array is read as file content, any other value as text.
    if (v.typeId() == QMetaType::QByteArray) showDocument(v.toByteArray());
    else showDocument(v.toString());
}

void TZxDBRichText::showDocument(const std::variant<QByteArray, QString>& content) {
    quietly(showing_, [&] {
        document()->clear();
        bool wasRtf = false;
        if (const auto* bytes = std::get_if<QByteArray>(&content)) {
            // Empty content leaves the document cleared.
            if (!bytes->isEmpty()) LoadRichTextFile(*bytes, *document(), &wasRtf);
        } else if (const QString& text = std::get<QString>(content); !text.isEmpty()) {
            LoadRichText(text, *document(), &wasRtf);
        }
        // plain text takes the control's alignment; a document keeps its own
        if (!wasRtf) alignParagraphs();
        // the caret at the start, so the view shows where the text begins
        moveCursor(QTextCursor::Start);
    });
}

void TZxDBRichText::alignParagraphs() {
    if (!ZxObject) return;
    QTextBlockFormat format;
    format.setAlignment(HorizontalAlignment(block().Alignment));
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // Merging changes only the alignment and keeps each paragraph's other formatting.
    all.mergeBlockFormat(format);
}

void TZxDBRichText::UpdateData() {
    if (!loaded_) return;  // the name in parentheses is no document of the field
    // the field keeps the document as RTF
    const QByteArray rtf = DocumentToRtf(*document());
    const TField* f = Link.Field();
    // A binary blob gets the RTF bytes. Memo, wide memo and non-blob fields get them as a Latin-1
    // string.
    if (f && f->IsBlob() && f->DataType() != ftMemo && f->DataType() != ftWideMemo) Link.SetValue(rtf);
    else Link.SetValue(QString::fromLatin1(rtf));
}

void TZxDBRichText::LoadFromFile() {
    if (ZxObject ? block().ReadOnly : isReadOnly()) return;
    QString fileName;
    if (!SelectRichTextFile(fileName)) return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorMessage(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!loaded_) setReadOnly(ZxObject && block().ReadOnly);
    loaded_ = true;  // the file's document is what the field gets
    // Edit is called before the document is shown, and the document is set quietly, so textChanged
    // does not show the field again over the loaded file.
    Link.Edit();
    showDocument(bytes);
    if (Link.Modified()) Link.UpdateRecord();
}
