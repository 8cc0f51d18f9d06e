// The kinds "FileAndDir" and "Shell": their lists and rows, and one table of
// calls per kind run through ExecuteMethod on a fresh folder tree, the Shell
// calls against a recording launcher.

#include "catalogue/arguments.h"
#include "catalogue/catalogue.h"
#include "catalogue/launcher.h"
#include "model/globals.h"
#include "model/known_folders.h"
#include "platform/format.h"

#include "tests/catalogue/catalogue_fixture.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <map>

namespace {

// One argument slot as a table writes it; "%T" in a text stands for the
// case's temporary folder.
struct TArg {
    // Null leaves the slot as a null pointer, Constant becomes a Raw constant, and every other
    // kind becomes a variable of the matching type; Nil gives a vtNil variable.
    enum Kind { Null, Constant, Str, Int, Float, Bool, Color, DateTime, Nil } kind;
    // Read for Constant and Str slots and expanded by TFolderTree::Expand, so "%T" can appear in
    // either.
    QString text = {};
    // Holds the value of Int, Float, Bool, Color and DateTime slots; MakeArg copies it into both
    // the integer and the float field.
    double number = 0;
};
// The one-letter helpers keep the case tables short; only C gives a constant, and S, I, F, B, Col,
// Dt and NilV give variables.
TArg C(const char* text) { return {TArg::Constant, QString::fromUtf8(text)}; }
TArg S(const char* text) { return {TArg::Str, QString::fromUtf8(text)}; }
TArg I(int32_t n) { return {TArg::Int, {}, double(n)}; }
TArg F(double x) { return {TArg::Float, {}, x}; }
// A Boolean is stored as 1.0 or 0.0 here; MakeArg turns it into IntValue -1 or 0.
TArg B(bool b) { return {TArg::Bool, {}, b ? 1.0 : 0.0}; }
TArg Col(int32_t n) { return {TArg::Color, {}, double(n)}; }
TArg Dt(double x) { return {TArg::DateTime, {}, x}; }
TArg NilV() { return {TArg::Nil}; }
// A constant "~" written in place of an argument; where such a slot is checked afterwards,
// SlotText shows it as "raw:~".
const TArg Omit = {TArg::Constant, QStringLiteral("~")};

// A slot afterwards: "s:" text, "i:" integer, "b:" true/false, "f:" float,
// "d:" date-time, "c:" colour, "n:" a vtNil variable; "lines:" names in the
// order given, joined by "|", each line having ended with a carriage return
// and line feed.
struct TOut {
    // Index into the call's argument list; RunCall reads it with at(), so it must be below the
    // number of arguments the case gives.
    int slot;
    // Expanded like the arguments before the comparison, so "%T" and "%DESKTOP" may appear in it.
    const char* text;
};

// A file ("text"), a folder ("<dir>"), nothing there ("<absent>"), or an
// executable file ("<exe>"), relative to the case's folder.
struct TEntry {
    // Relative to the case's folder; Make creates missing parent folders for files.
    const char* path;
    // Make also accepts "<link:target>", which makes a symbolic link to another path of the tree;
    // State reports "<link>" for a link that does not lead to a folder.
    const char* content;
};

// Player sets IsDesigner false; Designer sets it true with a project file in "proj";
// DesignerUnsaved sets it true with an empty project file name.
enum TMode { Player, Designer, DesignerUnsaved };

// One temporary folder per case; QTemporaryDir removes it with all its contents when the tree goes
// out of scope.
struct TFolderTree {
    QTemporaryDir dir;
    // Joins with a single '/' and no normalisation, so a relative name with backslashes is kept as
    // written.
    QString Path(const QString& relative) const { return dir.path() + u'/' + relative; }
    // "%DESKTOP" becomes whatever SpecialFolderPathByName resolves for the desktop on this
    // machine, so expectations need not know that path.
    QString Expand(QString text) const {
        text.replace(QStringLiteral("%DESKTOP"), SpecialFolderPathByName(QStringLiteral("[Desktop]")));
        return text.replace(QStringLiteral("%T"), dir.path());
    }
    // An ASSERT here only leaves Make; the calling test goes on, and later checks fail instead.
    void Make(const TEntry& e) const {
        const QString path = Path(QString::fromUtf8(e.path));
        const QString content = QString::fromUtf8(e.content);
        // For "<link:src>", mid(6) drops "<link:" and chopped(1) drops the closing '>', leaving
        // "src", which is then resolved inside the tree.
        if (content.startsWith(QStringLiteral("<link:"))) {
            ASSERT_TRUE(QFile::link(Path(content.mid(6).chopped(1)), path));
            return;
        }
        if (content == u"<dir>") {
            ASSERT_TRUE(QDir().mkpath(path));
            return;
        }
        // Path always inserts a '/', so lastIndexOf finds one and the parent folder of a nested
        // file such as "mix/b.txt" is created first.
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A "<exe>" entry writes the literal text "<exe>" as its content; only the permission set
        // below makes it executable.
        f.write(content.toUtf8());
        f.close();
        if (content == u"<exe>") f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Returns the marker text for links, folders and missing paths, and the content for files, so
    // an expectation compares a single string.
    QString State(const char* relative) const {
        const QFileInfo info(Path(QString::fromUtf8(relative)));
        // The link test comes first, but QFileInfo::isDir follows links, so a link to a folder
        // still reports "<dir>" and only other links report "<link>".
        if (info.isSymLink() || info.isDir()) return info.isDir() ? QStringLiteral("<dir>") : QStringLiteral("<link>");
        if (!info.exists()) return QStringLiteral("<absent>");
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<unreadable>");
        // Content is decoded as UTF-8 to match how Make wrote it.
        return QString::fromUtf8(f.readAll());
    }
    // The folders and files every case starts with.
    void Fill() const {
        // "-n x;rm *" is a file name made of shell metacharacters for the Print case, and
        // "tool.sh" is the only executable file in the common tree.
        for (const TEntry& e : std::initializer_list<TEntry>{{"src/a.txt", "alpha"},
                                                              {"src/b.txt", "beta"},
                                                              {"src/autorun.exe", "run"},
                                                              {"src/sub/c.txt", "gamma"},
                                                              {"dst", "<dir>"},
                                                              {"empty", "<dir>"},
                                                              {"app", "<dir>"},
                                                              {"doc.txt", "document"},
                                                              {"tool.sh", "<exe>"},
                                                              {"-n x;rm *", "odd name"},
                                                              {"app/readme.txt", "read me"}})
            Make(e);
        // Makes "link" a symbolic link to "src" for the link-copy case; the result is not checked.
        QFile::link(Path(QStringLiteral("src")), Path(QStringLiteral("link")));
    }
};

// Builds one argument slot; variables always get the text, the integer and the float field, so a
// method reads whichever field its type selects.
PVariable MakeArg(const TArg& a, const TFolderTree& tree) {
    // A null slot stands for an argument position with nothing in it, not for an omitted one,
    // which is the "~" constant.
    if (a.kind == TArg::Null) return nullptr;
    if (a.kind == TArg::Constant) return Raw(tree.Expand(a.text));
    // Built once on first use; at() never sees Null or Constant because those return above.
    static const std::map<TArg::Kind, TVariableType> types = {
        {TArg::Str, vtString}, {TArg::Int, vtInteger}, {TArg::Float, vtFloat}, {TArg::Bool, vtBoolean},
        {TArg::Color, vtColor}, {TArg::DateTime, vtDateTime}, {TArg::Nil, vtNil}};
    // Every variable is named "v", which is why the tables expect errors such as "Invalid variable
    // type: \"v\".".
    auto v = Var(QStringLiteral("v"), types.at(a.kind));
    v->StringValue = tree.Expand(a.text);
    // I(3) gives IntValue 3 and FloatValue 3; B(true) gives IntValue -1 and FloatValue 1; a float
    // is truncated toward zero for the integer field.
    v->IntValue = a.kind == TArg::Bool ? (a.number != 0 ? -1 : 0) : static_cast<int32_t>(a.number);
    v->FloatValue = a.number;
    return v;
}

// Shows the type and the value together, so a method that changes a variable's type fails the
// comparison even when the text matches.
QString SlotText(const TVariable* v) {
    if (!v) return QStringLiteral("null");
    switch (v->VarType) {
    case vtString: return QStringLiteral("s:") + v->StringValue;
    case vtInteger: return QStringLiteral("i:") + QString::number(v->IntValue);
    case vtColor: return QStringLiteral("c:") + QString::number(v->IntValue);
    // Any non-zero integer reads as true, so both the -1 that MakeArg writes and a 1 written by a
    // method show as "b:true".
    case vtBoolean: return v->IntValue ? QStringLiteral("b:true") : QStringLiteral("b:false");
    // Floats go through FloatToStr, so F(1) shows as "f:1" and a date-time value reads like
    // "d:45000.5".
    case vtFloat: return QStringLiteral("f:") + FloatToStr(v->FloatValue);
    case vtDateTime: return QStringLiteral("d:") + FloatToStr(v->FloatValue);
    case vtNil: return QStringLiteral("n:");
    // Any other type lands here, including the constant slots made by Raw, which the tables expect
    // as "raw:Desktop" or "raw:~".
    default: return QStringLiteral("raw:") + v->StringValue;
    }
}

// "lines:" expectations: the names in their order, each line having ended with CR LF.
QString AsLines(const TVariable* v) {
    // A missing or non-string slot falls back to SlotText, so the failure message names the type
    // that was found instead.
    if (!v || v->VarType != vtString) return SlotText(v);
    QString text = v->StringValue;
    // An empty string counts as terminated and yields "lines:" with nothing after it; text whose
    // last line lacks CR LF is marked so the comparison fails visibly.
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n"))) return QStringLiteral("unterminated: ") + text;
    QStringList names = text.split(QStringLiteral("\r\n"));
    // Splitting "a.txt\r\nb.txt\r\n" gives "a.txt", "b.txt" and "", and dropping the empty last
    // part leaves "lines:a.txt|b.txt".
    names.removeLast();
    return QStringLiteral("lines:") + names.join(u'|');
}

// The common part of a case of either table.
struct TCall {
    // Shown through SCOPED_TRACE so a failing expectation names its case.
    const char* label;
    // Passed as written, with its letter case unchanged.
    const char* method;
    // Passed in order; the count RunCall passes to ExecuteMethod is the length of this list, so a
    // short list tests a call with fewer arguments.
    std::vector<TArg> args;
    std::vector<TOut> out = {};
    const char* error = nullptr;  // the action error raised, if any
};

// Each test changes the globals ExeDir, ProjectFileName and IsDesigner through RunCall; SetUp and
// TearDown put them back.
class FileShellKindsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Saved before any case overwrites them, so tests that run later see the values they had
        // before.
        savedExeDir_ = ExeDir;
        savedProject_ = ProjectFileName;
        // The special folder table is filled only once, when it is still empty; GetSpecialFolder
        // and the "%DESKTOP" expansion read it.
        if (SpecialFolders.empty()) InitSpecialFolders();
    }
    void TearDown() override {
        ExeDir = savedExeDir_;
        ProjectFileName = savedProject_;
        // IsDesigner is reset to false rather than saved, so the next test starts in player mode.
        IsDesigner = false;
        CatalogueTest::TearDown();
    }
    // Runs one call on fresh argument variables and checks the slots and the error.
    static void RunCall(int32_t kind, const TCall& c, const TFolderTree& tree, TMode mode, bool isWeb) {
        IsDesigner = mode != Player;
        // The project file is never created; in Designer mode only its folder, "%T/proj", shows up
        // in results such as ApplicationDir.
        ProjectFileName = mode == Designer ? tree.Path(QStringLiteral("proj/p.qpr")) : QString();
        // The trailing '/' is part of the value; the player case of ApplicationDir still expects
        // "%T/app" without it.
        ExeDir = tree.Path(QStringLiteral("app/"));
        TMethodArgs args;
        // Fresh variables for each call, so one case's results never feed the next.
        for (const TArg& a : c.args) args.push_back(MakeArg(a, tree));
        // ErrorOf returns the action error raised inside the call, if any, so a failing case can
        // still check its slots afterwards.
        const auto error = ErrorOf([&] {
            ExecuteMethod(kind, QString::fromLatin1(c.method), args, static_cast<int>(args.size()), isWeb);
        });
        // A case without an error expects none; comparing against an empty string makes an
        // unexpected error show its text in the failure.
        EXPECT_EQ(error.value_or(QString()), c.error ? tree.Expand(QString::fromUtf8(c.error)) : QString());
        for (const TOut& o : c.out) {
            const QString expected = tree.Expand(QString::fromUtf8(o.text));
            // at() throws if a table lists a slot past the arguments it gave, rather than reading
            // past the list.
            const TVariable* v = args.at(static_cast<size_t>(o.slot)).get();
            // "lines:" expectations go through AsLines and all others through SlotText; the slot
            // number is added to the failure message.
            EXPECT_EQ(expected.startsWith(QStringLiteral("lines:")) ? AsLines(v) : SlotText(v), expected)
                << "slot " << o.slot;
        }
    }
    // Collects the method names of a kind in catalogue order, for the list checks below.
    static QStringList Names(int32_t kind, bool isWeb) {
        QStringList list;
        GetMethodNames(kind, list, false, isWeb);
        return list;
    }
    // Collects the argument rows of one method; an unknown name or the web variant leaves the list
    // empty.
    static QStringList Rows(int32_t kind, const char* method, bool isWeb = false) {
        QStringList rows;
        GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
        return rows;
    }

private:
    // Restored in TearDown.
    QString savedExeDir_, savedProject_;
};

