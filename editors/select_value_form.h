#pragma once
// The value picker of date-time arguments: a date and a time, as the decimal
// text of a serial number.

#include "platform/datetime.h"

#include <QtWidgets/QDialog>
#include <functional>

class QDateEdit;
class QPushButton;
class QTimeEdit;

// What "now" is for a text that holds no number; the local date and time
// unless a test installs another. Returns the clock it replaces (null
// restores the local one).
using TValueClock = std::function<TDateTime()>;
TValueClock SetValueClock(TValueClock clock);

class TSelectValueForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectValueForm(QWidget* parent = nullptr);
    // Both pickers start on the serial es holds, or on now; true when OK was
    // pressed after a change, and es then holds the new serial.
    bool SelectValue(QString& es);

    QDateEdit* DateTimePicker1;  // "Date:"
    QTimeEdit* DateTimePicker2;  // "Time:"
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Showing = false;
    bool Changed = false;
    bool Ok = false;
};

// Creates the picker, runs it and releases it.
bool SelectValue(QString& es);
