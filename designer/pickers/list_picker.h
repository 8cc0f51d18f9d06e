#pragma once
// The list picker: one line out of a list (objects, variables, fields).

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

class TSelectObjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectObjectForm(QWidget* parent = nullptr);
    // Shows Strings with line Index selected. After OK the selected line's
    // index (-1 when none is), after Cancel Index.
    int SelectObject(const QStringList& Strings, int Index);

    QListWidget* ListBox1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;
};

// Without a list (null) Index at once; otherwise creates the dialog, runs it
// and releases it.
int SelectObject(const QStringList* Strings, int Index);