// ---- FileAndDir -------------------------------------------------------------

TEST_F(FileShellKindsTest, FileAndDirListAndRows) {
    // The order of the list is checked as well as its content.
    EXPECT_EQ(Names(mkFileAndDir, false).join(u','),
              QStringLiteral("ApplicationDir,GetSpecialFolder,CreateDir,DirExists,FileExists,GetFolderNames,"
                             "GetFileNames,Copy,RemoveDir,DeleteFile,IniFileWrite,IniFileRead"));
    // On the web the kind offers no methods at all, and no rows either.
    EXPECT_TRUE(Names(mkFileAndDir, true).isEmpty());
    EXPECT_TRUE(Rows(mkFileAndDir, "Copy", true).isEmpty());
    EXPECT_EQ(Rows(mkFileAndDir, "Copy"),
              (QStringList{"sor:~~SourceFileOrDir(String)", "sor:~~TargetDir(String)"}));
    EXPECT_EQ(Rows(mkFileAndDir, "IniFileRead").join(u' '),
              QStringLiteral("sor:~~Arg1(IniFileNameString) sor:~~Arg2(SectionString) sor:~~Arg3(IdentString) "
                             "vso:~~Arg4(AsString) vio:~~Arg5(AsInteger) vfo:~~Arg6(AsFloat) vbo:~~Arg7(AsBoolean) "
                             "vco:~~Arg8(AsColor) vdo:~~Arg9(AsDateTime)"));
    // IniFileWrite's fourth row differs from IniFileRead's, which is a variable row for the same
    // name.
    EXPECT_EQ(Rows(mkFileAndDir, "IniFileWrite").at(3), QStringLiteral("so:~~Arg4(AsString)"));
    EXPECT_EQ(Rows(mkFileAndDir, "ApplicationDir"), QStringList{"vsor:~~Arg1(DirString)"});
    // Method names are matched with their letter case: the lower-case name yields no rows.
    EXPECT_TRUE(Rows(mkFileAndDir, "applicationdir").isEmpty());

    // The Id row offers the folders that resolve now: the profile always
    // does, the virtual Internet folder never.
    const QStringList rows = Rows(mkFileAndDir, "GetSpecialFolder");
    // One row for the choice of folder and one for the result variable.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("sor:~e"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("~~Id(String)")));
    // The 6 characters of "sor:~e" and the 12 of "~~Id(String)" are cut off, so
    // "sor:~eDesktop,Profile~~Id(String)" leaves "Desktop,Profile" to split on commas.
    const QStringList choices = rows[0].mid(6, rows[0].size() - 6 - 12).split(u',');
    EXPECT_TRUE(choices.contains(QStringLiteral("Profile")));
    EXPECT_FALSE(choices.contains(QStringLiteral("Internet")));
    EXPECT_EQ(rows[1], QStringLiteral("vsor:~~ResultFolderPath(String)"));
    // With the script project type the same choices are written in double quotes, so "Profile"
    // appears as ",\"Profile\"", after at least one other choice.
    Project.AppScriptType = apstScript;
    EXPECT_TRUE(Rows(mkFileAndDir, "GetSpecialFolder")[0].contains(QStringLiteral(",\"Profile\"")));
}

