#pragma once
// The "Select Fields" dialog: picks several field names of an open data set.

#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;
class TDataSet;

class TSelectFieldsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFieldsForm(const TDataSet& dataSet, QWidget* parent = nullptr);
    // Closes with OK only when a name is selected.
    void OKClick();
    // The selected names in list order.
    QStringList Selected() const;

    QListWidget* List = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
};

// False at once, without a dialog, for no data set or a closed one. On OK
// strings is cleared and takes the selected names in list order; on Cancel
// it stays as it was.
bool SelectFields(const TDataSet* dataSet, QStringList& strings);
