/*
 * Edits the caller's connection list in place, with no cancel: row i of the tree always shows
 * list_[i], and the property controls write each edit straight into the selected connection.
 * Showing is set while showProperties fills the controls, so their change signals do not write the
 * same values back. Add, delete and clear change list_ and the tree together, so that index match
 * holds. The free functions build the files a connection can point at: an empty SQLite database
 * made in a temporary file and renamed into place, and a UTF-16LE data-link file.
 */
#include "dialogs/db/db_connections_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/connection_string_form.h"
#include "dialogs/db/db_tables_form.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/known_folders.h"
#include "model/paths.h"
#include "platform/dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {
// the file of an Access connection is an SQLite database: its usual
// extensions come first, the Access files' own filter after them
const QString kAccessFilter =
    QStringLiteral("SQLite database files (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3|"
                   "MS Jet OLE DB (Access) files (*.mdb)|*.mdb");
// for a new file, one extension a filter, so a name typed without one takes the chosen filter's
const QString kNewAccessFilter =
    QStringLiteral("SQLite database files (*.db)|*.db|SQLite database files (*.sqlite)|*.sqlite|"
                   "SQLite database files (*.sqlite3)|*.sqlite3|MS Jet OLE DB (Access) files (*.mdb)|*.mdb");
const QString kDataLinkFilter = QStringLiteral("MS Universal data link files (*.udl)|*.udl");
// Used by both the disconnect and the delete confirmation.
const QString kAttached = QStringLiteral("There are dataset objects associated with the connection. Continue?");

// The application's error box for a failure of the database provider.
void showError(const Exception& e) { MessageDlg(QStringLiteral("Error"), e.Message, mtError); }

// The "Active" column's mark: a green lamp for a connected connection, an
// unlit grey one otherwise.
QIcon ConnectionStateIcon(bool connected) {
    // The pixmap starts transparent so only the circle shows; the "Active" column's width leaves
    // 16 pixels for it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(connected ? QColor(0x1b, 0x6e, 0x20) : QColor(0x80, 0x80, 0x80), 1.2));
    p.setBrush(connected ? QColor(0x3c, 0xc8, 0x46) : QColor(0xf4, 0xf4, 0xf4));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

// A setting may use '\' as in "\data\shop.db"; with '/' in its place, QFileInfo can split it into
// folder and file name.
QString diskPath(const QString& setting) {
    QString p = setting;
    p.replace(u'\\', u'/');
    return p;
}
} // namespace

// Gives an empty string for any value outside the three kinds.
QString DBConnectionTypeName(TDBConnectionType type) {
    switch (type) {
    case dctAccess: return QStringLiteral("MS Jet OLE DB (Access)");
    case dctFile: return QStringLiteral("Data Link File");
    case dctString: return QStringLiteral("Connection String");
    }
    return {};
}

// The loop ends within list.size() + 1 tries. With "Database1" and "Database3" taken it returns
// "Database2". The comparison is exact and case-sensitive.
QString NewDBConnectionName(const TDBConnectionList& list) {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Database%1").arg(n);
        bool used = false;
        for (const auto& c : list) used = used || c->DBConnectionName == name;
        if (!used) return name;
    }
}

