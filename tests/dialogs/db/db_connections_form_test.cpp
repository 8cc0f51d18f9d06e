/*
 * Drives the database connections dialog and its helpers through user steps. The test dialog queue
 * answers message and file dialogs, and nested modal forms are handled by Modal().ThenOn callbacks
 * registered before the click that opens them. Each test gets a temporary directory and a
 * connection list that the form edits in place, and the list is cleared before the base fixture
 * tears down. Naming, masked settings, creating database and data link files, the connection
 * string editor, deleting with attached data sets, change reporting, file permissions and layout
 * are each checked in turn.
 */
#include "tests/support/test_paths.h"
#include "dialogs/db/attached_data_sets.h"
#include "dialogs/db/connection_string_form.h"
#include "dialogs/db/db_connections_form.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/sql_data_set.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <sys/stat.h>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class DBConnectionsFormTest : public ModalTest {
protected:
    // Sets the global designer flag for every test and stops at once if no temporary directory
    // could be made.
    void SetUp() override {
        ModalTest::SetUp();
        IsDesigner = true;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // Cleared before the base teardown, so connections the form added are freed first.
        list.clear();
        ModalTest::TearDown();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    TDBConnectionList list;
};

// Collects the text of one column from each top-level row, top to bottom.
QStringList column(const QTreeWidget& tree, int col) {
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) out << tree.topLevelItem(i)->text(col);
    return out;
}
} // namespace

TEST_F(DBConnectionsFormTest, AddedNamesTakeTheLowestFreeNumberAndRenamesAreNotChecked) {
    TDBConnectionsForm form(list);
    // With no connection in the list, the property area stays hidden.
    EXPECT_FALSE(form.PropertyArea->isVisibleTo(&form));  // no connection: no property area
    for (int i = 0; i < 3; ++i) form.AddClick();
    EXPECT_EQ(column(*form.List, 0), (QStringList{"Database1", "Database2", "Database3"}));
    form.List->setCurrentItem(form.List->topLevelItem(1));
    form.NameEdit->setText(QString());
    // Emitting textEdited directly acts as the user's typing. The duplicate name Database1 is
    // stored without any check.
    form.NameEdit->textEdited(QStringLiteral("Database1"));
    EXPECT_EQ(list[1]->DBConnectionName, QStringLiteral("Database1"));
    form.AddClick();
    // The numbers in use are now 1, 1 and 3, so the lowest free one, 2, is chosen.
    EXPECT_EQ(list.back()->DBConnectionName, QStringLiteral("Database2"));
    // A new connection starts with the Access kind.
    EXPECT_EQ(list.back()->DBConnectionType, dctAccess);
    // The added row becomes the current one.
    EXPECT_EQ(form.List->currentItem(), form.List->topLevelItem(3));
    EXPECT_TRUE(form.Changed);
}

TEST_F(DBConnectionsFormTest, SettingsColumnHidesPasswordsWhileTheBoxKeepsThem) {
    TDBConnectionsForm form(list);
    form.AddClick();
    // Emitting activated with the string kind's index acts as a pick in the type box.
    form.TypeBox->activated(dctString);
    EXPECT_FALSE(form.CreateButton->isEnabled());  // nothing to create for a string
    const QString secret = QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;PWD=\"s;3cret\"");
    form.ConnectionEdit->setText(secret);
    EXPECT_EQ(list[0]->DBConnectionString, secret);
    // Column 3 masks the password value even though it is quoted and holds a semicolon. The
    // tooltip also leaves it out.
    EXPECT_EQ(form.List->topLevelItem(0)->text(3), QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;PWD=***"));
    EXPECT_FALSE(form.List->topLevelItem(0)->toolTip(3).contains(QStringLiteral("3cret")));
    // Only the list masks the password; the edit box and the stored string keep it whole.
    EXPECT_EQ(form.ConnectionEdit->text(), secret);
    EXPECT_EQ(form.List->topLevelItem(0)->text(2), QStringLiteral("Connection String"));
}

