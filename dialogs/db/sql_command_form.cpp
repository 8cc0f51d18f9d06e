/*
 * Runs SQL text typed by the user against one connection, as many times as wanted, until the
 * window closes. ExecuteClick hands the whole text to a QSqlQuery on the stored connection. It
 * then either shows the driver's error in a box or sets Executed and shows OK. RunSQLCommand
 * returns that flag whichever way the window was closed.
 */
#include "dialogs/db/sql_command_form.h"

#include "designer/modal_runner.h"
#include "platform/dialogs.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TDBSQLCommandForm::TDBSQLCommandForm(const QSqlDatabase& db, QWidget* parent) : QDialog(parent), db_(db) {
    setWindowTitle(QStringLiteral("SQL Command"));
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    Status = new QLabel(this);
    layout->addWidget(Status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ExecuteButton = new QPushButton(QStringLiteral("&Execute"), this);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    // Neither button becomes the dialog's default, so Enter pressed outside the text neither runs
    // it nor closes the window.
    ExecuteButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    buttons->addWidget(ExecuteButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(ExecuteButton, &QPushButton::clicked, this, &TDBSQLCommandForm::ExecuteClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 360);
}

void TDBSQLCommandForm::ExecuteClick() {
    const QString sql = Memo->toPlainText();
    if (sql.trimmed().isEmpty()) return;
    // Cleared before running, so a failed run leaves no earlier OK on the status line.
    Status->clear();
    QSqlQuery q(db_);
    if (!q.exec(sql)) {
        // the text stays for the user to correct
        MessageDlg(QStringLiteral("Error"), q.lastError().text().trimmed(), mtError);
        return;
    }
    // Stays true after later failures, so one successful run is enough for RunSQLCommand to report
    // true.
    Executed = true;
    Status->setText(QStringLiteral("OK"));
}

bool RunSQLCommand(const QSqlDatabase& db) {
    TDBSQLCommandForm form(db);
    // The result of the run is ignored; only Executed matters, so closing the window counts the
    // same as any other close.
    RunModal(form);
    return form.Executed;
}