std::optional<QString> CreateEmptyDatabase(const QString& path) {
    const QFileInfo target(path);
    // The temporary file lies in the target's own folder, so the later rename stays on one file
    // system; QTemporaryFile fills in the XXXXXX.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.quell-new-XXXXXX.db"));
    if (!temp.open()) return temp.errorString();
    // Opening only creates the file and fixes its name; it is closed again so SQLite can open it
    // by name.
    temp.close();
    // Qt keeps database connections in a global table keyed by name, so the temporary object's
    // address keeps this name apart from any other connection.
    const QString connection = QStringLiteral("quell-create-%1").arg(quintptr(&temp));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temp.fileName());
        if (!db.open()) error = db.lastError().text();
        else {
            // a table made and dropped writes the file's header page
            QSqlQuery q(db);
            // If CREATE fails, DROP is not run, and the error holds the text of whichever
            // statement failed.
            if (!q.exec(QStringLiteral("CREATE TABLE quell_empty(a)")) || !q.exec(QStringLiteral("DROP TABLE quell_empty")))
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // On this and every later error return, the temporary file is still set to be removed when
    // temp is destroyed.
    if (!error.isEmpty()) return error;
    // the temporary file is private to its owner; the database gets the
    // permissions any new file of the user gets
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(QFile::encodeName(temp.fileName()).constData(), 0666 & ~mask) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    std::error_code ec;
    // The rename replaces a file already at the target; the save dialog has asked about that
    // before.
    std::filesystem::rename(temp.fileName().toStdString(), target.absoluteFilePath().toStdString(), ec);
    if (ec) return QString::fromStdString(ec.message());
    temp.setAutoRemove(false);  // renamed away
    return std::nullopt;
}

std::optional<QString> WriteDataLinkFile(const QString& path, const QString& connectionString) {
    // The header is two lines with CR LF endings; the connection string becomes a third line only
    // when it is not empty.
    QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n");
    if (!connectionString.isEmpty()) text += connectionString + QStringLiteral("\r\n");
    // FF FE is the UTF-16LE byte order mark. Each UTF-16 unit follows as its low byte, then its
    // high byte, so 'A' (0x0041) becomes 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar ch : text) {
        bytes += char(ch.unicode() & 0xFF);
        bytes += char(ch.unicode() >> 8);
    }
    // written beside its place and renamed over it, so a failed write keeps an older file whole
    QSaveFile file(path);
    // commit() replaces the file only when open and the full write both succeeded; otherwise the
    // error text of the save file is returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