TEST_F(DBConnectionsFormTest, EmptySettingGivesTheConnectionsOwnMessage) {
    TDBConnectionsForm form(list);
    form.AddClick();
    // The queued message is what ConnectClick must show for an empty setting. Afterwards the
    // connection stays closed and column 1 reads False.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database connection property is missing \"Database1\"."));
    form.ConnectClick();
    EXPECT_FALSE(list[0]->Connected());
    EXPECT_EQ(form.List->topLevelItem(0)->text(1), QStringLiteral("False"));
}

TEST_F(DBConnectionsFormTest, CreatedDatabaseConnectsAndLocksTheArea) {
    TDBConnectionsForm form(list);
    form.AddClick();
    const QString file = path(QStringLiteral("new.mdb"));
    // The save dialog is answered with this path.
    TestDialogs().ExpectSaveFile(file);
    form.CreateClick();
    EXPECT_EQ(form.ConnectionEdit->text(), file);
    // Hidden files are listed too, so any leftover temporary file would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.mdb"});  // no temporary left

    form.ConnectClick();
    ASSERT_TRUE(list[0]->Connected());
    EXPECT_EQ(form.List->topLevelItem(0)->text(1), QStringLiteral("True"));
    // While connected, the active panel is shown and the name, setting and Create controls are
    // disabled.
    EXPECT_TRUE(form.ActivePanel->isVisibleTo(&form));
    EXPECT_FALSE(form.NameEdit->isEnabled());
    EXPECT_FALSE(form.ConnectionEdit->isEnabled());
    EXPECT_FALSE(form.CreateButton->isEnabled());

    // created again over the open file: the rename replaces it whole
    form.DisconnectClick();
    // Disconnecting enables the edits again and hides the panel.
    EXPECT_TRUE(form.NameEdit->isEnabled());
    EXPECT_FALSE(form.ActivePanel->isVisibleTo(&form));
    TestDialogs().ExpectSaveFile(file);
    form.CreateClick();
    // Connecting again works on the file that the second Create replaced.
    form.ConnectClick();
    EXPECT_TRUE(list[0]->Connected());
}

