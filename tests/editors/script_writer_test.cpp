// The script writer's text, line by line, and its refusals.

#include "editors/script/command_table.h"
#include "editors/script/script_text.h"
#include "tests/editors/script_fixture.h"

using ScriptWriter = ScriptTest;

TEST_F(ScriptWriter, WorkedExampleLineByLine) {
    TVariable vars(QString(), vtArray);
    vars.ArrayValue = {NewVariable("count", vtInteger), NewVariable("done", vtBoolean)};
    TZxActions list;
    list.Actions.push_back(Act(ctAssign, "count", "0"));
    TZxAction loop = Act(ctLoop, "count", "done");
    loop.Actions1.Edit().Actions.push_back(Act(ctCallCustomMethod, "Tick"));
    list.Actions.push_back(loop);
    list.Actions.push_back(Act(ctCallMethod, {}, "MessageDialog", "'Hello'\r\n~\r\n~\r\n~\r\n", -4));

    const TScriptWriteResult w = ActionsToScripts(list, vars, false);
    ASSERT_TRUE(w.Ok) << w.Message.toStdString();
    EXPECT_EQ(w.Lines, (QStringList{"`-----Local Variables-----`", "Int count;", "Bool done;", "", "`-----begin-----`",
                                    "{", "  count = 0;", "  loop (count, done)", "  {", "    Tick;", "  }",
                                    "  [Dialogs].MessageDialog('Hello', ~, ~, ~);", "  ", "}", "`-----end-----`"}));
    EXPECT_EQ(w.CaretLine, 12);
    EXPECT_EQ(w.CaretColumn, 2);
}

TEST_F(ScriptWriter, EmptyListsAndNestedHeaders) {
    TVariable none(QString(), vtArray);
    const TScriptWriteResult empty = ActionsToScripts(TZxActions{}, none, false);
    ASSERT_TRUE(empty.Ok);
    EXPECT_EQ(empty.Lines, (QStringList{"`You can add local variables here`", "", "`-----begin-----`", "{", "  ", "}",
                                        "`-----end-----`"}));
    EXPECT_EQ(empty.CaretLine, 4);
    EXPECT_EQ(empty.CaretColumn, 2);

    // a nested list without inherited variables starts with the empty line
    EXPECT_EQ(ActionsToScripts(TZxActions{}, none, true).Lines.mid(0, 2), (QStringList{"", "`-----begin-----`"}));
    TVariable inherited(QString(), vtArray);
    inherited.ArrayValue = {NewVariable("x", vtString), NewVariable("n", vtNil), NewVariable("r", vtRaw),
                            NewVariable("a", vtArray)};
    EXPECT_EQ(ActionsToScripts(TZxActions{}, inherited, true).Lines.mid(0, 6),
              (QStringList{"`Local Variables inherited, do not edit`", "String x;", "Unknow n;", " r;", "Array a;", ""}));
}

TEST_F(ScriptWriter, NestedBlocksIndentAndElseOnlyWhenItHoldsActions) {
    TZxAction inner = Act(ctIfThenElse, "done", {}, {}, -1, true);
    inner.Actions1.Edit().Actions.push_back(Act(ctNot, "done", "done"));
    TZxAction innerNoElse = inner;
    inner.Actions2.Edit().Actions.push_back(Act(ctAssign, "count", "1"));
    TZxAction loop = Act(ctLoop, "count", "~");
    loop.Actions1.Edit().Actions = {inner, innerNoElse};
    TZxActions list;
    list.Actions.push_back(loop);
    const TScriptWriteResult w = ActionsToScripts(list, locals, false);
    ASSERT_TRUE(w.Ok);
    const QStringList body = w.Lines.mid(w.Lines.indexOf("{") + 1, 13);
    EXPECT_EQ(body, (QStringList{"  loop (count, ~)", "  {", "    if done", "    {", "      done = ! done;", "    }",
                                 "    else", "    {", "      count = 1;", "    }", "    if done", "    {",
                                 "      done = ! done;"}));
}

TEST_F(ScriptWriter, StatementForms) {
    const std::vector<std::pair<TZxAction, QString>> cases = {
        {Act(ctStrToInt, "count", "s", "~"), "count = StrToInt(s, ~);"},
        {Act(ctIntToStr, "s", "count", ""), "s = IntToStr(count);"},
        {Act(ctEqu, "done", "a", "b"), "done = a = b;"},
        {Act(ctOr, "done", "a", "b"), "done = a | b;"},
        {Act(ctInequ, "done", "a", "b"), "done = a <> b;"},
        {Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\n5\r\nx\r\n", -2), "Form.SetCaption(5, x);"},
        {Act(ctCallMethod, {}, "Exit", {}, -1), "[App].Exit();"},
        {Act(ctCallMethod, {}, "M", "5\r\nx\r\n", -8), "[String].M(5, x);"},
    };
    for (const auto& [action, line] : cases) {
        TZxActions list;
        list.Actions.push_back(action);
        const TScriptWriteResult w = ActionsToScripts(list, locals, true);
        ASSERT_TRUE(w.Ok) << line.toStdString();
        EXPECT_EQ(w.Lines.value(w.Lines.indexOf("{") + 1), "  " + line);
    }
}

TEST_F(ScriptWriter, RefusesCommandsWithoutScriptFormKeepingEarlierLines) {
    TZxActions list;
    list.Actions.push_back(Act(ctAssign, "count", "1"));
    TZxAction loop = Act(ctLoop, "count", "~");
    loop.Actions1.Edit().Actions.push_back(Act(ctMessage, "Hi"));
    list.Actions.push_back(loop);
    const TScriptWriteResult w = ActionsToScripts(list, locals, false);
    EXPECT_FALSE(w.Ok);
    EXPECT_EQ(w.Message, "Can not convert \"ShowMessage\" action to script!");
    EXPECT_EQ(w.Lines.mid(w.Lines.size() - 3), (QStringList{"  count = 1;", "  loop (count, ~)", "  {"}));

    // a condition kind would come back as a variable test: refused
    TZxActions ifList;
    ifList.Actions.push_back(Act(ctIfThenElse, "CheckBox1", {}, {}, 4));
    const TScriptWriteResult refused = ActionsToScripts(ifList, locals, false);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Message, "Can not convert \"IfThenElse\" action to script!");

    TestDialogs().Expect("Error", "Can not convert \"IfThenElse\" action to script!");
    ShowScriptWriteError(refused.Message);
    EXPECT_EQ(TestDialogs().Shown().back().Icon, mtError);
}

