#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/services.h"
#include "tests/model/fixtures.h"
#include "tests/support/test_files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {
const QString kDbCaption = QStringLiteral("Database Connection");
const QString kInfo = QStringLiteral("Information");

// Writes each UTF-16 code unit low byte first, optionally after the FF FE byte-order mark, so "A"
// becomes 41 00; this builds data-link files without relying on a text codec.
QByteArray utf16le(const QString& text, bool bom) {
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Returns a configured but unopened connection; every test that needs a live one calls DoOpen
// itself.
std::unique_ptr<TZxDBConnection> connection(const QString& name, TDBConnectionType type, const QString& setting) {
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = name;
    c->DBConnectionType = type;
    c->DBConnectionString = setting;
    return c;
}

// Hands FindDBConnection a per-session list; the list is borrowed, so the caller keeps it alive
// while the runtime is installed.
class SessionRuntime final : public IWebRuntime {
public:
    explicit SessionRuntime(TDBConnectionList* list) : list_(list) {}
    TDBConnectionList* SessionDBConnections() override { return list_; }

private:
    TDBConnectionList* list_;
};
} // namespace

// A desktop player with a fresh shared form and a temporary folder; every
// global a test may change is restored afterwards.
class DBConnectionTest : public ModelTest {
protected:
    // Each global saved here is put back in TearDown, so tests can set designer mode, project
    // paths or application type freely.
    void SetUp() override {
        ModelTest::SetUp();
        savedDesigner_ = IsDesigner;
        savedProjectFile_ = ProjectFileName;
        savedExeDir_ = ExeDir;
        savedType_ = Project.ApplicationType;
        savedChanged_ = ProjectChanged;
        savedFresh_ = IsFreshProject;
        // std::exchange installs the fresh form and keeps the previous one, so lookups in a test
        // see only connections that test added.
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        // A fatal assertion here stops the test before any body that would write into an invalid
        // temporary folder.
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        GeneralForm = std::move(savedForm_);
        IsDesigner = savedDesigner_;
        ProjectFileName = savedProjectFile_;
        ExeDir = savedExeDir_;
        Project.ApplicationType = savedType_;
        ProjectChanged = savedChanged_;
        IsFreshProject = savedFresh_;
        SetWebRuntime(nullptr);
        SetPropertyDialogs(nullptr);
        SetDesignerServices(nullptr);
        ModelTest::TearDown();
    }

    // Every file a test creates lives under this temporary folder and is removed with it.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // An empty file is a valid empty SQLite database.
    QString emptyDatabase(const QString& name) {
        WriteFileBytes(path(name), {});
        return path(name);
    }

    QTemporaryDir dir_;

private:
    bool savedDesigner_ = false, savedChanged_ = false, savedFresh_ = false;
    QString savedProjectFile_, savedExeDir_;
    TApplicationType savedType_ = atNormal;
    std::unique_ptr<TGeneralForm> savedForm_;
};

// ---- the stored record ----

TEST_F(DBConnectionTest, RecordGoldenBytes) {
    auto c = connection(QStringLiteral("Db"), dctString, QStringLiteral("a.db"));
    c->ConnectionTimeout = 30;
    // Written collects whatever SaveToStream puts into the stream, so the golden hex is the exact
    // on-disk record.
    const QByteArray bytes = Written([&](TStream& s) { return c->SaveToStream(s); });
    EXPECT_EQ(bytes.toHex(), QByteArray("00000000"                  // version
                                        "020000004400" "6200"       // name
                                        "0400000061002e0064006200"  // setting
                                        "02"                        // type
                                        "1e000000"                  // time-out
                                        "00"                        // login prompt
                                        "00"));                     // not connected
}