// Create... starts in the saved project's folder, and a file made there is
// written relative to it, which connects.
TEST_F(DBConnectionsFormTest, CreateStartsInTheProjectFolderAndWritesTheFileRelativeToIt) {
    // The old project file name is kept to be restored at the end of the test.
    const QString saved = std::exchange(ProjectFileName, path(QStringLiteral("shop.zqm")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    TDBConnectionsForm form(list);
    form.AddClick();
    TestDialogs().ExpectSaveFile(path(QStringLiteral("data/new.db")));
    form.CreateClick();
    ASSERT_EQ(TestDialogs().SaveDialogsShown().size(), 1u);
    // The save dialog opens in the folder of the project file.
    EXPECT_EQ(TestDialogs().SaveDialogsShown().front().InitialDir, dir.path());
    // A file under the project folder is stored relative to it, with a leading backslash and
    // backslash separators.
    EXPECT_EQ(form.ConnectionEdit->text(), QStringLiteral("\\data\\new.db"));
    form.ConnectClick();
    EXPECT_TRUE(list[0]->Connected());
    list[0]->DoClose();
    // outside the project's folder: the full path
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("other.db"));
    TestDialogs().ExpectSaveFile(outside);
    form.CreateClick();
    // A file outside the project folder keeps its full path.
    EXPECT_EQ(form.ConnectionEdit->text(), outside);
    ProjectFileName = saved;
}

TEST_F(DBConnectionsFormTest, DataLinkFilesAreWrittenAsTheReaderReadsThem) {
    const QString file = path(QStringLiteral("a.udl"));
    // A result that tests false means success, as with CreateEmptyDatabase below.
    ASSERT_FALSE(WriteDataLinkFile(file, QStringLiteral("Provider=SQLite;Data Source=x.db")));
    EXPECT_EQ(ReadDataLinkFile(file), QStringLiteral("Provider=SQLite;Data Source=x.db"));
    // written again: a new file takes the name, so a reader of the old one
    // (or a write that fails half way) never sees it cut short
    QFile old(file);
    // The old file is opened before the rewrite, so the check after it shows whether the old
    // contents survive.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    ASSERT_FALSE(WriteDataLinkFile(file, QStringLiteral("Provider=SQLite;Data Source=y.db")));
    // The handle opened earlier still reads the earlier data source, so the new text went into a
    // new file rather than over the old one.
    EXPECT_TRUE(old.readAll().contains(QByteArray("x\0.\0d\0b\0", 8)));
    EXPECT_EQ(ReadDataLinkFile(file), QStringLiteral("Provider=SQLite;Data Source=y.db"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.udl"});  // no temporary left

    TDBConnectionsForm form(list);
    form.AddClick();
    form.TypeBox->activated(dctFile);
    // The file kind enables Create, unlike the string kind.
    EXPECT_TRUE(form.CreateButton->isEnabled());
    const QString created = path(QStringLiteral("b.udl"));
    TestDialogs().ExpectSaveFile(created);
    // Cancelling the editor still leaves the created file as the connection's setting.
    Modal().ThenOn<TConnectionStringForm>([](TConnectionStringForm& f) { f.CancelButton->click(); });
    form.CreateClick();
    EXPECT_EQ(list[0]->DBConnectionString, created);
    QFile f(created);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds its header bytes even though no string was formed.
    EXPECT_TRUE(f.readAll().startsWith(QByteArray("\xFF\xFE[\0o\0l\0e\0d\0b\0]\0", 16)));
    // With only the header present, ReadDataLinkFile finds no connection string and gives nullopt.
    EXPECT_EQ(ReadDataLinkFile(created), std::nullopt);  // the header alone

    // with a string formed in the editor, the file holds it and opens
    const QString db = path(QStringLiteral("linked.db"));
    // Makes a real SQLite file for the linked connection to open.
    ASSERT_FALSE(CreateEmptyDatabase(db));
    TestDialogs().ExpectSaveFile(created);
    Modal().ThenOn<TConnectionStringForm>([&](TConnectionStringForm& f) {
        f.FileEdit->setText(db);
        f.OKButton->click();
    });
    form.CreateClick();
    // The SQLite string formed from the file edit is written into the data link file.
    EXPECT_EQ(ReadDataLinkFile(created), QStringLiteral("Provider=SQLite;Data Source=") + db);
    form.ConnectClick();
    // The connection opens through the data link file.
    EXPECT_TRUE(list[0]->Connected());
    list[0]->DoClose();
}

TEST_F(DBConnectionsFormTest, ConnectionStringEditorReadsBackToTheSameSettings) {
    const QString strings[] = {
        QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=5433;Database=shop;User ID=ann;Password=a;b}c"),
        QStringLiteral("Provider=SQLite;Data Source=/tmp/x y.db"),
        QStringLiteral("Provider=MSDASQL;DSN=orders;UID=u"),
    };
    for (const QString& text : strings) {
        SCOPED_TRACE(text.toStdString());
        TConnectionStringForm form(text);
        const QString formed = form.ConnectionString();
        // Round trip: the string formed by a form loaded from text must give the same driver
        // settings as the text itself. This covers a password holding a semicolon and a brace.
        EXPECT_EQ(DriverSettingsFor(formed), DriverSettingsFor(text));
    }
    TConnectionStringForm pg(QString{});
    pg.DriverBox->setCurrentIndex(1);
    // The chosen driver's password box hides its text.
    EXPECT_EQ(pg.PasswordEdit->echoMode(), QLineEdit::Password);
    pg.HostEdit->setText(QStringLiteral("db.local"));
    pg.PasswordEdit->setText(QStringLiteral(" se;cr}et"));
    const auto settings = DriverSettingsFor(pg.ConnectionString());
    ASSERT_TRUE(settings);
    // A leading blank, a semicolon and a brace in the password all survive the string the form
    // builds.
    EXPECT_EQ(settings->Password, QStringLiteral(" se;cr}et"));
    EXPECT_EQ(settings->HostName, QStringLiteral("db.local"));

    // "Select..." of a connection string opens the editor on the current text
    TDBConnectionsForm form(list);
    form.AddClick();
    form.TypeBox->activated(dctString);
    Modal().ThenOn<TConnectionStringForm>([](TConnectionStringForm& f) {
        f.FileEdit->setText(QStringLiteral("a.db"));
        f.OKButton->click();
    });
    // Select on a string connection opens the editor, and its OK writes the formed string back.
    form.SelectClick();
    EXPECT_EQ(list[0]->DBConnectionString, QStringLiteral("Provider=SQLite;Data Source=a.db"));
}

TEST_F(DBConnectionsFormTest, DeleteAndClearAskFreeAndCloseTheirConnections) {
    const QString file = path(QStringLiteral("d.db"));
    ASSERT_FALSE(CreateEmptyDatabase(file));
    TDBConnectionsForm form(list);
    int detached = 0;
    // The detach and count callbacks are replaced, so the test counts detaches, and only Database1
    // reports attached data sets.
    form.DetachDataSets = [&](TZxDBConnection&) { ++detached; };
    form.AttachedDataSets = [](const TZxDBConnection& c) { return c.DBConnectionName == "Database1" ? 1 : 0; };
    for (int i = 0; i < 3; ++i) form.AddClick();
    // All three connections point at the same file.
    for (auto& c : list) c->DBConnectionString = file;
    ASSERT_TRUE(list[0]->DoOpen(2));

    form.List->setCurrentItem(form.List->topLevelItem(0));
    TestDialogs().Expect(QStringLiteral("Delete Connection"),
                         QStringLiteral("There are dataset objects associated with the connection. Continue?"), mrNo);
    // Database1 has attached data sets, so Delete asks that question, and No keeps all three.
    form.DeleteClick();
    EXPECT_EQ(list.size(), 3u);
    TestDialogs().Expect(QStringLiteral("Close Connection"), {}, mrNo);
    // Disconnecting asks first, and No leaves the connection open.
    form.DisconnectClick();
    EXPECT_TRUE(list[0]->Connected());
    TestDialogs().Expect(QStringLiteral("Delete Connection"), {}, mrYes);
    // Yes deletes Database1 and detaches its data sets once.
    form.DeleteClick();
    EXPECT_EQ(column(*form.List, 0), (QStringList{"Database2", "Database3"}));
    EXPECT_EQ(detached, 1);

    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete the database connection \"Database2\"?"), mrNo);
    // For a connection with no attached sets, Delete asks a plain confirmation naming it, and No
    // keeps it.
    form.DeleteClick();
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the database connections?"), mrYes);
    // Clear asks one question for all, then deletes both remaining connections and detaches each,
    // so the count reaches 3.
    form.ClearClick();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(form.List->topLevelItemCount(), 0);
    EXPECT_EQ(detached, 3);
    EXPECT_FALSE(form.PropertyArea->isVisibleTo(&form));
    // The list is empty, so no dialog is queued and none may appear.
    form.ClearClick();  // nothing left: no question

    form.AddClick();
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The connection is not connected."));
    // Tables on a connection that is not open shows the queued information message.
    form.TablesClick();
}