TEST_F(ScriptWriter, RefusesListsNestedDeeperThanTheParserReads) {
    auto nested = [](int depth) {
        TZxActions list;
        list.Actions.push_back(Act(ctAssign, "count", "1"));
        for (int i = 0; i < depth; ++i) {
            TZxAction loop = Act(ctLoop, "count", "~");
            loop.Actions1 = std::move(list);
            list = TZxActions{};
            list.Actions.push_back(std::move(loop));
        }
        return list;
    };
    EXPECT_TRUE(ActionsToScripts(nested(kMaxScriptNesting), locals, false).Ok);
    const TScriptWriteResult w = ActionsToScripts(nested(kMaxScriptNesting + 1), locals, false);
    EXPECT_FALSE(w.Ok);
    EXPECT_EQ(w.Message, "Blocks nested too deeply!");
}

// What the parser could not read back is refused when writing, with the reason.
TEST_F(ScriptWriter, EmptyArgumentsAndLineBreaksAreSettledWhenWriting) {
    const auto refusal = [](TCommandType c, const char* reason) {
        return QStringLiteral("Can not convert \"") + GetCommandName(c) + QStringLiteral("\" action to script! ") +
               QString::fromUtf8(reason);
    };
    struct Case {
        TZxAction action;
        const char* line;     // the written statement, or null when refused
        QString message;      // the refusal
    };
    const Case cases[] = {
        // an empty argument that may be omitted is written as omitted
        {Act(ctCallMethod, {}, "MessageDialog", "'Hello'\r\n\r\n\r\n~\r\n", -4),
         "  [Dialogs].MessageDialog('Hello', ~, ~, ~);", nullptr},
        // one that must be given is refused by name
        {Act(ctCallMethod, {}, "MessageDialog", "\r\n~\r\n~\r\n~\r\n", -4), nullptr,
         refusal(ctCallMethod, "The argument \"Text\" is empty and can not be omitted.")},
        {Act(ctAssign, "count", "'a\r\nb'"), nullptr, refusal(ctAssign, "A value holds a line break.")},
        {Act(ctAdd, "count", "1", "'x\ny'"), nullptr, refusal(ctAdd, "A value holds a line break.")},
    };
    for (const Case& c : cases) {
        TZxActions list;
        list.Actions.push_back(c.action);
        const TScriptWriteResult w = ActionsToScripts(list, locals, false);
        EXPECT_EQ(w.Ok, c.line != nullptr) << c.action.Param2.toStdString();
        if (c.line) {
            EXPECT_TRUE(w.Lines.contains(QString::fromUtf8(c.line))) << w.Lines.join('|').toStdString();
        } else {
            EXPECT_EQ(w.Message, c.message);
        }
    }
}

TEST_F(ScriptWriter, TextArgumentsAreWrittenAndShownAsTheParserReadsThem) {
    // a page name typed into the arguments grid is stored bare
    TZxActions list;
    list.Actions.push_back(Act(ctCallObjectMethod, "Form", "GoToForm", "Form\r\nForm2\r\n", -2));
    list.Actions.push_back(Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\ntitle\r\n", -2));
    list.Actions.push_back(Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\nsay \"hi\"\r\n", -2));
    list.Actions.push_back(Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\n'as typed'\r\n", -2));
    const TPageScriptContext context(&page, false);
    const QStringList shown = {"Form.GoToForm(\"Form2\")", "Form.SetCaption(title)", "Form.SetCaption('say \"hi\"')",
                               "Form.SetCaption('as typed')"};
    for (size_t i = 0; i < list.Actions.size(); ++i)
        EXPECT_EQ(GetActionSummary(list.Actions[i], &context, &locals), shown[qsizetype(i)]);
    const TScriptWriteResult w = ActionsToScripts(list, locals, false, false, &context);
    ASSERT_TRUE(w.Ok) << w.Message.toStdString();
    EXPECT_TRUE(w.Lines.contains("  Form.GoToForm(\"Form2\");"));
    // and the parser takes the text back
    TZxActions back;
    const TScriptError error = Parse(w.Lines, back);
    EXPECT_TRUE(error.Message.isEmpty()) << error.Message.toStdString();
    ASSERT_EQ(back.Actions.size(), 4u);
    EXPECT_EQ(SplitStoredLines(back.Actions[0].Param3).value(1), "\"Form2\"");
}