TEST_F(DBConnectionTest, RoundTripStoresTheLiveConnectedState) {
    auto c = connection(QStringLiteral("Sales"), dctAccess, emptyDatabase(QStringLiteral("sales.db")));
    c->ConnectionTimeout = 7;
    c->LoginPrompt = true;
    ASSERT_TRUE(c->DoOpen(1));
    const QByteArray bytes = Written([&](TStream& s) { return c->SaveToStream(s); });
    // The last byte is the connected flag; it is 1 because DoOpen succeeded before saving, so the
    // record keeps the live state, not a stored setting.
    EXPECT_EQ(bytes.right(1), QByteArray("\x01", 1));

    TMemoryStream in(bytes);
    TZxDBConnection back;
    ASSERT_TRUE(back.LoadFromStream(in));
    // Nothing left over shows LoadFromStream reads exactly the bytes SaveToStream wrote.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.DBConnectionName, c->DBConnectionName);
    EXPECT_EQ(back.DBConnectionString, c->DBConnectionString);
    EXPECT_EQ(back.DBConnectionType, dctAccess);
    EXPECT_EQ(back.ConnectionTimeout, 7);
    EXPECT_TRUE(back.LoginPrompt);
    EXPECT_TRUE(back.DBConnected);
    EXPECT_FALSE(back.Connected());  // reading never opens
}

TEST_F(DBConnectionTest, BadRecordsFailWithOneBox) {
    auto c = connection(QStringLiteral("Db"), dctFile, QStringLiteral("x.udl"));
    const QByteArray good = Written([&](TStream& s) { return c->SaveToStream(s); });
    // Offset of the type byte: 4 (version) + 4 (name length) + 2 chars of "Db" at 2 bytes + 4
    // (setting length) + 5 chars of "x.udl" at 2 bytes = 26.
    const int typeAt = 4 + 4 + 2 * 2 + 4 + 5 * 2;
    QByteArray newer = good;
    // Raises the version field above the 0 this build writes, which is reported as a data error,
    // not a read error.
    newer[0] = 1;
    QByteArray badType = good;
    // kDBConnectionTypeCount is the first value past the last valid type, so it is the smallest
    // out-of-range byte.
    badType[typeAt] = kDBConnectionTypeCount;
    const struct {
        const char* what;
        QByteArray bytes;
        QString caption;
        int site;  // -1: the data-error box has none
    } cases[] = {
        {"newer version", newer, QStringLiteral("Data Error"), -1},
        {"type out of range", badType, QStringLiteral("Error"), 4016},
        {"cut inside the name", good.left(6), QStringLiteral("Error"), 5210},
        {"cut after the setting", good.left(typeAt), QStringLiteral("Error"), 4016},
        {"cut before the connected byte", good.left(good.size() - 1), QStringLiteral("Error"), 4016},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // AllowAny lets unplanned boxes be recorded instead of failing, so the loop can count them
        // and check the caption and site of the single one.
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TMemoryStream in(k.bytes);
        TZxDBConnection back;
        EXPECT_FALSE(back.LoadFromStream(in));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(TestDialogs().Shown()[0].Caption, k.caption);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), k.site);
    }
}

// ---- settings and opening ----

TEST_F(DBConnectionTest, RelativeSettingInANeverSavedDesignerProjectShowsABox) {
    // Designer mode with no project file leaves nothing to resolve a relative setting against.
    IsDesigner = true;
    ProjectFileName.clear();
    auto c = connection(QStringLiteral("Db"), dctAccess, QStringLiteral(".\\data.db"));
    // Mode 0 reports nothing, so the expectation is registered only after this call and must match
    // the box from mode 1.
    EXPECT_FALSE(c->SetConnection(0));  // silent
    TestDialogs().Expect(kDbCaption,
                         QStringLiteral("The project has never be saved. Relative directory \".\\data.db\" can not work."));
    EXPECT_FALSE(c->DoOpen(1));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Icon, mtInformation);
}

