#pragma once
// The connection-string editor: a driver (SQLite file, PostgreSQL, ODBC), the
// settings that driver reads, and the whole text as it will be stored. The
// password box echoes no characters.

#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class TConnectionStringForm final : public QDialog {
    Q_OBJECT
public:
    explicit TConnectionStringForm(const QString& connectionString, QWidget* parent = nullptr);
    // The text formed from the driver and its settings.
    QString ConnectionString() const;

    QComboBox* DriverBox = nullptr;
    QLineEdit *FileEdit = nullptr, *HostEdit = nullptr, *DatabaseEdit = nullptr, *UserEdit = nullptr,
              *PasswordEdit = nullptr, *OdbcEdit = nullptr;
    QSpinBox* PortEdit = nullptr;
    QPushButton *BrowseButton = nullptr, *OKButton = nullptr, *CancelButton = nullptr;

private:
    QStackedWidget* pages_ = nullptr;
};

// A value as a connection string holds it: in braces (a brace inside
// doubled) when it holds ";", quotes, braces or blanks at either end.
QString ConnectionStringQuoted(const QString& value);
// True on OK with connectionString the formed text.
bool EditConnectionString(QString& connectionString);