TEST_F(DBConnectionsFormTest, CloseReportsAnyChangeIncludingConnecting) {
    GeneralForm = std::make_unique<TGeneralForm>();
    const QString file = path(QStringLiteral("c.db"));
    ASSERT_FALSE(CreateEmptyDatabase(file));
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = QStringLiteral("Main");
    c->DBConnectionString = file;
    GeneralForm->DBConnections.push_back(std::move(c));

    // Closing without a change makes EditDBConnections return false.
    Modal().ThenOn<TDBConnectionsForm>([](TDBConnectionsForm& form) { form.CloseButton->click(); });
    EXPECT_FALSE(EditDBConnections());
    Modal().ThenOn<TDBConnectionsForm>([&](TDBConnectionsForm& form) {
        EXPECT_EQ(form.NameEdit->text(), QStringLiteral("Main"));
        // Connecting and then disconnecting leaves the same state, yet it still counts as a
        // change.
        form.ConnectClick();
        form.DisconnectClick();
        QDir().mkpath(QuellScreenshotDir());
        form.grab().save(QDir(QuellScreenshotDir()).filePath(QStringLiteral("db_connections.png")));
        form.CloseButton->click();
    });
    EXPECT_TRUE(EditDBConnections());
    // The dialog leaves the connection closed after the disconnect.
    EXPECT_FALSE(GeneralForm->DBConnections[0]->Connected());
    GeneralForm.reset();
}

