// The Registry kind (-17) through the catalogue's dispatch, over a store in a
// temporary folder.

#include "catalogue/method_kinds.h"
#include "catalogue/registry_store.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <functional>

namespace {

// The helpers below give each variable a fixed name (s, n, f, b, u), which the "Invalid variable
// type" messages quote.
PVariable Typed(TVariableType type, const QString& name = QStringLiteral("v")) { return Var(name, type); }
PVariable Str(const QString& text) {
    auto v = Typed(vtString, QStringLiteral("s"));
    v->StringValue = text;
    return v;
}
PVariable Int(int32_t value, TVariableType type = vtInteger) {
    auto v = Typed(type, QStringLiteral("n"));
    v->IntValue = value;
    return v;
}
PVariable Flt(double value, TVariableType type = vtFloat) {
    auto v = Typed(type, QStringLiteral("f"));
    v->FloatValue = value;
    return v;
}
PVariable Bool(bool value) {
    auto v = Typed(vtBoolean, QStringLiteral("b"));
    v->SetBool(value);
    return v;
}
PVariable Nil() { return Typed(vtNil, QStringLiteral("u")); }

// A slot after the call: its type and its value as text.
QString Shown(const TVariable& v) {
    switch (v.VarType) {
    case vtString: return v.StringValue;
    case vtInteger: case vtColor: return QString::number(v.IntValue);
    case vtBoolean: return QString::number(v.IntValue);  // -1 true, 0 false
    case vtFloat: case vtDateTime: return QString::number(v.FloatValue, 'g', 17);
    case vtRaw: return v.StringValue;
    default: return QString();
    }
}

// The value is a QString so that an expectation can be computed, as with QString::number of a
// colour.
struct TExpected {
    int slot;
    TVariableType type;
    QString value;
};

// One call of the table; the store carries over from case to case.
struct TRegistryCase {
    const char* label;
    const char* method;
    std::function<TMethodArgs()> args;
    std::vector<TExpected> expected;
    QString error = {};  // empty: the call raises no action error
    int count = -1;      // -1: the number of slots built
    bool isWeb = false;
};

// A key below the user root that a new store does not hold; the cases create it and later delete
// it.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quell\\Test");

// The key, the value name and the value go in that slot order, with the key and the name as
// constants.
TMethodArgs Key(const QString& key) { return {Raw(key)}; }
TMethodArgs KeyResult(const QString& key, PVariable result) { return {Raw(key), std::move(result)}; }
TMethodArgs KeyName(const QString& key, const QString& name, PVariable value) {
    return {Raw(key), Raw(name), std::move(value)};
}

// Every test gets a new temporary folder, so each one starts from an empty store.
class RegistryKindTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The store goes in a registry subfolder that does not exist yet, so the store must create
        // it when it first writes.
        SetRegistryFolder(dir_.path() + QStringLiteral("/registry"));
    }
    void TearDown() override {
        // An empty folder returns the store to its default place, as the last test checks.
        SetRegistryFolder(QString());
        CatalogueTest::TearDown();
    }
    // There is one file per root, named after the root with a .store suffix.
    QString StoreFile(const char* root) const { return dir_.path() + QStringLiteral("/registry/") + root + ".store"; }

    // The arguments are rebuilt for each case, but the store on disk carries over, so the cases
    // depend on their order.
    static void Run(const std::vector<TRegistryCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            TMethodArgs args = c.args();
            const int count = c.count >= 0 ? c.count : static_cast<int>(args.size());
            const auto error =
                ErrorOf([&] { ExecuteMethod(mkRegistry, QString::fromUtf8(c.method), args, count, c.isWeb); });
            // A case with an empty error fails if the call raised anything.
            EXPECT_EQ(error.value_or(QString()), c.error);
            for (const auto& e : c.expected) {
                SCOPED_TRACE(testing::Message() << "slot " << e.slot);
                // A slot past the built arguments ends the case here.
                ASSERT_LT(e.slot, static_cast<int>(args.size()));
                EXPECT_EQ(args[static_cast<size_t>(e.slot)]->VarType, e.type);
                EXPECT_EQ(Shown(*args[static_cast<size_t>(e.slot)]), e.value);
            }
        }
    }

    QTemporaryDir dir_;
};

