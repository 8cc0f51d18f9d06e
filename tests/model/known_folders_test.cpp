/*
 * Checks the special-folder table and its lookups against a home, data, config and cache folder
 * made under a temporary directory and named through HOME and the XDG variables. The fixture
 * copies the global SpecialFolders table, refills it with InitSpecialFolders under that
 * environment and puts the copy back in TearDown. Each EnvGuard member restores its variable when
 * the fixture is destroyed. Lookups go through SpecialFolderPath by id or SpecialFolderPathByName
 * with a bracketed name, and the tests pin which names map to which paths and which map to
 * nothing.
 */
#include "model/globals.h"
#include "model/known_folders.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets an environment variable (nullptr: unsets it) and restores it afterwards.
class EnvGuard {
public:
    EnvGuard(const char* name, const QString* value) : name_(name) {
        // old_ stays empty when the variable was unset, so an unset variable is unset again while
        // one that held an empty value is put back as empty.
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~EnvGuard() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    // Copying is refused so that only one object restores a given variable.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// A home, data, config and cache folder of our own, and the table filled.
class SpecialFolderTable : public ::testing::Test {
protected:
    // Runs after all members are built, so every variable is already set when InitSpecialFolders
    // fills the table.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        // The table is global; the copy is restored in TearDown so no other test sees this
        // fixture's folders.
        saved_ = SpecialFolders;
        InitSpecialFolders();
    }
    void TearDown() override { SpecialFolders = saved_; }

    QString Path(const char* name) const { return root_.path() + u'/' + QLatin1String(name); }

    // Declared before the path strings because they call Path, which reads root_; declaration
    // order decides initialization order.
    QTemporaryDir root_;
    const QString home_ = Path("home");
    const QString data_ = Path("data") + u'/';  // a trailing slash as users write it
    const QString config_ = Path("config");
    const QString cache_ = Path("cache");
    const QString dataDirs_ = QStringLiteral("relative/share:/usr/share");
    // The guards follow the strings whose addresses they take, so each string is built before its
    // guard reads it.
    EnvGuard homeEnv_{"HOME", &home_};
    EnvGuard dataEnv_{"XDG_DATA_HOME", &data_};
    EnvGuard configEnv_{"XDG_CONFIG_HOME", &config_};
    EnvGuard cacheEnv_{"XDG_CACHE_HOME", &cache_};
    EnvGuard dataDirsEnv_{"XDG_DATA_DIRS", &dataDirs_};
    // nullptr unsets the variable for the test, so the common config entries fall back to
    // /etc/xdg.
    EnvGuard configDirsEnv_{"XDG_CONFIG_DIRS", nullptr};
    std::vector<TSpecialFolderInfo> saved_;
};

TEST_F(SpecialFolderTable, HasOneRowPerFolderNamedWithoutItsPrefix) {
    ASSERT_EQ(SpecialFolders.size(), size_t(kSpecialFolderCount));
    // Each row's FolderId equals its index, so the sf constants can index the table directly.
    for (size_t i = 0; i < SpecialFolders.size(); ++i) EXPECT_EQ(SpecialFolders[i].FolderId, int(i));
    EXPECT_EQ(SpecialFolders[sfDesktop].FolderName, QStringLiteral("Desktop"));
    EXPECT_EQ(SpecialFolders[sfLocalAppData].FolderName, QStringLiteral("LocalAppData"));
    EXPECT_EQ(SpecialFolders[sfALTStartup].FolderName, QStringLiteral("ALTStartup"));
    EXPECT_EQ(SpecialFolders[sfCommonMusic].FolderName, QStringLiteral("CommonMusic"));
    EXPECT_EQ(SpecialFolders[sfComputersNearMe].FolderName, QStringLiteral("ComputersNearMe"));
    // Every name in brackets finds its own row.
    for (const TSpecialFolderInfo& row : SpecialFolders) {
        SCOPED_TRACE(row.FolderName.toStdString());
        // For every row, the bracketed lookup by name must give the same path as the lookup by id.
        EXPECT_EQ(SpecialFolderPathByName(u'[' + row.FolderName + u']'), SpecialFolderPath(row.FolderId));
    }
}

// The data folder is set with a trailing slash, yet [LocalAppData] resolves without it.
// XDG_DATA_DIRS lists a relative entry before /usr/share, so the common start menu comes from
// /usr/share. Names such as [Internet] and [Windows] resolve to an empty string.
TEST_F(SpecialFolderTable, FoldersResolveToTheirCounterparts) {
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"[LocalAppData]", Path("data")},
        {"[Fonts]", Path("data/fonts")},
        {"[AppData]", config_},
        {"[Startup]", Path("config/autostart")},
        {"[InternetCache]", cache_},
        {"[Profile]", home_},
        {"[Templates]", Path("home/Templates")},
        {"[CommonStartMenu]", QStringLiteral("/usr/share/applications")},  // relative entries are skipped
        {"[CommonAppData]", QStringLiteral("/etc/xdg")},
        {"[CommonStartup]", QStringLiteral("/etc/xdg/autostart")},
        {"[ProgramFiles]", QStringLiteral("/opt")},
        {"[Internet]", QString()},
        {"[BitBucket]", QString()},
        {"[Windows]", QString()},
        {"[ComputersNearMe]", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpecialFolderPathByName(QString::fromLatin1(c.text)), c.expected);
    }
}

// The table was filled in SetUp before this file existed, yet the templates path follows the file.
// $HOME is replaced by the fixture's home, the trailing slash is dropped and the comment line is
// passed over. Without the file, [Templates] gives home/Templates.
TEST_F(SpecialFolderTable, TemplatesFollowTheUserDirsFile) {
    ASSERT_TRUE(QDir().mkpath(config_));
    QFile dirs(config_ + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("# written by xdg-user-dirs-update\n"
               "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen/\"\n");
    dirs.close();
    EXPECT_EQ(SpecialFolderPath(sfTemplates), Path("home/Vorlagen"));
}

// Only the exact, case-sensitive name inside one pair of brackets is found. Spaces, a missing
// bracket, the sf prefix, a wrong case or two names each give an empty string.
TEST_F(SpecialFolderTable, ByNameAcceptsOnlyAnExactNameInBrackets) {
    const char* texts[] = {
        "", "[", "[]", "ab", "LocalAppData", "[localappdata]", "[LOCALAPPDATA]", "[LocalAppData",
        "LocalAppData]", " [LocalAppData]", "[LocalAppData] ", "[ LocalAppData]", "[sfLocalAppData]",
        "[LocalAppData][Desktop]",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SpecialFolderPathByName(QString::fromLatin1(text)), QString());
    }
}

// A plain test without the fixture: once the table is cleared, even a valid name yields an empty
// string, and the table is put back by hand.
TEST(SpecialFolderPathByName, FindsNothingBeforeTheTableIsFilled) {
    const auto saved = SpecialFolders;
    SpecialFolders.clear();
    EXPECT_EQ(SpecialFolderPathByName("[Profile]"), QString());
    SpecialFolders = saved;
}

} // namespace
