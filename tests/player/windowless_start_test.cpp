// Which starts run before the window system is set up. (::List: a
// neighbour in the unity batch has a List of its own.)

#include "catalogue/method_kinds.h"
#include "player/windowless_start.h"
#include "tests/player/action_builders.h"

#include <gtest/gtest.h>

namespace {
// Builds an if-then-else on "~go" with the then list in Actions1 and the else list in Actions2, so
// a case can hide a box in the else branch alone and the check must look at both lists.
TZxAction Branch(TZxActions then, TZxActions otherwise) {
    TZxAction a = Command(ctIfThenElse, QStringLiteral("~go"));
    a.Actions1 = std::move(then);
    a.Actions2 = std::move(otherwise);
    return a;
}

// The loop kind is passed in, so both ctLoop and ctWhileDo bodies are covered; the body goes in
// Actions1.
TZxAction Repeat(TCommandType loop, TZxActions body) {
    TZxAction a = Command(loop, QStringLiteral("~n"));
    a.Actions1 = std::move(body);
    return a;
}

// An action list becomes a custom method by taking the method's name in StringParam, as
// CustomMethods.ActionsGroup expects.
TZxActions Method(const QString& name, TZxActions body) {
    body.StringParam = name;
    return body;
}
} // namespace

class WindowlessStart : public InterpreterTest {
protected:
    // Resets every project field the tests here change, so the next test starts with no start
    // actions, no user name and a normal application type.
    void TearDown() override {
        Project.OnStartActions = TZxActions();
        Project.UserName.clear();
        Project.ApplicationType = atNormal;
        InterpreterTest::TearDown();
    }
};

TEST_F(WindowlessStart, OnlyCommandsThatNeverShowAnythingRunWithoutWindows) {
    const TZxAction add = Action(ctAdd, QStringLiteral("~a"), QStringLiteral("~a"), QStringLiteral("1"));
    // Count calls itself and Twice calls Count twice, so the check has to end on recursion and on
    // repeated calls and still answer true; Greet shows a box, so calling it must answer false.
    Project.CustomMethods.ActionsGroup = {
        Method(QStringLiteral("Count"), ::List({add, Command(ctCallCustomMethod, QStringLiteral("Count"))})),
        Method(QStringLiteral("Greet"), ::List({Message(QStringLiteral("hello"))})),
        Method(QStringLiteral("Twice"),
               ::List({Command(ctCallCustomMethod, QStringLiteral("Count")), Command(ctCallCustomMethod, QStringLiteral("Count"))})),
    };
    const struct {
        const char* name;
        TZxActions list;
        bool windowless;
    } cases[] = {
        {"empty", TZxActions(), true},
        {"variables, loops and exit",
         ::List({add, Repeat(ctLoop, ::List({add})), Repeat(ctWhileDo, ::List({Action(ctLess, "~go", "~a", "~n")})),
               Action(ctIntToStr, "~s", "~a"), Command(ctExit)}),
         true},
        {"string, file and random methods",
         ::List({Command(ctCallMethod, {}, "Length", mkString), Command(ctCallMethod, {}, "IniFileWrite", mkFileAndDir),
                 Command(ctCallMethod, {}, "Random", mkRandom)}),
         true},
        {"a box", ::List({add, Message(QStringLiteral("hello"))}), false},
        {"a box in an else branch", ::List({Branch(::List({add}), ::List({Message(QStringLiteral("hello"))}))}), false},
        {"a box in a loop body", ::List({Repeat(ctLoop, ::List({Message(QStringLiteral("hello"))}))}), false},
        {"a dialog method", ::List({Command(ctCallMethod, {}, "OpenDialog", mkDialogs)}), false},
        {"an object's method", ::List({Command(ctCallMethod, {}, "Clear", otEdit)}), false},
        {"a page shown", ::List({Command(ctShowPage, QStringLiteral("Page1"))}), false},
        {"a program started", ::List({Command(ctShellExecute, QStringLiteral("ls"))}), false},
        {"a method calling itself, called twice", ::List({Command(ctCallCustomMethod, QStringLiteral("Twice"))}), true},
        {"a method that shows a box", ::List({Command(ctCallCustomMethod, QStringLiteral("Greet"))}), false},
        {"a method not found", ::List({Command(ctCallCustomMethod, QStringLiteral("Missing"))}), false},
    };
    // Each case's name goes with a failed check, so the failing row is named in the output.
    for (const auto& c : cases) EXPECT_EQ(RunsWithoutWindows(c.list), c.windowless) << c.name;
}

TEST_F(WindowlessStart, ALoginBoxNeedsTheWindowSystemExceptOnTheWeb) {
    // A start that only exits is the baseline that runs without windows.
    Project.OnStartActions = ::List({Command(ctExit)});
    EXPECT_TRUE(StartRunsWithoutWindows());
    // A user name alone turns the answer to false, though the start actions stay the same.
    Project.UserName = QStringLiteral("admin");
    EXPECT_FALSE(StartRunsWithoutWindows());
    // a web application asks for its login on its pages
    Project.ApplicationType = atWebStandAlone;
    EXPECT_TRUE(StartRunsWithoutWindows());
}