TEST_F(DBConnectionsFormTest, PageDataSetsLetGoOfTheConnectionBeforeItIsFreed) {
    const QString file = path(QStringLiteral("p.db"));
    ASSERT_FALSE(CreateEmptyDatabase(file));
    TZxDBConnection c;
    c.DBConnectionName = QStringLiteral("Main");
    c.DBConnectionString = file;
    ASSERT_TRUE(c.DoOpen(2));
    {
        QSqlQuery q(c.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t(a INTEGER)")));
    }
    TZxObject root;
    auto panel = std::make_unique<TZxObject>();
    auto table = std::make_unique<TZxObject>();
    // Builds a tree of root, panel and table object whose properties are a table block naming the
    // connection Main.
    auto block = std::make_unique<TZxDBTableBlock>();
    block->DatabaseName = QStringLiteral("Main");
    TZxDBTableBlock& tableBlock = *block;
    table->Properties = std::move(block);
    panel->Objects.push_back(std::move(table));
    root.Objects.push_back(std::move(panel));
    // The block names Main but its data set is not open, so it is not counted.
    EXPECT_EQ(CountAttachedDataSets(&root, c), 0);

    // Opening the block's data set on the connection's database makes it count as attached.
    tableBlock.DataSet().SetConnection(c.Database());
    tableBlock.Table.TableName = QStringLiteral("t");
    tableBlock.DataSet().Open();
    EXPECT_EQ(CountAttachedDataSets(&root, c), 1);
    // Detaching closes the data set and clears its connection but keeps the connection name in the
    // block.
    DetachDataSets(&root, c);
    EXPECT_FALSE(tableBlock.DataSet().Active());
    EXPECT_FALSE(tableBlock.DataSet().Connection().isValid());
    EXPECT_EQ(tableBlock.DatabaseName, QStringLiteral("Main"));
    EXPECT_EQ(CountAttachedDataSets(&root, c), 0);
    c.DoClose();
}

TEST_F(DBConnectionsFormTest, EnterAddsAndEscapeAsksToDelete) {
    TDBConnectionsForm form(list);
    form.show();
    // Enter acts as Add.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(list.size(), 1u);
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete the database connection \"Database1\"?"), mrNo);
    // Escape asks to delete the current connection, and No keeps it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(form.isVisible());  // Escape does not close the dialog
}

