#pragma once
// The eleven data-aware controls. Each shows one field of the current record
// of its data set through a TDataLink and writes what the user changed back
// into that field (on leaving the control, or at once for the choices).

#include "controls/data_link.h"
#include "controls/choice_paint.h"
#include "controls/object_control.h"
#include "model/kinds/data_controls.h"
#include "model/live_objects.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <variant>

class QButtonGroup;
class QKeyEvent;
class QMenu;

// What every member shares: the link to its field, the binding by name and
// writing back on leaving the control (a box or another window taking the
// focus is not leaving it).
template <typename Base, typename Block> class TZxDataWidget : public TZxWidget<Base>, public IDataAwareControl {
public:
    explicit TZxDataWidget(QWidget* parent = nullptr) : TZxWidget<Base>(parent) {
        Link.OnDataChange = [this] { DataChange(); };
        Link.OnUpdateData = [this] { UpdateData(); };
    }
    QString DataSetName() const { return this->ZxObject ? block().DataSetName : QString(); }
    void BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) override {
        Link.SetDataSource(sourceOf(DataSetName()));
    }

    TDataLink Link;

protected:
    const Block& block() const { return this->template Properties<Block>(); }
    // Shows the field's value of the current record (nothing when unbound).
    virtual void DataChange() = 0;
    // Writes the control's value into the field (Link.SetValue).
    virtual void UpdateData() {}
    // The field and read-only flag from the block; then shows the field.
    void bindField(const QString& field, bool readOnly) {
        Link.ReadOnly = readOnly;
        Link.SetFieldName(field);
        DataChange();
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        // a value its field refuses shows its error once and keeps the user here
        if (LeavesControl(*e) && !Link.UpdateRecord()) KeepFocusAfterRefusal(*this);
    }
};

class TZxDBText : public TZxDataWidget<QLabel, TZxDBTextBlock> {
public:
    explicit TZxDBText(QWidget* parent = nullptr);
    void ApplyProperties() override;

protected:
    void DataChange() override;
    void paintEvent(QPaintEvent* e) override;
};

class TZxDBEdit : public TZxDataWidget<QLineEdit, TZxDBEditBlock> {
public:
    explicit TZxDBEdit(QWidget* parent = nullptr);
    ~TZxDBEdit() override;
    void ApplyProperties() override;

protected:
    void DataChange() override;
    void UpdateData() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // an AutoSize edit follows its font's height
    void changeEvent(QEvent* e) override;
};

// Without AutoDisplay a memo over a blob field shows the field's name in
// parentheses until a double click or Enter loads its text; until then
// nothing can be typed and nothing is written into the field.
class TZxDBMemo : public TZxDataWidget<QPlainTextEdit, TZxDBMemoBlock> {
public:
    explicit TZxDBMemo(QWidget* parent = nullptr);
    ~TZxDBMemo() override;
    void ApplyProperties() override;
    // Shows the field's text (what AutoDisplay does by itself).
    void LoadMemo();
    bool MemoLoaded() const { return loaded_; }

protected:
    void DataChange() override;
    void UpdateData() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Typing beyond MaxLength (line breaks counting two, as stored) is taken back.
    void keepMaxLength();
    bool showing_ = false;
    bool loaded_ = false;
};

class TZxDBCheckBox : public TZxDataWidget<QCheckBox, TZxDBCheckBoxBlock> {
public:
    explicit TZxDBCheckBox(QWidget* parent = nullptr);
    void ApplyProperties() override;
    // how the box and its caption are drawn, as the block asks
    const TChoiceLook& Look() const { return look_; }

protected:
    void DataChange() override;
    void UpdateData() override;
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    TChoiceLook look_;
};

// Whether a field value means checked (Qt::Checked), unchecked or neither
// (Qt::PartiallyChecked): a Boolean as it is; a text against the ";"-separated
// values of each state, without regard to case.
Qt::CheckState CheckStateOfValue(const QVariant& value, const QString& valueChecked, const QString& valueUnchecked);

