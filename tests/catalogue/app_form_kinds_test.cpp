/*
 * Exercises the App and Form method kinds run through ExecuteMethod, using a host and a page form
 * that record every request they receive into one shared log. The fixture puts three page forms,
 * Main, Splash and Back, into the project in that order, so their indices 0, 1 and 2 appear in the
 * logged requests, and installs a host that hands out the fixture's own page objects. Each table
 * case clears the log, runs one method with freshly built slots under desktop, designer or web
 * settings, then compares the ordered requests, any error message and the slots afterwards.
 */
#include "catalogue/host.h"
#include "model/globals.h"
#include "tests/catalogue/method_table.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

// A page form that records what the Form kind and the web branches of App
// ask of it.
class TRecordingPage : public QObject, public ICataloguePage {
public:
    // Holds the log by reference, so the log must outlive the page; in the fixture it is declared
    // first and therefore built first.
    explicit TRecordingPage(QStringList& log) : log_(log) {}
    // Answers with the public caption field that SetPageCaption updates, so a SetCaption followed
    // by GetCaption round-trips through it.
    QString PageCaption() const override { return caption; }
    void SetPageCaption(const QString& c) override {
        caption = c;
        // Each request appends one line; tables compare the whole list in order, so any extra or
        // missing request fails a case.
        log_ << QStringLiteral("caption ") + c;
    }
    void ClosePage() override { log_ << QStringLiteral("close"); }
    void ShowPage(int pageIndex, bool asSub) override {
        log_ << QStringLiteral("show %1 %2").arg(pageIndex).arg(asSub ? "sub" : "plain");
    }
    // The flag is logged as a number, so CanClose false appears as "canclose 0".
    void SetCanClose(bool canClose) override { log_ << QStringLiteral("canclose %1").arg(canClose); }
    bool CallCustomMethod(const QString& name) override {
        log_ << QStringLiteral("method ") + name;
        // Reports success for any name; only the logged line shows which method was asked for.
        return true;
    }
    void SetPageVisible(bool visible) override { log_ << QStringLiteral("visible %1").arg(visible); }
    void EndSession() override { log_ << QStringLiteral("end session"); }
    // Starts as "Start"; RunHostTable resets it before every case so GetCaption expectations do
    // not depend on earlier SetCaption cases.
    QString caption = QStringLiteral("Start");

private:
    QStringList& log_;
};

// A player that records the pages it is asked to open.
class TRecordingHost : public ICatalogueHost {
public:
    // The three page pointers are not owned; opened may be null to model a player that hands out
    // no form, as ShowFormHandsOutTheNewPageForm does.
    TRecordingHost(QStringList& log, QObject* opened, QObject* main, QObject* calling)
        : log_(log), opened_(opened), main_(main), calling_(calling) {}
    QObject* CallingPage() override { return calling_; }
    QObject* MainPage() override { return main_; }
    QObject* OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) override {
        // Logs the page index, mode, any-key flag and close delay; with the fixture's forms, index
        // 0 is Main, 1 Splash and 2 Back, so ShowModal of Main logs "open 0 mode 1 anykey 0 after
        // 1".
        log_ << QStringLiteral("open %1 mode %2 anykey %3 after %4").arg(pageIndex).arg(mode).arg(anyKeyClose).arg(closeAfterMs);
        // Every open answers with the same object, which ShowForm then stores into its instance
        // slot.
        return opened_;
    }
    // Only the release is logged, not which page; modal and splash cases expect it right after
    // their open, ShowForm and ShowBackground cases do not.
    void ReleasePage(QObject* page) override { log_ << QStringLiteral("release"); }
    void MinimizeApplication() override { log_ << QStringLiteral("minimize"); }
    void RestoreApplication() override { log_ << QStringLiteral("restore"); }

private:
    QStringList& log_;
    QObject* opened_;
    QObject* main_;
    QObject* calling_;
};