// A created database gets the permissions of any new file of the user, not
// the owner-only ones of the temporary file it was made in.
TEST_F(DBConnectionsFormTest, CreatedDatabaseTakesTheUsersNewFilePermissions) {
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        // The umask is changed only around the creation and restored before any assertion can stop
        // the loop.
        const mode_t old = ::umask(mask);
        const QString file = path(QStringLiteral("perm%1.db").arg(int(mask)));
        const auto error = CreateEmptyDatabase(file);
        ::umask(old);
        ASSERT_EQ(error, std::nullopt);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        // With mask 022 the mode is 0666 & ~022 = 0644, and with 077 it is 0600.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// The dialog as the user sees it: adding the first connection moves no
// button, every kind name and the settings column show whole, the two states
// of "Active" look different, and the panel of an active connection lies over
// the whole property area.
TEST_F(DBConnectionsFormTest, TheDialogKeepsItsLayoutAndShowsItsTextsWhole) {
    TDBConnectionsForm form(list);
    form.show();
    QApplication::processEvents();
    // The size and button positions are taken before the first connection is added.
    const QSize size = form.size();
    const QRect add = form.AddButton->geometry(), close = form.CloseButton->geometry();
    form.AddClick();
    QApplication::processEvents();
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(form.AddButton->geometry(), add);
    EXPECT_EQ(form.CloseButton->geometry(), close);

    const QFontMetrics metrics = form.List->fontMetrics();
    for (const TDBConnectionType type : {dctAccess, dctFile, dctString})
        EXPECT_GT(form.List->columnWidth(2), metrics.horizontalAdvance(DBConnectionTypeName(type)));
    // The 16 extra pixels leave room for the lamp icon beside the word.
    EXPECT_GT(form.List->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("False")) + 16) << "lamp and word";
    const int settingsLeft = form.List->header()->sectionViewportPosition(3);
    // The settings column starts at least 100 pixels inside the visible width.
    EXPECT_LE(settingsLeft + 100, form.List->viewport()->width()) << "the settings column is in view";

    const QString file = path(QStringLiteral("look.db"));
    ASSERT_FALSE(CreateEmptyDatabase(file));
    form.AddClick();
    form.ConnectionEdit->setText(file);
    form.ConnectClick();
    ASSERT_TRUE(list[1]->Connected());
    QApplication::processEvents();
    const QImage on = form.List->topLevelItem(1)->icon(1).pixmap(16, 16).toImage();
    const QImage off = form.List->topLevelItem(0)->icon(1).pixmap(16, 16).toImage();
    ASSERT_FALSE(on.isNull());
    ASSERT_FALSE(off.isNull());
    // Samples the centre pixel of each 16 by 16 lamp: the lit one must be clearly green, and the
    // unlit one grey, with green and red close.
    const QColor lit = on.pixelColor(8, 8), unlit = off.pixelColor(8, 8);
    EXPECT_GT(lit.green(), lit.red() + 60) << "a connected one shows a green lamp";
    EXPECT_LT(std::abs(unlit.green() - unlit.red()), 20) << "a closed one a grey one";

    // The active panel covers the whole property area.
    EXPECT_EQ(form.ActivePanel->geometry(), form.PropertyArea->rect());
    for (const QPoint at : {form.NameEdit->mapTo(form.PropertyArea, form.NameEdit->rect().center()),
                            form.TimeoutEdit->mapTo(form.PropertyArea, form.TimeoutEdit->rect().center()),
                            form.PropertyArea->rect().center()}) {
        // At the name edit, the timeout edit and the centre, the topmost widget is the panel or
        // one of its children, so the panel lies over the edits.
        const QWidget* top = form.PropertyArea->childAt(at);
        EXPECT_TRUE(top == form.ActivePanel || form.ActivePanel->isAncestorOf(top));
    }
    QDir().mkpath(QuellScreenshotDir());
    form.grab().save(QDir(QuellScreenshotDir()).filePath(QStringLiteral("db_connections_active.png")));
    form.DisconnectClick();
    form.List->setCurrentItem(form.List->topLevelItem(0));
    // Disconnecting and changing the selection leave the dialog's size unchanged.
    EXPECT_EQ(form.size(), size);
}
