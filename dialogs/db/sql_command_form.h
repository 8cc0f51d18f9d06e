#pragma once
// The "SQL Command" window: runs free SQL text on a connection. The text is
// kept after a run; "OK" or nothing is shown on the status line below it.

#include <QtSql/QSqlDatabase>
#include <QtWidgets/QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDBSQLCommandForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDBSQLCommandForm(const QSqlDatabase& db, QWidget* parent = nullptr);
    void ExecuteClick();

    QPlainTextEdit* Memo = nullptr;
    QLabel* Status = nullptr;
    QPushButton *ExecuteButton = nullptr, *CloseButton = nullptr;
    bool Executed = false;

private:
    QSqlDatabase db_;
};

// True when at least one statement was executed.
bool RunSQLCommand(const QSqlDatabase& db);
