#pragma once
// The "Single Record Fields" dialog: the fields of a single-record series,
// moved between "Available:" and "Selected:" and returned joined by ";".

#include <QtWidgets/QDialog>

class QListWidget;

class TChartSingleRecordFieldsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartSingleRecordFieldsForm(QWidget* parent = nullptr);
    bool GetChartSingleRecordFields(const QString& fieldList, QString& fields);

    QListWidget* AvailableList;
    QListWidget* SelectedList;
    bool Ok = false;

private:
    // Moves the selected entries (or all of them) from one list to the end of the other.
    static void move(QListWidget& from, QListWidget& to, bool all);
};

bool GetChartSingleRecordFields(const QString& fieldList, QString& fields);
