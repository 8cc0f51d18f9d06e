#pragma once
// The "Database Connections" dialog: edits the project's connection list in
// place (names, kinds, settings, time-out, login prompt), connects and
// disconnects, creates empty database and data-link files.

#include "model/db_connection.h"

#include <QtWidgets/QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class TDBConnectionsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDBConnectionsForm(TDBConnectionList& list, QWidget* parent = nullptr);
    // Runs the dialog; true when anything was changed.
    bool EditDBConnections();

    // The number of data set objects attached to a connection; asked before
    // disconnecting or deleting it.
    std::function<int(const TZxDBConnection&)> AttachedDataSets = [](const TZxDBConnection&) { return 0; };
    // Closes and detaches the data sets that use a connection before it is freed.
    std::function<void(TZxDBConnection&)> DetachDataSets = [](TZxDBConnection&) {};

    bool Changed = false;
    bool Showing = false;

    QTreeWidget* List = nullptr;
    QWidget* PropertyArea = nullptr;
    QLabel* ActivePanel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QComboBox* TypeBox = nullptr;
    QLineEdit* ConnectionEdit = nullptr;
    QSpinBox* TimeoutEdit = nullptr;
    QCheckBox* LoginPromptBox = nullptr;
    QPushButton *SelectButton = nullptr, *CreateButton = nullptr;
    QPushButton *AddButton = nullptr, *ConnectButton = nullptr, *DisconnectButton = nullptr;
    QPushButton *DeleteButton = nullptr, *ClearButton = nullptr, *TablesButton = nullptr, *CloseButton = nullptr;

    void AddClick();
    void ConnectClick();
    void DisconnectClick();
    void DeleteClick();
    void ClearClick();
    void TablesClick();
    void SelectClick();
    void CreateClick();
    TZxDBConnection* Selected() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillRow(QTreeWidgetItem& item, const TZxDBConnection& c) const;
    void showProperties();
    void edited();
    void freeConnection(std::unique_ptr<TZxDBConnection> c);
    TDBConnectionList& list_;
};

// The dialog on the shared form's connection list; true when anything changed.
bool EditDBConnections();
// The kind names of the "Type" column, in TDBConnectionType order.
QString DBConnectionTypeName(TDBConnectionType type);
// "Database" followed by the lowest number from 1 that no connection has as its name.
QString NewDBConnectionName(const TDBConnectionList& list);
// Writes an empty SQLite database at path: built in a temporary file beside
// it and renamed into place, so a failure never leaves half a file. The
// error text when it fails.
std::optional<QString> CreateEmptyDatabase(const QString& path);
// Writes a data-link file (UTF-16LE) holding connectionString (the header
// alone when it is empty); the error text when it fails.
std::optional<QString> WriteDataLinkFile(const QString& path, const QString& connectionString);
