// Signature rows and the argument check of script calls.

#include "editors/script/method_call.h"
#include "tests/editors/script_fixture.h"

// A row text is the flags, a colon, "~"-led decorations, "~~" and the name. The decorations are i
// with the icon number, d for disabled and e with a comma list of choices.
TEST(SignatureRow, ParsesFlagsDecorationsAndName) {
    const TSignatureRow button = TSignatureRow::Parse("vor:~i15~~Button");
    EXPECT_EQ(button.Flags, "vor");
    EXPECT_EQ(button.Icon, 15);
    EXPECT_FALSE(button.Disabled);
    EXPECT_EQ(button.Name, "Button");
    // The flags v, o and r answer IsVariable, IsObject and IsRequest. Without "s", IsString is
    // false.
    EXPECT_TRUE(button.IsVariable() && button.IsObject() && button.IsRequest() && !button.IsString());

    const TSignatureRow disabled = TSignatureRow::Parse(":~i6~d~~OnClick");
    EXPECT_EQ(disabled.Flags, "");
    EXPECT_EQ(disabled.Icon, 6);
    EXPECT_TRUE(disabled.Disabled);
    EXPECT_EQ(disabled.Name, "OnClick");

    // "None, Top,,Bottom " gives three choices: each is trimmed and the empty item is dropped.
    const TSignatureRow choices = TSignatureRow::Parse("so:~i9~eNone, Top,,Bottom ~~Align");
    EXPECT_EQ(choices.Icon, 9);
    EXPECT_EQ(choices.Choices, (QStringList{"None", "Top", "Bottom"}));
    EXPECT_EQ(choices.Name, "Align");
    // choices come last: a "~d" inside them is a choice, not a decoration
    const TSignatureRow operation = TSignatureRow::Parse("sor:~eopen,~dprint~~Operation(String)");
    EXPECT_FALSE(operation.Disabled);
    EXPECT_EQ(operation.Choices, (QStringList{"open", "~dprint"}));

    // Without a colon the whole text is the name and the flags stay empty, even for "sr~~x".
    // "sr:x" does take the flags "sr".
    const TSignatureRow bare = TSignatureRow::Parse("Plain");
    EXPECT_EQ(bare.Flags, "");
    EXPECT_EQ(bare.Name, "Plain");
    EXPECT_EQ(TSignatureRow::Parse("sr~~x").Flags, "");
    EXPECT_EQ(TSignatureRow::Parse("sr:x").Flags, "sr");

    // Each type letter admits one variable type, and vtNil and vtRaw are not admitted by any of
    // them. Without "o", a pointer is refused.
    const TSignatureRow any = TSignatureRow::Parse("sifcdbao:~~All");
    for (TVariableType t : {vtString, vtInteger, vtFloat, vtColor, vtDateTime, vtBoolean, vtArray, vtPointer})
        EXPECT_TRUE(any.AcceptsVariableType(t)) << t;
    EXPECT_FALSE(any.AcceptsVariableType(vtNil));
    EXPECT_FALSE(any.AcceptsVariableType(vtRaw));
    EXPECT_FALSE(TSignatureRow::Parse("sifcdba:~~NoObjects").AcceptsVariableType(vtPointer));
}

// Splits at commas outside quotes and trims each item. An empty middle item is kept, while a
// trailing empty item or an all-blank text adds nothing. A quote left open makes the split fail.
TEST(ScriptArguments, SplitAtCommasOutsideConstants) {
    QStringList lines;
    ASSERT_TRUE(SplitScriptArguments("a,,b", lines));
    EXPECT_EQ(lines, (QStringList{"a", "", "b"}));
    ASSERT_TRUE(SplitScriptArguments("a,", lines));
    EXPECT_EQ(lines, QStringList{"a"});
    ASSERT_TRUE(SplitScriptArguments("  ", lines));
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_TRUE(SplitScriptArguments(" 'x, \"y' , \"z,'\" ", lines));
    EXPECT_EQ(lines, (QStringList{"'x, \"y'", "\"z,'\""}));
    EXPECT_FALSE(SplitScriptArguments("a, 'b", lines));
    EXPECT_FALSE(SplitScriptArguments("'a, b", lines));
}

using CheckArguments = ScriptTest;