// list_ refers to the caller's list, so every change is made there at once and "Close" simply
// accepts.
TDBConnectionsForm::TDBConnectionsForm(TDBConnectionList& list, QWidget* parent) : QDialog(parent), list_(list) {
    setWindowTitle(QStringLiteral("Database Connections"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Active"), QStringLiteral("Type"), QStringLiteral("Settings")});
    // the columns' least widths; a kind name that needs more gets it
    List->setColumnWidth(0, 100);
    List->setColumnWidth(3, 150);
    // the lamp and "False", the wider of the two words
    List->setColumnWidth(1, std::max(List->header()->sectionSizeHint(1),
                                     List->fontMetrics().horizontalAdvance(QStringLiteral("False")) + 16 + 20));
    // The type column is at least 100 pixels, widened to the longest kind name plus 16.
    int typeWidth = 100;
    for (const TDBConnectionType type : {dctAccess, dctFile, dctString})
        typeWidth = std::max(typeWidth, List->fontMetrics().horizontalAdvance(DBConnectionTypeName(type)) + 16);
    List->setColumnWidth(2, typeWidth);
    // The minimum width adds up the four columns, counting 150 for "Settings", plus the frame on
    // both sides.
    List->setMinimumWidth(List->columnWidth(0) + List->columnWidth(1) + typeWidth + 150 + List->frameWidth() * 2);
    left->addWidget(List, 1);
    auto* hint = new QLabel(QStringLiteral("If you use the relative path for connection file, you can use '\\' instead of the "
                                           "application path. For example: \\demo.udl") +
                                u'\n' +
                                QStringLiteral("The file of a \"MS Jet OLE DB (Access)\" connection is an SQLite database "
                                               "(*.db, *.sqlite, *.sqlite3). A path that begins with '\\' or '.' is read "
                                               "from the program's folder (in the designer: the project's folder). For "
                                               "example: \\data\\shop.db"),
                            this);
    hint->setWordWrap(true);
    left->addWidget(hint);

    // the property area keeps its place while hidden, so the first
    // connection added does not move the buttons; the panel of an active
    // connection lies over the whole area
    PropertyArea = new QWidget(this);
    QSizePolicy keep = PropertyArea->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    PropertyArea->setSizePolicy(keep);
    auto* stack = new QStackedLayout(PropertyArea);
    // StackAll keeps the fields visible under the panel. setCurrentWidget puts the panel on top,
    // and showProperties shows or hides it.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* fields = new QWidget(PropertyArea);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    NameEdit = new QLineEdit(PropertyArea);
    TypeBox = new QComboBox(PropertyArea);
    // The item order must follow TDBConnectionType, because an index is cast straight to the type
    // and a type is used straight as an index.
    TypeBox->addItems({QStringLiteral("Microsoft Jet OLE Database (Access)"), QStringLiteral("Microsoft Universal Data Link File"),
                       QStringLiteral("Connection String")});
    ConnectionEdit = new QLineEdit(PropertyArea);
    SelectButton = new QPushButton(QStringLiteral("Select..."), PropertyArea);
    CreateButton = new QPushButton(QStringLiteral("Create..."), PropertyArea);
    TimeoutEdit = new QSpinBox(PropertyArea);
    TimeoutEdit->setRange(0, 99999999);
    LoginPromptBox = new QCheckBox(QStringLiteral("Login Prompt"), PropertyArea);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), PropertyArea), 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Type:"), PropertyArea), 1, 0);
    grid->addWidget(TypeBox, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Connection:"), PropertyArea), 2, 0);
    grid->addWidget(ConnectionEdit, 2, 1, 1, 2);
    grid->addWidget(SelectButton, 3, 1);
    grid->addWidget(CreateButton, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Timeout:"), PropertyArea), 4, 0);
    grid->addWidget(TimeoutEdit, 4, 1);
    grid->addWidget(LoginPromptBox, 5, 1);
    grid->setRowStretch(6, 1);
    ActivePanel = new QLabel(QStringLiteral("Can not edit the properties, the database connection is active..."), PropertyArea);
    ActivePanel->setWordWrap(true);
    ActivePanel->setAlignment(Qt::AlignCenter);
    ActivePanel->setMargin(12);
    ActivePanel->setFrameShape(QFrame::Panel);
    ActivePanel->setFrameShadow(QFrame::Raised);
    ActivePanel->setAutoFillBackground(true);
    stack->addWidget(fields);
    stack->addWidget(ActivePanel);
    stack->setCurrentWidget(ActivePanel);

    auto* right = new QVBoxLayout;
    right->addWidget(PropertyArea, 1);
    // Buttons are not auto-default, so Return and Enter are not taken by a focused button and
    // reach keyPressEvent.
    const auto button = [&](const QString& text, void (TDBConnectionsForm::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        right->addWidget(b);
        return b;
    };
    AddButton = button(QStringLiteral("&Add"), &TDBConnectionsForm::AddClick);
    ConnectButton = button(QStringLiteral("Connect"), &TDBConnectionsForm::ConnectClick);
    DisconnectButton = button(QStringLiteral("Disconnect"), &TDBConnectionsForm::DisconnectClick);
    DeleteButton = button(QStringLiteral("Delete..."), &TDBConnectionsForm::DeleteClick);
    ClearButton = button(QStringLiteral("Clear..."), &TDBConnectionsForm::ClearClick);
    TablesButton = button(QStringLiteral("Tables..."), &TDBConnectionsForm::TablesClick);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    right->addWidget(CloseButton);
    top->addLayout(right);
    SelectButton->setAutoDefault(false);
    CreateButton->setAutoDefault(false);
    connect(SelectButton, &QPushButton::clicked, this, &TDBConnectionsForm::SelectClick);
    connect(CreateButton, &QPushButton::clicked, this, &TDBConnectionsForm::CreateClick);

    // textEdited fires only on typing, not on setText. The other controls below use signals that
    // also fire when showProperties fills them, and Showing stops those.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (Showing || !Selected()) return;
        Selected()->DBConnectionName = t;
        edited();
    });
    // activated fires only on a user's choice. Create stays off for a connection string, which has
    // no file to make.
    connect(TypeBox, &QComboBox::activated, this, [this](int index) {
        if (Showing || !Selected() || index < 0) return;
        Selected()->DBConnectionType = TDBConnectionType(index);
        CreateButton->setEnabled(index != dctString);
        edited();
    });
    // textChanged also fires on the setText calls in SelectClick and CreateClick, which is how a
    // chosen or created file reaches the connection.
    connect(ConnectionEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (Showing || !Selected()) return;
        Selected()->DBConnectionString = t;
        edited();
    });
    connect(TimeoutEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (Showing || !Selected()) return;
        Selected()->ConnectionTimeout = v;
        edited();
    });
    connect(LoginPromptBox, &QCheckBox::toggled, this, [this](bool on) {
        if (Showing || !Selected()) return;
        Selected()->LoginPrompt = on;
        edited();
    });
    // Also fires from setCurrentItem in the constructor and in AddClick, and when a deleted row
    // takes the current item with it.
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { showProperties(); });

    // Rows are made in list order, giving the row-equals-index match that Selected relies on.
    for (const auto& c : list_) fillRow(*new QTreeWidgetItem(List), *c);
    if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
    showProperties();
    resize(sizeHint().expandedTo(QSize(640, 360)));
}