// The project file and the executable folder both sit in app, so each relative form lands on
// app/data/db.sqlite: the designer resolves against the project folder, the player against ExeDir,
// and "..\\app" climbs out and back in.
TEST_F(DBConnectionTest, RelativeSettingsResolveAgainstTheProjectOrExecutableFolder) {
    emptyDatabase(QStringLiteral("app/data/db.sqlite"));
    const QString appDir = path(QStringLiteral("app"));
    const struct {
        const char* what;
        bool designer;
        QString setting;
    } cases[] = {
        {"designer, dot", true, QStringLiteral(".\\data\\db.sqlite")},
        {"designer, backslash", true, QStringLiteral("\\data\\db.sqlite")},
        {"player, dot", false, QStringLiteral(".\\data\\db.sqlite")},
        {"player, backslash", false, QStringLiteral("\\data\\db.sqlite")},
        {"player, parent", false, QStringLiteral("..\\app\\data\\db.sqlite")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        IsDesigner = k.designer;
        ProjectFileName = appDir + QStringLiteral("/project.zqm");
        ExeDir = appDir + u'/';  // with the trailing separator
        auto c = connection(QStringLiteral("Db"), dctAccess, k.setting);
        EXPECT_TRUE(c->DoOpen(1));
        EXPECT_TRUE(c->Connected());
    }
}

// The box names the file looked for, inside the program's folder.
TEST_F(DBConnectionTest, MissingFileBoxShowsThePathLookedFor) {
    // Both ".\\none.db" and "\\none.db" are taken relative to this folder, so the box names
    // app/none.db in each case.
    ExeDir = path(QStringLiteral("app/"));
    for (const char* setting : {".\\none.db", "\\none.db"}) {
        SCOPED_TRACE(setting);
        TestDialogs().Reset();
        auto c = connection(QStringLiteral("Db"), dctAccess, QString::fromLatin1(setting));
        TestDialogs().Expect(kDbCaption, QStringLiteral("Database connection file \"%1\" can not be found.")
                                             .arg(path(QStringLiteral("app/none.db"))));
        EXPECT_FALSE(c->SetConnection(1));
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
    }
}

// Mode 0 is silent; modes 1 and 2 show the same box for a missing file, because a setting problem
// is reported as a box even in mode 2. Both path-based types behave alike.
TEST_F(DBConnectionTest, MissingFileByReportingMode) {
    const QString missing = path(QStringLiteral("missing.db"));
    for (int mode : {0, 1, 2}) {
        for (TDBConnectionType type : {dctAccess, dctFile}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", type " << int(type));
            TestDialogs().Reset();
            if (mode > 0)
                TestDialogs().Expect(kDbCaption,
                                     QStringLiteral("Database connection file \"%1\" can not be found.").arg(missing));
            auto c = connection(QStringLiteral("Db"), type, missing);
            EXPECT_FALSE(c->DoOpen(mode));  // a setting problem never raises
            EXPECT_EQ(TestDialogs().Shown().size(), mode > 0 ? 1u : 0u);
            // A SQLite driver could create an empty file on open; this checks the missing file is
            // reported before any driver is asked.
            EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must not create the file";
        }
    }
}