// A FileAndDir case: the call plus the files it needs and the state it must leave.
struct TFileCase {
    TCall call;
    // Applied in order, so an entry may overwrite a file from Fill, as "dst/a.txt" set to "stale".
    std::vector<TEntry> before = {};  // made after the common tree
    // Compared through TFolderTree::State, so "<absent>" and "<dir>" check that something is
    // missing or a folder.
    std::vector<TEntry> after = {};   // checked after the call
    // Selects the globals RunCall sets; most cases run as a player.
    TMode mode = Player;
    // True runs the call with isWeb set; those cases expect nothing to change on disk.
    bool web = false;
};

TEST_F(FileShellKindsTest, FileAndDirCalls) {
    // Listing order compares letters in upper case: "B.TXT" and "B1.TXT" differ at '.' (0x2E)
    // against '1' (0x31), so "b.txt" comes before "B1.txt", and '_' (0x5F) sorts after 'Z' (0x5A),
    // so "_x.txt" comes last. Missing or non-folder sources leave the result variable as it was,
    // while an empty folder empties it. For IniFileWrite the first value slot that is given is
    // written, and an omitted or unreadable value leaves a read slot's default.
    const std::vector<TFileCase> cases = {
        // Folders of the program and special folders.
        {{"ApplicationDir in a player", "ApplicationDir", {S("old")}, {{0, "s:%T/app"}}}},
        {{"ApplicationDir in the designer", "ApplicationDir", {NilV()}, {{0, "s:%T/proj"}}}, {}, {}, Designer},
        {{"ApplicationDir unsaved", "ApplicationDir", {S("old")}, {{0, "s:"}}}, {}, {}, DesignerUnsaved},
        {{"ApplicationDir into an integer", "ApplicationDir", {I(1)}, {}, "Invalid variable type: \"v\"."}},
        {{"special folder in any case", "GetSpecialFolder", {C("dEsKtOp"), S("old")}, {{1, "s:%DESKTOP"}}}},
        {{"special folder unknown", "GetSpecialFolder", {C("NoSuchFolder"), S("old")}, {{1, "s:"}}}},
        {{"special folder omitted", "GetSpecialFolder", {Omit, S("old")}, {{1, "s:old"}}}},
        {{"special folder without result", "GetSpecialFolder", {C("Desktop")}, {{0, "raw:Desktop"}}}},
        // Creating and testing.
        {{"CreateDir with parents", "CreateDir", {C("%T/new/deeper/x")}}, {}, {{"new/deeper/x", "<dir>"}}},
        {{"CreateDir backslashes", "CreateDir", {C("%T\\win\\y")}}, {}, {{"win/y", "<dir>"}}},
        {{"DirExists folder", "DirExists", {C("%T/src"), B(false)}, {{1, "b:true"}}}},
        {{"DirExists file", "DirExists", {C("%T/src/a.txt"), B(true)}, {{1, "b:false"}}}},
        {{"DirExists missing into nil", "DirExists", {C("%T/none"), NilV()}, {{1, "b:false"}}}},
        {{"DirExists into string", "DirExists", {C("%T/src"), S("x")}, {{1, "s:x"}}, "Invalid variable type: \"v\"."}},
        {{"FileExists file", "FileExists", {C("%T/src/a.txt"), B(false)}, {{1, "b:true"}}}},
        {{"FileExists folder", "FileExists", {C("%T/src"), B(true)}, {{1, "b:false"}}}},
        {{"FileExists empty name", "FileExists", {S(""), B(true)}, {{1, "b:false"}}}},
        // Listing.
        {{"file names", "GetFileNames", {C("%T/src"), S("old")}, {{1, "lines:a.txt|autorun.exe|b.txt"}}}},
        {{"file names of an empty folder", "GetFileNames", {C("%T/empty"), S("old")}, {{1, "s:"}}}},
        {{"file names of a missing folder", "GetFileNames", {C("%T/none"), S("old")}, {{1, "s:old"}}}},
        {{"file names of a file", "GetFileNames", {C("%T/doc.txt"), S("old")}, {{1, "s:old"}}}},
        {{"folder names", "GetFolderNames", {C("%T/src"), S("old")}, {{1, "lines:sub"}}}},
        // Names in name order, letters compared in upper case as the platform's file system lists them.
        {{"file names in name order", "GetFileNames", {C("%T/mix"), S("old")},
          {{1, "lines:A.txt|b.txt|B1.txt|c.TXT|Zed.txt|_x.txt"}}},
         {{"mix/b.txt", ""}, {"mix/_x.txt", ""}, {"mix/Zed.txt", ""}, {"mix/c.TXT", ""}, {"mix/A.txt", ""},
          {"mix/B1.txt", ""}, {"mix/d1", "<dir>"}, {"mix/D0", "<dir>"}, {"mix/e", "<dir>"}}},
        {{"folder names in name order", "GetFolderNames", {C("%T/mix"), S("old")}, {{1, "lines:D0|d1|e"}}},
         {{"mix/d1", "<dir>"}, {"mix/e", "<dir>"}, {"mix/D0", "<dir>"}, {"mix/b.txt", ""}}},
        {{"folder names into a float", "GetFolderNames", {C("%T/src"), F(1)}, {{1, "f:1"}},
          "Invalid variable type: \"v\"."}},
        // Copying.
        {{"copy a file", "Copy", {C("%T/src/a.txt"), C("%T/dst")}}, {}, {{"dst/a.txt", "alpha"}}},
        {{"copy a file over an old one", "Copy", {C("%T/src/a.txt"), C("%T/dst/")}},
         {{"dst/a.txt", "stale"}},
         {{"dst/a.txt", "alpha"}}},
        {{"copy with backslashes", "Copy", {C("%T\\src\\b.txt"), C("%T\\dst\\")}}, {}, {{"dst/b.txt", "beta"}}},
        {{"copy into a missing folder", "Copy", {C("%T/src/a.txt"), C("%T/nowhere")}}, {}, {{"nowhere", "<absent>"}}},
        {{"copy a missing source", "Copy", {C("%T/none.txt"), C("%T/dst")}}, {}, {{"dst/none.txt", "<absent>"}}},
        {{"copy a folder", "Copy", {C("%T/src"), C("%T/dst")}},
         {{"dst/src/a.txt", "stale"}},
         {{"dst/src/a.txt", "alpha"}, {"dst/src/autorun.exe", "run"}, {"dst/src/sub/c.txt", "gamma"}}},
        {{"copy a folder into itself", "Copy", {C("%T/src"), C("%T/src/sub")}},
         {},
         {{"src/sub/src", "<absent>"}, {"src/sub/c.txt", "gamma"}}},
        {{"copy a link to a folder", "Copy", {C("%T/link"), C("%T/dst")}}, {}, {{"dst/link", "<absent>"}}},
        {{"copy a folder with deeper folders", "Copy", {C("%T/src"), C("%T/dst")}},
         {{"src/sub/deep/d.txt", "delta"}},
         {{"dst/src/sub/deep/d.txt", "delta"}}},
        {{"copy a folder holding a link to a folder", "Copy", {C("%T/src"), C("%T/dst")}},
         {{"src/sub/up", "<link:src>"}},
         {{"dst/src/sub/up", "<absent>"}, {"dst/src/sub/c.txt", "gamma"}}},
        {{"copy with the target omitted", "Copy", {C("%T/src/a.txt"), Omit}}, {}, {{"src/a.txt", "alpha"}}},
        // Removing.
        {{"RemoveDir empty", "RemoveDir", {C("%T/empty")}}, {}, {{"empty", "<absent>"}}},
        {{"RemoveDir not empty", "RemoveDir", {C("%T/src")}}, {}, {{"src/a.txt", "alpha"}}},
        {{"DeleteFile", "DeleteFile", {C("%T/src/a.txt")}}, {}, {{"src/a.txt", "<absent>"}, {"src/b.txt", "beta"}}},
        {{"DeleteFile of a folder", "DeleteFile", {C("%T/empty")}}, {}, {{"empty", "<dir>"}}},
        // Names are taken as written: a trailing dot is part of the name.
        {{"DeleteFile of a name with a trailing dot", "DeleteFile", {C("%T/report.")}},
         {{"report", "kept"}, {"report.", "gone"}},
         {{"report", "kept"}, {"report.", "<absent>"}}},
        {{"DeleteFile of a missing name with a trailing dot", "DeleteFile", {C("%T/report.")}},
         {{"report", "kept"}},
         {{"report", "kept"}}},
        {{"FileExists of a name with a trailing dot", "FileExists", {C("%T/doc.txt."), B(true)}, {{1, "b:false"}}}},
        {{"CreateDir of a name with a trailing dot", "CreateDir", {C("%T/new.")}}, {}, {{"new.", "<dir>"}, {"new", "<absent>"}}},
        {{"Copy into a folder named with a trailing dot", "Copy", {C("%T/src/a.txt"), C("%T/dst.")}}, {{"dst.", "<dir>"}},
         {{"dst./a.txt", "alpha"}, {"dst/a.txt", "<absent>"}}},
        // Ini files: the first value given is written.
        {{"ini integer when the string is omitted", "IniFileWrite", {C("%T/a.ini"), C("Main"), C("Count"), Omit, C("5")}},
         {},
         {{"a.ini", "[Main]\nCount=5\n"}}},
        {{"ini string before integer", "IniFileWrite", {C("%T/a.ini"), C("Main"), C("Count"), C("abc"), C("5")}},
         {},
         {{"a.ini", "[Main]\nCount=abc\n"}}},
        {{"ini Boolean", "IniFileWrite",
          {C("%T/a.ini"), C("Main"), C("Flag"), Omit, Omit, Omit, B(true), C("9")}},
         {},
         {{"a.ini", "[Main]\nFlag=1\n"}}},
        {{"ini colour as integer", "IniFileWrite",
          {C("%T/a.ini"), C("Main"), C("Back"), Omit, Omit, Omit, Omit, Col(255)}},
         {},
         {{"a.ini", "[Main]\nBack=255\n"}}},
        {{"ini date-time", "IniFileWrite",
          {C("%T/a.ini"), C("Main"), C("When"), Omit, Omit, Omit, Omit, Omit, Dt(45000.5)}},
         {},
         {{"a.ini", "[Main]\nWhen=3/15/2023 12:00:00 PM\n"}}},
        {{"ini replaces a value and keeps the rest", "IniFileWrite",
          {C("%T/a.ini"), C("main"), C("COUNT"), Omit, Omit, F(2.5)}},
         {{"a.ini", "; settings\r\n[Other]\r\nx=1\r\n[Main]\r\ncount=1\r\ny=2\r\n"}},
         {{"a.ini", "; settings\r\n[Other]\r\nx=1\r\n[Main]\r\nCOUNT=2.5\r\ny=2\r\n"}}},
        {{"ini adds to the end of its section", "IniFileWrite", {C("%T/a.ini"), C("Other"), C("z"), C("new")}},
         {{"a.ini", "[Other]\nx=1\n\n[Main]\ny=2\n"}},
         {{"a.ini", "[Other]\nx=1\nz=new\n\n[Main]\ny=2\n"}}},
        {{"ini with an empty section", "IniFileWrite", {C("%T/a.ini"), S(""), C("k"), C("v")}},
         {},
         {{"a.ini", "<absent>"}}},
        {{"ini with three arguments", "IniFileWrite", {C("%T/a.ini"), C("Main"), C("k")}}, {}, {{"a.ini", "<absent>"}}},
        {{"ini with an integer variable as AsString", "IniFileWrite", {C("%T/a.ini"), C("Main"), C("k"), I(3)}, {},
          "Invalid variable type: \"v\"."},
         {},
         {{"a.ini", "<absent>"}}},
        // Reading: every value slot given is filled; its value is the default.
        {{"ini missing keeps the default", "IniFileRead", {C("%T/a.ini"), C("Main"), C("Nope"), S("abc")},
          {{3, "s:abc"}}},
         {{"a.ini", "[Main]\nCount=42\n"}}},
        {{"ini missing file", "IniFileRead", {C("%T/no.ini"), C("Main"), C("Count"), Omit, I(7)}, {{4, "i:7"}}}},
        {{"ini one value into several slots", "IniFileRead",
          {C("%T/a.ini"), C("MAIN"), C("count"), S(""), I(0), F(0), B(false), Col(0), Omit}, {
              {3, "s:42"}, {4, "i:42"}, {5, "f:42"}, {6, "b:true"}, {7, "c:42"}, {8, "raw:~"}}},
         {{"a.ini", "[Other]\nCount=1\n[Main]\n  Count = 42 \n"}}},
        {{"ini quoted and hexadecimal", "IniFileRead",
          {C("%T/a.ini"), C("Main"), C("Q"), S(""), I(1)}, {{3, "s:$10"}, {4, "i:16"}}},
         {{"a.ini", "[Main]\nQ=\"$10\"\n"}}},
        {{"ini unreadable number keeps the default", "IniFileRead",
          {C("%T/a.ini"), C("Main"), C("k"), Omit, I(3), Omit, B(true)}, {{4, "i:3"}, {6, "b:true"}}},
         {{"a.ini", "[Main]\nk=abc\n"}}},
        {{"ini date-time", "IniFileRead",
          {C("%T/a.ini"), C("Main"), C("When"), Omit, Omit, Omit, Omit, Omit, Dt(0)}, {{8, "d:45000.5"}}},
         {{"a.ini", "[Main]\nWhen=3/15/2023 12:00:00 PM\n"}}},
        {{"ini unconvertible float", "IniFileRead",
          {C("%T/a.ini"), C("Main"), C("k"), Omit, Omit, F(1)}, {{5, "f:1"}}, "Invalid float value: \"abc\"."},
         {{"a.ini", "[Main]\nk=abc\n"}}},
        {{"ini nil variable has no default", "IniFileRead", {C("%T/a.ini"), C("Main"), C("k"), NilV()}, {},
          "Invalid variable type: \"v\"."},
         {{"a.ini", "[Main]\nk=abc\n"}}},
        // Nothing on the web.
        {{"web CreateDir", "CreateDir", {C("%T/webdir")}}, {}, {{"webdir", "<absent>"}}, Player, true},
        {{"web FileExists", "FileExists", {C("%T/doc.txt"), B(false)}, {{1, "b:false"}}}, {}, {}, Player, true},
        {{"web DeleteFile", "DeleteFile", {C("%T/doc.txt")}}, {}, {{"doc.txt", "document"}}, Player, true},
    };
    // Each case gets its own tree, so files changed by one case never reach another.
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.call.label);
        TFolderTree tree;
        // An invalid temporary folder ends the whole test, not only this case.
        ASSERT_TRUE(tree.dir.isValid());
        tree.Fill();
        // Made after Fill, so a case can add files to the common folders or replace them.
        for (const TEntry& e : c.before) tree.Make(e);
        RunCall(mkFileAndDir, c.call, tree, c.mode, c.web);
        // The entry path goes into the failure message alongside the case label from SCOPED_TRACE.
        for (const TEntry& e : c.after) EXPECT_EQ(tree.State(e.path), QString::fromUtf8(e.content)) << e.path;
    }
}