// indexOfTopLevelItem gives -1 when there is no current item, so an empty or unselected list
// yields null.
TZxDBConnection* TDBConnectionsForm::Selected() const {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    return row >= 0 && row < int(list_.size()) ? list_[size_t(row)].get() : nullptr;
}

void TDBConnectionsForm::fillRow(QTreeWidgetItem& item, const TZxDBConnection& c) const {
    // The "Active" text and lamp are read from the connection's live state, so a row shows it only
    // as of its last fill.
    const bool on = c.Connected();
    item.setText(0, c.DBConnectionName);
    item.setIcon(1, ConnectionStateIcon(on));
    item.setText(1, on ? QStringLiteral("True") : QStringLiteral("False"));
    item.setText(2, DBConnectionTypeName(c.DBConnectionType));
    // the list shows no password; the "Connection:" box keeps the real text
    const QString shown = RedactConnectionString(c.DBConnectionString);
    item.setText(3, shown);
    item.setToolTip(3, shown);
}

// findChildren collects every widget under the area: the labels, the fields page and ActivePanel
// as well as the controls.
void TDBConnectionsForm::showProperties() {
    TZxDBConnection* c = Selected();
    Showing = true;
    const auto controls = PropertyArea->findChildren<QWidget*>();
    PropertyArea->setVisible(c != nullptr);
    // With nothing selected, the area is hidden but keeps its space. The controls are disabled and
    // the text boxes cleared, so no old values remain.
    if (!c) {
        for (QWidget* w : controls) w->setEnabled(false);
        NameEdit->clear();
        ConnectionEdit->clear();
        Showing = false;
        return;
    }
    // Every control is shown and enabled here, ActivePanel included, so the panel's visibility is
    // decided again below.
    for (QWidget* w : controls) {
        w->setEnabled(true);
        w->setVisible(true);
    }
    NameEdit->setText(c->DBConnectionName);
    TypeBox->setCurrentIndex(c->DBConnectionType);
    ConnectionEdit->setText(c->DBConnectionString);
    TimeoutEdit->setValue(c->ConnectionTimeout);
    LoginPromptBox->setChecked(c->LoginPrompt);
    CreateButton->setEnabled(c->DBConnectionType != dctString);
    const bool on = c->Connected();
    ActivePanel->setVisible(on);
    // A connected connection disables everything but the panel, which then lies over the fields;
    // its settings cannot change while it is open.
    if (on)
        for (QWidget* w : controls)
            if (w != ActivePanel) w->setEnabled(false);
    Showing = false;
}