// The box quotes the connection's name, not the empty setting, and comes under the Information
// caption.
TEST_F(DBConnectionTest, EmptySettingShowsThePropertyBoxUnlessSilent) {
    auto c = connection(QStringLiteral("Orders"), dctString, QString());
    EXPECT_FALSE(c->DoOpen(0));
    TestDialogs().Expect(kInfo, QStringLiteral("Database connection property is missing \"Orders\"."));
    EXPECT_FALSE(c->DoOpen(1));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

// A second DoOpen returns false without closing, DoReopen leaves it open, and after DoClose the
// database handle is invalid, not merely closed.
TEST_F(DBConnectionTest, OpeningAnOpenConnectionReturnsFalseAndLeavesItOpen) {
    auto c = connection(QStringLiteral("Db"), dctAccess, emptyDatabase(QStringLiteral("a.db")));
    ASSERT_TRUE(c->DoOpen(1));
    EXPECT_FALSE(c->DoOpen(1));
    EXPECT_TRUE(c->Connected());
    EXPECT_TRUE(c->Database().isOpen());
    c->DoReopen(1);
    EXPECT_TRUE(c->Connected());
    c->DoClose();
    EXPECT_FALSE(c->Connected());
    EXPECT_FALSE(c->Database().isValid());
    c->DoClose();  // closing a closed connection does nothing
}

// The inner block writes two rows through the plain-path type; its connection's lifetime ends
// before the same file is opened again through two connection-string forms, one unquoted and one
// quoted after a Jet provider.
TEST_F(DBConnectionTest, SqliteFileThroughAccessTypeAndConnectionString) {
    const QString file = emptyDatabase(QStringLiteral("shop db/shop #1%20?.sqlite"));  // characters a URI encodes
    {
        auto c = connection(QStringLiteral("Shop"), dctAccess, file);
        ASSERT_TRUE(c->DoOpen(2));
        QSqlQuery q(c->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO items (name) VALUES ('tea'), ('cake')")));
    }
    for (const QString& setting : {QStringLiteral("Data Source=%1").arg(file),
                                   QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";").arg(file)}) {
        SCOPED_TRACE(setting.toStdString());
        auto c = connection(QStringLiteral("Shop"), dctString, setting);
        ASSERT_TRUE(c->DoOpen(2));
        QSqlQuery q(c->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM items ORDER BY id")));
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        EXPECT_EQ(names, (QStringList{QStringLiteral("tea"), QStringLiteral("cake")}));
    }
}

TEST_F(DBConnectionTest, DataLinkFileIsReadAndOpened) {
    const QString file = emptyDatabase(QStringLiteral("link.sqlite"));
    const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n\r\n"
                                        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False\r\n")
                             .arg(file);
    // The expected string is the first line after the header and comment, with its CR LF removed.
    const QString expected = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
                                 .arg(file);
    for (bool bom : {true, false}) {
        SCOPED_TRACE(bom ? "with BOM" : "without BOM");
        const QString udl = path(bom ? QStringLiteral("bom.udl") : QStringLiteral("plain.udl"));
        WriteFileBytes(udl, utf16le(text, bom));
        // The reader accepts UTF-16 little-endian text both with and without the byte-order mark.
        EXPECT_EQ(ReadDataLinkFile(udl), std::optional<QString>(expected));
        auto c = connection(QStringLiteral("Link"), dctFile, udl);
        EXPECT_TRUE(c->DoOpen(2));
    }

    const QString noString = path(QStringLiteral("empty.udl"));
    WriteFileBytes(noString, utf16le(QStringLiteral("[oledb]\r\n; only a comment\r\n"), true));
    // The optional out parameter receives the reason whenever the reader returns no string.
    QString problem;
    EXPECT_EQ(ReadDataLinkFile(noString, &problem), std::nullopt);
    EXPECT_EQ(problem, QStringLiteral("The data-link file holds no connection string."));
    EXPECT_EQ(ReadDataLinkFile(path(QStringLiteral("absent.udl")), &problem), std::nullopt);
    EXPECT_EQ(problem, QStringLiteral("The data-link file can not be read."));

    // the same text in 8-bit encodings: no string, and the open names the reason
    const struct {
        const char* what;
        QByteArray bytes;
    } eightBit[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"Latin-1, upper case", text.toUpper().toLatin1()},
    };
    // Each 8-bit spelling of the same text is refused; in mode 2 the reader's reason is appended
    // to the exception message after the generic failure sentence.
    for (const auto& k : eightBit) {
        SCOPED_TRACE(k.what);
        const QString udl = path(QStringLiteral("eight.udl"));
        WriteFileBytes(udl, k.bytes);
        problem.clear();
        EXPECT_EQ(ReadDataLinkFile(udl, &problem), std::nullopt);
        EXPECT_EQ(problem, QStringLiteral("The data-link file is not UTF-16 text."));
        auto c = connection(QStringLiteral("Link"), dctFile, udl);
        try {
            c->DoOpen(2);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Failed to connect database \"Link\". The data-link file is not UTF-16 text."));
        }
        EXPECT_FALSE(c->Connected());
    }
}

