#pragma once
// The "Database Tables" browser: the tables of a connection with their fields
// and indexes; creates tables, deletes them and runs free SQL.

#include <QtSql/QSqlDatabase>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;
class QTreeWidget;

class TDBTablesForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDBTablesForm(const QSqlDatabase& db, QWidget* parent = nullptr);

    void ListTables();
    void TableClick();
    void CreateTableClick();
    void DeleteTableClick();
    void SQLCommandClick();

    QListWidget* Tables = nullptr;
    QTreeWidget* Fields = nullptr;
    QListWidget* Indexes = nullptr;
    QPushButton *CreateButton = nullptr, *DeleteButton = nullptr, *SQLButton = nullptr, *CloseButton = nullptr;

private:
    QSqlDatabase db_;
};

// Runs the tables browser on an open connection.
void EditDBTables(const QSqlDatabase& db);