// Repainting the current row keeps the list in step while typing; a new name shows in column 0
// with each keystroke.
void TDBConnectionsForm::edited() {
    Changed = true;
    if (QTreeWidgetItem* item = List->currentItem(); item && Selected()) fillRow(*item, *Selected());
}

void TDBConnectionsForm::AddClick() {
    // A new connection is an Access one with the login prompt off and the lowest free "DatabaseN"
    // name.
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = NewDBConnectionName(list_);
    c->DBConnectionType = dctAccess;
    c->LoginPrompt = false;
    auto* item = new QTreeWidgetItem(List);
    // The row is filled before c is moved into the list.
    fillRow(*item, *c);
    list_.push_back(std::move(c));
    // The push comes first, because setCurrentItem triggers showProperties and Selected must
    // already find the new connection at that row.
    List->setCurrentItem(item);
    Changed = true;
    showProperties();
}

void TDBConnectionsForm::ConnectClick() {
    TZxDBConnection* c = Selected();
    if (!c) return;
    try {
        // A false result leaves everything as it is; an Exception from the provider is shown in
        // the error box and nothing is updated.
        if (!c->DoOpen(2)) return;
    } catch (const Exception& e) {
        showError(e);
        return;
    }
    edited();
    showProperties();
}

void TDBConnectionsForm::DisconnectClick() {
    TZxDBConnection* c = Selected();
    if (!c || !c->Connected()) return;
    // The question is asked only when data sets are attached; with none, the connection closes
    // without a prompt.
    if (AttachedDataSets(*c) > 0 &&
        MessageDlg(QStringLiteral("Close Connection"), kAttached, mtConfirmation, mbYesNo) != mrYes)
        return;
    // Data sets are detached before the connection is closed.
    DetachDataSets(*c);
    c->DoClose();
    edited();
    showProperties();
}

// Takes ownership, so the connection is destroyed when this function returns, after its data sets
// are detached and it is closed.
void TDBConnectionsForm::freeConnection(std::unique_ptr<TZxDBConnection> c) {
    DetachDataSets(*c);
    c->DoClose();
}

void TDBConnectionsForm::DeleteClick() {
    TZxDBConnection* c = Selected();
    if (!c) return;
    // Attached data sets get the shared warning; otherwise the user is asked to confirm by name.
    // Either way only "Yes" deletes.
    const bool answered =
        AttachedDataSets(*c) > 0
            ? MessageDlg(QStringLiteral("Delete Connection"), kAttached, mtConfirmation, mbYesNo) == mrYes
            : MessageDlg(QStringLiteral("Confirm"),
                         QStringLiteral("Are you sure you want to delete the database connection \"%1\"?").arg(c->DBConnectionName),
                         mtConfirmation, mbYesNo) == mrYes;
    if (!answered) return;
    const int row = List->indexOfTopLevelItem(List->currentItem());
    // The entry leaves list_ before its row is taken. Removing the row changes the current item,
    // and the showProperties it triggers must see a list that already matches the rows.
    std::unique_ptr<TZxDBConnection> gone = std::move(list_[size_t(row)]);
    list_.erase(list_.begin() + row);
    delete List->takeTopLevelItem(row);
    freeConnection(std::move(gone));
    Changed = true;
    showProperties();
}

void TDBConnectionsForm::ClearClick() {
    if (list_.empty()) return;
    if (MessageDlg(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the database connections?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    // Rows go first, so Selected returns null while the connections are freed from the back.
    List->clear();
    while (!list_.empty()) {
        std::unique_ptr<TZxDBConnection> gone = std::move(list_.back());
        list_.pop_back();
        freeConnection(std::move(gone));
    }
    Changed = true;
    showProperties();
}

void TDBConnectionsForm::TablesClick() {
    TZxDBConnection* c = Selected();
    if (!c || !c->Connected()) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("The connection is not connected."), mtInformation);
        return;
    }
    // Only an open connection has tables to show; anything else gets the message above instead.
    EditDBTables(c->Database());
}