// An ini file in each encoding the profile functions know: the write changes
// only its own line, in the file's encoding; every other byte stays.
QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding) {
    // Writes a byte order mark in front of the text, so both UTF-16 cases start with the mark of
    // their byte order.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Each case writes raw bytes, runs one IniFileWrite, then compares the file byte for byte and
// reads the values back through IniFileRead.
TEST_F(FileShellKindsTest, IniFileWriteKeepsTheFileAsItWasStored) {
    using namespace Qt::Literals::StringLiterals;
    // Lines end in CR LF, and the UTF-16 cases build both the file before and the file after from
    // this text.
    const QString umlauts = u"[Main]\r\nName=Müller\r\nCount=1\r\n"_s;
    const struct {
        const char* label;
        // Raw bytes, so Latin-1 umlauts and UTF-8 sequences are written exactly as listed.
        QByteArray before;
        const char* ident;
        QString value;
        // The exact bytes the file must hold after the write.
        QByteArray after;
        QString name;  // what "Name" reads afterwards; '' when the file has none
    } cases[] = {
        {"Latin-1, another line changed", "[Main]\r\nName=M\xfcller\r\nCount=1\r\n", "Count", u"2"_s,
         "[Main]\r\nName=M\xfcller\r\nCount=2\r\n", u"Müller"_s},
        {"Latin-1, a new value in Latin-1", "[Main]\nName=M\xfcller\n", "City", u"Köln"_s,
         "[Main]\nName=M\xfcller\nCity=K\xf6ln\n", u"Müller"_s},
        {"Latin-1, a value Latin-1 cannot hold turns the file into UTF-8", "[Main]\nName=M\xfcller\n", "City",
         u"東京"_s, u"[Main]\nName=Müller\nCity=東京\n"_s.toUtf8(), u"Müller"_s},
        {"UTF-16 LE with its mark", Utf16(umlauts, QStringConverter::Utf16LE), "City", u"Köln"_s,
         Utf16(umlauts + u"City=Köln\r\n"_s, QStringConverter::Utf16LE), u"Müller"_s},
        {"UTF-16 BE with its mark", Utf16(umlauts, QStringConverter::Utf16BE), "count", u"7"_s,
         Utf16(u"[Main]\r\nName=Müller\r\ncount=7\r\n"_s, QStringConverter::Utf16BE), u"Müller"_s},
        {"UTF-8 with its mark", "\xef\xbb\xbf[Main]\nName=M\xc3\xbcller\n", "Name", u"Jürgen"_s,
         "\xef\xbb\xbf[Main]\nName=J\xc3\xbcrgen\n", u"Jürgen"_s},
        {"each line keeps its own end", "[Main]\r\nA=1\nB=2\r\n[Other]\nC=3", "A", u"9"_s,
         "[Main]\r\nA=9\nB=2\r\n[Other]\nC=3", {}},
        {"a line added after a last line without an end", "[Main]\nA=1", "B", u"2"_s, "[Main]\nA=1\nB=2\n", {}},
    };
    // A new folder for each case, so a file left by one case is never read by the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("a.ini"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written unchanged, with any byte order mark or missing final line end kept.
        f.write(c.before);
        f.close();
        // Only four arguments: the value goes in as AsString through a string variable, and
        // ExecuteMethod gets the count 4.
        TMethodArgs args = {Raw(file), Raw(QStringLiteral("Main")), Raw(QString::fromLatin1(c.ident)),
                            NewVariable("v", vtString)};
        args[3]->StringValue = c.value;
        ExecuteMethod(mkFileAndDir, QStringLiteral("IniFileWrite"), args, 4, false);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Both sides are shown as spaced hex, so a difference in encoding or line ends shows the
        // bytes at fault.
        EXPECT_EQ(QString::fromLatin1(f.readAll().toHex(' ')), QString::fromLatin1(c.after.toHex(' ')));
        f.close();

        // The value written reads back, and so does the line the write left alone.
        for (const auto& [ident, expected] : {std::pair{c.ident, c.value}, std::pair{"Name", c.name}}) {
            // Cases whose file has no "Name" line give an empty expectation and skip that read.
            if (expected.isEmpty()) continue;
            // A fresh string variable for each read, so the second read does not start from the
            // first one's result.
            args = {Raw(file), Raw(QStringLiteral("Main")), Raw(QString::fromLatin1(ident)), NewVariable("r", vtString)};
            ExecuteMethod(mkFileAndDir, QStringLiteral("IniFileRead"), args, 4, false);
            EXPECT_EQ(args[3]->StringValue, expected) << ident;
        }
    }

    // A file too large to be an ini file is not read, and so never replaced.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile large(dir.filePath(QStringLiteral("large.ini")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write("[Main]\n");
    // resize pads with zero bytes up to 17 << 20, that is 17 × 1,048,576 = 17,825,792 bytes, after
    // the "[Main]" line.
    ASSERT_TRUE(large.resize(17 << 20));
    large.close();
    TMethodArgs args = {Raw(large.fileName()), Raw(QStringLiteral("Main")), Raw(QStringLiteral("k")), Raw(QStringLiteral("v"))};
    ExecuteMethod(mkFileAndDir, QStringLiteral("IniFileWrite"), args, 4, false);
    // The size is unchanged, so the write left the file as it was instead of replacing it with a
    // short ini file.
    EXPECT_EQ(QFileInfo(large.fileName()).size(), 17 << 20);
}

