// The script parser: what each statement becomes, the error table, round
// trips through the writer compared as ACTION bytes, and hostile text.

#include "editors/script/command_table.h"
#include "editors/script/script_text.h"
#include "editors/script/signature_row.h"
#include "catalogue/catalogue.h"
#include "model/block_io.h"
#include "tests/editors/script_fixture.h"

using ScriptParser = ScriptTest;

namespace {
QString Lines(const QStringList& lines) { return lines.join('\n'); }
} // namespace

TEST_F(ScriptParser, StatementsBecomeActions) {
    struct Case {
        QString line;
        TZxAction expected;
    };
    const std::vector<Case> cases = {
        {"done = count == 5;", Act(ctEqu, "done", "count", "5")},
        {"done = count = 5;", Act(ctEqu, "done", "count", "5")},
        {"DONE=COUNT<>5;", Act(ctInequ, "done", "count", "5")},
        {"done = count <= 5;", Act(ctLessOrEqu, "done", "count", "5")},
        {"done = count >= 5;", Act(ctGreaterOrEqu, "done", "count", "5")},
        {"done = count < 5;", Act(ctLess, "done", "count", "5")},
        {"count = -5 + count;", Act(ctAdd, "count", "-5", "count")},
        {"count = - 007;", Act(ctAssign, "count", "-7")},
        {"s = 'a+b';", Act(ctAssign, "s", "'a+b'")},
        {"\t s = \"Grüße, мир\"; \t\x01", Act(ctAssign, "s", "\"Grüße, мир\"")},
        {"f = 1E-5;", Act(ctAssign, "f", "1E-5")},
        {"f = 0.00001;", Act(ctAssign, "f", "1E-5")},
        {"f = f - 2.5E+3;", Act(ctSub, "f", "f", "2500")},
        {"f = 1.5E-7 + f;", Act(ctAdd, "f", "1.5E-7", "f")},
        {"count = strtoint( s , ~ );", Act(ctStrToInt, "count", "s", "~")},
        {"s = IntToStr(count);", Act(ctIntToStr, "s", "count", "")},
        {"tick;", Act(ctCallCustomMethod, "Tick")},
        {"REFRESH;", Act(ctCallCustomMethod, "Refresh")},
        {"Button1 .SetEnabled(TRUE);", Act(ctCallObjectMethod, "Button1", "SetEnabled", "Button1\r\nTrue\r\n", otStandardButton)},
        {"edit1.setvisible(done);", Act(ctCallObjectMethod, "Edit1", "SetVisible", "Edit1\r\ndone\r\n", otEdit)},
        {"form.setcaption('Hi');", Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\n'Hi'\r\n", -2)},
        {"menubar.save.SetChecked(ok);", Act(ctCallObjectMethod, "MenuBar.Save", "SetChecked", "MenuBar.Save\r\nok\r\n", -6)},
        {"StatusBar.Panel1.SetCaption(title);",
         Act(ctCallObjectMethod, "StatusBar.Panel1", "SetCaption", "StatusBar.Panel1\r\ntitle\r\n", -7)},
        {"[app].exit();", Act(ctCallMethod, {}, "Exit", {}, -1)},
        {"[ Dialogs ] . messagedialog ( 'a, b' , ~,~,  count ) ;",
         Act(ctCallMethod, {}, "MessageDialog", "'a, b'\r\n~\r\n~\r\ncount\r\n", -4)},
    };
    for (const Case& c : cases) {
        TZxActions list;
        const TScriptError e = Parse(Script({c.line}), list);
        ASSERT_EQ(e.Line, -1) << c.line.toStdString() << ": " << e.Message.toStdString();
        TZxActions expected;
        expected.Actions.push_back(c.expected);
        EXPECT_EQ(ActionBytes(list), ActionBytes(expected)) << c.line.toStdString() << " gave "
                                                             << GetActionSummary(list.Actions.at(0)).toStdString();
    }
}

TEST_F(ScriptParser, BlocksLoopsElseAndComments) {
    TZxActions list;
    const TScriptError e = Parse(Script({"LOOP(count)", "  {", "  IF   done", "{", "`note", "}", "` between", "",
                                         "Else", "{", "  loop ( COUNT , Done )", "  {", "  }", "}", "}"}),
                                 list);
    ASSERT_EQ(e.Line, -1) << e.Message.toStdString();
    ASSERT_EQ(list.Actions.size(), 1u);
    const TZxAction& loop = list.Actions[0];
    EXPECT_EQ(loop.Command, ctLoop);
    EXPECT_EQ(loop.Param1, "count");
    EXPECT_EQ(loop.Param2, "~");
    ASSERT_EQ(loop.Actions1->Actions.size(), 1u);
    const TZxAction& ifAction = loop.Actions1->Actions[0];
    EXPECT_EQ(ifAction.Command, ctIfThenElse);
    EXPECT_EQ(ifAction.OptionInt, -1);
    EXPECT_TRUE(ifAction.OptionBool);
    EXPECT_TRUE(ifAction.Actions1->Actions.empty());
    ASSERT_EQ(ifAction.Actions2->Actions.size(), 1u);
    EXPECT_EQ(ifAction.Actions2->Actions[0].Param2, "done");
    // the declared locals, in order, with empty values
    ASSERT_EQ(locals.ArrayValue.size(), 8u);
    EXPECT_EQ(locals.ArrayValue[1]->VarName, "done");
    EXPECT_EQ(locals.ArrayValue[1]->VarType, vtBoolean);
    EXPECT_EQ(locals.ArrayValue[7]->VarType, vtColor);
}

TEST_F(ScriptParser, ErrorTable) {
    struct Case {
        QStringList lines;
        QString message;
        int line;
        bool withPage = true;
    };
    const QStringList head = Script({}).mid(0, 8);  // declarations and "{"
    auto in = [&](const QStringList& statements) { return Script(statements); };
    const std::vector<Case> cases = {
        {in({"count = --5;"}), "Syntax Error!", 8},
        {in({"loop (count, )", "{", "}"}), "Variable can not be found: \"\"!", 8},
        {head + QStringList{"if done"}, "\"{\" line expected!", 9},
        {in({"if done", "{", "}", "else", "{", "}", "else", "{", "}"}), "Syntax Error!", 14},
        {in({"Button1 ;"}), "Syntax Error!", 8},
        {{"Int a, b, a;", "{", "}"}, "Local varialbe redeclared!", 0},
        {in({"[App].Exit()"}), "Syntax Error!", 8},
        {in({"s = 'abc;"}), "Unterminated string!", 8},
        {in({}) + QStringList{"", "count = 1;"}, "Text after final \"}\" line!", 9},
        {in({"app.Exit();"}), "Too many arguments!", 8},
        {{"Array a;", "{", "}"}, "Unknown variable type!", 0},
        {{"Unknow a;", "{", "}"}, "Unknown variable type!", 0},
        {{"Int if;", "{", "}"}, "Invalid variable name!", 0},
        {{"Int zähler;", "{", "}"}, "Invalid variable name!", 0},
        {{"Int a", "{", "}"}, "\";\" is missing!", 0},
        {{"Int ;", "{", "}"}, "Syntax Error!", 0},
        {{"Int;", "{", "}"}, "Syntax Error!", 0},
        {{"Int a;", ""}, "\"{\" line is missing!", 2},
        {head + QStringList{"count = 1;"}, "\"}\" line is missing!", 9},
        {{"{"}, "\"}\" line is missing!", 1},
        {in({"[App.Exit();"}), "\"]\" is missing!", 8},
        {in({"[App]Exit();"}), "\".\" is missing!", 8},
        {in({"[App].Exit;"}), "\"(\" is missing!", 8},
        {in({"[App].Exit(;"}), "\")\" is missing!", 8},
        {in({"[App].Exit();;"}), "Syntax Error!", 8},
        {in({"[App].Exit():"}), "\";\" is missing!", 8},
        {in({"loop"}), "\"(\" expected!", 8},
        {in({"loop (count"}), "\")\" expected!", 8},
        {in({"loop (count) x"}), "Syntax Error!", 8},
        {in({"if(done)"}), "Syntax Error!", 8},
        {in({"if"}), "Bool variable expected!", 8},
        {in({"Tick"}), "\";\" is missing!", 8},
        {in({"Tick; x"}), "Syntax Error!", 8},
        {in({"Nothing;"}), "Syntax Error or undeclared identifier!", 8},
        {in({"Tick;"}), "Syntax Error or undeclared identifier!", 8, false},
        {in({"Button1.SetEnabled(True);"}), "Syntax Error for project event or method!", 8, false},
        {in({"count = 1"}), "Line end \";\" is missing!", 8},
        {in({"if count", "{", "}"}), "Incompatible variable type: \"count\"!", 8},
        {in({"loop (count, nothing)", "{", "}"}), "Variable can not be found: \"nothing\"!", 8},
        {in({"else", "{", "}"}), "Syntax Error!", 8},
        {in({"if done", "count = 1;"}), "\"{\" line expected!", 9},
        {in({"Nobody.Click();"}), "Object can not be found!", 8},
        {in({"StatusBar.Panel2.SetCaption('x');"}), "Object can not be found!", 8},
        {in({"Кнопка.Click();"}), "Object can not be found!", 8},
        {in({"[Nokind].X();"}), "Unknown method name!", 8},
        {in({"Form.NoSuch();"}), "Unknown method name!", 8},
        {in({"Form.SetCaption();"}), "Not enough arguments!", 8},
        {in({"Form.SetCaption('a', 'b');"}), "Too many arguments!", 8},
        {in({"Form.SetCaption(count);"}), "Incompatible variable type!", 8},
        {in({"Form.GetCaption(nothing);"}), "Variable is request, but can not be found!", 8},
        {in({"Form.SetCaption(5);"}), "Incompatible value!", 8},
        {in({"Form.SetCaption(abc);"}), "Invalid string format('xxxx' or \"xxxx\")!", 8},
        {in({"Form.SetCaption(~);"}), "Argument can not be ignored!", 8},
        {in({"Form.SetCaption('a);"}), "Unterminated string!", 8},
        {in({"count = 'x';"}), "Incompatible type: \"'x'\".", 8},
        {in({"count = count + count * count;"}), "Incompatible type: \"count + count\".", 8},
        {in({"count = ~;"}), "Argument can not be ignored.", 8},
        {in({"count = Foo(s);"}), "Syntax Error!", 8},
        {in({"count = IntToStr(s;"}), "Syntax Error!", 8},
    };
    for (const Case& c : cases) {
        TZxActions list;
        const TScriptError e = Parse(c.lines, list, c.withPage);
        EXPECT_EQ(e.Message, c.message) << Lines(c.lines).toStdString();
        EXPECT_EQ(e.Line, c.line) << Lines(c.lines).toStdString();
    }
}

TEST_F(ScriptParser, EveryBuiltInMethodWithoutRowsParsesAsWritten) {
    // the writer's own "[Kind].Method();" for every method that takes no argument
    TPageScriptContext context(&page, false);
    int rowless = 0;
    for (int32_t kind = -17; kind <= -1; ++kind) {
        QStringList methods;
        GetMethodNames(kind, methods, false, false);
        for (const QString& method : methods) {
            if (!MethodSignatureRows(kind, method, false).empty()) continue;
            ++rowless;
            TZxActions list;
            list.Actions.push_back(Act(ctCallMethod, {}, method, {}, kind));
            const TScriptWriteResult w = ActionsToScripts(list, locals, true);
            ASSERT_TRUE(w.Ok);
            TZxActions back;
            TScriptError error;
            ASSERT_EQ(ScriptsToActions(w.Lines, context, false, back, locals, error), -1)
                << GetMethodKindName(kind).toStdString() << "." << method.toStdString() << ": "
                << error.Message.toStdString();
            EXPECT_EQ(ActionBytes(back), ActionBytes(list));
        }
    }
    EXPECT_GT(rowless, 0);
}

TEST_F(ScriptParser, FailedParseChangesNeitherListNorLocals) {
    TZxActions list;
    list.Actions.push_back(Act(ctCallCustomMethod, "Tick"));
    const QByteArray before = ActionBytes(list);
    const size_t localsBefore = locals.ArrayValue.size();
    const TScriptError e = Parse({"Int other;", "{", "other = 1;", "other = 'x';", "}"}, list);
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(ActionBytes(list), before);
    ASSERT_EQ(locals.ArrayValue.size(), localsBefore);
    EXPECT_EQ(locals.ArrayValue[0]->VarName, "count");

    TestDialogs().Expect("Error", "Incompatible type: \"'x'\". Line 4");
    ShowScriptError(e);
    EXPECT_EQ(TestDialogs().Shown().back().Icon, mtInformation);
}

TEST_F(ScriptParser, NestedListsReadTheEnclosingLocalsAndSkipTheirHeader) {
    TPageScriptContext context(&page, false);
    TZxActions list;
    TScriptError error;
    const QStringList lines = {"`Local Variables inherited, do not edit`", "Int count;", "garbage that is skipped", "",
                               "`-----begin-----`", "{", "  count = 2;", "  ", "}", "`-----end-----`"};
    ASSERT_EQ(ScriptsToActions(lines, context, false, list, locals, error), -1) << error.Message.toStdString();
    EXPECT_EQ(list.Actions.at(0).Param1, "count");
    EXPECT_EQ(locals.ArrayValue.size(), 8u);
}

TEST_F(ScriptParser, PageVariablesAndMethodsAreInvisibleWithoutAPage) {
    TZxActions list;
    EXPECT_EQ(Parse(Script({"count = pagecount;"}), list).Line, -1);
    const TScriptError e = Parse(Script({"count = pagecount;"}), list, false);
    EXPECT_EQ(e.Message, "Incompatible type: \"pagecount\".");
    EXPECT_EQ(Parse(Script({"[Dialogs].MessageDialog(title, ~, ~, ~);", "Refresh;"}), list, false).Line, -1);
}

namespace {
// Every command in a canonical form the writer and the parser agree on, or
// none for the commands without a script form.
std::vector<TZxAction> CanonicalActions(TCommandType c) {
    switch (c) {
    case ctIfThenElse: {
        TZxAction plain = Act(c, "done", {}, {}, -1, false);
        plain.Actions1.Edit().Actions.push_back(Act(ctAssign, "count", "1"));
        TZxAction withElse = Act(c, "ok", {}, {}, -1, true);
        withElse.Actions2.Edit().Actions.push_back(Act(ctAssign, "count", "2"));
        return {plain, withElse};
    }
    case ctCallObjectMethod:
        return {Act(c, "Button1", "SetEnabled", "Button1\r\nTrue\r\n", otStandardButton),
                Act(c, "Edit1", "SetVisible", "Edit1\r\ndone\r\n", otEdit),
                Act(c, "Form", "SetCaption", "Form\r\n'Hi, there'\r\n", -2),
                Act(c, "MenuBar.Save", "SetChecked", "MenuBar.Save\r\nFalse\r\n", -6),
                Act(c, "StatusBar.Panel0", "SetCaption", "StatusBar.Panel0\r\ns\r\n", -7)};
    case ctCallMethod:
        return {Act(c, {}, "MessageDialog", "'Hello, world'\r\n~\r\n~\r\n~\r\n", -4), Act(c, {}, "Exit", {}, -1)};
    case ctCallCustomMethod: return {Act(c, "Tick"), Act(c, "Refresh")};
    case ctLoop: {
        TZxAction body = Act(c, "count", "~");
        body.Actions1.Edit().Actions.push_back(Act(ctCallCustomMethod, "Tick"));
        return {body, Act(c, "count", "done")};
    }
    case ctAssign:
        return {Act(c, "count", "0"), Act(c, "s", "'x'"), Act(c, "f", "1E-5"), Act(c, "obj", "Nil"),
                Act(c, "done", "True"), Act(c, "d", "1.5"), Act(c, "count", "-3"), Act(c, "title", "s")};
    case ctAdd: return {Act(c, "count", "count", "1"), Act(c, "s", "s", "'y'"), Act(c, "f", "f", "-2.5")};
    case ctSub: return {Act(c, "count", "count", "1"), Act(c, "f", "1E-5", "f"), Act(c, "f", "-1E-5", "-2E20")};
    case ctMul: return {Act(c, "f", "f", "2.5")};
    case ctDiv: return {Act(c, "f", "f", "2")};
    case ctNot: return {Act(c, "done", "done")};
    case ctAnd: return {Act(c, "done", "done", "ok")};
    case ctOr: return {Act(c, "done", "done", "ok")};
    case ctEqu: return {Act(c, "done", "count", "5")};
    case ctInequ: return {Act(c, "done", "s", "'a'")};
    case ctLess: return {Act(c, "done", "count", "3")};
    case ctGreater: return {Act(c, "done", "f", "2.5")};
    case ctLessOrEqu: return {Act(c, "done", "d", "1")};
    case ctGreaterOrEqu: return {Act(c, "done", "count", "0")};
    case ctTrunc: return {Act(c, "count", "f")};
    case ctIntToStr: return {Act(c, "s", "count")};
    case ctFloatToStr: return {Act(c, "s", "f")};
    case ctDateTimeToStr: return {Act(c, "s", "d")};
    case ctDateToStr: return {Act(c, "s", "d")};
    case ctTimeToStr: return {Act(c, "s", "d")};
    case ctStrToInt: return {Act(c, "count", "s", "~")};
    case ctStrToFloat: return {Act(c, "f", "s", "ok")};
    case ctStrToDateTime: return {Act(c, "d", "s", "~")};
    default: return {};
    }
}
} // namespace

TEST_F(ScriptParser, EveryCommandRoundTripsOrIsRefused) {
    TPageScriptContext context(&page, false);
    const TVariable declared = locals;
    TZxActions all;
    int scriptable = 0;
    for (int i = 0; i < kCommandTypeCount; ++i) {
        const auto c = static_cast<TCommandType>(i);
        const std::vector<TZxAction> forms = CanonicalActions(c);
        if (forms.empty()) {
            TZxActions list;
            list.Actions = {Act(ctAssign, "count", "1"), Act(c, "a", "b", "c", 1)};
            const TScriptWriteResult w = ActionsToScripts(list, declared, false);
            EXPECT_FALSE(w.Ok) << i;
            EXPECT_EQ(w.Message, "Can not convert \"" + GetCommandName(c) + "\" action to script!");
            EXPECT_EQ(w.Lines.last(), "  count = 1;");
            continue;
        }
        ++scriptable;
        for (const TZxAction& a : forms) {
            TZxActions list;
            list.Actions.push_back(a);
            all.Actions.push_back(a);
            const TScriptWriteResult w = ActionsToScripts(list, declared, false);
            ASSERT_TRUE(w.Ok) << w.Message.toStdString();
            TZxActions back;
            TVariable backLocals(QString(), vtArray);
            TScriptError error;
            ASSERT_EQ(ScriptsToActions(w.Lines, context, true, back, backLocals, error), -1)
                << Lines(w.Lines).toStdString() << "\n" << error.Message.toStdString();
            EXPECT_EQ(ActionBytes(back), ActionBytes(list)) << Lines(w.Lines).toStdString() << "\n came back as "
                                                            << GetActionSummary(back.Actions.at(0)).toStdString();
        }
    }
    EXPECT_EQ(scriptable, 28);

    // all of them in one list, three deep inside a loop and an if with else
    TZxAction inner = Act(ctIfThenElse, "done", {}, {}, -1, true);
    inner.Actions1 = all;
    inner.Actions2 = all;
    TZxAction outer = Act(ctLoop, "count", "done");
    outer.Actions1.Edit().Actions.push_back(inner);
    TZxActions deep = all;
    deep.Actions.push_back(outer);
    const TScriptWriteResult w = ActionsToScripts(deep, declared, false);
    ASSERT_TRUE(w.Ok);
    TZxActions back;
    TVariable backLocals(QString(), vtArray);
    TScriptError error;
    ASSERT_EQ(ScriptsToActions(w.Lines, context, true, back, backLocals, error), -1) << error.Message.toStdString();
    EXPECT_EQ(ActionBytes(back), ActionBytes(deep));
    ASSERT_EQ(backLocals.ArrayValue.size(), declared.ArrayValue.size());
    for (size_t i = 0; i < declared.ArrayValue.size(); ++i) {
        EXPECT_EQ(backLocals.ArrayValue[i]->VarName, declared.ArrayValue[i]->VarName);
        EXPECT_EQ(backLocals.ArrayValue[i]->VarType, declared.ArrayValue[i]->VarType);
    }
}

TEST_F(ScriptParser, HostileTextIsBoundedAndReportedClearly) {
    // ten thousand lines
    QStringList many;
    for (int i = 0; i < 10000; ++i) many << "count = count + 1;";
    TZxActions list;
    ASSERT_EQ(Parse(Script(many), list).Line, -1);
    EXPECT_EQ(list.Actions.size(), 10000u);

    // megabyte lines: a long constant, the same unterminated, a huge argument list
    const QString big(1 << 20, u'a');
    EXPECT_EQ(Parse(Script({"s = '" + big + "';"}), list).Line, -1);
    EXPECT_EQ(list.Actions.at(0).Param2.size(), big.size() + 2);
    EXPECT_EQ(Parse(Script({"s = '" + big + ";"}), list).Message, "Unterminated string!");
    QString args = "Form.SetCaption(";
    for (int i = 0; i < 200000; ++i) args += "'a',";
    EXPECT_EQ(Parse(Script({args + "'a');"}), list).Message, "Too many arguments!");
    EXPECT_EQ(Parse(Script({"s = \"" + big}), list).Message, "Unterminated string!");

    // nesting: as deep as a stored list may be, and one deeper
    auto nested = [](int depth) {
        QStringList statements;
        for (int i = 0; i < depth; ++i) statements << "if done" << "{";
        statements << "count = 1;";
        for (int i = 0; i < depth; ++i) statements << "}";
        return statements;
    };
    TZxActions deep;
    ASSERT_EQ(Parse(Script(nested(kMaxScriptNesting)), deep).Line, -1);
    TMemoryStream stream;
    ASSERT_TRUE(WriteActions(stream, deep));
    stream.SetPosition(0);
    TZxActions reread;
    ASSERT_TRUE(ReadActions(stream, reread));
    EXPECT_EQ(ActionBytes(reread), ActionBytes(deep));
    EXPECT_TRUE(ActionsToScripts(deep, locals, false).Ok);

    const TScriptError tooDeep = Parse(Script(nested(kMaxScriptNesting + 1)), list);
    EXPECT_EQ(tooDeep.Message, "Blocks nested too deeply!");
    EXPECT_EQ(tooDeep.Line, 8 + 2 * kMaxScriptNesting + 1);
    const TScriptError farTooDeep = Parse(Script(nested(100000)), list);
    EXPECT_EQ(farTooDeep.Message, "Blocks nested too deeply!");
}

TEST_F(ScriptParser, WebProjectsCheckAgainstTheWebMethodsAndRows) {
    TPageScriptContext desktop(&page, false), web(&page, true);
    auto parse = [&](TScriptContext& context, const QString& line) {
        TZxActions list;
        TScriptError error;
        ScriptsToActions(Script({line}), context, true, list, locals, error);
        return error.Line < 0 ? QString("ok") : error.Message;
    };
    EXPECT_EQ(parse(desktop, "[App].ShowForm('Form2', obj);"), "ok");
    EXPECT_EQ(parse(web, "[App].ShowForm('Form2', obj);"), "Too many arguments!");
    EXPECT_EQ(parse(web, "[App].ShowForm('Form2');"), "ok");
    EXPECT_EQ(parse(desktop, "[App].GetAppDir(s);"), "ok");
    EXPECT_EQ(parse(web, "[App].GetAppDir(s);"), "Unknown method name!");

    const auto saved = Project.ApplicationType;
    Project.ApplicationType = atWebStandAlone;
    EXPECT_TRUE(TPageScriptContext::ForProject(&page).IsWeb());
    Project.ApplicationType = saved;
    EXPECT_FALSE(TPageScriptContext::ForProject(nullptr).IsWeb());
    EXPECT_FALSE(TPageScriptContext::ForProject(nullptr).HasPage());
}

TEST_F(ScriptParser, EveryCatalogueMethodRoundTripsWithItsArguments) {
    // every method of every built-in kind and of every object kind: required
    // arguments get a variable of a type the row takes, the others are left out
    Project.Variables.push_back(NewVariable("items", vtArray));
    const std::vector<std::pair<char16_t, QString>> picks = {{u's', "s"}, {u'i', "count"}, {u'f', "f"},
                                                             {u'c', "c"},  {u'd', "d"},     {u'b', "done"},
                                                             {u'o', "obj"}, {u'a', "items"}};
    // and an object of every kind on the page
    for (int k = 0; k < kObjectTypeCount; ++k) {
        auto o = NewZxObject();
        o->ObjectName = QStringLiteral("Obj%1").arg(k);
        o->ObjectType = static_cast<TObjectType>(k);
        page.PanelObject->Objects.push_back(std::move(o));
    }
    TPageScriptContext context(&page, false);
    int calls = 0;
    for (int32_t kind = -17; kind < kObjectTypeCount; ++kind) {
        if (kind == 0) {
            EXPECT_GT(calls, 50) << "built-in kinds";
        }
        QStringList methods;
        GetMethodNames(kind, methods, false, false);
        const bool objectCall = kind >= 0 || kind == -2 || kind == -6 || kind == -7;
        const QString receiver = kind >= 0   ? QStringLiteral("Obj%1").arg(kind)
                                 : kind == -2 ? "Form"
                                 : kind == -6 ? "MenuBar.Save"
                                              : "StatusBar.Panel1";
        for (const QString& method : methods) {
            const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, method, false);
            QStringList lines;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (objectCall && i == 0) {
                    lines << receiver;
                    continue;
                }
                QString value = "~";
                if (rows[i].IsRequest())
                    for (const auto& [flag, variable] : picks)
                        if (rows[i].Has(flag)) {
                            value = variable;
                            break;
                        }
                lines << value;
            }
            TZxActions list;
            list.Actions.push_back(objectCall ? Act(ctCallObjectMethod, receiver, method, JoinStoredLines(lines), kind)
                                              : Act(ctCallMethod, {}, method, JoinStoredLines(lines), kind));
            const TScriptWriteResult w = ActionsToScripts(list, locals, true);
            ASSERT_TRUE(w.Ok);
            const std::string call = w.Lines.value(w.Lines.indexOf("{") + 1).toStdString();
            TZxActions back;
            TScriptError error;
            ++calls;
            EXPECT_EQ(ScriptsToActions(w.Lines, context, false, back, locals, error), -1)
                << call << ": " << error.Message.toStdString();
            if (error.Line < 0) {
                EXPECT_EQ(ActionBytes(back), ActionBytes(list)) << call;
            }
        }
    }
    EXPECT_GT(calls, 200);
}