namespace {
// Where a connection's file dialogs start without a file to start from: the
// saved project's folder, else the projects folder.
QString connectionFilesFolder() {
    // The project's folder counts only when the project has been saved and that folder still
    // exists.
    if (!ProjectFileName.isEmpty()) {
        const QString folder = QFileInfo(LocalPath(ProjectFileName)).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    return ProjectsFolder();
}
} // namespace

void TDBConnectionsForm::SelectClick() {
    TZxDBConnection* c = Selected();
    if (!c) return;
    // A connection string is edited on a copy; the result goes through ConnectionEdit, whose
    // textChanged stores it.
    if (c->DBConnectionType == dctString) {
        QString text = c->DBConnectionString;
        if (EditConnectionString(text)) ConnectionEdit->setText(text);
        return;
    }
    TOpenDialogRequest request;
    request.Filter = c->DBConnectionType == dctAccess ? kAccessFilter : kDataLinkFilter;
    const QFileInfo current(diskPath(c->DBConnectionString));
    // The dialog starts at the current file when its folder exists, otherwise at the projects
    // folder, or with no folder set when that is empty.
    if (!c->DBConnectionString.isEmpty() && current.absoluteDir().exists()) {
        request.InitialDir = current.absolutePath();
        request.FileName = current.fileName();
    } else if (const QString projects = ProjectsFolder(); !projects.isEmpty()) {
        request.InitialDir = projects;
    }
    QString chosen;
    if (Dialogs().OpenFileName(request, chosen)) ConnectionEdit->setText(chosen);
}

void TDBConnectionsForm::CreateClick() {
    TZxDBConnection* c = Selected();
    if (!c || c->DBConnectionType == dctString) return;
    TOpenDialogRequest request;
    const bool access = c->DBConnectionType == dctAccess;
    request.Filter = access ? kNewAccessFilter : kDataLinkFilter;
    // Access files get "db" as default extension, and ExtensionFromFilter lets the chosen filter
    // decide it instead, using the single-extension filters.
    request.DefaultExt = access ? QStringLiteral("db") : QStringLiteral("udl");
    request.ExtensionFromFilter = access;
    request.InitialDir = connectionFilesFolder();
    QString path;
    // the save dialog asks before an existing file is chosen
    if (!Dialogs().SaveFileName(request, path)) return;
    // a data-link file holds the string the editor forms (the header alone when cancelled)
    QString linked;
    if (!access && !EditConnectionString(linked)) linked.clear();
    const std::optional<QString> error = access ? CreateEmptyDatabase(path) : WriteDataLinkFile(path, linked);
    if (error) {
        showError(Exception(*error));
        return;
    }
    // a file in the project's folder is written relative to it ("\data.db"),
    // so the built program finds it beside itself
    const QString relative = MakeRelativePath(QFileInfo(path).absoluteFilePath());
    // An empty relative path leaves the path exactly as chosen.
    ConnectionEdit->setText(relative.isEmpty() ? path : relative);
}

void TDBConnectionsForm::keyPressEvent(QKeyEvent* event) {
    // Return or Enter adds a connection and Escape asks to delete the selected one. Neither
    // reaches QDialog, so Escape never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        AddClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        DeleteClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TDBConnectionsForm::EditDBConnections() {
    // The dialog's result is ignored; only whether anything changed is reported.
    RunModal(*this);
    return Changed;
}

bool EditDBConnections() {
    // Without the shared form there is no list to edit, so no dialog is shown and false is
    // returned.
    if (!GeneralForm) return false;
    TDBConnectionsForm form(GeneralForm->DBConnections);
    return form.EditDBConnections();
}