// ---- Shell ------------------------------------------------------------------

// Records what the Shell methods ask of the desktop.
class TRecordingLauncher final : public ILauncher {
public:
    // One line per request, in the order the Shell methods made them; each case compares the whole
    // list.
    QStringList calls;
    // openResult is what OpenUrl answers and startResult what StartProgram answers, so cases can
    // make either step fail.
    bool openResult = true, startResult = true;
    QString program;  // what FindExecutable answers
    // Exact title lookup: "Main" finds its handle, "main" does not.
    std::map<QString, int32_t> windows;

    // Records "start", the program, a space, each argument in brackets, then " in " and the
    // folder; with no arguments the line has two spaces before "in", as in "start %T/tool.sh  in
    // ".
    bool StartProgram(const QString& p, const QStringList& arguments, const QString& folder) override {
        QString line = QStringLiteral("start ") + p + u' ';
        for (const QString& a : arguments) line += u'[' + a + u']';
        calls << line + QStringLiteral(" in ") + folder;
        return startResult;
    }
    // Records QUrl's own string form, so characters it encodes appear encoded, as the backquotes
    // of the Email case become %60.
    bool OpenUrl(const QUrl& url) override {
        calls << QStringLiteral("open ") + url.toString();
        return openResult;
    }
    // Returns the preset program, empty unless a case sets one, and records the file with the
    // folder it was asked to search.
    QString FindExecutable(const QString& file, const QString& folder) override {
        calls << QStringLiteral("find ") + file + QStringLiteral(" in ") + folder;
        return program;
    }
    // Answers 0 for any title not in the map.
    int32_t FindWindow(const QString& title) override {
        calls << QStringLiteral("window ") + title;
        const auto it = windows.find(title);
        return it == windows.end() ? 0 : it->second;
    }
    // Always reports success, so only the recorded line shows the call was made.
    bool SetForegroundWindow(int32_t handle) override {
        calls << QStringLiteral("raise ") + QString::number(handle);
        return true;
    }
};

