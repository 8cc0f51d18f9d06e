// The project's rows: their table for the four kinds of project, typed
// numbers with their bounds, the title in the tree, the password and the icon.

#include "tests/property_grid/property_pane_fixture.h"
#include "player/password_hash.h"

#include <QtCore/QFile>

namespace {
// The rows every project kind shows first, in this order. The cases below build each expected key
// list by joining these lists, so row numbers follow from list sizes: with 12 entries here,
// Variables is row 11 and Database is row 13 when no login rows follow.
const QStringList kHead = {"ApplicationTitle", "ApplicationIcon", "Description", "CompanyName", "LegalCopyright",
                           "VersionMajor", "VersionMinor", "VersionRelease", "VersionBuild", "OutputFileName",
                           "Variables", "CustomMethods"};
// Eight login rows, expected only for the apstNone syntax in the cases below; they push Database
// from row 13 to row 21.
const QStringList kLogin = {"Username", "UsernameLabel", "Password", "PasswordLabel", "LoginErrorMessage",
                            "LoginTitle", "LoginButtonCaption", "CancelButtonCaption"};
// Rows expected only for web projects, placed after Database and before the two event rows.
const QStringList kWeb = {"WebPort", "SessionTimeout(m)", "TerminateMessage"};
} // namespace

class ProjectPage : public InspectorTest {};

// Each case makes a new project, selects its root node and checks the whole row layout. For
// example, web with apstScript gives 12 head rows, Database at 13, the three web rows at 14 to 16,
// and OnStart and OnExit at 17 and 18, which are the greyed rows. Adding the login rows moves the
// events to 25 and 26.
TEST_F(ProjectPage, RowsDependOnTheSyntaxAndTheKindAndWebProjectsGreyTheEvents) {
    struct Case {
        bool web;
        TAppScriptType syntax;
        QStringList keys;
        int databaseRow;
        QList<int> greyed;
    };
    const QStringList events = {"OnStart", "OnExit"};
    const Case cases[] = {
        {false, apstScript, kHead + QStringList{"Database"} + events, 13, {}},
        {false, apstNone, kHead + kLogin + QStringList{"Database"} + events, 21, {}},
        {true, apstScript, kHead + QStringList{"Database"} + kWeb + events, 13, {17, 18}},
        {true, apstNone, kHead + kLogin + QStringList{"Database"} + kWeb + events, 21, {25, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "web " << c.web << " syntax " << c.syntax);
        NewKind(c.web, c.syntax);
        SelectProject();
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(inspector->DatabaseRow, c.databaseRow);
        // Variables stays at row 11 in every case because kHead always comes first and Variables
        // is its eleventh entry.
        EXPECT_EQ(inspector->VariableRow, 11);
        EXPECT_EQ(inspector->AlignRow, kNoAnchor);
        EXPECT_EQ(Greyed(), c.greyed);
        EXPECT_EQ(Cell("Database"), QStringLiteral("[Connections]"));
        EXPECT_EQ(Cell("OnStart"), QStringLiteral("[None]"));
    }
}

// Typed numbers outside a row's range are clamped, not refused, and Enter still reports success.
// For example, port 80 becomes 1024, 70000 becomes 65535, a zero timeout becomes 1 and build -1
// becomes 0.
TEST_F(ProjectPage, TypedNumbersAreClampedAndTextIsRefusedWithTheOldValueBack) {
    NewKind(true, apstScript);
    SelectProject();
    EXPECT_TRUE(Enter("WebPort", "80"));
    EXPECT_EQ(Project.WebPort, 1024u);
    EXPECT_TRUE(Enter("WebPort", "70000"));
    EXPECT_EQ(Project.WebPort, 65535u);
    // The cell shows the clamped value, not the text that was typed.
    EXPECT_EQ(Cell("WebPort"), QStringLiteral("65535"));
    EXPECT_TRUE(Enter("SessionTimeout(m)", "0"));
    EXPECT_EQ(Project.WebSessionTimeout, 1);
    EXPECT_TRUE(Enter("VersionBuild", "-1"));
    EXPECT_EQ(Project.AppFileVersionBuild, 0);
    EXPECT_TRUE(ProjectChanged);

    // a decimal comma is no number, whatever the machine's locale
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"1,5\" is not a valid value."));
    EXPECT_FALSE(Enter("VersionMajor", "1,5"));
    // After the refusal the stored major version keeps its earlier value 1, and the cell is put
    // back to it.
    EXPECT_EQ(Project.AppFileVersionMajor, 1);
    EXPECT_EQ(Cell("VersionMajor"), QStringLiteral("1"));
}