TEST_F(RegistryKindTest, ListsItsMethodsAndRowsOnTheDesktopOnly) {
    QStringList names;
    // Seven names on the desktop and none on the web.
    GetMethodNames(mkRegistry, names, false, false);
    EXPECT_EQ(names, (QStringList{"ReadValue", "WriteValue", "CreateKey", "DeleteKey", "DeleteValue", "KeyExists",
                                  "ValueExists"}));
    QStringList webNames;
    GetMethodNames(mkRegistry, webNames, false, true);
    EXPECT_TRUE(webNames.isEmpty());

    const std::vector<std::pair<const char*, QStringList>> rows = {
        {"ReadValue", {"sor:~~Key", "sor:~~ValueName", "vsifcdbor:~~Value"}},
        {"WriteValue", {"sor:~~Key", "sor:~~ValueName", "vsifcdbor:~~Value"}},
        {"CreateKey", {"sor:~~Key"}},
        {"DeleteKey", {"sor:~~Key"}},
        {"DeleteValue", {"sor:~~Key", "sor:~~ValueName"}},
        {"KeyExists", {"sor:~~Key", "vbor:~~Result(Bool)"}},
        {"ValueExists", {"sor:~~Key", "sor:~~ValueName", "vbor:~~Result(Bool)"}},
        {"keyexists", {"sor:~~Key"}},  // names compare exactly; the key row comes whatever the name
        {"SetEnabled", {"sor:~~Key"}},
    };
    // Every method, even an unknown name, gets its rows on the desktop only.
    for (const auto& [method, expected] : rows) {
        QStringList desktop, web;
        GetMethodArguments(desktop, mkRegistry, QString::fromLatin1(method), false);
        GetMethodArguments(web, mkRegistry, QString::fromLatin1(method), true);
        EXPECT_EQ(desktop, expected) << method;
        EXPECT_TRUE(web.isEmpty()) << method;
    }
}

