/*
 * Shows a month calendar for a date stored as whole days counted from kDayZero. SelectDate turns
 * the number into a QDate to start the calendar, and after OK it turns the picked day back into
 * days; an unchanged day reports no change.
 */
#include "designer/pickers/date_picker.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {
// Day 0 of the stored count, so 1.0 is the day after it.
const QDate kDayZero(1899, 12, 30);
}

TSelectDateForm::TSelectDateForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Date"));
    auto* layout = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setMinimumDate(QDate(100, 1, 1));
    MonthCalendar1->setMaximumDate(QDate(9999, 12, 31));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(MonthCalendar1);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
}

bool TSelectDateForm::SelectDate(TDate& Date) {
    // A non-finite value gives an invalid date, and the calendar keeps its own selection.
    // Fractions are cut by trunc, so 45000.75 starts on day 45000.
    const QDate start = std::isfinite(Date) ? kDayZero.addDays(static_cast<qint64>(std::trunc(Date))) : QDate();
    if (start.isValid()) MonthCalendar1->setSelectedDate(start);
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    const QDate picked = MonthCalendar1->selectedDate();
    if (picked == start) return false;
    // Only whole days are written back, so any time fraction in Date is lost on a change.
    Date = static_cast<TDate>(kDayZero.daysTo(picked));
    return true;
}

bool SelectDate(TDate& Date) {
    TSelectDateForm form;
    return form.SelectDate(Date);
}