// Wraps a live object in a pointer variable, the receiver slot every Form method takes first.
PVariable ObjectVar(QObject* object, const QString& name = QStringLiteral("o")) {
    auto v = Var(name, vtPointer);
    v->PointerValue = QPointer<QObject>(object);
    return v;
}

class AppFormKinds : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // ExeDir and ProjectFileName are process-wide and AppAnswersProgramFacts overwrites them,
        // so they are saved here and put back in TearDown.
        savedExeDir_ = ExeDir;
        savedProjectFile_ = ProjectFileName;
        // Exit sets TerminateFlag, so each test starts and ends with it cleared.
        TerminateFlag = false;
        // Pushed in this order so Main, Splash and Back sit at indices 0, 1 and 2, the numbers the
        // host logs.
        for (const char* name : {"Main", "Splash", "Back"}) {
            auto page = std::make_unique<TFormData>();
            page->FormName = QString::fromLatin1(name);
            Project.Forms.push_back(std::move(page));
        }
        // Installs a fresh host per test; it logs into the fixture's log and hands out the
        // fixture's pages.
        SetCatalogueHost(std::make_unique<TRecordingHost>(log, &opened, &mainPage, &callingPage));
    }
    void TearDown() override {
        // The forms are added per test, so clearing them keeps the next SetUp from doubling the
        // list.
        Project.Forms.clear();
        TerminateFlag = false;
        ExeDir = savedExeDir_;
        ProjectFileName = savedProjectFile_;
        CatalogueTest::TearDown();
    }

    // One call of a table: the method, its slots, whether it runs in a web
    // player or in the designer, and what the host and the page were asked.
    struct THostCase {
        const char* label;
        int32_t kind;
        const char* method;
        // A factory rather than a value, so each case builds fresh slot variables that earlier
        // cases cannot have changed.
        std::function<TMethodArgs()> args;
        QStringList log = {};               // the requests, in order
        std::vector<TSlotExpect> expected = {};  // slots afterwards
        // nullptr means the case expects no message.
        const char* error = nullptr;
        // Passed to ExecuteMethod as its web flag.
        bool web = false;
        // Sets IsDesigner for this one call only.
        bool designer = false;
    };
    void RunHostTable(const std::vector<THostCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // The log and the caller's caption are shared by every case, so both are reset before
            // each run.
            log.clear();
            callingPage.caption = QStringLiteral("Start");
            IsDesigner = c.designer;
            // The slots are kept after the call so their contents can be checked; the count passed
            // is always the number of slots built.
            TMethodArgs args = c.args();
            const auto error = ErrorOf(
                [&] { ExecuteMethod(c.kind, QString::fromUtf8(c.method), args, static_cast<int>(args.size()), c.web); });
            // Reset before any check, so a failing assertion below cannot leave the next case
            // running as the designer.
            IsDesigner = false;
            if (c.error) { EXPECT_EQ(error.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.error)); }
            else EXPECT_FALSE(error) << error->toStdString();
            EXPECT_EQ(log, c.log);
            for (const auto& e : c.expected) {
                SCOPED_TRACE(testing::Message() << "slot " << e.slot);
                // Stops this case before indexing past the slots it built.
                ASSERT_LT(static_cast<size_t>(e.slot), args.size());
                EXPECT_EQ(args[static_cast<size_t>(e.slot)]->VarType, e.type);
                // SlotText renders a slot as text, such as "raw:~" for an untouched omitted slot.
                EXPECT_EQ(SlotText(args[static_cast<size_t>(e.slot)].get()), QString::fromUtf8(e.value));
            }
        }
    }

    // Shared by the host and the calling page; declared before callingPage because the page binds
    // to it on construction.
    QStringList log;
    // opened is what OpenPage returns and mainPage what MainPage returns; both are plain objects,
    // not page forms, so Form methods given opened do nothing.
    QObject opened, mainPage;
    // The page CallingPage returns; web App cases and all Form cases record their requests through
    // it.
    TRecordingPage callingPage{log};

private:
    QString savedExeDir_, savedProjectFile_;
};