// Malformed keys create nothing and leave a KeyExists result as it was, vtNil here. These are a
// root alone or with blanks, a missing backslash, an unknown root, a blank after the root name, or
// an empty name inside. Writing into, testing or reading from a missing key changes nothing, and
// web calls do nothing. CreateKey also creates missing parents. Key and value names match in any
// case, and a trailing backslash with blanks is ignored.
TEST_F(RegistryKindTest, KeysAndValuesThroughTheMethods) {
    // The parent of kKey is created along with it and is later deleted together with its sub-key.
    const QString parent = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quell");
    // Reads convert only within a family. An integer reads into an integer, colour or Boolean
    // variable, where -5 reads as true. A float reads into a float or date-time variable, and
    // Boolean true is stored as the integer 1. Other pairs raise "Invalid data type" and keep the
    // variable. A missing value empties a string variable without error but raises for an integer.
    // vtNil and constant values are neither read nor written. A later write may change a value's
    // type, and the empty name holds the key's default value.
    const std::vector<TRegistryCase> cases = {
        // the standard keys exist in a new store; the root's name in any case
        {"standard key", "KeyExists", [] { return KeyResult("HKEY_CURRENT_USER\\Software", Nil()); },
         {{1, vtBoolean, "-1"}}},
        {"lower-case root", "KeyExists", [] { return KeyResult("hkey_current_user\\Software", Bool(false)); },
         {{1, vtBoolean, "-1"}}},
        {"missing key", "KeyExists", [] { return KeyResult(kKey, Bool(true)); }, {{1, vtBoolean, "0"}}},
        // malformed keys do nothing
        {"root alone", "CreateKey", [] { return Key("HKEY_CURRENT_USER\\"); }, {}},
        {"root and blanks", "CreateKey", [] { return Key("HKEY_CURRENT_USER\\   "); }, {}},
        {"no backslash", "KeyExists", [] { return KeyResult("HKEY_CURRENT_USER", Nil()); }, {{1, vtNil, ""}}},
        {"unknown root", "KeyExists", [] { return KeyResult("HKEY_SOMEWHERE\\Software", Nil()); }, {{1, vtNil, ""}}},
        {"blank after the root name", "KeyExists", [] { return KeyResult("HKEY_CURRENT_USER \\Software", Nil()); },
         {{1, vtNil, ""}}},
        {"empty key name inside", "CreateKey", [] { return Key("HKEY_CURRENT_USER\\Software\\\\Quell"); }, {}},
        {"nothing created by malformed keys", "KeyExists", [=] { return KeyResult(parent, Bool(true)); },
         {{1, vtBoolean, "0"}}},
        // writing into a key that does not exist does nothing
        {"write to a missing key", "WriteValue", [] { return KeyName(kKey, "Name", Str("x")); }, {}},
        {"value of a missing key", "ValueExists", [] { return KeyName(kKey, "Name", Nil()); }, {{2, vtNil, ""}}},
        {"read from a missing key", "ReadValue", [] { return KeyName(kKey, "Name", Str("keep")); },
         {{2, vtString, "keep"}}},
        // on the web nothing happens
        {"create on the web", "CreateKey", [] { return Key(kKey); }, {}, {}, -1, true},
        {"still missing", "KeyExists", [] { return KeyResult(kKey, Nil()); }, {{1, vtBoolean, "0"}}},
        // a key with its missing parents
        {"create", "CreateKey", [] { return Key(kKey); }, {}},
        {"created", "KeyExists", [] { return KeyResult(kKey, Nil()); }, {{1, vtBoolean, "-1"}}},
        {"parent created", "KeyExists", [=] { return KeyResult(parent, Nil()); }, {{1, vtBoolean, "-1"}}},
        {"names without regard to case, trailing backslash and blanks",
         "KeyExists", [] { return KeyResult("HKEY_CURRENT_USER\\SOFTWARE\\quell\\tEST\\  ", Nil()); },
         {{1, vtBoolean, "-1"}}},
        {"other root is separate", "KeyExists", [] { return KeyResult("HKEY_LOCAL_MACHINE\\Software\\Quell", Nil()); },
         {{1, vtBoolean, "0"}}},
        // each variable type, written and read back
        {"write string", "WriteValue", [] { return KeyName(kKey, "Name", Str(QString::fromUtf8("a\tb\\c\nä"))); }, {}},
        {"read string", "ReadValue", [] { return KeyName(kKey, "Name", Str("")); },
         {{2, vtString, QString::fromUtf8("a\tb\\c\nä")}}},
        {"value name without regard to case", "ReadValue", [] { return KeyName(kKey, "NAME", Str("")); },
         {{2, vtString, QString::fromUtf8("a\tb\\c\nä")}}},
        {"write integer", "WriteValue", [] { return KeyName(kKey, "Count", Int(-5)); }, {}},
        {"read integer", "ReadValue", [] { return KeyName(kKey, "Count", Int(0)); }, {{2, vtInteger, "-5"}}},
        {"read integer as colour", "ReadValue", [] { return KeyName(kKey, "Count", Int(0, vtColor)); },
         {{2, vtColor, "-5"}}},
        {"write colour", "WriteValue", [] { return KeyName(kKey, "Colour", Int(0x00FF8000, vtColor)); }, {}},
        {"read colour", "ReadValue", [] { return KeyName(kKey, "Colour", Int(0, vtColor)); },
         {{2, vtColor, QString::number(0x00FF8000)}}},
        {"write float", "WriteValue", [] { return KeyName(kKey, "Ratio", Flt(2.5)); }, {}},
        {"read float", "ReadValue", [] { return KeyName(kKey, "Ratio", Flt(0)); }, {{2, vtFloat, "2.5"}}},
        {"write date-time", "WriteValue", [] { return KeyName(kKey, "When", Flt(45000.25, vtDateTime)); }, {}},
        {"read date-time", "ReadValue", [] { return KeyName(kKey, "When", Flt(0, vtDateTime)); },
         {{2, vtDateTime, "45000.25"}}},
        {"read float as date-time", "ReadValue", [] { return KeyName(kKey, "Ratio", Flt(0, vtDateTime)); },
         {{2, vtDateTime, "2.5"}}},
        {"write Boolean true", "WriteValue", [] { return KeyName(kKey, "Flag", Bool(true)); }, {}},
        {"true is stored as 1", "ReadValue", [] { return KeyName(kKey, "Flag", Int(0)); }, {{2, vtInteger, "1"}}},
        {"read Boolean", "ReadValue", [] { return KeyName(kKey, "Flag", Bool(false)); }, {{2, vtBoolean, "-1"}}},
        {"write Boolean false", "WriteValue", [] { return KeyName(kKey, "Flag", Bool(false)); }, {}},
        {"read false", "ReadValue", [] { return KeyName(kKey, "Flag", Bool(true)); }, {{2, vtBoolean, "0"}}},
        {"integer read as Boolean", "ReadValue", [] { return KeyName(kKey, "Count", Bool(false)); },
         {{2, vtBoolean, "-1"}}},
        {"replaced by another type", "WriteValue", [] { return KeyName(kKey, "Flag", Str("yes")); }, {}},
        {"replacement read", "ReadValue", [] { return KeyName(kKey, "Flag", Str("")); }, {{2, vtString, "yes"}}},
        {"default value (empty name)", "WriteValue", [] { return KeyName(kKey, "", Str("default")); }, {}},
        {"default value read", "ReadValue", [] { return KeyName(kKey, "", Str("")); }, {{2, vtString, "default"}}},
        // types the registry does not hold read and write nothing
        {"read into an unset variable", "ReadValue", [] { return KeyName(kKey, "Count", Nil()); }, {{2, vtNil, ""}}},
        {"write an unset variable", "WriteValue", [] { return KeyName(kKey, "Unset", Nil()); }, {}},
        {"write a constant", "WriteValue", [] { return KeyName(kKey, "Unset", Raw("12")); }, {}},
        {"nothing written", "ValueExists", [] { return KeyName(kKey, "Unset", Nil()); }, {{2, vtBoolean, "0"}}},
        // stored type against the variable's type
        {"string read as integer", "ReadValue", [] { return KeyName(kKey, "Name", Int(7)); }, {{2, vtInteger, "7"}},
         "Invalid data type for \"Name\"."},
        {"integer read as string", "ReadValue", [] { return KeyName(kKey, "Count", Str("keep")); },
         {{2, vtString, "keep"}}, "Invalid data type for \"Count\"."},
        {"integer read as float", "ReadValue", [] { return KeyName(kKey, "Count", Flt(1)); }, {{2, vtFloat, "1"}},
         "Invalid data type for \"Count\"."},
        {"missing value read as string", "ReadValue", [] { return KeyName(kKey, "Nothing", Str("keep")); },
         {{2, vtString, ""}}},
        {"missing value read as integer", "ReadValue", [] { return KeyName(kKey, "Nothing", Int(7)); },
         {{2, vtInteger, "7"}}, "Failed to get data for \"Nothing\"."},
        // argument checks and counts
        {"key of the wrong type", "KeyExists", [] { return TMethodArgs{Int(3), Nil()}; }, {{1, vtNil, ""}},
         "Invalid variable type: \"n\"."},
        {"value name omitted", "ValueExists", [] { return TMethodArgs{Raw(kKey), Raw("~"), Nil()}; },
         {{2, vtNil, ""}}},
        {"result slot not counted", "ValueExists", [] { return KeyName(kKey, "Count", Nil()); }, {{2, vtNil, ""}},
         {}, 2},
        {"read value slot not counted", "ReadValue", [] { return KeyName(kKey, "Count", Int(0)); },
         {{2, vtInteger, "0"}}, {}, 2},
        {"method name in lower case", "keyexists", [] { return KeyResult(kKey, Nil()); }, {{1, vtNil, ""}}},
        {"exists on the web", "KeyExists", [] { return KeyResult(kKey, Nil()); }, {{1, vtNil, ""}}, {}, -1, true},
        // deletion
        {"value exists", "ValueExists", [] { return KeyName(kKey, "count", Bool(false)); }, {{2, vtBoolean, "-1"}}},
        {"delete value", "DeleteValue", [] { return TMethodArgs{Raw(kKey), Raw("Count")}; }, {}},
        {"value deleted", "ValueExists", [] { return KeyName(kKey, "Count", Bool(true)); }, {{2, vtBoolean, "0"}}},
        {"other values kept", "ValueExists", [] { return KeyName(kKey, "Ratio", Bool(false)); },
         {{2, vtBoolean, "-1"}}},
        {"delete a missing value", "DeleteValue", [] { return TMethodArgs{Raw(kKey), Raw("Count")}; }, {}},
        {"delete value on the web", "DeleteValue", [] { return TMethodArgs{Raw(kKey), Raw("Ratio")}; }, {}, {}, -1,
         true},
        {"kept on the web", "ValueExists", [] { return KeyName(kKey, "Ratio", Bool(false)); }, {{2, vtBoolean, "-1"}}},
        {"delete key with its sub-keys", "DeleteKey", [=] { return Key(parent); }, {}},
        {"sub-key deleted", "KeyExists", [] { return KeyResult(kKey, Nil()); }, {{1, vtBoolean, "0"}}},
        {"key deleted", "KeyExists", [=] { return KeyResult(parent, Nil()); }, {{1, vtBoolean, "0"}}},
        {"its parent kept", "KeyExists", [] { return KeyResult("HKEY_CURRENT_USER\\Software", Nil()); },
         {{1, vtBoolean, "-1"}}},
        {"delete a missing key", "DeleteKey", [=] { return Key(parent); }, {}},
        // another root
        {"create in the machine root", "CreateKey", [] { return Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quell"); }, {}},
        {"machine key", "KeyExists", [] { return KeyResult("HKEY_LOCAL_MACHINE\\software\\quell", Nil()); },
         {{1, vtBoolean, "-1"}}},
        {"not in the user root", "KeyExists", [=] { return KeyResult(parent, Nil()); }, {{1, vtBoolean, "0"}}},
    };
    // Deleting a key removes its sub-keys and keeps its parent, and deleting a missing key or
    // value raises nothing. The result is left untouched by a result slot beyond the count, an
    // omitted value name, a key in an integer variable (which raises) and a lower-case method
    // name.
    Run(cases);

    // each root has its own file in the store's folder, and nothing else is there
    EXPECT_EQ(QDir(dir_.path() + "/registry").entryList(QDir::Files),
              (QStringList{"HKEY_CURRENT_USER.store", "HKEY_LOCAL_MACHINE.store"}));
}

// Writes the value types that no variable can carry straight through TRegistryFile, then reads
// them back through a second TRegistryFile on the same root.
TEST_F(RegistryKindTest, StoreFileKeepsEveryValueType) {
    const TRegKeyPath key = {QStringLiteral("Software"), QStringLiteral("Types")};
    {
        TRegistryFile file(TRegistryRoot::CurrentUser);
        // WriteValue into a missing key fails, as the Nowhere write shows, so the key is made
        // first.
        ASSERT_TRUE(file.CreateKey(key));
        TRegValue v;
        v.Name = QStringLiteral("Path");
        v.Type = TRegDataType::ExpandString;
        v.Text = QStringLiteral("%HOME%\\x");
        ASSERT_TRUE(file.WriteValue(key, v));
        // Resetting v clears the fields left over from the previous value.
        v = {};
        v.Name = QStringLiteral("List");
        v.Type = TRegDataType::MultiString;
        // An empty entry in the middle and a tab inside an entry must both survive.
        v.Lines = {QStringLiteral("a"), QString(), QStringLiteral("b\tc")};
        ASSERT_TRUE(file.WriteValue(key, v));
        v = {};
        // A list with no entries and a list with a single empty entry must stay distinct when read
        // back.
        v.Name = QStringLiteral("Empty list");
        v.Type = TRegDataType::MultiString;
        ASSERT_TRUE(file.WriteValue(key, v));
        v = {};
        v.Name = QStringLiteral("One empty entry");
        v.Type = TRegDataType::MultiString;
        v.Lines = {QString()};
        ASSERT_TRUE(file.WriteValue(key, v));
        v = {};
        v.Name = QStringLiteral("Big");
        v.Type = TRegDataType::Int64;
        // The number needs more than 32 bits, so this checks that the full 64-bit value is kept.
        v.Number = 0xFFFFFFFFFFull;
        ASSERT_TRUE(file.WriteValue(key, v));
        v = {};
        v.Name = QStringLiteral("Raw");
        v.Type = TRegDataType::Binary;
        // The length is given explicitly because the bytes start with a zero.
        v.Bytes = QByteArray("\x00\x01\xff", 3);
        ASSERT_TRUE(file.WriteValue(key, v));
        EXPECT_FALSE(file.WriteValue({QStringLiteral("Nowhere")}, v));
    }
    TRegistryFile again(TRegistryRoot::CurrentUser);
    // Value names match in any case, so "path" finds Path.
    const TRegValue* path = again.FindValue(key, QStringLiteral("path"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Type, TRegDataType::ExpandString);
    EXPECT_EQ(path->Text, QStringLiteral("%HOME%\\x"));
    ASSERT_TRUE(again.FindValue(key, QStringLiteral("List")));
    EXPECT_EQ(again.FindValue(key, QStringLiteral("List"))->Lines, (QStringList{"a", "", "b\tc"}));
    ASSERT_TRUE(again.FindValue(key, QStringLiteral("Empty list")));
    EXPECT_TRUE(again.FindValue(key, QStringLiteral("Empty list"))->Lines.isEmpty());
    ASSERT_TRUE(again.FindValue(key, QStringLiteral("One empty entry")));
    EXPECT_EQ(again.FindValue(key, QStringLiteral("One empty entry"))->Lines, QStringList{QString()});
    ASSERT_TRUE(again.FindValue(key, QStringLiteral("Big")));
    EXPECT_EQ(again.FindValue(key, QStringLiteral("Big"))->Type, TRegDataType::Int64);
    EXPECT_EQ(again.FindValue(key, QStringLiteral("Big"))->Number, 0xFFFFFFFFFFull);
    ASSERT_TRUE(again.FindValue(key, QStringLiteral("Raw")));
    EXPECT_EQ(again.FindValue(key, QStringLiteral("Raw"))->Bytes, QByteArray("\x00\x01\xff", 3));

    // an expandable string reads unexpanded into a string variable; other types refuse
    TMethodArgs args = KeyName("HKEY_CURRENT_USER\\Software\\Types", "Path", Str(""));
    // The expandable string reads into a string variable with %HOME% left as written.
    EXPECT_FALSE(ErrorOf([&] { ExecuteMethod(mkRegistry, "ReadValue", args, 3, false); }));
    EXPECT_EQ(args[2]->StringValue, QStringLiteral("%HOME%\\x"));
    // A multi-string refuses a string variable, and a binary value refuses a float one.
    args = KeyName("HKEY_CURRENT_USER\\Software\\Types", "List", Str(""));
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkRegistry, "ReadValue", args, 3, false); }),
              QStringLiteral("Invalid data type for \"List\"."));
    args = KeyName("HKEY_CURRENT_USER\\Software\\Types", "Raw", Flt(0));
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkRegistry, "ReadValue", args, 3, false); }),
              QStringLiteral("Invalid data type for \"Raw\"."));

    // The store is tab-separated text. It has a header line and key lines whose separators are
    // written as doubled backslashes. Multi-string values give their entry count followed by the
    // entries, with a tab inside an entry written as backslash-t, and binary data is written as
    // lower-case hex.
    QFile f(StoreFile("HKEY_CURRENT_USER"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("QUELLARIUM-REGISTRY\t1\n"));
    EXPECT_TRUE(text.contains("key\tSoftware\\\\Types\n"));
    EXPECT_TRUE(text.contains("value\tmulti\tList\t3\ta\t\tb\\tc\n"));
    EXPECT_TRUE(text.contains("value\tbinary\tRaw\t0001ff\n"));
}

