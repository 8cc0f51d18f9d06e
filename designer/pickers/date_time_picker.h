#pragma once
// The date-or-time picker of date and time properties.

#include "platform/datetime.h"

#include <QtWidgets/QDialog>

class QDateTimeEdit;
class QLabel;
class QPushButton;

class TSelectDateTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDateTimeForm(QWidget* parent = nullptr);
    // With Date the picker shows the date of DateTime ("Date:"), otherwise
    // its time ("Time:"); the other part is kept. True when OK was pressed
    // and the value changed, which DateTime then takes.
    bool SelectDateTime(bool Date, TDateTime& DateTime);

    QLabel* Label1;
    QDateTimeEdit* DateTimePicker1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;
};

// Creates the dialog, runs it and releases it.
bool SelectDateTime(bool Date, TDateTime& DateTime);
