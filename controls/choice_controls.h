#pragma once
// Controls of the choice kinds: check box, radio button, list box, combo box
// and colour box.

#include "controls/choice_paint.h"
#include "controls/object_control.h"
#include "platform/colors.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

class TZxCheckBox : public TZxWidget<QCheckBox> {
public:
    explicit TZxCheckBox(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    // Without AllowGrayed a click only checks and unchecks, also when the
    // box was stored grayed.
    void nextCheckState() override;
    void paintEvent(QPaintEvent* e) override;
    // the whole control takes the click, caption included
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    bool allowGrayed_ = false;
    TChoiceLook look_;
};

class TZxRadioButton : public TZxWidget<QRadioButton> {
public:
    explicit TZxRadioButton(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    // A click checks the button; it never unchecks it, also when the button
    // is alone on its container (Qt unchecks a lone exclusive button).
    void nextCheckState() override;
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    TChoiceLook look_{.Radio = true};
};

class TZxListBox : public TZxWidget<QListWidget> {
public:
    explicit TZxListBox(QWidget* parent = nullptr);
    ~TZxListBox() override;
    void ApplyProperties() override;
    void StoreProperties() override;

    // The selected item (with multiple selection: the focused one); -1 none.
    int ItemIndex() const;
    // Selects the item (with multiple selection: focuses it and leaves the
    // selection); an index outside the items leaves none selected.
    void SetItemIndex(int index);
    // The value for the page's database commands (SelectedItemValue).
    QString DatabaseValue() const;

    // Value texts parallel to the items; item methods change only the items.
    QStringList Values;
};

class TZxComboBox : public TZxWidget<QComboBox> {
public:
    explicit TZxComboBox(QWidget* parent = nullptr);
    ~TZxComboBox() override;
    void ApplyProperties() override;
    void StoreProperties() override;

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString DatabaseValue() const;

    QStringList Values;

protected:
    // Qt makes a box's drop-down list on its first font change, to give the
    // list the box's font; a page sets every box's font when it is made, so
    // each box would carry a list it may never show. Until the box's first
    // properties are applied, a font change leaves the list unmade: made
    // later, the list takes the box's font as any child does.
    void changeEvent(QEvent* e) override;

private:
    bool applied_ = false;  // the first ApplyProperties has run
};

class TZxColorBox : public TZxWidget<QComboBox> {
public:
    explicit TZxColorBox(QWidget* parent = nullptr);
    ~TZxColorBox() override;
    void TakeNewObjectDefaults() override;
    void ApplyProperties() override;
    void StoreProperties() override;

    // The colour of the selected entry; while none is selected, the colour
    // last set that the list lacks.
    TColor Selected() const;
    // Selects the entry of that colour value. A colour the list lacks goes into
    // the custom entry when the style has one; without one nothing is selected.
    void SetSelected(TColor color);

private:
    void fillEntries();
    int addEntry(const QString& name, TColor color);

    uint8_t style_ = 0;
    int itemHeight_ = 16;
    TColor unlisted_ = clBlack;
};
