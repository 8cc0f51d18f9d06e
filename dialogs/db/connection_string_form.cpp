/*
 * Edits a connection string through three driver pages kept in a stacked widget whose page index
 * equals the driver box's index. The constructor parses the given text and fills the page of the
 * driver it names. ConnectionString rebuilds the text from whichever page is current, with a
 * Provider pair first and each value passed through ConnectionStringQuoted. EditConnectionString
 * joins the two and writes the rebuilt text back only when the dialog is accepted.
 */
#include "dialogs/db/connection_string_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "model/db_connection.h"
#include "platform/dialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// These values follow the order of the driver box items and of the pages added below.
enum { kSQLite, kPostgreSQL, kODBC };
} // namespace

QString ConnectionStringQuoted(const QString& value) {
    // A value stays bare only when it has no ";", does not open with a quote or a brace, and has
    // no blanks at either end.
    const bool plain = !value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\'') &&
                       !value.startsWith(u'{') && value.trimmed() == value;
    if (plain) return value;
    // Inside the braces each closing brace is doubled, so "a;b}" becomes "{a;b}}}".
    QString inner = value;
    inner.replace(u'}', QStringLiteral("}}"));
    return u'{' + inner + u'}';
}

TConnectionStringForm::TConnectionStringForm(const QString& connectionString, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Connection String"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    DriverBox = new QComboBox(this);
    DriverBox->addItems({QStringLiteral("SQLite database file"), QStringLiteral("PostgreSQL"), QStringLiteral("ODBC")});
    top->addRow(QStringLiteral("Driver:"), DriverBox);
    layout->addLayout(top);
    pages_ = new QStackedWidget(this);

    auto* sqlite = new QWidget(pages_);
    auto* sqliteForm = new QFormLayout(sqlite);
    auto* fileRow = new QHBoxLayout;
    FileEdit = new QLineEdit(sqlite);
    BrowseButton = new QPushButton(QStringLiteral("..."), sqlite);
    // The button is kept from being the default one, so Enter in the file box does not open the
    // file browser.
    BrowseButton->setAutoDefault(false);
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BrowseButton);
    sqliteForm->addRow(QStringLiteral("Database file:"), fileRow);
    pages_->addWidget(sqlite);

    auto* pg = new QWidget(pages_);
    auto* pgForm = new QFormLayout(pg);
    HostEdit = new QLineEdit(pg);
    PortEdit = new QSpinBox(pg);
    PortEdit->setRange(0, 65535);
    // Port 0, the lowest value, shows "(default)" and is left out of the rebuilt string.
    PortEdit->setSpecialValueText(QStringLiteral("(default)"));
    DatabaseEdit = new QLineEdit(pg);
    UserEdit = new QLineEdit(pg);
    PasswordEdit = new QLineEdit(pg);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    pgForm->addRow(QStringLiteral("Host:"), HostEdit);
    pgForm->addRow(QStringLiteral("Port:"), PortEdit);
    pgForm->addRow(QStringLiteral("Database:"), DatabaseEdit);
    pgForm->addRow(QStringLiteral("User ID:"), UserEdit);
    pgForm->addRow(QStringLiteral("Password:"), PasswordEdit);
    pages_->addWidget(pg);

    auto* odbc = new QWidget(pages_);
    auto* odbcForm = new QFormLayout(odbc);
    OdbcEdit = new QLineEdit(odbc);
    odbcForm->addRow(QStringLiteral("ODBC settings:"), OdbcEdit);
    pages_->addWidget(odbc);
    layout->addWidget(pages_);

    TButtonBar(*this, *layout).OkCancel(*this, OKButton, CancelButton);
    // The page follows the box by index, which holds only while the box items and the pages keep
    // one order.
    connect(DriverBox, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        TOpenDialogRequest request;
        request.Filter = QStringLiteral("SQLite databases (*.db;*.sqlite;*.mdb)|*.db;*.sqlite;*.mdb|All files (*.*)|*.*");
        // The current file is offered as the starting name; the box changes only when a file is
        // chosen.
        request.FileName = FileEdit->text();
        QString chosen;
        if (Dialogs().OpenFileName(request, chosen)) FileEdit->setText(chosen);
    });

    // the current text fills the settings of its driver
    const TConnectionStringItems items = ParseConnectionString(connectionString);
    // When settings is empty or names any driver other than QPSQL or QODBC, the SQLite page is
    // filled from Data Source.
    const auto settings = DriverSettingsFor(connectionString);
    int driver = kSQLite;
    if (settings && settings->Driver == QLatin1String("QPSQL")) {
        driver = kPostgreSQL;
        HostEdit->setText(settings->HostName);
        // A port of zero or below shows as "(default)".
        PortEdit->setValue(settings->Port > 0 ? settings->Port : 0);
        DatabaseEdit->setText(settings->DatabaseName);
        UserEdit->setText(settings->UserName);
        PasswordEdit->setText(settings->Password);
    } else if (settings && settings->Driver == QLatin1String("QODBC")) {
        driver = kODBC;
        // the pairs as written, without the provider
        QStringList pairs;
        // The ODBC box keeps every pair except Provider (matched without regard to case), requoted
        // so that a value holding ";" stays one value. ConnectionString puts the Provider back.
        for (const auto& item : items)
            if (item.Key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) != 0)
                pairs << item.Key + u'=' + ConnectionStringQuoted(item.Value);
        OdbcEdit->setText(pairs.join(u';'));
    } else {
        FileEdit->setText(ConnectionStringValue(items, QStringLiteral("Data Source")));
    }
    // The page is also set directly because the box sends no change signal when its index is
    // already 0.
    DriverBox->setCurrentIndex(driver);
    pages_->setCurrentIndex(driver);
    resize(460, 240);
}

// Each driver writes only the settings it has. For example, PostgreSQL with host "db", port 0 and
// database "x" gives "Provider=PostgreSQL;Host=db;Database=x": empty boxes and port 0 are left
// out.
QString TConnectionStringForm::ConnectionString() const {
    const auto pair = [](const char* key, const QString& value) {
        return QString::fromLatin1(key) + u'=' + ConnectionStringQuoted(value);
    };
    QStringList parts;
    switch (DriverBox->currentIndex()) {
    case kPostgreSQL:
        parts << pair("Provider", QStringLiteral("PostgreSQL"));
        if (!HostEdit->text().isEmpty()) parts << pair("Host", HostEdit->text());
        if (PortEdit->value() > 0) parts << pair("Port", QString::number(PortEdit->value()));
        if (!DatabaseEdit->text().isEmpty()) parts << pair("Database", DatabaseEdit->text());
        if (!UserEdit->text().isEmpty()) parts << pair("User ID", UserEdit->text());
        if (!PasswordEdit->text().isEmpty()) parts << pair("Password", PasswordEdit->text());
        break;
    case kODBC:
        parts << pair("Provider", QStringLiteral("MSDASQL"));
        // The ODBC text is added as written, without quoting, because it already holds key=value
        // pairs.
        if (!OdbcEdit->text().isEmpty()) parts << OdbcEdit->text();
        break;
    default:
        // SQLite always writes Data Source, even when the file box is empty.
        parts << pair("Provider", QStringLiteral("SQLite")) << pair("Data Source", FileEdit->text());
        break;
    }
    return parts.join(u';');
}

bool EditConnectionString(QString& connectionString) {
    TConnectionStringForm form(connectionString);
    // connectionString is left unchanged unless the dialog is accepted.
    if (RunModal(form) != QDialog::Accepted) return false;
    connectionString = form.ConnectionString();
    return true;
}
