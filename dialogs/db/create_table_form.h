#pragma once
// The "Create Table" designer: composes a new table field by field and
// creates it with one CREATE TABLE statement on the connection.

#include "dialogs/db/create_table_sql.h"

#include <QtSql/QSqlDatabase>
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TCreateTableForm final : public QDialog {
    Q_OBJECT
public:
    TCreateTableForm(const QSqlDatabase& db, const QString& tableName, QWidget* parent = nullptr);

    void AddFieldClick();
    void DeleteFieldClick();
    void ClearClick();
    void PrimaryKeyClick();
    void DataTypesClick();
    void OKClick();
    TCreateTableField* Selected();

    TCreateTableFields Fields;
    QStringList SQLs;  // the words of this run, one per data type

    QLineEdit* TableNameEdit = nullptr;
    QTreeWidget* List = nullptr;
    QWidget* PropertyArea = nullptr;
    QLineEdit* FieldNameEdit = nullptr;
    QComboBox* DataTypeBox = nullptr;
    QSpinBox* FieldSizeEdit = nullptr;
    QCheckBox *RequiredBox = nullptr, *UniqueBox = nullptr;
    QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr, *PrimaryKeyButton = nullptr;
    QPushButton *DataTypesButton = nullptr, *OKButton = nullptr, *CancelButton = nullptr;

private:
    void fillRow(int row);
    void showProperties();
    bool showing_ = false;
    QSqlDatabase db_;
};

// True when a table was created.
bool CreateTableDialog(const QSqlDatabase& db, const QString& tableName);
