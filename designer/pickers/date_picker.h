#pragma once
// The date picker of date properties: a month calendar.

#include "platform/datetime.h"

#include <QtWidgets/QDialog>

class QCalendarWidget;
class QPushButton;

using TDate = TDateTime;  // whole days

class TSelectDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDateForm(QWidget* parent = nullptr);
    // The calendar starts on Date; true when OK was pressed on another day,
    // which Date then takes.
    bool SelectDate(TDate& Date);

    QCalendarWidget* MonthCalendar1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;
};

// Creates the dialog, runs it and releases it.
bool SelectDate(TDate& Date);