class TZxDBListBox : public TZxDataWidget<QListWidget, TZxDBListBoxBlock> {
public:
    explicit TZxDBListBox(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    void DataChange() override;
    void UpdateData() override;

private:
    bool showing_ = false;
};

class TZxDBComboBox : public TZxDataWidget<QComboBox, TZxDBComboBoxBlock> {
public:
    explicit TZxDBComboBox(QWidget* parent = nullptr);
    ~TZxDBComboBox() override;
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    void DataChange() override;
    void UpdateData() override;

private:
    void takeEditor();
    QPointer<QLineEdit> hookedLine_;  // the editable box's line that typing is followed on
    bool showing_ = false;
};

class TZxDBRadioGroup : public TZxDataWidget<QGroupBox, TZxDBRadioGroupBlock> {
public:
    explicit TZxDBRadioGroup(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    // The items shown; changing them rebuilds the buttons.
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;

protected:
    void DataChange() override;
    void UpdateData() override;

private:
    QString valueOf(int index) const;
    QStringList items_;
    QButtonGroup* group_ = nullptr;
    bool showing_ = false;
};

// Whether a key press is a stored keyboard shortcut (a virtual-key code in
// the low byte, Shift, Ctrl and Alt in bits 13 to 15); letters, digits, F1
// to F12, Delete, Backspace, Escape, Insert and Space are known.
bool IsShortCutKey(uint16_t shortCut, const QKeyEvent& e);

// What the two lookup kinds share: the list read from the list data set
// (the key and the shown text of each record). Of several list fields
// (separated by ";") the one at listFieldIndex is shown, and so searched
// while typing; an index past the last shows the first.
class TLookupList {
public:
    void Read(TDataSet* list, const QString& keyField, const QString& listField, int listFieldIndex = 0);
    int IndexOfKey(const QVariant& key) const;
    QVariantList Keys;
    QStringList Texts;
};

// The lookup list box and combo box: the field's value is the key of the
// chosen row; the rows come from the list data set.
template <typename Base, typename Block> class TZxDBLookupWidget : public TZxDataWidget<Base, Block> {
public:
    explicit TZxDBLookupWidget(QWidget* parent = nullptr);
    QString ListDataSetName() const;
    void BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) override;

protected:
    void DataChange() override;
    void UpdateData() override;
    void keyPressEvent(QKeyEvent* e) override;
    void readList();
    // The row shown as chosen (-1: none), as the base widget calls it.
    virtual int shownRow() const = 0;
    virtual void showRow(int row) = 0;
    TDataLink listLink_;
    TLookupList list_;
    bool showing_ = false;
};

class TZxDBLookupListBox : public TZxDBLookupWidget<QListWidget, TZxDBLookupListBoxBlock> {
public:
    explicit TZxDBLookupListBox(QWidget* parent = nullptr);
    void ApplyProperties() override;

protected:
    int shownRow() const override { return currentRow(); }
    void showRow(int row) override { setCurrentRow(row); }
};

class TZxDBLookupComboBox : public TZxDBLookupWidget<QComboBox, TZxDBLookupComboBoxBlock> {
public:
    explicit TZxDBLookupComboBox(QWidget* parent = nullptr);
    void ApplyProperties() override;

protected:
    // The list drops down DropDownWidth wide (0: as wide as the box), its
    // left edge, right edge or middle under the box's as DropDownAlign says.
    void showPopup() override;
    int shownRow() const override { return currentIndex(); }
    void showRow(int row) override { setCurrentIndex(row); }
};

// AutoDisplay as the DB memo's.
class TZxDBRichText : public TZxDataWidget<QTextEdit, TZxDBRichTextBlock> {
public:
    explicit TZxDBRichText(QWidget* parent = nullptr);
    void ApplyProperties() override;
    QMenu* PopMenu() const { return popMenu_; }
    // "Load from File...": asks for a rich-text or text file and loads it into the field.
    void LoadFromFile();
    // Shows the field's document (what AutoDisplay does by itself).
    void LoadMemo();
    bool MemoLoaded() const { return loaded_; }

protected:
    void DataChange() override;
    void UpdateData() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Every paragraph in the stored Alignment.
    void alignParagraphs();
    // Shows a document read from a file or blob (bytes) or a text field
    // (characters): plain text in the stored Alignment, seen from its start.
    void showDocument(const std::variant<QByteArray, QString>& content);
    QMenu* popMenu_ = nullptr;
    bool showing_ = false;
    bool loaded_ = false;
};