TEST_F(RegistryKindTest, DamagedOrUnwritableStoreRaisesAndKeepsTheFile) {
    // The folder must exist before a damaged file can be placed in it.
    QDir().mkpath(dir_.path() + "/registry");
    const QString path = StoreFile("HKEY_CURRENT_USER");
    // Each text is damaged in a different way: no header, a value before any key, a dword number
    // beyond 32 bits, malformed key paths, and a multi-string with fewer entries than its count.
    for (const QByteArray& damaged : {QByteArray("not a store\n"), QByteArray("QUELLARIUM-REGISTRY\t1\nvalue\tdword\tX\t1\n"),
                                     QByteArray("QUELLARIUM-REGISTRY\t1\nkey\tA\nvalue\tdword\tX\t99999999999\n"),
                                     QByteArray("QUELLARIUM-REGISTRY\t1\nkey\tA\\\\\\\\B\n"),
                                     QByteArray("QUELLARIUM-REGISTRY\t1\nkey\tA\\x\n"),
                                     QByteArray("QUELLARIUM-REGISTRY\t1\nkey\tA\nvalue\tmulti\tM\t2\tx\n")}) {
        SCOPED_TRACE(damaged.toStdString());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        // CreateKey must load the store first, so the damage is found and reported with the file's
        // path.
        TMethodArgs args = Key("HKEY_CURRENT_USER\\Software\\New");
        EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkRegistry, "CreateKey", args, 1, false); }),
                  QStringLiteral("The registry file \"%1\" is damaged.").arg(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The damaged file is left exactly as it was and is not rewritten.
        EXPECT_EQ(f.readAll(), damaged);
    }

    // a store folder that cannot be made: creating and writing raise, deleting is silent
    QFile blocker(dir_.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetRegistryFolder(dir_.path() + "/blocked/registry");
    TMethodArgs args = Key("HKEY_CURRENT_USER\\Software\\New");
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkRegistry, "CreateKey", args, 1, false); }),
              QStringLiteral("Failed to create key \"Software\\New\"."));
    args = KeyName("HKEY_CURRENT_USER\\Software", "X", Int(1));
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkRegistry, "WriteValue", args, 3, false); }),
              QStringLiteral("Failed to set data for \"X\"."));
    args = Key("HKEY_CURRENT_USER\\Software");
    // Deleting with no store to change raises nothing.
    EXPECT_FALSE(ErrorOf([&] { ExecuteMethod(mkRegistry, "DeleteKey", args, 1, false); }));
    args = KeyResult("HKEY_CURRENT_USER\\Software", Nil());
    // The standard keys still exist although no store file could be made.
    ExecuteMethod(mkRegistry, "KeyExists", args, 2, false);
    EXPECT_EQ(args[1]->VarType, vtBoolean);
    EXPECT_TRUE(args[1]->BoolValue());
}

TEST_F(RegistryKindTest, DefaultFolderIsTheUsersConfiguration) {
    // An empty folder selects the default, which is the application's registry folder under the
    // user's generic configuration location.
    SetRegistryFolder(QString());
    EXPECT_TRUE(RegistryFilePath(TRegistryRoot::LocalMachine).endsWith("/Quellarium/registry/HKEY_LOCAL_MACHINE.store"));
    EXPECT_EQ(RegistryFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quellarium/registry");
}

} // namespace