// Each case checks one line against one row. On success the line is rewritten to its normal form,
// such as "007" to "7", "$FF" to "255" and "1e3" to "1000". On failure the message is what the
// case expects.
TEST_F(CheckArguments, RowByRowTable) {
    struct Case {
        QString row;
        QString line;
        QString result;  // the rewritten line, or the message
        bool ok;
        bool withPage = true;
    };
    // Variables match without regard to case and are written back in their declared case, so
    // "TITLE" becomes "title". The page variable pagecount resolves only when the context has the
    // page.
    const std::vector<Case> cases = {
        {"bor:~~B", "TRUE", "True", true},
        {"bor:~~B", "false", "False", true},
        {"sor:~~S", "TRUE", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"ior:~~I", "TRUE", "Syntax Error!", false},
        {"ior:~~I", "007", "7", true},
        {"cor:~~C", "$FF", "255", true},
        {"dor:~~D", "-12", "-12", true},
        {"sor:~~S", "007", "Incompatible value!", false},
        {"for:~~F", "2.50", "2.5", true},
        {"dor:~~D", "1e3", "1000", true},
        {"ior:~~I", "2.5", "Incompatible value!", false},
        {"sor:~~S", "abc", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"ior:~~I", "abc", "Syntax Error!", false},
        {"sor:~~S", "'abc'", "'abc'", true},
        {"sor:~~S", "\"a'b\"", "\"a'b\"", true},
        {"sor:~~S", "'abc\"", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"sor:~~S", "'", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"sor:~~S", "", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"vsor:~~S", "nothing", "Variable is request, but can not be found!", false},
        {"vior:~~I", "5", "Variable is request, but can not be found!", false},
        {"vsr:~~S", "~", "Variable is request, but can not be found!", false},
        {"vio:~~I", "~", "~", true},
        {"so:~~S", "~", "~", true},
        {"sr:~~S", "~", "Argument can not be ignored!", false},
        {"s:~~S", "Nil", "Invalid string format('xxxx' or \"xxxx\")!", false},
        {"o:~~O", "nil", "Nil", true},
        {"o:~~O", "obj", "obj", true},
        {"sor:~~S", "COUNT", "Incompatible variable type!", false},
        {"ior:~~I", "COUNT", "count", true},
        {"fr:~~F", "count", "Incompatible variable type!", false},
        {"sr:~~S", "TITLE", "title", true},
        {"ir:~~I", "pagecount", "pagecount", true},
        {"ir:~~I", "pagecount", "Syntax Error!", false, false},
        {"sr:~~S", "pagecount", "Invalid string format('xxxx' or \"xxxx\")!", false, false},
    };
    for (const Case& c : cases) {
        // The fixture's page is passed only when withPage is set, which decides whether page
        // variables can be found.
        TPageScriptContext context(c.withPage ? &page : nullptr, false);
        QStringList lines = {c.line};
        QString message;
        const bool ok = CheckMethodArguments({TSignatureRow::Parse(c.row)}, lines, false, context, &locals, message);
        EXPECT_EQ(ok, c.ok) << c.row.toStdString() << " " << c.line.toStdString();
        EXPECT_EQ(ok ? lines.value(0) : message, c.result) << c.row.toStdString() << " " << c.line.toStdString();
    }
}

// With no rows, any line is one too many.
TEST_F(CheckArguments, CountsOnlyTheCataloguesRowsAndSkipsTheReceiver) {
    TPageScriptContext context(&page, false);
    QString message;
    QStringList none;
    EXPECT_TRUE(CheckMethodArguments({}, none, false, context, &locals, message));
    QStringList one = {"x"};
    EXPECT_FALSE(CheckMethodArguments({}, one, false, context, &locals, message));
    EXPECT_EQ(message, "Too many arguments!");
    // When the receiver flag is on, the first line is the receiver, so one line is too few. The
    // line "true" is checked against the "bor:~~E" row and rewritten to "True".
    const std::vector<TSignatureRow> rows = {TSignatureRow::Parse("vor:~~Button"), TSignatureRow::Parse("bor:~~E")};
    QStringList receiverOnly = {"Button1"};
    EXPECT_FALSE(CheckMethodArguments(rows, receiverOnly, true, context, &locals, message));
    EXPECT_EQ(message, "Not enough arguments!");
    // the receiver line is not checked against its row
    QStringList call = {"Button1", "true"};
    EXPECT_TRUE(CheckMethodArguments(rows, call, true, context, &locals, message));
    EXPECT_EQ(call, (QStringList{"Button1", "True"}));
}

// Object names resolve without regard to case, and so do App, Form, "menubar." items and
// "statusbar." panels. "Panel01", "Panel-1", "Panel2" and a bare menu caption resolve to nothing.
TEST_F(CheckArguments, ReceiversResolveInOrder) {
    TPageScriptContext context(&page, false);
    auto receiver = [&](const QString& text) {
        const auto r = ResolveScriptReceiver(context, text);
        return r ? r->Name + "/" + QString::number(r->Kind) : QString("none");
    };
    EXPECT_EQ(receiver("BUTTON1"), "Button1/6");
    EXPECT_EQ(receiver("edit1"), "Edit1/42");
    EXPECT_EQ(receiver("APP"), "App/-1");
    EXPECT_EQ(receiver("form"), "Form/-2");
    EXPECT_EQ(receiver("menubar.SAVE"), "MenuBar.Save/-6");
    EXPECT_EQ(receiver("statusbar.panel1"), "StatusBar.Panel1/-7");
    EXPECT_EQ(receiver("StatusBar.Panel01"), "none");
    EXPECT_EQ(receiver("StatusBar.Panel-1"), "none");
    EXPECT_EQ(receiver("StatusBar.Panel2"), "none");
    EXPECT_EQ(receiver("Save"), "none");
    // a page object named like a built-in receiver wins
    page.PanelObject->Objects.back()->ObjectName = "Form";
    EXPECT_EQ(receiver("form"), "Form/0");
}