TEST_F(AppFormKinds, AppListsItsMethodsForDesktopAndWeb) {
    // The lists are compared whole and in order, desktop first and then the web subset.
    EXPECT_EQ(MethodNamesOf(mkApp), (QStringList{"ShowModal", "ShowForm", "ShowSplashScreen", "ShowBackground",
                                                  "GetMainForm", "GetAppDir", "GetParamCount", "GetParamStr", "Exit"}));
    EXPECT_EQ(MethodNamesOf(mkApp, true), (QStringList{"ShowModal", "ShowForm", "Exit"}));
}

TEST_F(AppFormKinds, AppRowsOfEachMethod) {
    // Each row string describes one slot of the method; ShowForm loses its instance row on the web
    // and GetAppDir has no rows there.
    const struct {
        const char* method;
        bool web;
        QStringList rows;
    } cases[] = {
        {"ShowModal", false, {"sor:~~FormName"}},
        {"ShowForm", false, {"sor:~~FormName", "o:~~Instance"}},
        {"ShowForm", true, {"sor:~~FormName"}},
        {"ShowSplashScreen", false, {"sor:~~FormName", "io:~~CloseAfter(ms)"}},
        {"ShowBackground", false, {"sor:~~FormName"}},
        {"GetMainForm", false, {"vor:~~MainFormInstance"}},
        {"GetAppDir", false, {"vsor:~~ResultDir(String)"}},
        {"GetAppDir", true, {}},
        {"GetParamCount", false, {"vior:~~ResultCount(Int)"}},
        {"GetParamStr", false, {"ior:~~Index(Int)", "vsor:~~ResultParam(String)"}},
        {"Exit", false, {}},
        {"Minimize", false, {}},
        {"showmodal", false, {}},
    };
    // Minimize and the lowercase showmodal are not in the list and give no rows, though Minimize
    // still runs in AppOpensPagesThroughThePlayer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(MethodRowsOf(mkApp, c.method, c.web), c.rows);
    }
}

