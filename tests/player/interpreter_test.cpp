#include "catalogue/method_kinds.h"
#include "player/interpreter.h"
#include "model/block_io.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"
#include "model/action_error.h"
#include "model/action_records.h"
#include "model/kinds/choice.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/support/box_hook_dialogs.h"
#include "tests/support/page_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>


class Interpreter : public InterpreterTest {};

TEST_F(Interpreter, ExitStopsTheListAndEveryLaterList) {
    TZxActions list = List({Message("one"), Command(ctExit), Message("two")});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(BoxTexts(), QStringList{"one"});
    TZxActions later = List({Message("later")});
    RunActions(&later, &page, nullptr, &later.Variables);
    EXPECT_EQ(BoxTexts(), QStringList{"one"});

    // an exit inside a nested branch stops the enclosing list too
    TerminateFlag = false;
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    list.Variables.ArrayValue.push_back(BoolVar("b", true));
    TZxAction branch = Command(ctIfThenElse, "~b", {}, -1);
    branch.Actions1 = List({Command(ctExit)});
    TZxActions outer = List({branch, Message("after")});
    RunActions(&outer, &page, nullptr, &list.Variables);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(Interpreter, BranchesByVariableAndByMessageAnswer) {
    TZxActions list;
    list.Variables.ArrayValue.push_back(BoolVar("yes", true));
    list.Variables.ArrayValue.push_back(NewVariable("int", vtInteger));
    auto branch = [](const QString& var) {
        TZxAction a = Command(ctIfThenElse, var, {}, -1);
        a.Actions1 = List({Message("then " + var)});
        a.Actions2 = List({Message("else " + var)});
        return a;
    };
    list.Actions = {branch("~yes"), branch("~int"), branch("~missing")};
    TZxAction empty = Command(ctIfThenElse, "~missing", {}, -1);  // both branches empty: nothing
    list.Actions.push_back(empty);
    TZxAction ask = Message("Save?", 3);
    ask.Actions1 = List({Message("saved")});
    ask.Actions2 = List({Message("not saved")});
    list.Actions.push_back(ask);
    TZxAction info = Message("Info", 1);
    info.Actions1 = List({Message("never")});
    list.Actions.push_back(info);

    TestDialogs().Reset();
    TestDialogs().Expect("Caption", "then ~yes");
    TestDialogs().Expect("Caption", "Save?", mrNo);
    TestDialogs().Expect("Caption", "not saved");
    TestDialogs().Expect("Caption", "Info");
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(TestDialogs().Shown().size(), 4u);
}

TEST_F(Interpreter, LoopsReadTheirCountOnceAndStopOnTheirEndVariable) {
    auto count = NewVariable("n", vtInteger);
    auto stop = BoolVar("stop", false);
    Project.Variables = {count, stop, NewVariable("i", vtInteger)};
    struct Case {
        int n;
        QString endVariable;
        int expected;
    } cases[] = {{3, {}, 3}, {0, {}, 0}, {-2, {}, 0}, {3, "~~i", 3}, {3, "~", 3}};
    for (const Case& c : cases) {
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        count->IntValue = c.n;
        TZxAction loop = Command(ctLoop, "~~n", c.endVariable);
        loop.Actions1 = List({Message("pass")});
        TZxActions list = List({loop});
        RunActions(&list, nullptr, nullptr, &list.Variables);
        EXPECT_EQ(TestDialogs().Shown().size(), size_t(c.expected)) << c.n << " " << c.endVariable.toStdString();
    }

    // the end variable set in the first pass ends the loop after it
    count->IntValue = 5;
    stop->SetBool(false);
    TZxAction loop = Command(ctLoop, "~~n", "~~stop");
    loop.Actions1 = List({Message("pass"), Command(ctAssign, "~~stop", "true")});
    TZxActions list = List({loop});
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

TEST_F(Interpreter, WhileRunsUntilTheBodyChangesItsVariable) {
    auto done = BoolVar("done", false);
    auto k = IntVar("k", 0);
    Project.Variables = {done, k};
    // while not done: k := k + 1; done := k >= 3
    TZxAction whileNot = Command(ctWhileDo, "~~done", {}, 1);
    TZxAction add = Command(ctAdd, "~~k", "~~k");
    add.Param3 = "1";
    TZxAction test = Command(ctGreaterOrEqu, "~~done", "~~k");
    test.Param3 = "3";
    whileNot.Actions1 = List({Message("pass"), add, test});
    TZxActions list = List({whileNot});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(k->IntValue, 3);
    EXPECT_EQ(TestDialogs().Shown().size(), 3u);

    // a body that exits ends the loop
    done->SetBool(false);
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    whileNot.Actions1 = List({Message("pass"), Command(ctExit)});
    list = List({whileNot});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

TEST_F(Interpreter, CustomMethodsPageBeforeProjectFirstOfANameAndSyntax) {
    auto method = [](const QString& name, const QString& text) {
        TZxActions m = List({Message(text)});
        m.StringParam = name;
        return m;
    };
    Project.CustomMethods.ActionsGroup = {method("Init", "project first"), method("Init", "project second"),
                                          method("Only", "project only")};
    page.CustomMethods.ActionsGroup = {method("Only", "page only")};
    TZxActions list = List({Command(ctCallCustomMethod, "Init"), Command(ctCallCustomMethod, "Only"),
                            Command(ctCallCustomMethod, "INIT"), Command(ctCallCustomMethod, "Unknown")});
    RunActions(&list, &page, nullptr, &list.Variables);
    EXPECT_EQ(BoxTexts(), (QStringList{"project first", "page only"}));

    TestDialogs().Reset();
    TestDialogs().AllowAny();
    RunActions(&list, nullptr, nullptr, &list.Variables);  // without a page: the project's
    EXPECT_EQ(BoxTexts(), (QStringList{"project first", "project only"}));

    TestDialogs().Reset();
    TestDialogs().AllowAny();
    Project.AppScriptType = apstScript;
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(BoxTexts(), (QStringList{"project first", "project only", "project first"}));
}

TEST_F(Interpreter, SelfCallingMethodEndsWithOneErrorInsteadOfACrash) {
    TZxActions recurse = List({Command(ctCallCustomMethod, "Again")});
    recurse.StringParam = QStringLiteral("Again");
    Project.CustomMethods.ActionsGroup = {recurse};
    TZxActions start = List({Command(ctCallCustomMethod, "Again"), Message("not reached")});
    TestDialogs().Reset();
    TestDialogs().Expect("Error", "Custom method \"Again\" calls itself too deeply.");
    EXPECT_FALSE(RunActionsFromEvent(&start, nullptr, &start.Variables));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

namespace {
// Runs body as a loop of the given passes and, after setUp again, as the same
// actions one after another, both on form; gives what state says after each.
std::pair<QString, QString> LoopedAndUnrolled(const std::vector<TZxAction>& body, int passes, TPageFormBase* form,
                                              const std::function<void()>& setUp,
                                              const std::function<QString()>& state) {
    setUp();
    Project.Variables.push_back(IntVar("passes", passes));
    TZxAction loop = Command(ctLoop, "~~passes");
    loop.Actions1.Edit().Actions.assign(body.begin(), body.end());
    TZxActions looped = List({loop});
    RunActions(&looped, form, nullptr, &looped.Variables);
    Project.Variables.pop_back();
    const QString afterLoop = state();

    setUp();
    TZxActions unrolled;
    for (int pass = 0; pass < passes; ++pass) unrolled.Actions.insert(unrolled.Actions.end(), body.begin(), body.end());
    RunActions(&unrolled, form, nullptr, &unrolled.Variables);
    return {afterLoop, state()};
}

// A custom method that adds one to a project variable.
TZxActions CountingMethod(const QString& name, const QString& variable) {
    TZxActions m = List({Action(ctAdd, "~~" + variable, "~~" + variable, "1")});
    m.StringParam = name;
    return m;
}
} // namespace

// A call action remembers where its name led (page, then project); every
// change to either group of methods between two runs of the same call is
// seen. The methods change values only, so the calls after a loop's first
// take what was remembered.
TEST_F(Interpreter, ARepeatedCallFollowsRenamedAddedAndRemovedMethods) {
    Project.Variables = {IntVar("n", 2), IntVar("p1", 0), IntVar("p2", 0), IntVar("p3", 0), IntVar("g", 0)};
    Project.CustomMethods.ActionsGroup = {CountingMethod("Step", "p1"), CountingMethod("Step", "p2")};
    page.CustomMethods.ActionsGroup = {CountingMethod("Other", "g")};
    TZxAction loop = Command(ctLoop, "~~n");
    loop.Actions1 = List({Command(ctCallCustomMethod, "Step"), Action(ctAdd, "~calls", "~calls", "1")});
    TZxActions list = List({loop});
    list.Variables.ArrayValue = {IntVar("calls", 0)};
    auto& projectMethods = Project.CustomMethods.ActionsGroup;
    auto& pageMethods = page.CustomMethods.ActionsGroup;
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* counted;
    } steps[] = {
        {"none", [] {}, "p1"},
        {"the first renamed in place", [&] { projectMethods[0].StringParam[0] = u's'; }, "p2"},
        {"a page method added", [&] { pageMethods.push_back(CountingMethod("Step", "g")); }, "g"},
        {"the page method renamed", [&] { pageMethods[1].StringParam = QStringLiteral("Later"); }, "p2"},
        {"a project method put first",
         [&] { projectMethods.insert(projectMethods.begin(), CountingMethod("Step", "p3")); }, "p3"},
        {"the page's methods removed, one of the name left", [&] {
             pageMethods.clear();
             pageMethods.push_back(CountingMethod("Step", "g"));
         }, "g"},
        {"every method removed", [&] {
             pageMethods.clear();
             projectMethods.clear();
         }, nullptr},
    };
    int calls = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        std::map<QString, int> before;
        for (const auto& v : Project.Variables) before[v->VarName] = v->IntValue;
        RunActions(&list, &page, nullptr, &list.Variables);
        calls += 2;
        EXPECT_EQ(list.Variables.ArrayValue[0]->IntValue, calls);
        for (const auto& v : Project.Variables) {
            if (v->VarName == QStringLiteral("n")) continue;
            EXPECT_EQ(v->IntValue - before[v->VarName], step.counted && v->VarName == step.counted ? 2 : 0)
                << v->VarName.toStdString();
        }
    }
}

// A method that renames itself and puts a new project method first (the
// project's group reallocated) while it runs: the next pass of the same call
// runs the new method.
TEST_F(Interpreter, ACallSeesTheMethodsItsOwnMethodChanged) {
    Project.Variables = {IntVar("n", 3), IntVar("g", 0), IntVar("p", 0), IntVar("q", 0)};
    Project.CustomMethods.ActionsGroup = {CountingMethod("Step", "p")};
    TZxActions changing = CountingMethod("Step", "g");
    changing.Actions.push_back(Message("change"));
    page.CustomMethods.ActionsGroup = {changing};
    TZxAction loop = Command(ctLoop, "~~n");
    loop.Actions1 = List({Command(ctCallCustomMethod, "Step")});
    TZxActions list = List({loop});
    struct TRestore {
        std::unique_ptr<IDialogService> previous;
        ~TRestore() { SetDialogService(std::move(previous)); }
    } restore{SetDialogService(std::make_unique<BoxHookDialogs>([&] {
        page.CustomMethods.ActionsGroup[0].StringParam = QStringLiteral("Done");
        auto& project = Project.CustomMethods.ActionsGroup;
        project.shrink_to_fit();
        project.insert(project.begin(), CountingMethod("Step", "q"));
    }))};
    RunActions(&list, &page, nullptr, &list.Variables);
    EXPECT_EQ(Project.Variables[1]->IntValue, 1);
    EXPECT_EQ(Project.Variables[2]->IntValue, 0);
    EXPECT_EQ(Project.Variables[3]->IntValue, 2);
}

// A method whose command renames a variable (a nil variable takes over
// another's name) changes more than values: the calling loop's next pass
// looks its names up again and finds the renamed variable first.
TEST_F(Interpreter, ACallerLooksItsNamesUpAgainAfterAMethodRenamedAVariable) {
    Project.Variables = {NewVariable("x", vtNil), IntVar("b", 5), IntVar("r", 0), BoolVar("once", true),
                         IntVar("n", 2)};
    TZxAction once = Command(ctIfThenElse, "~~once", {}, -1);
    once.Actions1 = List({Action(ctAssign, "~~x", "~~b"), Action(ctAssign, "~~b", "1000"),
                          Action(ctAssign, "~~once", "false")});
    TZxActions rename = List({once});
    rename.StringParam = QStringLiteral("Rename");
    Project.CustomMethods.ActionsGroup = {rename};
    TZxAction loop = Command(ctLoop, "~~n");
    loop.Actions1 = List({Action(ctAdd, "~~r", "~~b", "0"), Command(ctCallCustomMethod, "Rename")});
    TZxActions list = List({loop});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(Project.Variables[0]->VarName, QStringLiteral("b"));
    EXPECT_EQ(Project.Variables[0]->IntValue, 1000);
    EXPECT_EQ(Project.Variables[2]->IntValue, 1000);
}

// A loop that calls methods made of integer, text and order commands, one
// with a local variable of its own, gives pass for pass what the same calls
// give one by one, from a page (whose method of a name comes first) and
// without one; also where a called method joins two texts into a third, where
// it or another action of the body goes the general way, and where a called
// method is missing.
TEST_F(Interpreter, ALoopsCallsOfMethodsOfInlineCommandsGiveWhatTheCallsGiveOneByOne) {
    const auto method = [](const char* name, std::initializer_list<TZxAction> actions) {
        TZxActions m = List(actions);
        m.StringParam = QString::fromLatin1(name);
        return m;
    };
    const auto setUp = [&] {
        auto t = NewVariable("t", vtString), u = NewVariable("u", vtString), f = NewVariable("f", vtFloat);
        t->StringValue = QStringLiteral("a");
        f->FloatValue = 1.5;
        Project.Variables = {IntVar("i", 0), IntVar("n", 1), t, u, BoolVar("b", false), f};
        TZxActions step = method("Step", {Action(ctAdd, "~~i", "~~i", "~k"), Action(ctAdd, "~k", "~k", "3"),
                                          Action(ctAdd, "~~t", "~~t", "x"), Action(ctLess, "~~b", "~~i", "20")});
        step.Variables.ArrayValue = {IntVar("k", 1)};
        Project.CustomMethods.ActionsGroup = {
            step, method("Twice", {Action(ctMul, "~~n", "~~n", "-2")}),
            method("Halve", {Action(ctAdd, "~~i", "~~i", "1"), Action(ctDiv, "~~f", "~~f", "2")}),
            method("Join", {Action(ctAdd, "~~u", "~~t", "-")})};
        page.CustomMethods.ActionsGroup = {method("Twice", {Action(ctAdd, "~~n", "~~n", "5")})};
    };
    const auto state = [] {
        QStringList values;
        for (const PVariable& v : Project.Variables)
            values << QStringLiteral("%1:%2:%3:%4").arg(v->VarName).arg(v->IntValue).arg(v->FloatValue).arg(v->StringValue);
        values << QString::number(Project.CustomMethods.ActionsGroup[0].Variables.ArrayValue[0]->IntValue);
        return values.join(u' ');
    };
    const auto call = [](const char* name) { return Command(ctCallCustomMethod, name); };
    const std::vector<std::vector<TZxAction>> bodies = {
        {call("Step"), call("Twice")},
        {call("Twice"), Action(ctAdd, "~~i", "~~i", "~~n"), call("Step")},
        {call("Step"), call("Halve")},
        {call("Step"), call("Join")},
        {call("Step"), Action(ctDiv, "~~f", "~~f", "2")},
        {call("Step"), call("Missing"), Action(ctAdd, "~~i", "~~i", "1")},
    };
    for (TPageFormBase* form : {static_cast<TPageFormBase*>(nullptr), static_cast<TPageFormBase*>(&page)}) {
        for (size_t k = 0; k < bodies.size(); ++k) {
            const auto [looped, unrolled] = LoopedAndUnrolled(bodies[k], 5, form, setUp, state);
            EXPECT_EQ(looped, unrolled) << "body " << k << (form ? " on the page" : "");
        }
    }
}

// A loop of a conversion, calls of the String object's methods (variables,
// a constant and an omitted argument among their lines) and a branch on a
// Boolean variable gives, pass by pass, what each action gives on its own; a
// text the conversion replaces stays in the variable that shared it.
TEST_F(Interpreter, ALoopOfConversionsStringMethodsAndBranchesGivesWhatEachActionGives) {
    const auto call = [](const char* method, const char* lines) {
        TZxAction a = Command(ctCallMethod, {}, QString::fromLatin1(method), mkString);
        a.Param3 = QString::fromLatin1(lines);
        return a;
    };
    TZxAction branch = Command(ctIfThenElse, "~~big", {}, -1);
    branch.Actions1.Edit().Actions = {Action(ctAdd, "~~c", "~~c", "1")};
    branch.Actions2.Edit().Actions = {Action(ctAdd, "~~c", "~~c", "100")};
    const std::vector<TZxAction> body = {Action(ctAdd, "~~i", "~~i", "1"),
                                         Action(ctAssign, "~~u", "~~t"),
                                         Action(ctIntToStr, "~~t", "~~i"),
                                         Action(ctIntToStr, "~~e", "~~k"),
                                         call("Length", "~~k\n~~t"),
                                         call("Length", "~~c\n~"),
                                         call("Pos", "~~q\nC\n~~s"),
                                         Action(ctGreater, "~~big", "~~k", "1"),
                                         branch};
    for (TPageFormBase* form : {static_cast<TPageFormBase*>(nullptr), static_cast<TPageFormBase*>(&page)}) {
        auto t = NewVariable("t", vtString), u = NewVariable("u", vtString), s = NewVariable("s", vtString);
        auto e = NewVariable("e", vtNil);
        s->StringValue = QStringLiteral("abCd");
        auto i = IntVar("i", -3), k = IntVar("k", 0), q = IntVar("q", 0), c = IntVar("c", 0);
        Project.Variables = {i, t, u, e, k, q, s, c, BoolVar("big", false), IntVar("n", 5)};
        TZxAction loop = Command(ctLoop, "~~n");
        loop.Actions1.Edit().Actions.assign(body.begin(), body.end());
        TZxActions list = List({loop});
        RunActions(&list, form, nullptr, &list.Variables);
        const char* where = form ? "on the page" : "without a page";
        // passes -2, -1, 0, 1, 2: two texts of two characters, three of one
        EXPECT_EQ(t->StringValue, QStringLiteral("2")) << where;
        EXPECT_EQ(e->VarType, vtString) << where;
        EXPECT_EQ(e->StringValue, QStringLiteral("1")) << where;
        EXPECT_EQ(u->StringValue, QStringLiteral("1")) << where;
        EXPECT_EQ(k->IntValue, 1) << where;
        EXPECT_EQ(q->IntValue, 3) << where;
        EXPECT_EQ(c->IntValue, 302) << where;
        EXPECT_EQ(i->IntValue, 2) << where;
    }

    // an arm that runs a general command: the rest of the pass goes the general way
    TZxAction mixed = Command(ctIfThenElse, "~~big", {}, -1);
    mixed.Actions1.Edit().Actions = {Action(ctAdd, "~~c", "~~c", "1")};
    mixed.Actions2.Edit().Actions = {Action(ctDiv, "~~f", "~~f", "2"), Action(ctIntToStr, "~~t", "~~c")};
    const std::vector<TZxAction> general = {Action(ctAdd, "~~i", "~~i", "1"), mixed, call("Length", "~~k\n~~t"),
                                            Action(ctGreater, "~~big", "~~i", "2")};
    const auto setUp = [] {
        auto f = NewVariable("f", vtFloat), t = NewVariable("t", vtString);
        f->FloatValue = 10;
        Project.Variables = {IntVar("i", 0), IntVar("c", 7), IntVar("k", 0), f, t, BoolVar("big", false)};
    };
    const auto state = [] {
        QStringList values;
        for (const PVariable& v : Project.Variables)
            values << QStringLiteral("%1:%2:%3:%4").arg(v->VarName).arg(v->IntValue).arg(v->FloatValue).arg(v->StringValue);
        return values.join(u' ');
    };
    for (TPageFormBase* form : {static_cast<TPageFormBase*>(nullptr), static_cast<TPageFormBase*>(&page)}) {
        const auto [looped, unrolled] = LoopedAndUnrolled(general, 6, form, setUp, state);
        EXPECT_EQ(looped, unrolled) << (form ? "on the page" : "without a page");
        EXPECT_TRUE(looped.contains(QStringLiteral("c:10"))) << looped.toStdString();
    }
}

TEST_F(Interpreter, AnErrorStopsTheListWithOneBoxButIsSilentInAWebPlayer) {
    // a page command on a page without a window raises; the third action does not run
    TZxActions list = List({Message("first"), Command(ctClosePage), Message("third")});
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_FALSE(RunActionsFromEvent(&list, &page, &list.Variables));
    EXPECT_EQ(BoxTexts(), (QStringList{"first", "The command 0 needs a page window."}));

    // without a page a page command does nothing at all
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_TRUE(RunActionsFromEvent(&list, nullptr, &list.Variables));
    EXPECT_EQ(BoxTexts(), (QStringList{"first", "third"}));

    // a web player drops the error and goes on (and shows no message boxes)
    Project.ApplicationType = atWebStandAlone;
    TestDialogs().Reset();
    EXPECT_TRUE(RunActionsFromEvent(&list, &page, &list.Variables));
    EXPECT_TRUE(TestDialogs().Shown().empty());
}

// Names are looked up once per action and remembered; an assignment that
// renames a nil local makes it hide the page variable of its new name, and
// an action that ran before must see that.
TEST_F(Interpreter, ARenamedLocalHidesThePageVariableOfItsNewNameForEveryAction) {
    page.Variables = {IntVar("b", 5), IntVar("r", 0)};
    TVariable locals(QString(), vtArray);
    locals.ArrayValue.push_back(NewVariable("x", vtNil));
    TZxActions add = List({Action(ctAdd, "~r", "~b", "100")});
    RunActions(&add, &page, nullptr, &locals);
    EXPECT_EQ(page.GetVariable("~r")->IntValue, 105);
    TZxActions rename = List({Action(ctAssign, "~x", "~b"), Action(ctAssign, "~b", "1000")});
    RunActions(&rename, &page, nullptr, &locals);
    EXPECT_EQ(locals.ArrayValue[0]->VarName, QStringLiteral("b"));
    RunActions(&add, &page, nullptr, &locals);
    EXPECT_EQ(page.GetVariable("~r")->IntValue, 1100);
    EXPECT_EQ(page.GetVariable("~b")->IntValue, 5);
}

TEST_F(Interpreter, ConditionsOnModalResultMenuItemsAndConnections) {
    TPageFormBase modal;
    modal.FormResult = 1;
    page.MainMenu = std::make_unique<TMenuItem>();
    TMenuItem& item = page.MainMenu->Add();
    TZxActions none;
    ActionsToString(QStringLiteral("Bold"), &none, item.Hint);
    item.Checked = true;

    struct Case {
        int kind;
        QString param1;
        bool withModal;
        bool withPage;
        int expected;  // -1: not evaluable
    } cases[] = {
        {1, {}, true, true, 1}, {2, {}, true, true, 0}, {1, {}, false, true, -1},
        {3, "Bold", false, true, 1}, {4, "Bold", false, true, 1}, {5, "Bold", false, true, 1},
        {4, "Nothing", false, true, -1}, {4, "Bold", false, false, -1}, {6, "NoSuchDb", false, true, -1},
        {7, {}, true, true, -1},
    };
    for (const Case& c : cases) {
        TZxAction a = Command(ctIfThenElse, c.param1, {}, c.kind);
        bool result = false;
        const bool ok = EvaluateCondition(a, c.withPage ? &page : nullptr, c.withModal ? &modal : nullptr, result);
        EXPECT_EQ(ok ? int(result) : -1, c.expected) << c.kind << " " << c.param1.toStdString();
    }
}

class NameResolution : public Interpreter {};

namespace {
// The live part of a table or query object: a data set with a fixed state.
class FakeDataSet : public TDataSet {
public:
    bool open = false;
    int records = 0;
    bool Active() const override { return open; }
    int RecordCount() const override { return open ? records : 0; }

protected:
    std::vector<TColumn> InternalOpen() override { return {}; }
    bool InternalFetch(std::vector<QVariant>&) override { return false; }
    void InternalClose() override {}
    void InternalInsert(std::vector<QVariant>&) override {}
    void InternalUpdate(const std::vector<QVariant>&, std::vector<QVariant>&) override {}
    void InternalDelete(const std::vector<QVariant>&) override {}
};
class FakeDataSetObject : public QObject, public IDataSetObject {
public:
    TDataSource source;
    TDataSource& DataSource() override { return source; }
};
class FakeImageListObject : public QObject, public IImageListObject {
public:
    TImageList list;
    TImageList& ImageList() override { return list; }
};

TZxObject& AddLiveObject(TPageFormBase& page, const QString& name, TObjectType type, QObject* live) {
    TZxObject& o = AddObject(*page.PanelObject, name, type);
    o.ObjectControl = live;
    return o;
}
} // namespace

TEST_F(Interpreter, DataSetConditionsAskTheTableOrQueryObjectsDataSet) {
    FakeDataSet set;
    FakeDataSetObject query, table;
    query.source.SetDataSet(&set);
    AddLiveObject(page, "Query1", otDBQuery, &query);
    AddLiveObject(page, "Table1", otDBTable, &table);  // its data source shows no data set
    AddLiveObject(page, "Orphan", otDBTable, nullptr);  // no live part
    AddLiveObject(page, "Button1", otStandardButton, &query);

    struct Case {
        bool open;
        int records;
        int kind;
        QString name;
        int expected;  // -1: not evaluable
    } cases[] = {
        {true, 0, 3, "Query1", 0}, {true, 0, 5, "Query1", 1}, {true, 2, 3, "Query1", 1},
        {false, 2, 3, "Query1", 0}, {false, 2, 5, "Query1", 0},
        {true, 2, 3, "Table1", 0}, {true, 2, 5, "Orphan", 0},
        {true, 2, 3, "Button1", -1}, {true, 2, 5, "Nothing", -1},
    };
    for (const Case& c : cases) {
        set.open = c.open;
        set.records = c.records;
        TZxAction a = Command(ctIfThenElse, c.name, {}, c.kind);
        bool result = false;
        const bool ok = EvaluateCondition(a, &page, nullptr, result);
        EXPECT_EQ(ok ? int(result) : -1, c.expected) << c.kind << " " << c.name.toStdString();
    }
    // without a page (the project's start actions) neither branch runs
    bool result = false;
    EXPECT_FALSE(EvaluateCondition(Command(ctIfThenElse, "Query1", {}, 3), nullptr, nullptr, result));
}

TEST_F(Interpreter, SelectionConditionReadsTheItemIndexWithThePlatformsIntegerConversion) {
    auto block = std::make_unique<TZxListBoxBlock>();
    block->Items = QStringList{"a", "b", "c"};
    block->ItemIndex = 2;
    TZxObject& list = AddLiveObject(page, "List1", otListBox, nullptr);
    list.Properties = std::move(block);
    const struct {
        const char* index;
        int expected;  // -1: not evaluable, -2: conversion error
    } cases[] = {{"2", 1}, {"$2", 1}, {"0x1", 0}, {"1", 0}, {"3", -1}, {"-1", -1}, {"", -1}, {"2 ", -2}, {"two", -2}};
    for (const auto& c : cases) {
        TZxAction a = Command(ctIfThenElse, "List1", QString::fromLatin1(c.index), 4);
        bool result = false;
        int got = 0;
        try {
            got = EvaluateCondition(a, &page, nullptr, result) ? int(result) : -1;
        } catch (const EActionError&) {
            got = -2;
        }
        EXPECT_EQ(got, c.expected) << '"' << c.index << '"';
    }
}

TEST_F(NameResolution, DataSourcesAndImageListsByObjectName) {
    FakeDataSetObject query;
    FakeImageListObject images;
    AddLiveObject(page, "Query1", otDBQuery, &query);
    AddLiveObject(page, "Images", otImageList, &images);
    AddLiveObject(page, "Edit1", otEdit, &images);
    EXPECT_EQ(page.GetDataSourceFromName("Query1"), &query.source);
    EXPECT_EQ(page.GetImageListFromName("Images"), &images.list);
    // another kind, or an object of the kind without its live part, gives none
    EXPECT_EQ(page.GetDataSourceFromName("Images"), nullptr);
    EXPECT_EQ(page.GetImageListFromName("Query1"), nullptr);
    EXPECT_EQ(page.GetImageListFromName("Edit1"), nullptr);
    EXPECT_EQ(page.GetDataSourceFromName("Nothing"), nullptr);
    AddLiveObject(page, "Images2", otImageList, nullptr);
    EXPECT_EQ(page.GetImageListFromName("Images2"), nullptr);
}

TEST_F(NameResolution, LocalsHidePageVariablesWhichHideProjectVariables) {
    TVariable locals(QString(), vtArray);
    auto local = IntVar("Count", 1);
    auto pageVar = IntVar("Count", 2);
    auto projectVar = IntVar("Count", 3);
    locals.ArrayValue = {local};
    page.Variables = {pageVar};
    Project.Variables = {projectVar};
    EXPECT_EQ(FindLocalVariable(&locals, "~Count"), local);
    EXPECT_EQ(FindLocalVariable(&locals, "Count"), nullptr);
    EXPECT_EQ(page.GetVariable("~Count"), pageVar);
    EXPECT_EQ(FindProjectVariable("~~Count"), projectVar);
    EXPECT_EQ(FindProjectVariable("~Count"), nullptr);
    EXPECT_EQ(FindLocalVariable(nullptr, "~Count"), nullptr);

    Project.AppScriptType = apstScript;
    EXPECT_EQ(FindLocalVariable(&locals, "count"), local);
    EXPECT_EQ(FindProjectVariable("COUNT"), projectVar);
    EXPECT_EQ(FindProjectVariable("~~Count"), nullptr);
}

TEST_F(NameResolution, ObjectsByPathOrBareNameAndMenuItemsByPathOrMenubarName) {
    page.PanelObject = std::make_unique<TZxObject>();
    auto panel = std::make_unique<TZxObject>();
    panel->ObjectName = "Panel1";
    auto edit = std::make_unique<TZxObject>();
    edit->ObjectName = "Edit1";
    TZxObject* editPtr = edit.get();
    panel->Objects.push_back(std::move(edit));
    TZxObject* panelPtr = panel.get();
    page.PanelObject->Objects.push_back(std::move(panel));

    EXPECT_EQ(page.GetZxObjectFromName("Panel1 - Edit1"), editPtr);
    EXPECT_EQ(page.GetZxObjectFromName("Edit1"), nullptr);
    EXPECT_EQ(page.GetZxObjectFromName("Panel1"), panelPtr);
    EXPECT_TRUE(IsObjectNameInUse(page.PanelObject.get(), "EDIT1"));

    page.MainMenu = std::make_unique<TMenuItem>();
    TMenuItem& file = page.MainMenu->Add();
    TMenuItem& save = file.Add();
    TZxActions none;
    ActionsToString("File", &none, file.Hint);
    ActionsToString("Save", &none, save.Hint);
    EXPECT_EQ(page.GetMenuItemFromName("File - Save"), &save);
    EXPECT_EQ(page.GetMenuItemFromName("menubar.save"), nullptr);

    Project.AppScriptType = apstScript;
    EXPECT_EQ(page.GetZxObjectFromName("edit1"), editPtr);
    EXPECT_EQ(page.GetZxObjectFromName("Panel1 - Edit1"), nullptr);
    EXPECT_EQ(page.GetMenuItemFromName("MenuBar.Save"), &save);
    EXPECT_EQ(page.GetMenuItemFromName("File - Save"), nullptr);
}

TEST_F(NameResolution, MethodArgumentsPointAtLiveVariablesOrRawConstants) {
    auto total = IntVar("Total", 0);
    Project.Variables = {total};
    auto receiver = IntVar("receiver", 0);
    const TPointerValue ref = std::weak_ptr<TVariable>(receiver);

    TMethodArguments args = StringToMethodVariables(&page, "anything\n~~Total\n5", nullptr, ref, true);
    ASSERT_EQ(args.Count, 3);
    EXPECT_EQ(std::get<std::weak_ptr<TVariable>>(args.Variables[0]->PointerValue).lock(), receiver);
    EXPECT_EQ(args.Variables[1], total);
    EXPECT_EQ(args.Variables[2]->VarType, vtRaw);
    EXPECT_EQ(args.Variables[2]->StringValue, "5");

    EXPECT_EQ(StringToMethodVariables(&page, "", nullptr, {}, false).Count, 0);
    QStringList many;
    for (int i = 0; i < 101; ++i) many << "x";
    EXPECT_EQ(StringToMethodVariables(&page, many.join('\n'), nullptr, ref, true).Count, 1);
    const TMethodArguments omitted = StringToMethodVariables(&page, "~", nullptr, {}, false);
    ASSERT_EQ(omitted.Count, 1);
    EXPECT_EQ(omitted.Variables[0]->StringValue, "~");

    // two calls have lists of their own
    TMethodArguments first = StringToMethodVariables(&page, "a", nullptr, {}, false);
    TMethodArguments second = StringToMethodVariables(&page, "b", nullptr, {}, false);
    EXPECT_EQ(first.Variables[0]->StringValue, "a");
    EXPECT_EQ(second.Variables[0]->StringValue, "b");
}

// "~" leaves an argument out: it is never looked up, whatever variables the
// call sees (an unnamed local is "~" in list syntax, a local named "~" in
// script syntax). The web reads the same stored texts the same way.
TEST_F(NameResolution, TheOmittedArgumentMarkIsNeverLookedUp) {
    for (const TAppScriptType syntax : {apstNone, apstScript}) {
        SCOPED_TRACE(int(syntax));
        Project.AppScriptType = syntax;
        TVariable locals(QString(), vtArray);
        auto unnamed = IntVar(syntax == apstScript ? "~" : "", 7);
        locals.ArrayValue = {unnamed};
        ASSERT_EQ(FindLocalVariable(&locals, "~"), unnamed);
        const TMethodArguments args =
            StringToMethodVariables(&page, JoinStoredLines({"~", "5"}), &locals, {}, false);
        ASSERT_EQ(args.Count, 2);
        EXPECT_EQ(args.Variables[0]->VarType, vtRaw);
        EXPECT_EQ(args.Variables[0]->StringValue, "~");
        EXPECT_EQ(args.Variables[1]->StringValue, "5");
    }
}

TEST_F(NameResolution, VariableNameListsByTypeLetters) {
    Project.Variables = {IntVar("i", 1), NewVariable("s", vtString), NewVariable("o", vtPointer),
                         NewVariable("n", vtNil)};
    QStringList names;
    GetProjectVariableNames(names, "is", false);
    EXPECT_EQ(names, (QStringList{"~~i", "~~s"}));
    names.clear();
    GetProjectVariableNames(names, "iso", true);
    EXPECT_EQ(names, (QStringList{"~~i", "~~s", "~~o"}));
    Project.AppScriptType = apstScript;
    names.clear();
    GetProjectVariableNames(names, "o", false);
    EXPECT_TRUE(names.isEmpty());
}

// Actions remember which variable a name found; the answer must follow
// changes of the variable lists and of the variables' names.
TEST_F(NameResolution, RememberedNamesFollowChangedScopes) {
    auto first = IntVar("x", 1);
    Project.Variables = {first};
    TZxAction add = Command(ctAdd, "~~x", "~~x");
    add.Param3 = "1";
    TZxActions list = List({add});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(first->IntValue, 2);

    // a variable of the same name put in front now answers to the name
    auto second = IntVar("x", 10);
    Project.Variables.insert(Project.Variables.begin(), second);
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(second->IntValue, 11);
    EXPECT_EQ(first->IntValue, 2);

    // replaced by a new variable in a list of the same length
    Project.Variables.clear();
    second.reset();
    auto third = IntVar("x", 100);
    Project.Variables = {third, first};
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(third->IntValue, 101);

    // renamed in place: the name no longer finds it
    third->VarName = QStringLiteral("y");
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(third->IntValue, 101);
    EXPECT_EQ(first->IntValue, 3);
}

// Lists run in turns, more of them than the interpreter keeps scopes for:
// each one's names keep finding its own locals, however often they return.
TEST_F(NameResolution, ListsRunInTurnsFindTheirOwnLocals) {
    std::vector<TZxActions> lists;
    for (int i = 0; i < 12; ++i) {
        TZxAction add = Command(ctAdd, "~v", "~v");
        add.Param3 = QString::number(i + 1);
        lists.push_back(List({add}));
        lists.back().Variables.ArrayValue = {IntVar("v", 0)};
    }
    for (int round = 0; round < 3; ++round)
        for (TZxActions& list : lists) RunActions(&list, nullptr, nullptr, &list.Variables);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lists[i].Variables.ArrayValue[0]->IntValue, 3 * (i + 1)) << i;

    // a copy of a list that has run finds the copy's locals, not the original's
    TZxActions copy = lists[0];
    RunActions(&copy, nullptr, nullptr, &copy.Variables);
    EXPECT_EQ(copy.Variables.ArrayValue[0]->IntValue, 4);
    EXPECT_EQ(lists[0].Variables.ArrayValue[0]->IntValue, 3);
}

// A text extended by itself grows in place; a variable that shares the old
// text keeps it, and a text added to itself doubles.
TEST_F(NameResolution, ATextExtendedByItselfLeavesSharedCopiesAlone) {
    auto s = NewVariable("s", vtString), u = NewVariable("u", vtString);
    s->StringValue = QStringLiteral("ab");
    Project.Variables = {s, u};
    TZxActions list = List({Action(ctAssign, "~~u", "~~s"), Action(ctAdd, "~~s", "~~s", "c"),
                            Action(ctAdd, "~~s", "~~s", "~~s")});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(s->StringValue, QStringLiteral("abcabc"));
    EXPECT_EQ(u->StringValue, QStringLiteral("ab"));
}

// A list runs from its compiled form after its first run: what the form
// remembers (constants read, names found) follows every change of the list.
TEST_F(NameResolution, ACompiledListFollowsChangedActionsAndRenamesWithinARun) {
    auto i = IntVar("i", 0);
    Project.Variables = {i};
    TZxActions list = List({Action(ctAdd, "~~i", "~~i", "1")});
    RunActions(&list, nullptr, nullptr, &list.Variables);
    list.Actions[0].Param3 = QStringLiteral("10");  // a new constant is read anew
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(i->IntValue, 11);
    list.Actions.push_back(Action(ctMul, "~~i", "~~i", "2"));  // a longer list is compiled again
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(i->IntValue, 42);
    list.Actions[0].Command = ctSub;  // the command is read from the action every time
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(i->IntValue, 64);

    // a rename by one action is seen by the next action of the same run
    page.Variables = {IntVar("b", 5), IntVar("r", 0)};
    TVariable locals(QString(), vtArray);
    locals.ArrayValue.push_back(NewVariable("x", vtNil));
    TZxActions renameThenAdd = List({Action(ctAdd, "~r", "~b", "1"), Action(ctAssign, "~x", "~b"),
                                     Action(ctAssign, "~b", "1000"), Action(ctAdd, "~r", "~b", "1")});
    RunActions(&renameThenAdd, &page, nullptr, &locals);
    EXPECT_EQ(page.GetVariable("~r")->IntValue, 1001);
    EXPECT_EQ(page.GetVariable("~b")->IntValue, 5);
}

// From its second pass on, a loop's arithmetic runs on what its first pass
// found, unchecked; another action of the body that puts a new variable in
// the old one's place (the lists' storage and lengths unchanged) or gives an
// action another text must be seen by the next pass.
TEST_F(NameResolution, ALoopSeesAVariableReplacedAndATextChangedByItsOtherActions) {
    auto r = IntVar("r", 0);
    Project.Variables = {IntVar("n", 3), IntVar("x", 1), r};
    TZxAction loop = Command(ctLoop, "~~n");
    loop.Actions1 = List({Action(ctAdd, "~~r", "~~r", "~~x"), Action(ctAdd, "~~r", "~~r", "1"), Message("change")});
    TZxActions list = List({loop});
    int pass = 0;
    struct TRestore {
        std::unique_ptr<IDialogService> previous;
        ~TRestore() { SetDialogService(std::move(previous)); }
    } restore{SetDialogService(std::make_unique<BoxHookDialogs>([&] {
        ++pass;
        Project.Variables[1] = IntVar("x", 10 * pass);  // the old x is freed
        list.Actions[0].Actions1.Edit().Actions[1].Param3 = QString::number(100 * pass);
    }))};
    RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(pass, 3);
    EXPECT_EQ(r->IntValue, (1 + 1) + (10 + 100) + (20 + 200));
}

// Joining texts writes into the target's own memory when it fits; a variable
// that shares the old text keeps it, and operands that are the target itself
// read its text before it changes.
TEST_F(NameResolution, JoinedTextsLeaveSharedCopiesAloneAndReadTheTargetFirst) {
    auto a = NewVariable("a", vtString), b = NewVariable("b", vtString), t = NewVariable("t", vtString),
         u = NewVariable("u", vtString);
    a->StringValue = QStringLiteral("order ");
    b->StringValue = QStringLiteral("number");
    Project.Variables = {a, b, t, u};
    TZxActions list = List({Action(ctAdd, "~~t", "~~a", "~~b"), Action(ctAssign, "~~u", "~~t"),
                            Action(ctAdd, "~~t", "~~b", "~~a"), Action(ctAdd, "~~t", "~~a", "~~t")});
    for (int pass = 0; pass < 2; ++pass) RunActions(&list, nullptr, nullptr, &list.Variables);
    EXPECT_EQ(u->StringValue, QStringLiteral("order number"));
    EXPECT_EQ(t->StringValue, QStringLiteral("order numberorder "));
    EXPECT_EQ(a->StringValue, QStringLiteral("order "));
}

// A loop whose body runs inline from its second pass on gives, pass for
// pass, what the same actions give run one by one: sums, differences and
// products wrapping at 32 bits with variables and constants in any place,
// orders of integers and floats into Booleans (one of them nil at first),
// texts joined and appended (constants and variables that the same pass
// changes), and actions the inline path leaves to the general command; and
// it ends where its end variable or condition says. Texts that share memory
// are appended to apart.
TEST_F(NameResolution, ALoopOfInlineCommandsGivesWhatItsActionsGiveOneByOne) {
    const auto variables = [] {
        auto f = NewVariable("f", vtFloat), t = NewVariable("t", vtString), u = NewVariable("u", vtString);
        f->FloatValue = 1.25;
        t->StringValue = QStringLiteral("a");
        return std::vector<PVariable>{IntVar("i", 0), IntVar("n", 2), IntVar("r", 5), IntVar("s", 1),
                                      IntVar("m", 1000003), f, BoolVar("b", false), BoolVar("c", true), BoolVar("d", false),
                                      NewVariable("e", vtNil), t, u};
    };
    const auto state = [] {
        QStringList values;
        for (const PVariable& v : Project.Variables)
            values << QStringLiteral("%1:%2:%3:%4:%5")
                          .arg(v->VarName)
                          .arg(int(v->VarType))
                          .arg(v->IntValue)
                          .arg(v->FloatValue)
                          .arg(v->StringValue);
        return values.join(u' ');
    };
    const std::vector<std::vector<TZxAction>> bodies = {
        {Action(ctAdd, "~~r", "~~r", "7"), Action(ctSub, "~~s", "~~s", "~~r"), Action(ctMul, "~~m", "~~m", "~~m"),
         Action(ctSub, "~~r", "100", "~~r"), Action(ctAdd, "~~r", "~~r", "~~r")},
        {Action(ctLess, "~~b", "~~i", "3"), Action(ctGreaterOrEqu, "~~c", "~~f", "2.5"),
         Action(ctGreater, "~~e", "~~i", "~~f"), Action(ctLessOrEqu, "~~d", "~~n", "~~i"),
         Action(ctAdd, "~~i", "~~i", "1"), Action(ctMul, "~~n", "~~n", "-3")},
        {Action(ctAdd, "~~t", "~~t", "x"), Action(ctAdd, "~~u", "~~t", "~~t"), Action(ctAdd, "~~t", "~~t", "~~t"),
         Action(ctAdd, "~~i", "~~i", "1")},
        {Action(ctAdd, "~~i", "~~i", "1"), Action(ctAdd, "~~f", "~~f", "~~i"), Action(ctAdd, "~~f", "~~f", "1.5"),
         Action(ctDiv, "~~f", "~~f", "2"), Action(ctLess, "~~b", "~~f", "~~n")},
        {Action(ctAdd, "~~t", "~~t", "yz"), Action(ctAdd, "~~u", "~~u", "~~t"), Action(ctAdd, "~~t", "~~t", "~~u"),
         Action(ctAdd, "~~i", "~~i", "1")},
        // integers compared with integers, their signs and order changing
        {Action(ctGreater, "~~b", "~~i", "~~n"), Action(ctGreaterOrEqu, "~~c", "~~n", "-6"),
         Action(ctLessOrEqu, "~~d", "~~r", "~~s"), Action(ctAdd, "~~i", "~~i", "2"), Action(ctMul, "~~n", "~~n", "-1"),
         Action(ctSub, "~~s", "~~s", "3")},
    };
    for (size_t k = 0; k < bodies.size(); ++k) {
        const auto [looped, unrolled] =
            LoopedAndUnrolled(bodies[k], 4, nullptr, [&] { Project.Variables = variables(); }, state);
        EXPECT_EQ(looped, unrolled) << "body " << k;
    }

    // a repeat ends at its end variable and a while loop at its condition,
    // each set by the body's own inline commands
    auto i = IntVar("i", 0);
    Project.Variables = {i, IntVar("n", 10), BoolVar("done", false)};
    TZxAction repeat = Command(ctLoop, "~~n", "~~done");
    repeat.Actions1.Edit().Actions = {Action(ctAdd, "~~i", "~~i", "1"), Action(ctGreaterOrEqu, "~~done", "~~i", "3")};
    TZxActions repeated = List({repeat});
    RunActions(&repeated, nullptr, nullptr, &repeated.Variables);
    EXPECT_EQ(i->IntValue, 3);

    i->IntValue = 0;
    Project.Variables = {i, BoolVar("go", true)};
    TZxAction whileGo = Command(ctWhileDo, "~~go");
    whileGo.Actions1.Edit().Actions = {Action(ctAdd, "~~i", "~~i", "1"), Action(ctLess, "~~go", "~~i", "5")};
    TZxActions looped = List({whileGo});
    RunActions(&looped, nullptr, nullptr, &looped.Variables);
    EXPECT_EQ(i->IntValue, 5);

    // two variables sharing one text with room to spare: each appends to a
    // copy of its own
    auto t = NewVariable("t", vtString), u = NewVariable("u", vtString);
    t->StringValue.reserve(64);
    t->StringValue.append(QStringLiteral("ab"));
    u->StringValue = t->StringValue;
    Project.Variables = {t, u, IntVar("n", 4)};
    TZxAction appends = Command(ctLoop, "~~n");
    appends.Actions1.Edit().Actions = {Action(ctAdd, "~~t", "~~t", "x"), Action(ctAdd, "~~u", "~~u", "y")};
    TZxActions appended = List({appends});
    RunActions(&appended, nullptr, nullptr, &appended.Variables);
    EXPECT_EQ(t->StringValue, QStringLiteral("abxxxx"));
    EXPECT_EQ(u->StringValue, QStringLiteral("abyyyy"));
}

TEST_F(Interpreter, ListsNestedTooDeeplyAndHugeArraysEndWithOneError) {
    // branches nested deeper than any real project: one error, no crash
    auto flag = BoolVar("b", true);
    Project.Variables = {flag};
    TZxAction innermost = Message("deep");
    for (int i = 0; i < kMaxListNesting + 10; ++i) {
        TZxAction branch = Command(ctIfThenElse, "~~b", {}, -1);
        branch.Actions1.Edit().Actions = {innermost};
        innermost = std::move(branch);
    }
    TZxActions list = List({innermost});
    TestDialogs().Reset();
    TestDialogs().Expect("Error", "Action lists are nested too deeply.");
    EXPECT_FALSE(RunActionsFromEvent(&list, nullptr, &list.Variables));

    // an array length far beyond memory is refused before anything is allocated
    Project.Variables = {NewVariable("a", vtArray)};
    TZxActions grow = List({Action(ctArraySetCount, "~~a", "2000000000")});
    TestDialogs().Expect("Error", "The array length is too large: \"2000000000\".");
    EXPECT_FALSE(RunActionsFromEvent(&grow, nullptr, &grow.Variables));
    EXPECT_TRUE(Project.Variables[0]->ArrayValue.empty());
}