// Typing alone, without leaving the cell, updates both the model and the root node's text. That
// text is the title followed by the project kind in brackets.
TEST_F(ProjectPage, TheTitleFollowsInTheTreeOnEveryKeystroke) {
    NewKind(true, apstNone);
    SelectProject();
    Rows().Type(RowOf("ApplicationTitle"), QStringLiteral("Sh"));
    EXPECT_EQ(Root()->text(0), QStringLiteral("Sh [Project (Web)]"));
    EXPECT_EQ(Project.AppTitle, QStringLiteral("Sh"));
    Rows().Type(RowOf("Description"), QStringLiteral("Shop"));
    EXPECT_EQ(Project.AppFileDescription, QStringLiteral("Shop"));
}

// A stored plain password is not shown, and the row is marked Secret. An entered password is
// stored in hashed form that CheckLoginPassword accepts for the typed text, and the cell stays
// empty afterwards too.
TEST_F(ProjectPage, ThePasswordIsStoredHashedAndNeverShown) {
    NewKind(false, apstNone);
    Project.Password = QStringLiteral("old");
    SelectProject();
    EXPECT_EQ(Cell("Password"), QString());
    EXPECT_TRUE(Rows().Row(RowOf("Password")).Secret);
    EXPECT_TRUE(Enter("Password", "s3cret"));
    EXPECT_TRUE(IsLoginPasswordHash(Project.Password));
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("s3cret"), Project.Password));
    EXPECT_EQ(Cell("Password"), QString());
}

TEST_F(ProjectPage, AnIconIsTakenOnlyFromAFileReadToItsEnd) {
    NewKind(false, apstScript);
    SelectProject();
    const int row = RowOf("ApplicationIcon");
    EXPECT_EQ(Cell("ApplicationIcon"), QStringLiteral("[Default]"));

    // The next open-file dialog is answered with a path that does not exist, so Press reports no
    // change and the stream stays empty.
    TestDialogs().ExpectOpenFile(Path("missing.ico"));
    EXPECT_FALSE(Rows().Press(row));
    EXPECT_TRUE(Project.AppIconFileStream.isEmpty());
    // The filter is read from the last open dialog the test dialogs recorded.
    EXPECT_EQ(TestDialogs().OpenDialogsShown().back().Filter, QStringLiteral("Icons (*.ico)|*.ico"));

    QFile icon(Path("app.ico"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    // The explicit length of 8 keeps the embedded zero bytes in the data written and compared.
    icon.write(QByteArray("\0\0\1\0icon", 8));
    icon.close();
    TestDialogs().ExpectOpenFile(Path("app.ico"));
    EXPECT_TRUE(Rows().Press(row));
    EXPECT_EQ(Project.AppIconFileStream, QByteArray("\0\0\1\0icon", 8));
    EXPECT_EQ(Cell("ApplicationIcon"), QStringLiteral("[Icon]"));

    // a file that fails while it is read leaves the icon as it was
    TestDialogs().ExpectOpenFile(QStringLiteral("/proc/self/mem"));
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Failed to load Icon file."));
    // Press still reports true here, yet the stored bytes and the cell remain those loaded from
    // app.ico.
    EXPECT_TRUE(Rows().Press(row));
    EXPECT_EQ(Project.AppIconFileStream, QByteArray("\0\0\1\0icon", 8));
    EXPECT_EQ(Cell("ApplicationIcon"), QStringLiteral("[Icon]"));
}

// The recording editor first cancels OnExit, which adds nothing. With addAction set it then
// appends one action to OnStart. Its opened list shows both captions marked "project", and the
// form's DataChanged is set.
TEST_F(ProjectPage, EventRowsOpenTheActionEditorInProjectMode) {
    NewKind(false, apstScript);
    SelectProject();
    EXPECT_FALSE(Rows().Press(RowOf("OnExit")));
    EXPECT_EQ(Project.OnExitActions.Actions.size(), 0u);
    recorder->addAction = true;
    EXPECT_TRUE(Rows().Press(RowOf("OnStart")));
    EXPECT_EQ(recorder->opened, (QStringList{"Actions (OnExit) project", "Actions (OnStart) project"}));
    EXPECT_EQ(Project.OnStartActions.Actions.size(), 1u);
    EXPECT_EQ(Cell("OnStart"), QStringLiteral("[Actions]"));
    EXPECT_TRUE(main->ZentrixForm().DataChanged);
}