TEST_F(AppFormKinds, AppOpensPagesThroughThePlayer) {
    // Fields after the factory are positional: expected requests, expected slots, error text, then
    // the web and designer flags. Page names match in any case (main, MAIN, back) while method
    // names do not (showmodal); a name of no page or an omitted name asks nothing;
    // ShowSplashScreen closes on any key and after 3000 ms unless CloseAfter gives a number, as
    // 500 does.
    RunHostTable({
        {"ShowModal finds Main by main", mkApp, "ShowModal", [] { return TMethodArgs{Raw("main")}; },
         {"open 0 mode 1 anykey 0 after 1", "release"}},
        {"ShowModal finds Main by MAIN", mkApp, "ShowModal", [] { return TMethodArgs{Raw("MAIN")}; },
         {"open 0 mode 1 anykey 0 after 1", "release"}},
        {"ShowModal of a string variable", mkApp, "ShowModal", [] { return TMethodArgs{StrVar("Back")}; },
         {"open 2 mode 1 anykey 0 after 1", "release"}},
        {"a name of no page does nothing", mkApp, "ShowModal", [] { return TMethodArgs{Raw("Nowhere")}; }, {}},
        {"an omitted name does nothing", mkApp, "ShowModal", [] { return TMethodArgs{Omitted()}; }, {}},
        {"a name of the wrong type", mkApp, "ShowForm", [] { return TMethodArgs{IntVarOf(1, "page")}; }, {}, {},
         "Invalid variable type: \"page\"."},
        {"ShowForm in a new window", mkApp, "ShowForm", [] { return TMethodArgs{Raw("Splash")}; },
         {"open 1 mode 0 anykey 0 after 1"}},
        {"ShowForm with an omitted instance", mkApp, "ShowForm", [] { return TMethodArgs{Raw("Splash"), Omitted()}; },
         {"open 1 mode 0 anykey 0 after 1"}, {{1, vtRaw, "raw:~"}}},
        {"ShowSplashScreen closes after 3000 ms by default", mkApp, "ShowSplashScreen",
         [] { return TMethodArgs{Raw("Splash"), Omitted()}; }, {"open 1 mode 1 anykey 1 after 3000", "release"}},
        {"ShowSplashScreen without CloseAfter", mkApp, "ShowSplashScreen", [] { return TMethodArgs{Raw("Splash")}; },
         {"open 1 mode 1 anykey 1 after 3000", "release"}},
        {"ShowSplashScreen with CloseAfter", mkApp, "ShowSplashScreen",
         [] { return TMethodArgs{Raw("Splash"), IntVarOf(500)}; }, {"open 1 mode 1 anykey 1 after 500", "release"}},
        {"a bad CloseAfter constant", mkApp, "ShowSplashScreen", [] { return TMethodArgs{Raw("Splash"), Raw("soon")}; },
         {}, {}, "Invalid integer value: \"soon\"."},
        {"ShowBackground", mkApp, "ShowBackground", [] { return TMethodArgs{Raw("back")}; },
         {"open 2 mode 2 anykey 0 after 0"}},
        {"Minimize", mkApp, "Minimize", [] { return TMethodArgs{}; }, {"minimize"}},
        {"Restore", mkApp, "Restore", [] { return TMethodArgs{}; }, {"restore"}},
        {"names are case-sensitive", mkApp, "showmodal", [] { return TMethodArgs{Raw("Main")}; }, {}},
        // in the designer (a page preview among it) no page opens
        {"designer ShowModal", mkApp, "ShowModal", [] { return TMethodArgs{Raw("Main")}; }, {}, {}, nullptr, false, true},
        {"designer ShowForm", mkApp, "ShowForm", [] { return TMethodArgs{Raw("Main")}; }, {}, {}, nullptr, false, true},
        {"designer ShowSplashScreen", mkApp, "ShowSplashScreen", [] { return TMethodArgs{Raw("Main")}; }, {}, {},
         nullptr, false, true},
        {"designer ShowBackground", mkApp, "ShowBackground", [] { return TMethodArgs{Raw("Main")}; }, {}, {}, nullptr,
         false, true},
        // the web: the calling session's page shows the page
        {"web ShowModal is a sub-page", mkApp, "ShowModal", [] { return TMethodArgs{Raw("Splash")}; }, {"show 1 sub"},
         {}, nullptr, true},
        {"web ShowForm has no history entry", mkApp, "ShowForm", [] { return TMethodArgs{Raw("Splash")}; },
         {"show 1 plain"}, {}, nullptr, true},
        {"web ShowSplashScreen does nothing", mkApp, "ShowSplashScreen", [] { return TMethodArgs{Raw("Splash")}; }, {},
         {}, nullptr, true},
        {"web Exit ends the session", mkApp, "Exit", [] { return TMethodArgs{}; }, {"end session"}, {}, nullptr, true},
    });
}

TEST_F(AppFormKinds, ShowFormHandsOutTheNewPageForm) {
    // The variable starts nil; ShowForm turns it into a pointer to whatever OpenPage returned.
    auto instance = NilVar(QStringLiteral("inst"));
    TMethodArgs args{Raw("Main"), instance};
    // Two slots are passed so the instance slot is written.
    ExecuteMethod(mkApp, QStringLiteral("ShowForm"), args, 2, false);
    ASSERT_EQ(instance->VarType, vtPointer);
    EXPECT_EQ(ReceiverObject(instance.get()), &opened);

    // a player that hands out no form (list syntax) leaves nil in the variable
    QStringList noLog;
    // A host whose OpenPage answers null; the same slots are reused, so the variable enters this
    // call already a pointer.
    SetCatalogueHost(std::make_unique<TRecordingHost>(noLog, nullptr, nullptr, nullptr));
    ExecuteMethod(mkApp, QStringLiteral("ShowForm"), args, 2, false);
    EXPECT_EQ(instance->VarType, vtPointer);
    EXPECT_EQ(ReceiverObject(instance.get()), nullptr);
    // The type stays pointer but no object is held.
    EXPECT_FALSE(IsPointerValueSet(instance->PointerValue));
}

