// The System kind (-16) through the catalogue's dispatch.

#include "catalogue/method_kinds.h"
#include "catalogue/system_kind.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <QtCore/QSysInfo>
#include <functional>

namespace {

// Builds a variable of any type and sets only IntValue. For booleans the tests use -1 for true and
// 0 for false.
PVariable Typed(TVariableType type, const QString& name, int32_t value = 0) {
    auto v = Var(name, type);
    v->IntValue = value;
    return v;
}

// One call on the System kind and the state of every slot afterwards.
struct TSystemCase {
    const char* label;
    const char* method;
    std::function<TMethodArgs()> args;
    // per slot after the call: type and value (IntValue, or FloatValue for floats)
    std::vector<std::pair<TVariableType, double>> expected;
    // Empty: the call must report no error.
    QString error = {};
    // -1 passes every built slot; a smaller count hides the later ones.
    int count = -1;
    // Passed to ExecuteMethod as its web flag.
    bool isWeb = false;
};

// OSVersionInfo is global, and the tests below overwrite it. SetUp saves it and TearDown restores
// it so the next test sees the original.
class SystemKindTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        saved_ = OSVersionInfo;
    }
    void TearDown() override {
        OSVersionInfo = saved_;
        CatalogueTest::TearDown();
    }
    TOSVersionInfo saved_;
};

// The desktop gets six names and a row list per method; the web gets no names and no rows. Names
// match exactly, so "getosversion" and a name from another kind give nothing.
TEST_F(SystemKindTest, ListsItsMethodsAndRowsOnTheDesktopOnly) {
    QStringList names, webNames;
    GetMethodNames(mkSystem, names, false, false);
    GetMethodNames(mkSystem, webNames, false, true);
    EXPECT_EQ(names, (QStringList{"Is2000", "IsXP", "Is2003", "IsVista", "IsWin7", "GetOSVersion"}));
    EXPECT_TRUE(webNames.isEmpty());
    const std::vector<std::pair<const char*, QStringList>> rows = {
        {"Is2000", {"vbor:~~Is2000(Bool)"}},
        {"IsXP", {"vbor:~~IsXP(Bool)"}},
        {"Is2003", {"vbor:~~Is2003(Bool)"}},
        {"IsVista", {"vbor:~~IsVista(Bool)"}},
        {"IsWin7", {"vbor:~~IsWin7(Bool)"}},
        {"GetOSVersion", {"vior:~~MajorVersion(Int)", "vio:~~MinorVersion(Int)", "vio:~~BuildNumber(Int)"}},
        {"getosversion", {}},
        {"GetVisible", {}},
    };
    for (const auto& [method, expected] : rows) {
        QStringList desktop, web;
        GetMethodArguments(desktop, mkSystem, QString::fromLatin1(method), false);
        GetMethodArguments(web, mkSystem, QString::fromLatin1(method), true);
        EXPECT_EQ(desktop, expected) << method;
        EXPECT_TRUE(web.isEmpty()) << method;
    }
}

