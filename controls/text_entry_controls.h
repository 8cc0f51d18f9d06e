#pragma once
// Controls of the text-entry kinds: edit, mask edit, spin edit, date-time picker.

#include "controls/object_control.h"

#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

class TZxEdit : public TZxWidget<QLineEdit> {
public:
    explicit TZxEdit(QWidget* parent = nullptr);
    ~TZxEdit() override;
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    // an AutoSize box follows its font's height
    void changeEvent(QEvent* e) override;
};

class TZxMaskEdit : public TZxWidget<QLineEdit> {
public:
    explicit TZxMaskEdit(QWidget* parent = nullptr);
    ~TZxMaskEdit() override;
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    void changeEvent(QEvent* e) override;
};

class TZxSpinEdit : public TZxWidget<QSpinBox> {
public:
    explicit TZxSpinEdit(QWidget* parent = nullptr);
    ~TZxSpinEdit() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    // The font of the number; its colour is the number's only: the arrows
    // keep the style's colour.
    void SetTextFont(const TFont& font);

protected:
    void changeEvent(QEvent* e) override;
};

// One stop in the page's Tab order: Tab leaves it, Left and Right go from
// field to field and Up and Down change the field.
class TZxDateTimePicker : public TZxWidget<QDateTimeEdit> {
public:
    explicit TZxDateTimePicker(QWidget* parent = nullptr);
    ~TZxDateTimePicker() override;
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Out of focus the picker shows its stored format letter for letter; in
    // focus it edits field by field in the nearest Qt format.
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString format_;  // the stored format; empty: the Qt default of the kind
};

// Converts a stored input mask ("!99/99/0000;1;_": mask, keep-literals flag,
// blank character) to Qt's input-mask form.
QString EditMaskToQt(const QString& editMask);