// Checks the Shell method list, its absence on the web, and the argument rows of several methods.
TEST_F(FileShellKindsTest, ShellListAndRows) {
    EXPECT_EQ(Names(mkShell, false).join(u','),
              QStringLiteral("Open,Print,Email,Browse,ShellExecute,FindExecutable,FindWindow,SetForegroundWindow"));
    EXPECT_TRUE(Names(mkShell, true).isEmpty());
    EXPECT_TRUE(Rows(mkShell, "Open", true).isEmpty());
    EXPECT_EQ(Rows(mkShell, "Open"), QStringList{"sor:~~FileOrWebsiteURL(String)"});
    EXPECT_EQ(Rows(mkShell, "ShellExecute"),
              (QStringList{"sor:~eopen,print,explore~~Operation(String)", "sor:~~File(String)",
                           "so:~~Parameters(String)", "so:~~Directory(String)", "io:~~ShowCmd(Integer)",
                           "vio:~~Result(IntegerVariable)"}));
    EXPECT_EQ(Rows(mkShell, "FindWindow"), (QStringList{"sor:~~WindowName(String)", "vior:~~ResultHWND(Int)"}));
    EXPECT_EQ(Rows(mkShell, "SetForegroundWindow"), QStringList{"ior:~~hWnd(Int)"});
    // An unknown method name yields no rows.
    EXPECT_TRUE(Rows(mkShell, "Nothing").isEmpty());
    // With the script project type the Operation choices are each put in double quotes.
    Project.AppScriptType = apstScript;
    EXPECT_EQ(Rows(mkShell, "ShellExecute").at(0),
              QStringLiteral("sor:~e\"open\",\"print\",\"explore\"~~Operation(String)"));
}

// A Shell case: the call plus what the recording launcher must have been asked and how it answers.
struct TShellCase {
    TCall call;
    // Expanded before the comparison, so an empty list means the launcher must not have been
    // called at all.
    QStringList calls = {};  // what the launcher was asked, "%T" expanded
    TMode mode = Player;
    bool web = false;
    // When true, OpenUrl answers false; Open then falls back to FindExecutable and starting the
    // program it names.
    bool openFails = false;
    // When true, StartProgram answers false; the "program that does not start" case expects result
    // 5.
    bool startFails = false;
    QString program = {};  // what the launcher's FindExecutable answers
};