TEST_F(AppFormKinds, GetMainFormGivesTheMainPageAndNilInTheDesigner) {
    auto main = NilVar(QStringLiteral("main"));
    TMethodArgs args{main};
    ExecuteMethod(mkApp, QStringLiteral("GetMainForm"), args, 1, false);
    // On the desktop the slot receives the host's MainPage.
    EXPECT_EQ(ReceiverObject(main.get()), &mainPage);
    IsDesigner = true;
    // In the designer the slot is overwritten with a nil pointer rather than left holding
    // mainPage.
    ExecuteMethod(mkApp, QStringLiteral("GetMainForm"), args, 1, false);
    EXPECT_EQ(main->VarType, vtPointer);
    EXPECT_EQ(ReceiverObject(main.get()), nullptr);
    // on the web it is not run
    IsDesigner = false;
    auto webMain = NilVar(QStringLiteral("main"));
    TMethodArgs webArgs{webMain};
    // On the web the variable is untouched and stays vtNil.
    ExecuteMethod(mkApp, QStringLiteral("GetMainForm"), webArgs, 1, true);
    EXPECT_EQ(webMain->VarType, vtNil);
}

TEST_F(AppFormKinds, AppAnswersProgramFacts) {
    // ExeDir ends with a separator; GetAppDir drops it, giving "/opt/app".
    ExeDir = QStringLiteral("/opt/app/");
    // Used only in the designer case, where GetAppDir gives this file's folder,
    // "/home/me/projects".
    ProjectFileName = QStringLiteral("/home/me/projects/demo.qproj");
    // Parameter expectations come from the running test's own arguments, so they hold however the
    // binary is launched; the count excludes the program, so a bare launch gives 0.
    const QStringList params = QCoreApplication::arguments();
    const QString count = QString::number(params.size() - 1);
    const QByteArray countText = count.toUtf8();
    const QByteArray programPath = QCoreApplication::applicationFilePath().toUtf8();
    // With no parameters the last index is 0, which names the program path, so lastParam falls
    // back to it.
    const QByteArray lastParam = params.size() > 1 ? params.last().toUtf8() : programPath;
    const QByteArray lastIndex = QByteArray::number(params.size() - 1);
    // One past the last index, which must read as an empty string.
    const QByteArray pastIndex = QByteArray::number(params.size());
    // The rows keep constData pointers into the byte arrays above, which stay alive until the test
    // ends. An out-of-range index, past the end or -1, overwrites "old" with an empty string,
    // while an omitted or unreadable index leaves it; with one slot nothing is written, and a raw
    // constant result is skipped without a message.
    RunMethodTable(mkApp, {
        {"GetAppDir of the player, without the trailing separator", "GetAppDir",
         [] { return TMethodArgs{NilVar()}; }, {{0, vtString, "/opt/app"}}},
        {"GetAppDir into a raw constant receives nothing", "GetAppDir", [] { return TMethodArgs{Raw("x")}; },
         {{0, vtRaw, "raw:x"}}},
        {"GetAppDir into an integer variable", "GetAppDir", [] { return TMethodArgs{IntVarOf(1, "dir")}; },
         {{0, vtInteger, "1"}}, "Invalid variable type: \"dir\"."},
        {"GetParamCount", "GetParamCount", [] { return TMethodArgs{NilVar()}; }, {{0, vtInteger, countText.constData()}}},
        {"GetParamStr 0 is the program's path", "GetParamStr", [] { return TMethodArgs{Raw("0"), NilVar()}; },
         {{1, vtString, programPath.constData()}}},
        {"GetParamStr of the last parameter", "GetParamStr",
         [&] { return TMethodArgs{Raw(QString::fromUtf8(lastIndex)), NilVar()}; }, {{1, vtString, lastParam.constData()}}},
        {"GetParamStr past the last parameter", "GetParamStr",
         [&] { return TMethodArgs{Raw(QString::fromUtf8(pastIndex)), StrVar("old")}; }, {{1, vtString, ""}}},
        {"GetParamStr -1 is empty", "GetParamStr", [] { return TMethodArgs{Raw("-1"), StrVar("old")}; },
         {{1, vtString, ""}}},
        {"GetParamStr needs two slots", "GetParamStr", [] { return TMethodArgs{Raw("0")}; }, {{0, vtRaw, "raw:0"}}},
        {"GetParamStr with an omitted index", "GetParamStr", [] { return TMethodArgs{Omitted(), StrVar("old")}; },
         {{1, vtString, "old"}}},
        {"GetParamStr with a bad index", "GetParamStr", [] { return TMethodArgs{Raw("first"), StrVar("old")}; },
         {{1, vtString, "old"}}, "Invalid integer value: \"first\"."},
    });
    // Designer mode changes where GetAppDir looks, so it is set around this single case and
    // cleared before the web case.
    IsDesigner = true;
    RunMethodTable(mkApp, {{"GetAppDir in the designer is the project's folder", "GetAppDir",
                            [] { return TMethodArgs{NilVar()}; }, {{0, vtString, "/home/me/projects"}}}});
    IsDesigner = false;
    // The trailing true runs the table as a web player; GetAppDir leaves the nil slot as it is.
    RunMethodTable(mkApp, {{"GetAppDir does nothing on the web", "GetAppDir", [] { return TMethodArgs{NilVar()}; },
                            {{0, vtNil, "nil"}}}},
                   true);
}

