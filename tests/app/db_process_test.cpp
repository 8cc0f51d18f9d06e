// A built application with a query, a grid showing it and a button, started as
// a process against an SQLite file the test made: the button's click focuses
// the grid, moves the query to its last record and writes a field to an ini
// file.

#include "tests/support/page_objects.h"
#include "tests/support/sqlite_connection.h"
#include "tests/support/test_paths.h"
#include "catalogue/method_kinds.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Each test starts from a fresh project and a general form that holds the database connections,
// and leaves an empty project behind so that the next test does not see this one's pages.
class DatabaseApplication : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The general form is created only when none exists; later tests reuse it.
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        NewProject(false, false, apstNone, 0);
        // The temporary directory holds the database, the copied executable and the ini file the
        // application writes.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // The connection this test added is dropped before the project is reset, so the next
        // test's connection list starts empty.
        GeneralForm->DBConnections.clear();
        NewProject(false, false, apstNone, 0);
        ModelTest::TearDown();
    }
    QTemporaryDir dir;
};

// Places an object of the given kind at 10,10 with its kind's property block, sized 97 by 25 for a
// standard button and 24 by 24 otherwise; callers resize it where needed, as the grid does.
TZxObject& Add(TPageFormBase& page, const QString& name, TObjectType type) {
    TZxObject& o = AddObject(page, name, type, 10, 10, CreateKindBlock(type));
    o.Width = type == otStandardButton ? 97 : 24;
    o.Height = type == otStandardButton ? 25 : 24;
    return o;
}
} // namespace

TEST_F(DatabaseApplication, AButtonMovesTheQueryToItsLastRecordAndWritesAField) {
    const QString dbFile = dir.filePath(QStringLiteral("shop.db"));
    // Three customers ordered by id, so the last record is 'Cy', which the check at the end
    // expects.
    MakeSqliteFile(dbFile, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)",
                            "INSERT INTO customers VALUES (1, 'Ada'), (2, 'Bob'), (3, 'Cy')"});
    AddSqliteConnection(QStringLiteral("Db"), dbFile).DBConnected = true;

    const QString ini = dir.filePath(QStringLiteral("result.ini"));
    TPageFormBase page;
    page.InitForm(QStringLiteral("Data"));
    page.Variables.push_back(NewVariable(QStringLiteral("s"), vtString));
    // The cast relies on the block that CreateKindBlock made for otDBQuery being a query block.
    auto& q = static_cast<TZxDBQueryBlock&>(*Add(page, "Query1", otDBQuery).Properties);
    q.DatabaseName = QStringLiteral("Db");
    q.SQL = QStringLiteral("SELECT name FROM customers ORDER BY id");
    q.Active = true;
    TZxObject& grid = Add(page, "DBGrid1", otDBGrid);
    grid.Top = 40;
    grid.Width = 300;
    grid.Height = 120;
    static_cast<TZxDBGridBlock&>(*grid.Properties).DataSetName = QStringLiteral("Query1");
    TZxObject& button = Add(page, "Button1", otStandardButton);
    // The parameter is newline-separated: file, section, key, then the value, here the page
    // variable s, so the line written reads Last=<name>.
    TZxAction write = Action(ctCallMethod, {}, QStringLiteral("IniFileWrite"),
                             ini + QStringLiteral("\nResult\nLast\n~s"));
    write.OptionInt = mkFileAndDir;
    // The order matters: focus the grid, move the query to its last record, copy the name field
    // into s, write s, then exit so the process ends by itself instead of running into the
    // timeout.
    button.OnClickActions = List({Action(ctCallObjectMethod, "DBGrid1", "SetFocus", "DBGrid1"),
                                  Action(ctCallObjectMethod, "Query1", "Last", "Query1"),
                                  Action(ctCallObjectMethod, "Query1", "GetFieldValue", "Query1\nname\n~s"), write,
                                  Command(ctExit)});
    // The click comes from the page's show actions, so the offscreen process needs no input.
    page.OnShowActions = List({Action(ctCallObjectMethod, "Button1", "Click", "Button1")});
    // the designer opens the query and stores it open
    ASSERT_TRUE(GeneralForm->DBConnections.back()->DoOpen(0));
    // The query is opened through the open connection, so the saved page stores it active.
    page.DoDBObjects();
    ASSERT_TRUE(q.Query.Active());
    TMemoryStream blob;
    ASSERT_TRUE(page.SaveToStream(blob));
    page.CloseDataSets();
    auto form = std::make_unique<TFormData>();
    form->FormName = QStringLiteral("Page1");
    form->FormInfoData = blob.Bytes();
    Project.Forms.push_back(std::move(form));
    const QString exe = dir.filePath(QStringLiteral("Shop.exe"));
    // The project is appended to a copy of the built executable, and the owner's execute
    // permission is set so the copy can be started.
    ASSERT_TRUE(QFile::copy(QuellExePath(), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));  // the connection is stored connected
    // The connection is closed only after the project is appended, so the stored connection is the
    // open one.
    GeneralForm->DBConnections.back()->DoClose();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, and the automatic dialog service keeps any box from
    // waiting for a user.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(exe, {});
    // After two minutes the process is killed and waited for, so it does not outlive the test.
    const bool ended = p.waitForFinished(120000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    // Standard error is read once and attached to every failure message below.
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    ASSERT_TRUE(ended) << "the application did not end: " << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    QFile result(ini);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << errors.toStdString();
    const QString text = QString::fromUtf8(result.readAll());
    // The ini file must hold the section and the last customer's name.
    EXPECT_TRUE(text.contains(QStringLiteral("[Result]")) && text.contains(QStringLiteral("Last=Cy")))
        << text.toStdString() << errors.toStdString();
}
