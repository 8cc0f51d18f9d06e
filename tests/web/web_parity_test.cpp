// The same stored action lists run by the desktop interpreter on a page
// window and by the web page form's executor in a browser session give the
// same variables, texts and messages. Where the web differs by design (a run-
// time error is reported on the desktop and ends the list there, while a web
// session shows nothing and goes on) the case says what each side gives.

#include "catalogue/host.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_entry.h"
#include "model/project_file.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/web/web_fixture.h"
#include "web/catalogue_web_host.h"
#include "web/user_session.h"
#include "web/web_form.h"

namespace {

TZxAction ObjectCall(const char* receiver, const char* method, const char* arguments) {
    TZxAction a = Command(ctCallObjectMethod, QString::fromLatin1(receiver), QString::fromLatin1(method));
    a.Param3 = QString::fromLatin1(arguments);
    return a;
}

TZxAction Branch(const char* flag, std::initializer_list<TZxAction> then, std::initializer_list<TZxAction> otherwise) {
    TZxAction a = Command(ctIfThenElse, QString::fromLatin1(flag), {}, -1);
    a.Actions1 = List(then);
    a.Actions2 = List(otherwise);
    return a;
}

TZxAction Body(TCommandType loop, const char* variable, std::initializer_list<TZxAction> body) {
    TZxAction a = Command(loop, QString::fromLatin1(variable), loop == ctLoop ? QStringLiteral("~") : QString());
    a.Actions1 = List(body);
    return a;
}

TZxActions NamedList(const char* name, std::initializer_list<TZxAction> actions) {
    TZxActions m = List(actions);
    m.StringParam = QString::fromLatin1(name);
    return m;
}

QString Describe(const TVariable* v) {
    if (!v) return QStringLiteral("none");
    switch (v->VarType) {
    case vtInteger: return QString::number(v->IntValue);
    case vtBoolean: return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case vtString: return QLatin1Char('"') + v->StringValue + QLatin1Char('"');
    default: return QStringLiteral("?");
    }
}

struct ParityCase {
    const char* name;
    TActionVector actions;
    const char* desktop;     // the state after the run
    const char* web = nullptr;  // where the web differs by design; else as on the desktop
};

std::vector<ParityCase> ParityCases() {
    const TZxAction after = Message(QStringLiteral("after"));
    return {
        {"variables",
         {Action(ctAssign, QStringLiteral("~Text"), QStringLiteral("hello")),
          Action(ctAdd, QStringLiteral("~~Sum"), QStringLiteral("~Count"), QStringLiteral("4")),
          Action(ctIntToStr, QStringLiteral("~Text"), QStringLiteral("~~Sum"))},
         "Count=3 Text=\"7\" Flag=false Total=0 Sum=7 |"},
        {"branches",
         {Branch("~Flag", {Message(QStringLiteral("yes"))}, {Message(QStringLiteral("no"))}),
          Action(ctAssign, QStringLiteral("~Flag"), QStringLiteral("True")),
          Branch("~Flag", {Message(QStringLiteral("yes"))}, {Message(QStringLiteral("no"))})},
         "Count=3 Text=\"\" Flag=true Total=0 Sum=0 | no | yes"},
        {"loops",
         {Body(ctLoop, "~Count", {Action(ctAdd, QStringLiteral("~Total"), QStringLiteral("~Total"), QStringLiteral("1"))}),
          Action(ctAssign, QStringLiteral("~Flag"), QStringLiteral("True")),
          Body(ctWhileDo, "~Flag",
               {Action(ctAdd, QStringLiteral("~Total"), QStringLiteral("~Total"), QStringLiteral("10")),
                Action(ctAssign, QStringLiteral("~Flag"), QStringLiteral("False"))})},
         "Count=3 Text=\"\" Flag=false Total=13 Sum=0 |"},
        {"custom methods: the page's before the project's, every project list of the name",
         {Command(ctCallCustomMethod, QStringLiteral("Bump")), Command(ctCallCustomMethod, QStringLiteral("Twice")),
          Command(ctCallCustomMethod, QStringLiteral("Nobody"))},
         "Count=3 Text=\"\" Flag=false Total=100 Sum=1 |",
         // a web page runs every project list of the name, the desktop the first
         "Count=3 Text=\"\" Flag=false Total=100 Sum=2 |"},
        {"object methods",
         {ObjectCall("Edit1", "GetText", "Edit1\n~Text"), Message(QStringLiteral("was")),
          ObjectCall("Edit1", "SetText", "Edit1\nchanged"), ObjectCall("Edit1", "GetText", "Edit1\n~Text"),
          ObjectCall("Nobody", "GetText", "Nobody\n~Text")},
         "Count=3 Text=\"changed\" Flag=false Total=0 Sum=0 | was"},
        {"errors: the desktop reports and stops, the web goes on silently",
         {Action(ctAssign, QStringLiteral("~Total"), QStringLiteral("5")),
          Action(ctStrToInt, QStringLiteral("~Total"), QStringLiteral("not a number")), after,
          Action(ctAssign, QStringLiteral("~Total"), QStringLiteral("6"))},
         "Count=3 Text=\"\" Flag=false Total=5 Sum=0 | Variable can not be found: \"not a number\".",
         "Count=3 Text=\"\" Flag=false Total=6 Sum=0 | after"},
    };
}

// Branches on the selection of a list box and custom methods that call
// themselves without end: one conversion of the item index and one message
// on both sides; a web player drops the depth error as it drops every error,
// the designer's web debug server raises it as the desktop does.
struct SharedRuleCase {
    const char* name;
    TActionVector actions;
    const char* desktop;
    const char* web;          // a web player
    const char* debugServer;  // the designer's web debug server
};

TZxAction ItemSelected(const char* index) {
    TZxAction a = Command(ctIfThenElse, QStringLiteral("List1"), QString::fromLatin1(index), 4);
    a.Actions1 = List({Message(QStringLiteral("selected"))});
    a.Actions2 = List({Message(QStringLiteral("not selected"))});
    return a;
}

std::vector<SharedRuleCase> SharedRuleCases() {
    const char* selected = "Count=3 Text=\"\" Flag=false Total=0 Sum=0 | selected";
    const char* notInteger = "Count=3 Text=\"\" Flag=false Total=0 Sum=0 | 'x2' is not a valid integer value";
    const char* tooDeep = "Count=3 Text=\"\" Flag=false Total=0 Sum=0 | Custom method \"Deep\" calls itself too deeply.";
    return {
        {"an item index in decimal", {ItemSelected("2")}, selected, selected, selected},
        {"an item index in hexadecimal", {ItemSelected("$2")}, selected, selected, selected},
        {"an item index that is no integer", {ItemSelected("x2"), Message(QStringLiteral("after"))}, notInteger,
         notInteger, notInteger},
        {"a custom method that calls itself without end", {Command(ctCallCustomMethod, QStringLiteral("Deep"))},
         tooDeep, "Count=3 Text=\"\" Flag=false Total=0 Sum=0 |", tooDeep},
    };
}

// Form1: Edit1 ("typed") and Case<i> per case; page variables ~Count (3),
// ~Text, ~Flag, ~Total; the page's custom method Bump adds 100 to ~Total.
// The project: ~~Sum, its own Bump (never reached from the page) and two
// lists named Twice, each adding 1 to ~~Sum.
class WebParityTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        a.PanelObject->Height = 1000;
        AddWebEdit(a, QStringLiteral("Edit1"), QStringLiteral("typed"));
        const std::vector<ParityCase> cases = ParityCases();
        for (size_t i = 0; i < cases.size(); ++i)
            AddWebButton(a, QStringLiteral("Case%1").arg(i), QStringLiteral("Run"), {}).OnClickActions.Edit().Actions =
                cases[i].actions;
        const std::vector<SharedRuleCase> shared = SharedRuleCases();
        for (size_t i = 0; i < shared.size(); ++i)
            AddWebButton(a, QStringLiteral("Rule%1").arg(i), QStringLiteral("Run"), {}).OnClickActions.Edit().Actions =
                shared[i].actions;
        auto list = std::make_unique<TZxListBoxBlock>();
        list->Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        list->ItemIndex = 2;
        AddObject(a, QStringLiteral("List1"), otListBox, 400, 10, std::move(list));
        auto count = NewVariable(QStringLiteral("Count"), vtInteger);
        count->IntValue = 3;
        a.Variables = {count, NewVariable(QStringLiteral("Text"), vtString), BoolVar(QStringLiteral("Flag"), false),
                       NewVariable(QStringLiteral("Total"), vtInteger)};
        a.CustomMethods.ActionsGroup = {
            NamedList("Bump", {Action(ctAdd, QStringLiteral("~Total"), QStringLiteral("~Total"), QStringLiteral("100"))}),
            NamedList("Deep", {Command(ctCallCustomMethod, QStringLiteral("Deep"))})};
        Project.Variables.push_back(NewVariable(QStringLiteral("Sum"), vtInteger));
        const TZxAction addOne = Action(ctAdd, QStringLiteral("~~Sum"), QStringLiteral("~~Sum"), QStringLiteral("1"));
        Project.CustomMethods.ActionsGroup = {
            NamedList("Bump", {Action(ctAssign, QStringLiteral("~~Sum"), QStringLiteral("-1"))}),
            NamedList("Twice", {addOne}), NamedList("Twice", {addOne})};
        // the project file both sides read, without a server
        ASSERT_TRUE(pages[0]->StoreFormData(Project.Forms[0].get()));
        file = dir.filePath(QStringLiteral("parity.zqm"));
        ASSERT_TRUE(WriteProjectFile(file, {}));
        ProjectFileName = file;
    }

    template <typename TFind>
    static QString State(TFind variable, const TVariable* sum, const QStringList& messages) {
        QString s;
        for (const char* name : {"Count", "Text", "Flag", "Total"})
            s += QString::fromLatin1(name) + QStringLiteral("=") + Describe(variable(QStringLiteral("~") + QString::fromLatin1(name))) +
                 QStringLiteral(" ");
        s += QStringLiteral("Sum=") + Describe(sum) + QStringLiteral(" |");
        for (const QString& m : messages) s += QStringLiteral(" ") + m + QStringLiteral(" |");
        if (s.endsWith(QStringLiteral(" |")) && !messages.isEmpty()) s.chop(2);
        return s;
    }

    // Clicks the button on the page in a desktop player, the project's
    // variables as stored: the state after.
    QString RunOnTheDesktop(const QString& button) {
        EXPECT_TRUE(ReadProjectFile(file));
        Project.ApplicationType = atNormal;
        IsDesigner = false;
        TZentrixForm form;
        EXPECT_TRUE(form.LoadPage(0));
        TZxObject* record = form.GetZxObjectFromName(button);
        EXPECT_NE(record, nullptr);
        if (!record) return {};
        const size_t shownBefore = TestDialogs().Shown().size();
        TZxActions* list = record->OnClickActions.Made();
        RunActionsFromEvent(list, &form, &list->Variables);
        QStringList boxes;
        for (size_t b = shownBefore; b < TestDialogs().Shown().size(); ++b) boxes << TestDialogs().Shown()[b].Text;
        const TVariable* sum = nullptr;
        for (const PVariable& v : Project.Variables)
            if (v->VarName == QLatin1String("Sum")) sum = v.get();
        return State([&](const QString& name) { return form.GetVariable(name).get(); }, sum, boxes);
    }

    // Clicks the button in a new web session of the file, in a web player or
    // in the designer's debug server; what the click raises is shown in the
    // browser, as the server shows it.
    QString RunOnTheWeb(const QString& button, bool debugServer) {
        EXPECT_TRUE(ReadProjectFile(file));
        Project.ApplicationType = atWebStandAlone;
        IsDesigner = debugServer;
        SetCatalogueHost(std::make_unique<TWebCatalogueHost>());
        QString web;
        {
            TWebUserSession session;
            TCurrentSessionScope scope(&session);
            TWebForm& form = *session.WebForm;
            TWebControl* twin = form.ControlOf(form.GetZxObjectFromName(button));
            EXPECT_NE(twin, nullptr);
            try {
                if (twin) form.WebObjectClick(twin->Tag);
            } catch (const std::exception& e) {
                session.ShowMessage(QString::fromUtf8(e.what()));
            }
            web = State([&](const QString& name) { return form.GetVariable(name).get(); },
                        session.GetGlobalVariable(QStringLiteral("~~Sum")).get(), session.PendingMessages);
        }
        SetCatalogueHost(nullptr);
        IsDesigner = false;
        return web;
    }

    QString file;
};

TEST_F(WebParityTest, TheDesktopAndTheWebGiveTheSameResults) {
    const std::vector<ParityCase> cases = ParityCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const ParityCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString button = QStringLiteral("Case%1").arg(i);

        EXPECT_EQ(RunOnTheDesktop(button).toStdString(), c.desktop);
        EXPECT_EQ(RunOnTheWeb(button, false).toStdString(), c.web ? c.web : c.desktop);
    }
}

TEST_F(WebParityTest, ConditionsAndCustomMethodsFollowOneRule) {
    const std::vector<SharedRuleCase> cases = SharedRuleCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const SharedRuleCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString button = QStringLiteral("Rule%1").arg(i);
        EXPECT_EQ(RunOnTheDesktop(button).toStdString(), c.desktop);
        EXPECT_EQ(RunOnTheWeb(button, false).toStdString(), c.web);
        EXPECT_EQ(RunOnTheWeb(button, true).toStdString(), c.debugServer);
    }
}

}  // namespace