TEST_F(AppFormKinds, ExitRunsWithoutAnyArgument) {
    TMethodArgs none;
    // Exit takes zero slots; on the desktop it only sets TerminateFlag and asks the host for
    // nothing.
    ExecuteMethod(mkApp, QStringLiteral("Exit"), none, 0, false);
    EXPECT_TRUE(TerminateFlag);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(AppFormKinds, FormListsAndRows) {
    // Seven desktop methods; the web keeps the first four in the same order.
    EXPECT_EQ(MethodNamesOf(mkForm), (QStringList{"Close", "SetCaption", "GetCaption", "GoToForm",
                                                   "OnCloseQuery_Set_CanClose", "CallMethod", "SetVisible"}));
    EXPECT_EQ(MethodNamesOf(mkForm, true), (QStringList{"Close", "SetCaption", "GetCaption", "GoToForm"}));
    // Every Form method starts with the same receiver row; GetVisible, though absent from both
    // lists, still yields that row.
    const struct {
        const char* method;
        QStringList rows;
    } cases[] = {
        {"Close", {"vor:~i2~~Form"}},
        {"SetCaption", {"vor:~i2~~Form", "sor:~~FormCaption"}},
        {"GetCaption", {"vor:~i2~~Form", "vsor:~~FormCaption"}},
        {"GoToForm", {"vor:~i2~~Form", "sor:~~FormName"}},
        {"OnCloseQuery_Set_CanClose", {"vor:~i2~~Form", "bor:~~CanClose"}},
        {"CallMethod", {"vor:~i2~~Form", "sor:~~Method"}},
        {"SetVisible", {"vor:~i2~~Form", "bor:~~Visible"}},
        {"GetVisible", {"vor:~i2~~Form"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(MethodRowsOf(mkForm, c.method), c.rows);
    }
}

TEST_F(AppFormKinds, FormMethodsReachThePageForm) {
    QObject* page = &callingPage;
    QObject* other = &opened;
    // Builds slots with a receiver pointing at callingPage first, then the method's own slots.
    const auto on = [page](std::initializer_list<PVariable> rest) {
        TMethodArgs args{ObjectVar(page)};
        args.insert(args.end(), rest);
        return args;
    };
    // Requests reach callingPage only when the first slot points at a page form: a plain object, a
    // nil slot or a missing argument slot asks nothing. GoToForm matches page names in any case
    // and logs the index it shows, and CanClose takes the Boolean words. On the web, Close,
    // SetCaption and GoToForm still reach the page while CanClose, CallMethod and SetVisible ask
    // nothing.
    RunHostTable({
        {"Close", mkForm, "Close", [&] { return on({}); }, {"close"}},
        {"SetCaption", mkForm, "SetCaption", [&] { return on({Raw("Hello")}); }, {"caption Hello"}},
        {"SetCaption omitted changes nothing", mkForm, "SetCaption", [&] { return on({Omitted()}); }, {}},
        {"SetCaption of an integer variable", mkForm, "SetCaption", [&] { return on({IntVarOf(3, "num")}); }, {}, {},
         "Invalid variable type: \"num\"."},
        {"GetCaption", mkForm, "GetCaption", [&] { return on({NilVar()}); }, {}, {{1, vtString, "Start"}}},
        {"GoToForm by name in any case", mkForm, "GoToForm", [&] { return on({Raw("bACK")}); }, {"show 2 plain"}},
        {"GoToForm of no page", mkForm, "GoToForm", [&] { return on({Raw("Nowhere")}); }, {}},
        {"GoToForm in the designer", mkForm, "GoToForm", [&] { return on({Raw("Back")}); }, {}, {}, nullptr, false, true},
        {"OnCloseQuery_Set_CanClose", mkForm, "OnCloseQuery_Set_CanClose", [&] { return on({Raw("false")}); },
         {"canclose 0"}},
        {"CanClose with a bad constant", mkForm, "OnCloseQuery_Set_CanClose", [&] { return on({Raw("no")}); }, {}, {},
         "Invalid integer value: \"no\"."},
        {"CallMethod", mkForm, "CallMethod", [&] { return on({Raw("Refresh")}); }, {"method Refresh"}},
        {"SetVisible", mkForm, "SetVisible", [&] { return on({BoolVarOf(false)}); }, {"visible 0"}},
        {"SetVisible in the designer", mkForm, "SetVisible", [&] { return on({Raw("true")}); }, {}, {}, nullptr, false,
         true},
        {"a receiver that is no page form", mkForm, "SetCaption",
         [&] { return TMethodArgs{ObjectVar(other), Raw("x")}; }, {}},
        {"no receiver", mkForm, "Close", [] { return TMethodArgs{NilVar()}; }, {}},
        {"the receiver alone for a method with an argument", mkForm, "SetCaption", [&] { return on({}); }, {}},
        // the web page form
        {"web Close goes back", mkForm, "Close", [&] { return on({}); }, {"close"}, {}, nullptr, true},
        {"web SetCaption sets the title", mkForm, "SetCaption", [&] { return on({Raw("Title")}); }, {"caption Title"}, {},
         nullptr, true},
        {"web GoToForm", mkForm, "GoToForm", [&] { return on({Raw("splash")}); }, {"show 1 plain"}, {}, nullptr, true},
        {"web CanClose does nothing", mkForm, "OnCloseQuery_Set_CanClose", [&] { return on({Raw("false")}); }, {}, {},
         nullptr, true},
        {"web CallMethod does nothing", mkForm, "CallMethod", [&] { return on({Raw("Refresh")}); }, {}, {}, nullptr,
         true},
        {"web SetVisible does nothing", mkForm, "SetVisible", [&] { return on({Raw("false")}); }, {}, {}, nullptr, true},
    });
}

TEST_F(AppFormKinds, WebGetCaptionGivesTheTitleThatSetCaptionSet) {
    // Sets the web title through the page, then reads it back into a nil slot; the result comes
    // from the page's caption field.
    TMethodArgs set{ObjectVar(&callingPage), Raw("Web title")};
    ExecuteMethod(mkForm, QStringLiteral("SetCaption"), set, 2, true);
    auto caption = NilVar();
    TMethodArgs get{ObjectVar(&callingPage), caption};
    ExecuteMethod(mkForm, QStringLiteral("GetCaption"), get, 2, true);
    EXPECT_EQ(caption->StringValue, QStringLiteral("Web title"));
}

} // namespace
