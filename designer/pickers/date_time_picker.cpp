/*
 * Runs one dialog for either the date part or the time part of a date-time value. SelectDateTime
 * sets the label, the display format and the calendar popup for that part, starts the editor on
 * the converted value, and after OK converts the edited QDateTime back. The constructor bounds the
 * editor's range.
 */
#include "designer/pickers/date_time_picker.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TSelectDateTimeForm::TSelectDateTimeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Date Time"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(this);
    DateTimePicker1 = new QDateTimeEdit(this);
    DateTimePicker1->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    DateTimePicker1->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    DateTimePicker1->setMinimumWidth(180);
    row->addWidget(Label1);
    row->addWidget(DateTimePicker1, 1);
    layout->addLayout(row);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
}

bool TSelectDateTimeForm::SelectDateTime(bool Date, TDateTime& DateTime) {
    Label1->setText(Date ? QStringLiteral("Date:") : QStringLiteral("Time:"));
    // Only fields in the display format can be edited, so the part not shown keeps its value.
    DateTimePicker1->setDisplayFormat(Date ? QStringLiteral("M/d/yyyy") : QStringLiteral("h:mm:ss AP"));
    DateTimePicker1->setCalendarPopup(Date);
    const QDateTime start = DateTimeToQDateTime(DateTime);
    // When the value does not convert, the editor keeps its own current value.
    if (start.isValid()) DateTimePicker1->setDateTime(start);
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    // compared as date-times, so that an untouched value never reads as a
    // change through a rounding of the stored number
    const QDateTime picked = DateTimePicker1->dateTime();
    // When the start was invalid, any OK counts as a change.
    if (start.isValid() && picked == start) return false;
    DateTime = QDateTimeToDateTime(picked);
    return true;
}

bool SelectDateTime(bool Date, TDateTime& DateTime) {
    TSelectDateTimeForm form;
    return form.SelectDateTime(Date, DateTime);
}