// From the cases: keys and values are trimmed, empty segments skipped, double or single quotes
// hide ';' and a doubled quote stands for one. In braces "}}" stands for "}". A segment without
// '=' or with an empty key is dropped, a value keeps any later '=', and an unclosed quote runs to
// the end.
TEST_F(DBConnectionTest, ConnectionStringsAreSplitIntoPairs) {
    using Items = TConnectionStringItems;
    const struct {
        QString text;
        Items items;
    } cases[] = {
        {QStringLiteral("Provider=SQLite;Data Source=a.db"),
         Items{{"Provider", "SQLite"}, {"Data Source", "a.db"}}},
        {QStringLiteral("  User ID = ann ; ;Password=\"se;cr\"\"et\" ;"),
         Items{{"User ID", "ann"}, {"Password", "se;cr\"et"}}},
        {QStringLiteral("Password='it''s;x';Extended Properties={a;b}}c}"),
         Items{{"Password", "it's;x"}, {"Extended Properties", "a;b}c"}}},
        {QStringLiteral("novalue;=orphan;Empty=;Key=a=b"), Items{{"Empty", ""}, {"Key", "a=b"}}},
        {QStringLiteral("Unclosed=\"abc;def"), Items{{"Unclosed", "abc;def"}}},
        {QString(), Items{}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(ParseConnectionString(k.text), k.items);
    }
    // Keys match case-insensitively and the later duplicate wins, so "Data Source" gives "b"; an
    // absent key gives an empty string.
    const Items items = ParseConnectionString(QStringLiteral("data source=a;DATA SOURCE=b"));
    EXPECT_EQ(ConnectionStringValue(items, QStringLiteral("Data Source")), QStringLiteral("b"));
    EXPECT_EQ(ConnectionStringValue(items, QStringLiteral("Provider")), QString());
}

// Values of Password and PWD, in any case, become "***" whatever quoting they used, including an
// unclosed quote; strings without such a key, plain paths among them, come back unchanged.
TEST_F(DBConnectionTest, RedactedStringsHideEveryPasswordValue) {
    const struct {
        QString text, shown;
    } cases[] = {
        {QStringLiteral("Provider=PostgreSQL;Password=x;Host=h"), QStringLiteral("Provider=PostgreSQL;Password=***;Host=h")},
        {QStringLiteral("PWD=\"a;b\";UID=u"), QStringLiteral("PWD=***;UID=u")},
        {QStringLiteral("pwd={x}}y};DSN=d"), QStringLiteral("pwd=***;DSN=d")},
        {QStringLiteral(" password = 'it''s;x' "), QStringLiteral(" password =***")},
        {QStringLiteral("Password=\"unclosed;more"), QStringLiteral("Password=***")},
        {QStringLiteral("Provider=SQLite;Data Source=C:\\db\\a.db"), QStringLiteral("Provider=SQLite;Data Source=C:\\db\\a.db")},
        {QStringLiteral("/home/ann/projects/demo.udl"), QStringLiteral("/home/ann/projects/demo.udl")},
        {QStringLiteral("\\demo.mdb"), QStringLiteral("\\demo.mdb")},
        {QString(), QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        const QString shown = RedactConnectionString(k.text);
        EXPECT_EQ(shown, k.shown);
        // what is left still parses to the same keys, none holding the secret
        for (const auto& item : ParseConnectionString(shown))
            if (item.Key.compare("Password", Qt::CaseInsensitive) == 0 || item.Key.compare("PWD", Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(item.Value, QStringLiteral("***"));
            }
    }
}

TEST_F(DBConnectionTest, ProviderSelectsTheDriver) {
    // SQLite settings carry only the file; no host, user or password, and port -1 for none.
    const auto sqlite = [](const char* file) { return TDBDriverSettings{"QSQLITE", file, {}, -1, {}, {}}; };
    const struct {
        QString text;
        std::optional<TDBDriverSettings> settings;
    } cases[] = {
        {QStringLiteral("Data Source=C:\\data\\a.db"), sqlite("C:/data/a.db")},
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb"), sqlite("a.mdb")},
        {QStringLiteral("provider=Microsoft.ACE.OLEDB.12.0;data source=b.accdb"), sqlite("b.accdb")},
        {QStringLiteral("Provider=SQLite3 OLE DB;Data Source=c.db"), sqlite("c.db")},
        {QStringLiteral("Provider=PostgreSQL OLE DB Provider;Host=db.local;Port=5433;Initial Catalog=shop;"
                        "User ID=ann;Password='p;w'"),
         TDBDriverSettings{"QPSQL", "shop", "db.local", 5433, "ann", "p;w"}},
        {QStringLiteral("Provider=PGSQL;Server=h;Database=d;Port=x"),
         TDBDriverSettings{"QPSQL", "d", "h", -1, {}, {}}},
        {QStringLiteral("Provider=MSDASQL.1;Data Source=Sales;Initial Catalog=shop;User ID=ann;Password=a;b"),
         TDBDriverSettings{"QODBC", "Sales;DATABASE=shop;UID=ann;PWD=a", {}, -1, {}, {}}},
        {QStringLiteral("Driver={PostgreSQL Unicode};Server=h;Pwd=x y"),
         TDBDriverSettings{"QODBC", "Driver={PostgreSQL Unicode};Server=h;PWD={x y}", {}, -1, {}, {}}},
        {QStringLiteral("Provider=SQLOLEDB;Data Source=srv"), std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(DriverSettingsFor(k.text), k.settings);
    }
}

// Six different failures, each tried in all three modes: mode 0 shows nothing, mode 1 shows one
// generic error box, and mode 2 throws. None of them may echo the setting or the password inside
// it.
TEST_F(DBConnectionTest, FailedOpenNeverShowsTheConnectionString) {
    const QString notADatabase = path(QStringLiteral("garbage.db"));
    WriteFileBytes(notADatabase, QByteArray(4096, 'x'));
    const QString udl = path(QStringLiteral("secret.udl"));
    WriteFileBytes(udl, utf16le(QStringLiteral("[oledb]\r\nProvider=Nobody;Password=secret\r\n"), true));
    const struct {
        const char* what;
        TDBConnectionType type;
        QString setting;
    } cases[] = {
        {"unknown provider", dctString, QStringLiteral("Provider=Nobody;Data Source=x;Password=secret")},
        {"driver not installed", dctString, QStringLiteral("Provider=PostgreSQL;Host=h;Password=secret")},
        {"missing SQLite file", dctString,
         QStringLiteral("Data Source=%1;Password=secret").arg(path(QStringLiteral("none.db")))},
        {"not an SQLite file", dctString, QStringLiteral("Data Source=%1;Password=secret").arg(notADatabase)},
        {"data-link file", dctFile, udl},
        {"not an SQLite file by path", dctAccess, notADatabase},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = connection(QStringLiteral("Secure"), k.type, k.setting);

        TestDialogs().Reset();
        EXPECT_FALSE(c->DoOpen(0));
        EXPECT_TRUE(TestDialogs().Shown().empty());

        TestDialogs().Expect(kInfo, QStringLiteral("Failed to connect database \"Secure\"."));
        EXPECT_FALSE(c->DoOpen(1));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(TestDialogs().Shown()[0].Icon, mtError);
        EXPECT_FALSE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("secret")));

        try {
            c->DoOpen(2);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Failed to connect database \"Secure\"."))) << e.what();
            EXPECT_FALSE(e.Message.contains(QStringLiteral("secret"))) << e.what();
            EXPECT_FALSE(e.Message.contains(k.setting)) << e.what();
        }
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);  // mode 2 leaves the failure to the caller
        EXPECT_FALSE(c->Connected());
    }
    // The missing-file case must not leave a new SQLite file behind after three attempts.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.db")))) << "opening must not create the file";
}

