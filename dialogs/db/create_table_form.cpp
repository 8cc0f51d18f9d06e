/*
 * Designs a new table. Fields is the model and List shows one row per field in the same order, so
 * a row index is also an index into Fields. Each edit goes to the model first: the property boxes
 * write into the selected field through store, fillRow redraws that row, and showProperties
 * reloads the boxes and the button states from the model. The showing_ flag keeps the boxes' own
 * change signals, raised while showProperties fills them, from writing back. OKClick checks the
 * name and the fields, asks CreateTableQuestion, runs CreateTableSQL on the connection and accepts
 * only when the statement succeeds.
 */
#include "dialogs/db/create_table_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/data_type_sql_form.h"
#include "platform/dialogs.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// The Primary Key, Required and Unique columns show "True" or "False".
QString yesNo(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

TCreateTableForm::TCreateTableForm(const QSqlDatabase& db, const QString& tableName, QWidget* parent)
    : QDialog(parent), SQLs(DefaultDataTypeSQLs(db.driverName())), db_(db) {
    setWindowTitle(QStringLiteral("Create Table"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Table Name:"), this));
    TableNameEdit = new QLineEdit(tableName, this);
    nameRow->addWidget(TableNameEdit, 1);
    layout->addLayout(nameRow);

    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Data Type"), QStringLiteral("Field Size"),
                           QStringLiteral("Primary Key"), QStringLiteral("Required"), QStringLiteral("Unique")});
    layout->addWidget(List, 1);

    PropertyArea = new QWidget(this);
    auto* grid = new QGridLayout(PropertyArea);
    FieldNameEdit = new QLineEdit(PropertyArea);
    DataTypeBox = new QComboBox(PropertyArea);
    DataTypeBox->addItems(DataTypeNames());
    FieldSizeEdit = new QSpinBox(PropertyArea);
    // The field size is kept between 1 and 255.
    FieldSizeEdit->setRange(1, 255);
    RequiredBox = new QCheckBox(QStringLiteral("Required"), PropertyArea);
    UniqueBox = new QCheckBox(QStringLiteral("Unique"), PropertyArea);
    grid->addWidget(new QLabel(QStringLiteral("Field Name:"), PropertyArea), 0, 0);
    grid->addWidget(FieldNameEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data Type:"), PropertyArea), 1, 0);
    grid->addWidget(DataTypeBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Field Size:"), PropertyArea), 2, 0);
    grid->addWidget(FieldSizeEdit, 2, 1);
    grid->addWidget(RequiredBox, 3, 1);
    grid->addWidget(UniqueBox, 4, 1);
    layout->addWidget(PropertyArea);

    auto* buttons = new QHBoxLayout;
    // Every button made here, OK included, is kept from being the default, so Enter in a box
    // neither adds a field nor creates the table.
    const auto button = [&](const QString& text, void (TCreateTableForm::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    AddButton = button(QStringLiteral("Add Field"), &TCreateTableForm::AddFieldClick);
    DeleteButton = button(QStringLiteral("Delete Field"), &TCreateTableForm::DeleteFieldClick);
    ClearButton = button(QStringLiteral("Clear"), &TCreateTableForm::ClearClick);
    PrimaryKeyButton = button(QStringLiteral("Primary Key"), &TCreateTableForm::PrimaryKeyClick);
    DataTypesButton = button(QStringLiteral("Data Types in SQL..."), &TCreateTableForm::DataTypesClick);
    buttons->addStretch(1);
    OKButton = button(QStringLiteral("&OK"), &TCreateTableForm::OKClick);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(List, &QTreeWidget::currentItemChanged, this, [this] { showProperties(); });
    // store wraps a change to the selected field. The change is ignored while showProperties fills
    // the boxes or when no field is selected. Otherwise it is applied, then the row and the boxes
    // are redrawn, so that rules depending on the change, such as greying Field Size or Required,
    // take effect at once.
    const auto store = [this](auto change) {
        return [this, change](auto value) {
            TCreateTableField* f = Selected();
            if (showing_ || !f) return;
            change(*f, value);
            fillRow(List->indexOfTopLevelItem(List->currentItem()));
            showProperties();
        };
    };
    connect(FieldNameEdit, &QLineEdit::textEdited, this, store([](TCreateTableField& f, const QString& t) { f.FieldName = t; }));
    // A change of type to Memo or Blob drops the key flag, since such a field may not be the key.
    connect(DataTypeBox, &QComboBox::activated, this, store([](TCreateTableField& f, int t) {
        f.DataType = t;
        if (!PrimaryKeyAllowed(t)) f.PrimaryKey = false;
    }));
    // valueChanged and toggled also fire on setValue and setChecked inside showProperties; the
    // showing_ guard in store is what stops those from writing back.
    connect(FieldSizeEdit, &QSpinBox::valueChanged, this, store([](TCreateTableField& f, int v) { f.FieldSize = v; }));
    connect(RequiredBox, &QCheckBox::toggled, this, store([](TCreateTableField& f, bool on) { f.Required = on; }));
    connect(UniqueBox, &QCheckBox::toggled, this, store([](TCreateTableField& f, bool on) { f.Unique = on; }));
    showProperties();
    resize(640, 420);
}

// The pointer points into Fields, so it holds only until a field is added or erased.
TCreateTableField* TCreateTableForm::Selected() {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    // No current item gives row -1, and so null.
    return row >= 0 && row < int(Fields.size()) ? &Fields[size_t(row)] : nullptr;
}

void TCreateTableForm::fillRow(int row) {
    QTreeWidgetItem* item = List->topLevelItem(row);
    if (!item) return;
    const TCreateTableField& f = Fields[size_t(row)];
    item->setText(0, f.FieldName);
    // A type number outside the list shows an empty cell.
    item->setText(1, DataTypeNames().value(f.DataType));
    item->setText(2, QString::number(f.FieldSize));
    item->setText(3, yesNo(f.PrimaryKey));
    item->setText(4, yesNo(f.Required));
    item->setText(5, yesNo(f.Unique));
    // The key field is also marked by an icon in its first column.
    item->setIcon(0, f.PrimaryKey ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

void TCreateTableForm::showProperties() {
    // The flag stays set for the whole refill, so every box signal raised below is ignored by
    // store.
    showing_ = true;
    const TCreateTableField* f = Selected();
    PropertyArea->setEnabled(f != nullptr);
    DeleteButton->setEnabled(f != nullptr);
    // The key button is greyed when there is no field or the field is Memo or Blob.
    PrimaryKeyButton->setEnabled(f && PrimaryKeyAllowed(f->DataType));
    if (f) {
        FieldNameEdit->setText(f->FieldName);
        DataTypeBox->setCurrentIndex(f->DataType);
        FieldSizeEdit->setValue(f->FieldSize);
        RequiredBox->setChecked(f->Required);
        UniqueBox->setChecked(f->Unique);
        FieldSizeEdit->setEnabled(FieldSizeApplies(f->DataType));
        RequiredBox->setEnabled(RequiredUniqueApply(*f));
        UniqueBox->setEnabled(RequiredUniqueApply(*f));
    } else {
        // the greyed boxes show nothing rather than the last field's or the
        // least values
        FieldNameEdit->clear();
        // Index -1 leaves the type box with no current entry.
        DataTypeBox->setCurrentIndex(-1);
        FieldSizeEdit->clear();
        RequiredBox->setChecked(false);
        UniqueBox->setChecked(false);
    }
    showing_ = false;
}

void TCreateTableForm::AddFieldClick() {
    QStringList names;
    for (const auto& f : Fields) names << f.FieldName;
    TCreateTableField f;
    // The lowest free number is taken: with newfield1 and newfield3 present, the new field is
    // newfield2.
    f.FieldName = NextFreeName(QStringLiteral("newfield"), names);
    Fields.push_back(f);
    // The item is appended as the last row, matching push_back, and is then filled from the model.
    new QTreeWidgetItem(List);
    fillRow(int(Fields.size()) - 1);
    List->setCurrentItem(List->topLevelItem(int(Fields.size()) - 1));
    showProperties();
}

void TCreateTableForm::DeleteFieldClick() {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    if (row < 0) return;
    // The field and its row are removed at the same index, so Fields and List stay in step.
    Fields.erase(Fields.begin() + row);
    delete List->takeTopLevelItem(row);
    showProperties();
}

void TCreateTableForm::ClearClick() {
    Fields.clear();
    List->clear();
    showProperties();
}

void TCreateTableForm::PrimaryKeyClick() {
    TCreateTableField* selected = Selected();
    if (!selected || !PrimaryKeyAllowed(selected->DataType)) return;
    // There is only one key: every field's flag is rewritten, true for the selected one and false
    // for the rest, and each row is redrawn.
    for (size_t i = 0; i < Fields.size(); ++i) {
        Fields[i].PrimaryKey = &Fields[i] == selected;
        fillRow(int(i));
    }
    showProperties();
}

void TCreateTableForm::DataTypesClick() {
    QString values;
    // Names, current words and default words go one per line in data type order; on success the
    // returned lines replace SQLs by that same order.
    if (SetDataTypeSQL(DataTypeNames().join(u'\n'), SQLs.join(u'\n'), DefaultDataTypeSQLs(db_.driverName()).join(u'\n'), values))
        SQLs = values.split(u'\n');
}

void TCreateTableForm::OKClick() {
    const QString table = TableNameEdit->text();
    if (table.isEmpty()) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("Table name is missing."), mtInformation);
        TableNameEdit->setFocus();
        return;
    }
    if (Fields.empty()) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("There is no table field."), mtInformation);
        return;
    }
    // no key, or an Auto Number field the database will not number
    const QString question = CreateTableQuestion(Fields, db_.driver());
    // Answering No leaves the dialog open with its fields as they were.
    if (!question.isEmpty() && MessageDlg(QStringLiteral("Create Table"), question, mtConfirmation, mbYesNo) != mrYes)
        return;
    QSqlQuery q(db_);
    // On failure the database's error text is shown and the dialog stays open so the definition
    // can be changed.
    if (!q.exec(CreateTableSQL(table, Fields, SQLs, db_.driver()))) {
        MessageDlg(QStringLiteral("Error"), q.lastError().text().trimmed(), mtError);
        return;
    }
    accept();
}

bool CreateTableDialog(const QSqlDatabase& db, const QString& tableName) {
    TCreateTableForm form(db, tableName);
    // True only when accepted, which OKClick does only after the table was created.
    return RunModal(form) == QDialog::Accepted;
}
