/*
 * Browses one connection's tables. The left list holds the table names, and choosing one fills the
 * field tree (name and type name) and the index list from the catalogue helpers. The create,
 * delete and SQL command actions each call ListTables after they succeed; this rebuilds the table
 * list and empties the detail panes, so the user picks a table again. The connection is copied
 * into db_ and used for every query.
 */
#include "dialogs/db/db_tables_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/create_table_form.h"
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/sql_command_form.h"
#include "dialogs/db/table_catalogue.h"
#include "model/db_records.h"
#include "platform/dialogs.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TDBTablesForm::TDBTablesForm(const QSqlDatabase& db, QWidget* parent) : QDialog(parent), db_(db) {
    setWindowTitle(QStringLiteral("Database Tables"));
    // Tables spans rows 1 to 3 of column 0, so it runs beside both the Fields and Indexes panes;
    // the buttons take the whole bottom row.
    auto* grid = new QGridLayout(this);
    Tables = new QListWidget(this);
    Fields = new QTreeWidget(this);
    Fields->setRootIsDecorated(false);
    Fields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Internal Data Type")});
    Indexes = new QListWidget(this);
    grid->addWidget(new QLabel(QStringLiteral("Tables:"), this), 0, 0);
    grid->addWidget(Tables, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fields:"), this), 0, 1);
    grid->addWidget(Fields, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Indexes:"), this), 2, 1);
    grid->addWidget(Indexes, 3, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, void (TDBTablesForm::*slot)()) {
        auto* b = new QPushButton(text, this);
        // Not auto-default, so focusing one of these buttons does not make it the dialog's
        // default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    CreateButton = button(QStringLiteral("Create Table..."), &TDBTablesForm::CreateTableClick);
    DeleteButton = button(QStringLiteral("Delete Table..."), &TDBTablesForm::DeleteTableClick);
    SQLButton = button(QStringLiteral("SQL Command... "), &TDBTablesForm::SQLCommandClick);
    buttons->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(CloseButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(Tables, &QListWidget::itemClicked, this, &TDBTablesForm::TableClick);
    // Both signals go to TableClick: currentRowChanged covers keyboard moves, and itemClicked
    // reloads when the already current table is clicked again.
    connect(Tables, &QListWidget::currentRowChanged, this, &TDBTablesForm::TableClick);
    ListTables();
    resize(600, 420);
}

void TDBTablesForm::ListTables() {
    // Blocked so that clearing and refilling the list does not call TableClick; the detail panes
    // are cleared by hand instead.
    const QSignalBlocker block(Tables);
    Tables->clear();
    Tables->addItems(TableNames(db_));
    Tables->setCurrentRow(-1);
    Fields->clear();
    Indexes->clear();
}

void TDBTablesForm::TableClick() {
    Fields->clear();
    Indexes->clear();
    QListWidgetItem* item = Tables->currentItem();
    if (!item) return;
    // The panes are emptied first, so after an error they hold at most what was read before it.
    try {
        for (const auto& [name, type] : TableFieldTypes(db_, item->text()))
            new QTreeWidgetItem(Fields, {name, GetFieldTypeName(type)});
        Indexes->addItems(TableIndexNames(db_, item->text()));
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Error"), e.Message, mtError);
    }
}

void TDBTablesForm::CreateTableClick() {
    QStringList names;
    for (int i = 0; i < Tables->count(); ++i) names << Tables->item(i)->text();
    // The suggested name is picked against the names now listed, and the list is rebuilt only when
    // the create dialog reports success.
    if (CreateTableDialog(db_, NextFreeName(QStringLiteral("newtable"), names))) ListTables();
}

void TDBTablesForm::DeleteTableClick() {
    QListWidgetItem* item = Tables->currentItem();
    if (!item) return;
    const QString table = item->text();
    if (MessageDlg(QStringLiteral("Delete Table"), QStringLiteral("Are you sure you want to delete the table \"%1\"?").arg(table),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    QSqlQuery q(db_);
    // The statement comes from DropTableSQL for this connection. On failure the driver's message
    // is shown and the list is left as it was.
    if (!q.exec(DropTableSQL(table, db_))) {
        MessageDlg(QStringLiteral("Error"), q.lastError().text().trimmed(), mtError);
        return;
    }
    ListTables();
}

void TDBTablesForm::SQLCommandClick() {
    if (RunSQLCommand(db_)) ListTables();
}

void EditDBTables(const QSqlDatabase& db) {
    TDBTablesForm form(db);
    RunModal(form);
}