// The three connections cover a missing relative file, an unknown provider and an empty setting,
// each of which shows a box on the desktop.
TEST_F(DBConnectionTest, WebPlayerShowsNoBoxes) {
    Project.ApplicationType = atWebStandAlone;
    ExeDir = dir_.path();
    for (const auto& c : {connection(QStringLiteral("A"), dctAccess, QStringLiteral(".\\none.db")),
                          connection(QStringLiteral("B"), dctString, QStringLiteral("Provider=Nobody")),
                          connection(QStringLiteral("C"), dctString, QString())})
        EXPECT_FALSE(c->DoOpen(1));  // the scripted service fails the test on any box
}

// Four threads of five rounds each open a connection of the same name on the same file; 20
// successful queries shows no opening on one thread disturbs another.
TEST_F(DBConnectionTest, ConnectionsOpenAndCloseOnSeveralThreads) {
    const QString file = emptyDatabase(QStringLiteral("shared.db"));
    std::atomic<int> queried{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round) {
                // every session has a connection of the same project name
                auto c = connection(QStringLiteral("Db"), dctAccess, file);
                if (!c->DoOpen(0)) continue;
                QSqlQuery q(c->Database());
                if (q.exec(QStringLiteral("SELECT 1")) && q.next() && q.value(0).toInt() == 1) ++queried;
            }
        });
    for (auto& t : threads) t.join();
    // 4 threads x 5 rounds = 20, so a single failed open or query anywhere lowers the count.
    EXPECT_EQ(queried, 20);
}

// ---- lookups ----

TEST_F(DBConnectionTest, FindDBConnectionComparesNamesExactly) {
    auto& list = GeneralForm->DBConnections;
    list.push_back(connection(QStringLiteral("Sales"), dctString, QStringLiteral("1")));
    list.push_back(connection(QStringLiteral("sales"), dctString, QStringLiteral("2")));
    list.push_back(connection(QStringLiteral("Sales"), dctString, QStringLiteral("3")));
    EXPECT_EQ(FindDBConnection(QStringLiteral("Sales")), list[0].get());
    EXPECT_EQ(FindDBConnection(QStringLiteral("sales")), list[1].get());
    EXPECT_EQ(FindDBConnection(QStringLiteral("SALES")), nullptr);

    // With no shared form, the lookup returns null rather than failing.
    GeneralForm.reset();
    EXPECT_EQ(FindDBConnection(QStringLiteral("Sales")), nullptr);
}