TEST_F(FileShellKindsTest, ShellCalls) {
    // What FindExecutable answers in the cases that set a program; Open starts it with the
    // document as its only argument.
    const QString viewer = QStringLiteral("/usr/bin/viewer");
    // Passed as a string variable, so Expand puts the tree path in it; if any shell ran this text
    // it would create "pwned" or "out" in the tree, which the loop below checks after every case.
    const char* metacharacters = "$(touch${IFS}%T/pwned);x|y&z>%T/out`id`";
    // Open goes to the opener first, and only when it fails or cannot be used asks FindExecutable;
    // an executable file is started directly. A name starting with a backslash resolves against
    // the executable folder, and ".\\" against the project folder in the designer. Print starts
    // "lp" with "--" before the file. ShellExecute splits its parameters into separate arguments,
    // honouring quotes, and the result slot must read the number each case lists.
    const std::vector<TShellCase> cases = {
        // Open: the desktop's opener, else the associated program.
        {{"open a document", "Open", {C("%T/doc.txt")}}, {"open file://%T/doc.txt"}},
        {{"open an address", "Open", {C("http://example.com/a?b=1&c=2")}}, {"open http://example.com/a?b=1&c=2"}},
        {{"open www", "Open", {C("www.example.com")}}, {"open http://www.example.com"}},
        {{"open a program", "Open", {C("%T/tool.sh")}}, {"start %T/tool.sh  in "}},
        {{"open relative to the executable", "Open", {C("\\readme.txt")}}, {"open file://%T/app/readme.txt"}},
        {{"open relative in an unsaved project", "Open", {C("\\doc.txt")}}, {}, DesignerUnsaved},
        {{"open relative to the project", "Open", {C(".\\x.txt")}}, {"find %T/proj/x.txt in "}, Designer},
        {{"open failing, with a program", "Open", {C("%T/doc.txt")}},
         {"open file://%T/doc.txt", "find %T/doc.txt in ", "start /usr/bin/viewer [%T/doc.txt] in "},
         Player, false, true, false, viewer},
        {{"open failing, no program", "Open", {C("%T/doc.txt")}},
         {"open file://%T/doc.txt", "find %T/doc.txt in "},
         Player, false, true},
        {{"open a missing file", "Open", {C("%T/none.txt")}}, {"find %T/none.txt in "}},
        {{"open an absolute name with a trailing dot", "Open", {C("%T/doc.txt.")}}, {"find %T/doc.txt. in "}},
        {{"open omitted", "Open", {Omit}}, {}},
        {{"open with an integer", "Open", {I(3)}, {}, "Invalid variable type: \"v\"."}, {}},
        // Print, Email, Browse.
        {{"print", "Print", {C("%T/doc.txt")}}, {"start lp [--][%T/doc.txt] in "}},
        {{"print a name full of metacharacters", "Print", {C("%T/-n x;rm *")}},
         {"start lp [--][%T/-n x;rm *] in "}},
        {{"print a missing file", "Print", {C("%T/none.txt")}}, {}},
        {{"print a folder", "Print", {C("%T/src")}}, {}},
        {{"email", "Email", {C("someone@example.org")}}, {"open mailto:someone@example.org"}},
        {{"email with metacharacters", "Email", {C("a@b.org?subject=$(id)&body=`ls`;x")}},
         {"open mailto:a@b.org?subject=$(id)&body=%60ls%60;x"}},
        {{"browse a folder", "Browse", {C("%T/src")}}, {"open file://%T/src"}},
        {{"browse a file", "Browse", {C("%T/doc.txt")}}, {}},
        // ShellExecute: one literal argument per parameter word, never a shell.
        {{"execute a program", "ShellExecute",
          {C("open"), C("%T/tool.sh"), S(metacharacters), C("%T/src"), Omit, I(0)}, {{5, "i:42"}}},
         {"start %T/tool.sh [$(touch${IFS}%T/pwned);x|y&z>%T/out`id`] in %T/src"}},
        {{"execute with quoted parameters", "ShellExecute",
          {C("OPEN"), C("%T/tool.sh"), S("\"one two\" -x"), Omit, I(7), NilV()}, {{5, "i:42"}}},
         {"start %T/tool.sh [one two][-x] in "}},
        {{"execute with four arguments", "ShellExecute", {C("open"), C("%T/tool.sh"), C("a"), C("%T")}}, {}},
        {{"execute with the default operation", "ShellExecute",
          {S(""), C("%T/doc.txt"), Omit, Omit, Omit, I(0)}, {{5, "i:42"}}},
         {"open file://%T/doc.txt"}},
        {{"execute print", "ShellExecute", {C("print"), C("%T/doc.txt"), Omit, Omit, Omit, I(0)}, {{5, "i:42"}}},
         {"start lp [--][%T/doc.txt] in "}},
        {{"execute explore on a file", "ShellExecute",
          {C("explore"), C("%T/doc.txt"), Omit, Omit, Omit, I(0)}, {{5, "i:31"}}},
         {}},
        {{"execute an unknown operation", "ShellExecute",
          {C("edit"), C("%T/doc.txt"), Omit, Omit, Omit, I(0)}, {{5, "i:31"}}},
         {}},
        {{"execute on a missing file", "ShellExecute",
          {C("open"), C("%T/none"), Omit, Omit, Omit, F(0)}, {{5, "f:2"}}},
         {}},
        {{"execute a program that does not start", "ShellExecute",
          {C("open"), C("%T/tool.sh"), Omit, Omit, Omit, I(0)}, {{5, "i:5"}}},
         {"start %T/tool.sh  in "}, Player, false, false, true},
        {{"execute an address the opener refuses", "ShellExecute",
          {C("open"), C("mailto:x@y"), Omit, Omit, Omit, I(0)}, {{5, "i:31"}}},
         {"open mailto:x@y"}, Player, false, true},
        {{"execute with a relative folder", "ShellExecute",
          {C("open"), C("%T/tool.sh"), Omit, C(".\\sub"), Omit, I(0)}, {{5, "i:42"}}},
         {"start %T/tool.sh  in %T/app/sub"}},
        {{"execute with a wrong ShowCmd", "ShellExecute",
          {C("open"), C("%T/tool.sh"), Omit, Omit, C("max"), I(0)}, {{5, "i:0"}}, "Invalid integer value: \"max\"."},
         {}},
        // FindExecutable, FindWindow, SetForegroundWindow.
        {{"find the program", "FindExecutable", {C("%T/doc.txt"), Omit, S("old")}, {{2, "s:/usr/bin/viewer"}}},
         {"find %T/doc.txt in "}, Player, false, false, false, viewer},
        {{"find in a relative folder", "FindExecutable", {C("doc.txt"), C(".\\sub"), S("old")}, {{2, "s:old"}}},
         {"find doc.txt in %T/app/sub"}},
        {{"find with two arguments", "FindExecutable", {C("%T/doc.txt"), Omit}}, {}, Player, false, false, false,
         viewer},
        {{"find a window", "FindWindow", {C("Main"), I(0)}, {{1, "i:77"}}}, {"window Main"}},
        {{"find no window", "FindWindow", {C("main"), I(5)}, {{1, "i:0"}}}, {"window main"}},
        {{"raise a window", "SetForegroundWindow", {C("77")}}, {"raise 77"}},
        {{"raise omitted", "SetForegroundWindow", {Omit}}, {}},
        // Nothing on the web.
        {{"web open", "Open", {C("%T/doc.txt")}}, {}, Player, true},
        {{"web execute", "ShellExecute", {C("open"), C("%T/tool.sh"), Omit, Omit, Omit, I(0)}, {{5, "i:0"}}},
         {}, Player, true},
    };
    // Every case gets a new tree and a new launcher, so recorded requests never mix between cases.
    for (const TShellCase& c : cases) {
        SCOPED_TRACE(c.call.label);
        TFolderTree tree;
        ASSERT_TRUE(tree.dir.isValid());
        tree.Fill();
        TRecordingLauncher launcher;
        launcher.openResult = !c.openFails;
        launcher.startResult = !c.startFails;
        launcher.program = c.program;
        // Only "Main" maps to a handle, 77, which the FindWindow cases expect back.
        launcher.windows = {{QStringLiteral("Main"), 77}};
        // SetLauncher returns the launcher that was installed before, so it can be put back after
        // the call.
        ILauncher* old = SetLauncher(&launcher);
        RunCall(mkShell, c.call, tree, c.mode, c.web);
        // The recording launcher lives only for this iteration, so when the previous launcher was
        // this same object nullptr is installed instead of leaving a pointer to it.
        SetLauncher(old == &launcher ? nullptr : old);
        QStringList expected;
        for (const QString& line : c.calls) expected << tree.Expand(line);
        EXPECT_EQ(launcher.calls, expected);
        // Checked after every case, not only the one that passes the metacharacters, so no call
        // may create these files.
        EXPECT_FALSE(QFileInfo::exists(tree.Path(QStringLiteral("pwned"))));
        EXPECT_FALSE(QFileInfo::exists(tree.Path(QStringLiteral("out"))));
    }
}