TEST_F(SystemKindTest, VersionQuestionsAndNumbers) {
    // The version start-up stored; the questions ask about systems the
    // application never runs on here, so even a matching number answers false.
    OSVersionInfo.dwMajorVersion = 5;
    OSVersionInfo.dwMinorVersion = 1;
    OSVersionInfo.dwBuildNumber = 2600;
    // true is encoded as -1, so a question that answers false shows a change from -1 to 0.
    const auto b = [](bool v) { return Typed(vtBoolean, "b", v ? -1 : 0); };
    const auto n = [](int32_t v) { return Typed(vtInteger, "n", v); };
    // With 5.1.2600 stored, "all three numbers" writes 5, 1 and 2600. With a count of 1 only the
    // major number is written and the rest keep -7. With a count of 0 nothing is written. An
    // omitted minor ("~") stays raw while the build still fills the unset third slot. Web calls, a
    // lower-case name and a string target change nothing; the string target also reports an error.
    const std::vector<TSystemCase> cases = {
        {"Is2000", "Is2000", [&] { return TMethodArgs{b(true)}; }, {{vtBoolean, 0}}},
        {"IsXP with version 5.1", "IsXP", [&] { return TMethodArgs{b(true)}; }, {{vtBoolean, 0}}},
        {"Is2003", "Is2003", [&] { return TMethodArgs{b(true)}; }, {{vtBoolean, 0}}},
        {"IsVista", "IsVista", [&] { return TMethodArgs{b(true)}; }, {{vtBoolean, 0}}},
        {"IsWin7 into an unset variable", "IsWin7", [] { return TMethodArgs{Var("u", vtNil)}; }, {{vtBoolean, 0}}},
        {"question into an integer", "IsXP", [&] { return TMethodArgs{n(3)}; }, {{vtInteger, 3}},
         "Invalid variable type: \"n\"."},
        {"question on the web", "IsXP", [&] { return TMethodArgs{b(true)}; }, {{vtBoolean, -1}}, {}, -1, true},
        {"all three numbers", "GetOSVersion", [&] { return TMethodArgs{n(0), n(0), n(0)}; },
         {{vtInteger, 5}, {vtInteger, 1}, {vtInteger, 2600}}},
        {"major only with one argument", "GetOSVersion", [&] { return TMethodArgs{n(0), n(-7), n(-7)}; },
         {{vtInteger, 5}, {vtInteger, -7}, {vtInteger, -7}}, {}, 1},
        {"major and minor", "GetOSVersion", [&] { return TMethodArgs{n(0), n(0), n(-7)}; },
         {{vtInteger, 5}, {vtInteger, 1}, {vtInteger, -7}}, {}, 2},
        {"omitted minor", "GetOSVersion", [&] { return TMethodArgs{n(0), Raw("~"), Var("u", vtNil)}; },
         {{vtInteger, 5}, {vtRaw, 0}, {vtInteger, 2600}}},
        {"into a float", "GetOSVersion", [] { return TMethodArgs{Var("f", vtFloat)}; }, {{vtFloat, 5}}},
        {"into a string", "GetOSVersion", [] { return TMethodArgs{Var("s", vtString)}; }, {{vtString, 0}},
         "Invalid variable type: \"s\"."},
        {"on the web", "GetOSVersion", [&] { return TMethodArgs{n(0)}; }, {{vtInteger, 0}}, {}, -1, true},
        {"name in lower case", "getosversion", [&] { return TMethodArgs{n(0)}; }, {{vtInteger, 0}}},
        {"no arguments", "GetOSVersion", [&] { return TMethodArgs{n(0)}; }, {{vtInteger, 0}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TMethodArgs args = c.args();
        const int count = c.count >= 0 ? c.count : static_cast<int>(args.size());
        const auto error = ErrorOf([&] { ExecuteMethod(mkSystem, QString::fromUtf8(c.method), args, count, c.isWeb); });
        // An empty QString matches a case whose error was left at {}.
        EXPECT_EQ(error.value_or(QString()), c.error);
        // Stops the case before c.expected[k] could be indexed past its end.
        ASSERT_EQ(args.size(), c.expected.size());
        for (size_t k = 0; k < args.size(); ++k) {
            EXPECT_EQ(args[k]->VarType, c.expected[k].first) << "slot " << k;
            // Floats are compared through FloatValue, every other type through IntValue.
            const double value = args[k]->VarType == vtFloat ? args[k]->FloatValue : args[k]->IntValue;
            EXPECT_EQ(value, c.expected[k].second) << "slot " << k;
        }
    }
}

// With the stored version zeroed, the test expects GetOSVersion to give the running kernel's
// numbers. The major and minor must equal the first two dot parts of QSysInfo::kernelVersion(),
// and the build must equal KernelVersionInfo().
TEST_F(SystemKindTest, KernelVersionBeforeStartUpStoredOne) {
    OSVersionInfo = TOSVersionInfo{};
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // Guards parts[1] below, which needs at least two dot parts.
    ASSERT_GE(parts.size(), 2);
    TMethodArgs args = {Var("a", vtNil), Var("b", vtNil), Var("c", vtNil)};
    ExecuteMethod(mkSystem, "GetOSVersion", args, 3, false);
    EXPECT_EQ(args[0]->IntValue, parts[0].toInt());
    EXPECT_EQ(args[1]->IntValue, parts[1].toInt());
    EXPECT_GT(args[0]->IntValue, 0);
    EXPECT_EQ(args[2]->VarType, vtInteger);
    const TOSVersionInfo kernel = KernelVersionInfo();
    EXPECT_EQ(static_cast<int32_t>(kernel.dwBuildNumber), args[2]->IntValue);
}

// Release texts as kernels give them, and odd ones: the three leading numbers,
// a missing or unreadable one 0.
TEST(VersionNumbers, TakeTheLeadingNumbersOfAReleaseText) {
    const struct {
        const char* release;
        uint32_t major, minor, build;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133}, {"4.19", 4, 19, 0},
        {"7", 7, 0, 0},           {"6.x.3", 6, 0, 0},  {"6..3", 6, 0, 0},  {"", 0, 0, 0},
        {"-rc1", 0, 0, 0},        {"6.1.99999999999", 6, 1, 0},          {"10.20.30.40", 10, 20, 30},
    };
    for (const auto& c : cases) {
        const TOSVersionInfo v = VersionNumbers(QString::fromLatin1(c.release));
        EXPECT_EQ(v.dwMajorVersion, c.major) << c.release;
        EXPECT_EQ(v.dwMinorVersion, c.minor) << c.release;
        EXPECT_EQ(v.dwBuildNumber, c.build) << c.release;
    }
}

} // namespace