// A web player searches only its session's list, found through the installed runtime; with no
// runtime it finds nothing, even though the shared list holds a match.
TEST_F(DBConnectionTest, WebPlayerSearchesTheSessionsList) {
    GeneralForm->DBConnections.push_back(connection(QStringLiteral("Db"), dctString, QStringLiteral("shared")));
    TDBConnectionList session;
    session.push_back(connection(QStringLiteral("Db"), dctString, QStringLiteral("own")));

    Project.ApplicationType = atWebStandAlone;
    EXPECT_EQ(FindDBConnection(QStringLiteral("Db")), nullptr);  // no session on this thread
    SetWebRuntime(std::make_unique<SessionRuntime>(&session));
    EXPECT_EQ(FindDBConnection(QStringLiteral("Db")), session[0].get());

    IsDesigner = true;  // the designer of a web project uses the shared list
    EXPECT_EQ(FindDBConnection(QStringLiteral("Db")), GeneralForm->DBConnections[0].get());
}

namespace {
// Stands in for the user adding one connection named "New" in the editor and confirming.
class AddingDialogs final : public IPropertyDialogs {
public:
    bool EditDBConnections() override {
        GeneralForm->DBConnections.push_back(connection(QStringLiteral("New"), dctString, QString()));
        return true;
    }
};
// Counts designer refreshes through a pointer owned by the test, so the count survives the service
// being cleared in TearDown.
class CountingDesigner final : public IDesignerServices {
public:
    explicit CountingDesigner(int* refreshes) : refreshes_(refreshes) {}
    void DoRefresh() override { ++*refreshes_; }

private:
    int* refreshes_;
};
} // namespace

// With no connections the designer asks first. "No" clears the stale names and leaves the project
// unchanged. "Yes" runs the editor, marks the project changed, refreshes once, and returns the
// names in list order.
TEST_F(DBConnectionTest, GetDBConnectionNames) {
    IsDesigner = true;
    ProjectChanged = false;
    int refreshes = 0;
    SetPropertyDialogs(std::make_unique<AddingDialogs>());
    SetDesignerServices(std::make_unique<CountingDesigner>(&refreshes));
    const QString question = QStringLiteral("There is no database connections. Add one?");

    QStringList names{QStringLiteral("stale")};
    TestDialogs().Expect(kInfo, question, mrNo);
    GetDBConnectionNames(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(ProjectChanged);

    TestDialogs().Expect(kInfo, question, mrYes);
    GetDBConnectionNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("New")});
    EXPECT_TRUE(ProjectChanged);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(TestDialogs().Shown().size(), 2u);
    EXPECT_EQ(TestDialogs().Shown()[1].Icon, mtConfirmation);
    EXPECT_EQ(TestDialogs().Shown()[1].Buttons, mbYesNo);

    // The shared list is no longer empty, so no third box may appear and the names simply follow
    // the list.
    GeneralForm->DBConnections.push_back(connection(QStringLiteral("Second"), dctString, QString()));
    GetDBConnectionNames(names);  // no question when there are connections
    EXPECT_EQ(names, (QStringList{QStringLiteral("New"), QStringLiteral("Second")}));
}

// The file starts with four header bytes and a Jet or ACE format name, so the open can name the
// format instead of reporting an unreadable SQLite file; the path in the message uses native
// separators.
TEST_F(DBConnectionTest, JetFileIsNamedAsNotSQLite) {
    for (const char* format : {"Standard Jet DB", "Standard ACE DB"}) {
        SCOPED_TRACE(format);
        const QString file = path(QStringLiteral("old.mdb"));
        QByteArray bytes("\x00\x01\x00\x00", 4);
        bytes += format;
        bytes += QByteArray(4096, '\x07');
        WriteFileBytes(file, bytes);
        auto c = connection(QStringLiteral("Legacy"), dctAccess, file);
        try {
            c->DoOpen(2);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Failed to connect database \"Legacy\". The file \"%1\" is a Jet or ACE "
                                                "database, not a SQLite database.")
                                     .arg(QDir::toNativeSeparators(file)));
        }
        EXPECT_FALSE(c->Connected());
    }
}