// Sets an environment variable and the current folder for one test and puts
// both back afterwards.
class TProcessSetting {
public:
    // Saves the variable's current value and the current folder before changing both, so the
    // destructor can put them back.
    TProcessSetting(const char* name, const QString& value, const QString& folder)
        : name_(name), value_(qgetenv(name)), folder_(QDir::currentPath()) {
        qputenv(name, value.toLocal8Bit());
        QDir::setCurrent(folder);
    }
    // Runs when the object leaves scope, at the end of each loop iteration in the test that uses
    // it.
    ~TProcessSetting() {
        qputenv(name_, value_);
        QDir::setCurrent(folder_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name_;
    QByteArray value_;
    QString folder_;
};

// A program named without a folder that is not in the current folder is
// found on the search path, and still started with a list of arguments.
TEST_F(FileShellKindsTest, BareProgramNamesAreFoundOnTheSearchPath) {
    // The search path holds only "bin", and "work" is the current folder. "local" exists in both,
    // and the expected start shows the one in "work" is chosen. "notes" is on the path but not
    // executable, and a name with a folder part is not looked up, so both give result 2 with no
    // launcher call.
    const std::vector<TShellCase> cases = {
        {{"execute a program on the path", "ShellExecute",
          {C("open"), C("mytool"), C("-c \"touch x;y\""), C("%T/src"), Omit, I(0)}, {{5, "i:42"}}},
         {"start %T/bin/mytool [-c][touch x;y] in %T/src"}},
        {{"open a program on the path", "Open", {C("mytool")}}, {"start %T/bin/mytool  in "}},
        {{"the current folder comes first", "ShellExecute",
          {C("open"), C("local"), Omit, Omit, Omit, I(0)}, {{5, "i:42"}}},
         {"start %T/work/local  in "}},
        {{"a name on the path that is no program", "ShellExecute",
          {C("open"), C("notes"), Omit, Omit, Omit, I(0)}, {{5, "i:2"}}},
         {}},
        {{"a name with a folder part is not looked up", "ShellExecute",
          {C("open"), C("sub/mytool"), Omit, Omit, Omit, I(0)}, {{5, "i:2"}}},
         {}},
        {{"a name found nowhere", "ShellExecute", {C("open"), C("nosuch"), Omit, Omit, Omit, I(0)}, {{5, "i:2"}}},
         {}},
    };
    for (const TShellCase& c : cases) {
        SCOPED_TRACE(c.call.label);
        TFolderTree tree;
        ASSERT_TRUE(tree.dir.isValid());
        tree.Fill();
        // Added after Fill, so "bin" and "work" exist before the search path and the current
        // folder point at them.
        for (const TEntry& e : std::initializer_list<TEntry>{
                 {"bin/mytool", "<exe>"}, {"bin/local", "<exe>"}, {"bin/notes", "text"}, {"work/local", "<exe>"}})
            tree.Make(e);
        // Lives until the end of this iteration, so the search path and the current folder are
        // restored before the next case changes them again.
        const TProcessSetting path("PATH", tree.Path(QStringLiteral("bin")), tree.Path(QStringLiteral("work")));
        TRecordingLauncher launcher;
        // The launcher only records requests; no program from "bin" or "work" is actually run.
        ILauncher* old = SetLauncher(&launcher);
        RunCall(mkShell, c.call, tree, c.mode, c.web);
        SetLauncher(old == &launcher ? nullptr : old);
        QStringList expected;
        for (const QString& line : c.calls) expected << tree.Expand(line);
        EXPECT_EQ(launcher.calls, expected);
    }
}

// The application's launcher starts a program found on the search path, with
// its parameters as separate arguments, in the folder given.
TEST_F(FileShellKindsTest, QtLauncherStartsAProgramFromTheSearchPath) {
    TFolderTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    // With no launcher installed, the call goes to the application's own launcher, which really
    // starts the program.
    SetLauncher(nullptr);
    // "sh" is a bare name found through the search path; its parameters split into "-c" and "touch
    // started", so the shell runs touch inside the temporary folder given as the Directory.
    TMethodArgs args = {Raw(QStringLiteral("open")), Raw(QStringLiteral("sh")),
                        Raw(QStringLiteral("-c \"touch started\"")), Raw(tree.dir.path()), Raw(QStringLiteral("~")),
                        NewVariable("r", vtInteger)};
    ExecuteMethod(mkShell, QStringLiteral("ShellExecute"), args, 6, false);
    // Stops here if the start was not reported, rather than waiting for a file that will never
    // appear.
    ASSERT_EQ(args[5]->IntValue, 42);
    // The program runs on its own, so the test polls every 10 ms for up to 10,000 ms before
    // checking for the file.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(tree.Path(QStringLiteral("started"))) && !deadline.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(tree.Path(QStringLiteral("started"))));
}

// The application's launcher answers the look-ups without starting anything.
TEST_F(FileShellKindsTest, QtLauncherLookUps) {
    // Needs the common tree for "tool.sh", the executable file the look-ups should find.
    TFolderTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    tree.Fill();
    SetLauncher(nullptr);
    // An executable file given with its full path is answered with that same path.
    TMethodArgs args = {Raw(tree.Path(QStringLiteral("tool.sh"))), Raw(QStringLiteral("~")), NewVariable("r", vtString)};
    ExecuteMethod(mkShell, QStringLiteral("FindExecutable"), args, 3, false);
    EXPECT_EQ(args[2]->StringValue, tree.Path(QStringLiteral("tool.sh")));
    // A bare name with a folder is looked up in that folder and answered with the full path.
    args = {Raw(QStringLiteral("tool.sh")), Raw(tree.dir.path()), NewVariable("r", vtString)};
    ExecuteMethod(mkShell, QStringLiteral("FindExecutable"), args, 3, false);
    EXPECT_EQ(args[2]->StringValue, tree.Path(QStringLiteral("tool.sh")));
    // For a missing file the vtNil result variable keeps its type.
    args = {Raw(tree.Path(QStringLiteral("none.txt"))), Raw(QStringLiteral("~")), NewVariable("r", vtNil)};
    ExecuteMethod(mkShell, QStringLiteral("FindExecutable"), args, 3, false);
    EXPECT_EQ(args[2]->VarType, vtNil);
    args = {Raw(QStringLiteral("No window has this title")), NewVariable("h", vtInteger)};
    // Starts at 9, so the expected 0 shows FindWindow wrote the result rather than leaving the
    // variable alone.
    args[1]->IntValue = 9;
    ExecuteMethod(mkShell, QStringLiteral("FindWindow"), args, 2, false);
    EXPECT_EQ(args[1]->IntValue, 0);
}

} // namespace
