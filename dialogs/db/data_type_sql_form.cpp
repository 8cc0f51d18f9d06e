/*
 * Shows each data type beside the SQL word written for it, lets only that word be edited, and
 * returns the words in row order. Row i pairs types[i] with sqls[i], and "Set Default" puts back
 * defaults[i], so all three lists must use the same order. OK closes the dialog only when every
 * word passes IsValidTypeWord. SetDataTypeSQL splits the line-per-type texts into those lists and
 * joins the edited words back the same way.
 */
#include "dialogs/db/data_type_sql_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/create_table_sql.h"
#include "platform/dialogs.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// A row whose index has no SQL word or default gets an empty string, because QStringList::value
// returns one for an index out of range.
TDataTypeSQLForm::TDataTypeSQLForm(const QStringList& types, const QStringList& sqls, const QStringList& defaults,
                                   QWidget* parent)
    : QDialog(parent), defaults_(defaults) {
    setWindowTitle(QStringLiteral("Data Types in SQL"));
    auto* layout = new QVBoxLayout(this);
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setHeaderLabels({QStringLiteral("Data Type"), QStringLiteral("in SQL Statement")});
    List->setColumnWidth(0, 180);
    List->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int i = 0; i < types.size(); ++i) {
        auto* item = new QTreeWidgetItem(List, {types[i], sqls.value(i)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // only the words can be edited
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1) List->editItem(item, 1);
    });
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(List, 1);
    auto* buttons = new QHBoxLayout;
    DefaultButton = new QPushButton(QStringLiteral("Set Default"), this);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(DefaultButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(DefaultButton, &QPushButton::clicked, this, &TDataTypeSQLForm::SetDefaultClick);
    connect(OKButton, &QPushButton::clicked, this, &TDataTypeSQLForm::OKClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(400, 360);
}

void TDataTypeSQLForm::SetDefaultClick() {
    // Rows with no matching default are emptied, because value() returns an empty string past the
    // end of the list.
    for (int i = 0; i < List->topLevelItemCount(); ++i) List->topLevelItem(i)->setText(1, defaults_.value(i));
}

QStringList TDataTypeSQLForm::Words() const {
    QStringList words;
    for (int i = 0; i < List->topLevelItemCount(); ++i) words << List->topLevelItem(i)->text(1);
    return words;
}

// The first word that fails the check shows its message and keeps the dialog open, so the user can
// fix it and press OK again.
void TDataTypeSQLForm::OKClick() {
    // a word goes into CREATE TABLE as written: refuse anything but a type word
    for (const QString& word : Words())
        if (!IsValidTypeWord(word)) {
            MessageDlg(QStringLiteral("Information"),
                       QStringLiteral("\"%1\" is not a valid data type word. Use letters, digits, \"_\" and blanks, "
                                      "optionally followed by (n) or (n,m).")
                           .arg(word),
                       mtInformation);
            return;
        }
    accept();
}

bool SetDataTypeSQL(const QString& dataTypes, const QString& sqls, const QString& defaultValues, QString& values) {
    // An empty text still splits into one empty line, so each list has at least one entry.
    const auto lines = [](const QString& text) { return text.split(u'\n'); };
    TDataTypeSQLForm form(lines(dataTypes), lines(sqls), lines(defaultValues));
    if (RunModal(form) != QDialog::Accepted) return false;
    // The words are read before the form is destroyed and come back one per line in the order the
    // types were given.
    values = form.Words().join(u'\n');
    return true;
}
