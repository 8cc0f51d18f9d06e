#pragma once
// Building actions and lists in player tests, and reading back the boxes
// they showed.

#include "model/actions.h"
#include "model/globals.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/support/scripted_dialogs.h"

#include <initializer_list>

// A message box action (style 1: information, OK).
inline TZxAction Message(const QString& text, int style = 1) {
    TZxAction a;
    a.Command = ctMessage;
    a.Param1 = text;
    a.Param2 = QStringLiteral("Caption");
    a.OptionInt = style;
    return a;
}

inline TZxAction Command(TCommandType c, const QString& p1 = {}, const QString& p2 = {}, int optionInt = 0) {
    TZxAction a;
    a.Command = c;
    a.Param1 = p1;
    a.Param2 = p2;
    a.OptionInt = optionInt;
    return a;
}

// A command with three text parameters (the variable commands).
inline TZxAction Action(TCommandType c, const QString& p1, const QString& p2 = {}, const QString& p3 = {}) {
    TZxAction a = Command(c, p1, p2);
    a.Param3 = p3;
    return a;
}

inline TZxActions List(std::initializer_list<TZxAction> actions) {
    TZxActions l;
    l.Actions = actions;
    return l;
}

inline PVariable BoolVar(const QString& name, bool value) {
    auto v = NewVariable(name, vtBoolean);
    v->SetBool(value);
    return v;
}

// The texts of the boxes shown so far.
inline QStringList BoxTexts() {
    QStringList texts;
    for (const auto& b : TestDialogs().Shown()) texts << b.Text;
    return texts;
}

// Runs lists on a page of its own, in list syntax, with any box allowed;
// restores the project's syntax, variables and methods afterwards.
class InterpreterTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        Project.AppScriptType = apstNone;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        Project.AppScriptType = apstNone;
        Project.Variables.clear();
        ClearActionsGroup(Project.CustomMethods);
        ModelTest::TearDown();
    }
    TPageFormBase page;
};
