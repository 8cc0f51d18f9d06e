/*
 * Lets the user pick a date and a time for a value kept as the decimal text of a date-time serial,
 * and writes a new serial back only when OK follows a change. A replaceable clock supplies "now"
 * when the text holds no number or no valid date. SelectValue fills both pickers with the Showing
 * flag set, so the change handler does not count that filling as an edit. It then clears Ok and
 * Changed, runs the dialog modally and reads both pickers back as one serial.
 */
#include "editors/select_value_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "platform/format.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// A function-local static, so the slot exists on first use; it starts as an empty std::function,
// which tests false in Now.
TValueClock& installedClock() {
    static TValueClock installed;
    return installed;
}

// Falls back to DateTimeNow whenever no clock is installed, including after SetValueClock was
// handed an empty function.
TDateTime Now() { return installedClock() ? installedClock()() : DateTimeNow(); }
} // namespace

// Hands back the replaced clock so a caller can restore it later by passing it in again.
TValueClock SetValueClock(TValueClock replacement) {
    TValueClock previous = std::move(installedClock());
    installedClock() = std::move(replacement);
    return previous;
}

TSelectValueForm::TSelectValueForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Value"));
    setObjectName(QStringLiteral("SelectValueForm"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setMinimumDate(QDate(100, 1, 1));
    DateTimePicker1->setMaximumDate(QDate(9999, 12, 31));
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    form->addRow(QStringLiteral("Date:"), DateTimePicker1);
    form->addRow(QStringLiteral("Time:"), DateTimePicker2);
    layout->addLayout(form);
    setMinimumWidth(240);
    // Ok is handed to the button helper; SelectValue clears it before the modal run and reads it
    // afterwards to tell OK from Cancel.
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    OkButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Both pickers share this handler, and it is ignored while Showing is set, so only edits made
    // by the user mark the value changed.
    auto changed = [this] {
        if (!Showing) Changed = true;
    };
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, changed);
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, changed);
}

bool TSelectValueForm::SelectValue(QString& es) {
    double serial = 0;
    // Text that does not parse as a number, such as an empty string, starts the pickers at now.
    if (!TryStrToFloat(es, serial)) serial = Now();
    QDateTime start = DateTimeToQDateTime(serial);
    // A serial that converts to no valid QDateTime also falls back to now.
    if (!start.isValid()) start = DateTimeToQDateTime(Now());
    Showing = true;
    DateTimePicker1->setDate(start.date());
    DateTimePicker2->setTime(start.time());
    Showing = false;
    Ok = false;
    Changed = false;
    RunModal(*this);
    // On Cancel, or on OK with no picker touched, es is left exactly as given.
    if (!Ok || !Changed) return false;
    es = FloatToStr(QDateTimeToDateTime(QDateTime(DateTimePicker1->date(), DateTimePicker2->time())));
    return true;
}

bool SelectValue(QString& es) {
    TSelectValueForm form;
    return form.SelectValue(es);
}
