// The web command executor over one session's page form: each case clicks
// its own button on the first page, then buttons of the page it led to, and
// reads the page the browser would get next and whether the session goes on.

#include "model/kinds/choice.h"
#include "tests/web/web_fixture.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <vector>

namespace {

// Builds a command aimed at the named object with no text argument. The flag travels in OptionBool
// (enabled, visible) and the number in the int option, which the cases use as a colour or an item
// index, so "select a list item" passes 2 to pick c.
TZxAction SetObject(TCommandType command, const char* object, bool flag = false, int optionInt = 0) {
    TZxAction a = Command(command, {}, QString::fromLatin1(object), optionInt);
    a.OptionBool = flag;
    return a;
}

// The text goes first and the object second, the opposite order from SetObject's arguments.
TZxAction SetText(const char* object, const char* text) {
    return Command(ctSetObjectText, QString::fromLatin1(text), QString::fromLatin1(object));
}

// The page later shows this font as exactly the style in kLabelFont: Courier New, 14pt, red, bold.
TZxAction SetFont(const char* object) {
    TZxAction a = SetObject(ctSetObjectFont, object);
    a.Font = TFont{QStringLiteral("Courier New"), clRed, 14, DEFAULT_CHARSET, fsBold};
    return a;
}

// A loop over the count variable whose body shows "pass" and sets ~Stop.
TZxAction Loop(const char* count, const char* stop, std::initializer_list<TZxAction> more = {}) {
    // The count name goes in the first string and the break variable in the second. The body shows
    // "pass" and then sets ~Stop, so only a loop that breaks on ~Stop stops after its first pass;
    // with "~" as the break it runs the full count, 3 for ~Count.
    TZxAction a = Command(ctLoop, QString::fromLatin1(count), QString::fromLatin1(stop));
    a.Actions1 = List({Message(QStringLiteral("pass")), Action(ctAssign, QStringLiteral("~Stop"), QStringLiteral("True"))});
    // Extra actions are appended after the assignment, so a page command in the body runs after
    // the first "pass" has been shown.
    a.Actions1.Edit().Actions.insert(a.Actions1.Edit().Actions.end(), more);
    return a;
}

// StringParam carries the name that ctCallCustomMethod looks for among the page's and the
// project's methods.
TZxActions Method(const char* name, std::initializer_list<TZxAction> actions) {
    TZxActions m = List(actions);
    m.StringParam = QString::fromLatin1(name);
    return m;
}

// One scenario: the actions run by a button on Form1, any follow-up clicks, and what the final
// state must show.
struct ExecutorCase {
    const char* name;
    TActionVector actions;   // the click list of the case's own button on Form1
    std::vector<const char*> clicks;  // buttons clicked afterwards, by name
    int page;                         // the page shown at the end; -1: the session ended
    std::vector<std::pair<const char*, int>> counts;  // texts and how often the page shows them
};

// Quotes appear as &quot; because the style sits inside an HTML attribute; only one control takes
// the font in each case, so it is counted once.
const char kLabelFont[] = "font-family:&quot;Courier New&quot;;font-size:14pt;color:#ff0000;font-weight:bold;";

// A case's index in this vector becomes its button name Case<i>. SetUp and the test both call this
// function, so a case always meets its own button, and adding a case adds a button.
std::vector<ExecutorCase> Cases() {
    // Follows a page command that does nothing, to prove that the rest of the click list still
    // runs.
    const TZxAction wentOn = SetText("Label1", "went on");
    // " selected>" counts the selected options of List1 and Combo1 together, so it is 2 by
    // default; unselecting one of them leaves 1.
    return {
        // pages
        {"next page", {Command(ctNextPage)}, {}, 1, {{">Page two<", 1}}},
        {"next page keeps no history, so closing it ends the session", {Command(ctNextPage)}, {"Close2"}, -1, {}},
        {"show page modal is show page: closing returns", {Command(ctShowPageModal, QStringLiteral("Form2"))}, {"Close2"}, 0,
         {{">Label one<", 1}}},
        {"previous page on the first page: nothing, the list goes on", {Command(ctPreviousPage), wentOn}, {}, 0,
         {{">went on<", 1}}},
        {"first page on the first page: nothing, the list goes on", {Command(ctFirstPage), wentOn}, {}, 0,
         {{">went on<", 1}}},
        {"last page stops the list", {Command(ctLastPage), wentOn}, {}, 2, {{">Page three<", 1}}},
        {"next and last page on the last page: nothing", {Command(ctLastPage)}, {"Stay3"}, 2, {{">still three<", 1}}},
        {"first page from the last", {Command(ctLastPage)}, {"First3"}, 0, {{">Label one<", 1}}},
        {"previous page from the last", {Command(ctLastPage)}, {"Previous3"}, 1, {{">Page two<", 1}}},
        // enabled, visible, font, colour
        {"set enabled off", {SetObject(ctSetObjectEnabled, "Edit1", false)}, {}, 0,
         {{"name=\"c1\" value=\"one\" disabled", 1}}},
        {"set enabled on", {SetObject(ctSetObjectEnabled, "Edit2", true)}, {}, 0,
         {{"name=\"c2\" value=\"two\" disabled", 0}, {"name=\"c2\" value=\"two\"", 1}}},
        {"set visible off", {SetObject(ctSetObjectVisible, "Label1", false)}, {}, 0, {{">Label one<", 0}}},
        {"set visible on", {SetObject(ctSetObjectVisible, "Label2", true)}, {}, 0, {{">hidden label<", 1}}},
        {"set font of a label", {SetFont("Label1")}, {}, 0, {{kLabelFont, 1}}},
        {"set font of a list", {SetFont("List1")}, {}, 0, {{kLabelFont, 1}}},
        {"set font without a font: nothing", {SetObject(ctSetObjectFont, "Label1")}, {}, 0, {{"Courier New", 0}}},
        {"set colour of a label", {SetObject(ctSetObjectColor, "Label1", false, clRed)}, {}, 0,
         {{"background:#ff0000;\">Label one<", 1}}},
        {"set colour of a list", {SetObject(ctSetObjectColor, "List1", false, clRed)}, {}, 0,
         {{"background:#ff0000;\"><option value=\"0\">a<", 1}}},
        {"set colour of a check box", {SetObject(ctSetObjectColor, "Check1", false, clRed)}, {}, 0,
         {{"background:#ff0000;white-space:nowrap;\"><input type=\"checkbox\" id=\"c3\"", 1}}},
        {"set colour of a button: nothing", {SetObject(ctSetObjectColor, "Case0", false, clRed)}, {}, 0,
         {{"#ff0000", 0}}},
        // text and selection
        {"set text of a check box", {SetText("Check1", "Agree")}, {}, 0, {{">Agree</label>", 1}}},
        {"set text of a combo box: nothing", {SetText("Combo1", "y")}, {}, 0,
         {{"<option value=\"0\" selected>x<", 1}, {" selected>", 2}}},
        {"set text of a list box: nothing", {SetText("List1", "c")}, {}, 0,
         {{"<option value=\"1\" selected>b<", 1}, {" selected>", 2}}},
        {"select a check box", {SetObject(ctSetObjectSelected, "Check1")}, {}, 0, {{"id=\"c3\" name=\"c3\" value=\"1\" checked", 1}}},
        {"select then unselect a check box",
         {SetObject(ctSetObjectSelected, "Check1"), SetObject(ctSetObjectUnselected, "Check1")}, {}, 0, {{"checked", 0}}},
        {"select a list item", {SetObject(ctSetObjectSelected, "List1", false, 2)}, {}, 0,
         {{"<option value=\"2\" selected>c<", 1}, {" selected>", 2}}},
        {"unselect a list", {SetObject(ctSetObjectUnselected, "List1", false, 2)}, {}, 0,
         {{"<option value=\"0\" selected>x<", 1}, {" selected>", 1}}},
        {"select a combo item", {SetObject(ctSetObjectSelected, "Combo1", false, 1)}, {}, 0,
         {{"<option value=\"1\" selected>y<", 1}, {" selected>", 2}}},
        {"unselect a combo", {SetObject(ctSetObjectUnselected, "Combo1")}, {}, 0,
         {{"<option value=\"1\" selected>b<", 1}, {" selected>", 1}}},
        {"select an item past the end: none", {SetObject(ctSetObjectSelected, "List1", false, 3)}, {}, 0,
         {{" selected>", 1}}},
        // loops over page and project variables
        {"loop runs count times", {Loop("~Count", "~")}, {}, 0, {{"<p>pass</p>", 3}}},
        {"loop ends when the break variable is set", {Loop("~Count", "~Stop")}, {}, 0, {{"<p>pass</p>", 1}}},
        {"loop with a count of 0", {Loop("~Zero", "~")}, {}, 0, {{"<p>pass</p>", 0}}},
        {"loop ignores a break variable that is no Boolean", {Loop("~Count", "~Zero")}, {}, 0, {{"<p>pass</p>", 3}}},
        {"loop over a project variable", {Loop("~~Times", "~")}, {}, 0, {{"<p>pass</p>", 2}}},
        {"loop whose body shows a page stops", {Loop("~Count", "~", {Command(ctNextPage)})}, {}, 1, {{"<p>pass</p>", 1}}},
        // custom methods: the page's, else every one of the project's of that name
        {"call a page custom method", {Command(ctCallCustomMethod, QStringLiteral("Mark"))}, {}, 0,
         {{">page method<", 1}, {"project method", 0}}},
        {"call project custom methods", {Command(ctCallCustomMethod, QStringLiteral("Twice"))}, {}, 0, {{"<p>twice</p>", 2}}},
        {"call a custom method in other letter case", {Command(ctCallCustomMethod, QStringLiteral("mark"))}, {}, 0,
         {{">Label one<", 1}}},
    };
}

// Form1: Label1, Edit1, Edit2 (disabled), Check1, List1 (a, b, c; b
// selected), Combo1 (x, y; x selected), Label2 (hidden), then Case<i> for
// each case; page variables ~Count (3), ~Zero (0), ~Stop (false) and the
// custom method Mark. Form2: Label, Close2. Form3: Label3, Stay3, First3,
// Previous3. The project has ~~Times (2) and the custom methods Mark and
// Twice (two lists).
class WebExecutorTest : public WebServerTest {
protected:
    // Pages are added in the order Form1, Form2, Form3, so their FormIndex values 0, 1 and 2 are
    // what each case's page field compares against.
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        a.PanelObject->Height = 2000;
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Label one"));
        AddWebEdit(a, QStringLiteral("Edit1"), QStringLiteral("one"));
        // Starts disabled, so that "set enabled on" can show the disabled attribute gone.
        AddWebEdit(a, QStringLiteral("Edit2"), QStringLiteral("two")).Enable = false;
        AddObject(a, QStringLiteral("Check1"), otCheckBox, 10, 100, std::make_unique<TZxCheckBoxBlock>());
        auto list = std::make_unique<TZxListBoxBlock>();
        list->Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // b is the list's selected item, the one "set text of a list box" must leave selected.
        list->ItemIndex = 1;
        AddObject(a, QStringLiteral("List1"), otListBox, 10, 130, std::move(list));
        auto combo = std::make_unique<TZxComboBoxBlock>();
        combo->Items = {QStringLiteral("x"), QStringLiteral("y")};
        // x is the combo's selected item, the one "unselect a list" leaves as the only selected
        // option.
        combo->ItemIndex = 0;
        AddObject(a, QStringLiteral("Combo1"), otComboBox, 10, 160, std::move(combo));
        // Starts hidden, so that "set visible on" has text to reveal.
        AddWebLabel(a, QStringLiteral("Label2"), QStringLiteral("hidden label")).Visible = false;
        const std::vector<ExecutorCase> cases = Cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            // Created with an empty click list, which is then replaced by the case's actions.
            TZxObject& b = AddWebButton(a, QStringLiteral("Case%1").arg(i), QStringLiteral("Run"), {});
            b.OnClickActions.Edit().Actions = cases[i].actions;
        }
        auto count = NewVariable(QStringLiteral("Count"), vtInteger);
        count->IntValue = 3;
        // ~Zero is created without a value and serves both as the zero count and as the
        // non-Boolean break variable. ~Stop starts false, so no loop breaks before its body sets
        // it.
        a.Variables = {count, NewVariable(QStringLiteral("Zero"), vtInteger), BoolVar(QStringLiteral("Stop"), false)};
        // This page method named Mark must win over the project's Mark: the page case expects
        // "page method" and no "project method".
        a.CustomMethods.ActionsGroup = {Method("Mark", {SetText("Label1", "page method")})};

        TPageFormBase& b = AddPage(QStringLiteral("Form2"));
        AddWebLabel(b, QStringLiteral("Label"), QStringLiteral("Page two"));
        // On Form2, after ctNextPage this close ends the session, since no history was kept; after
        // ctShowPageModal it returns to Form1.
        AddWebButton(b, QStringLiteral("Close2"), QStringLiteral("Close"), {Command(ctClosePage)});

        TPageFormBase& c = AddPage(QStringLiteral("Form3"));
        AddWebLabel(c, QStringLiteral("Label3"), QStringLiteral("Page three"));
        // On the last page ctNextPage and ctLastPage change nothing and the list goes on, so the
        // label then shows "still three".
        AddWebButton(c, QStringLiteral("Stay3"), QStringLiteral("Stay"),
                     {Command(ctNextPage), Command(ctLastPage), SetText("Label3", "still three")});
        AddWebButton(c, QStringLiteral("First3"), QStringLiteral("First"), {Command(ctFirstPage)});
        AddWebButton(c, QStringLiteral("Previous3"), QStringLiteral("Previous"), {Command(ctPreviousPage)});

        auto times = NewVariable(QStringLiteral("Times"), vtInteger);
        // Two passes are expected when looping over ~~Times.
        times->IntValue = 2;
        Project.Variables.push_back(times);
        // Twice is defined two times; calling it runs both, so "twice" appears twice.
        Project.CustomMethods.ActionsGroup = {Method("Mark", {SetText("Label1", "project method")}),
                                              Method("Twice", {Message(QStringLiteral("twice"))}),
                                              Method("Twice", {Message(QStringLiteral("twice"))})};
    }

    // Clicks the button of that name on the page shown; false when it is not there.
    static bool ClickNamed(TWebForm& form, const char* name) {
        // Finds the object by name on the page now shown, then its web twin. A name from another
        // page yields no twin, and the method returns false.
        TWebControl* twin = form.ControlOf(form.GetZxObjectFromName(QString::fromLatin1(name)));
        if (!twin) return false;
        // The click is dispatched by the twin's Tag, not by the object's name.
        form.WebObjectClick(twin->Tag);
        return true;
    }
};

TEST_F(WebExecutorTest, CommandsOnTheSessionsPage) {
    Serve();
    const std::vector<ExecutorCase> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const ExecutorCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // Created inside the loop, so one case's page changes, loop variables or ended session
        // never leak into the next case.
        TWebUserSession session;  // each case on a new session: its own page, variables and history
        // Makes this session the current one while the executor runs the clicks.
        TCurrentSessionScope scope(&session);
        ASSERT_TRUE(ClickNamed(*session.WebForm, QStringLiteral("Case%1").arg(i).toLatin1().constData()));
        for (const char* name : c.clicks) {
            // Each follow-up click needs a live session; a case that ends the session early fails
            // here instead of clicking on a closed form.
            ASSERT_FALSE(session.Terminated);
            ASSERT_TRUE(ClickNamed(*session.WebForm, name)) << name;
        }
        // A page of -1 in the case means the session must have ended, and a page of 0 or more
        // means it must still be going.
        EXPECT_EQ(session.Terminated, c.page < 0);
        // An ended session has no page to render, so only the termination is checked.
        if (c.page < 0) continue;
        EXPECT_EQ(session.WebForm->FormIndex, c.page);
        const QString html = session.WebForm->Render(QStringLiteral("t"));
        // QString::count counts every occurrence of the text anywhere in the rendered page, so the
        // expected counts include every control that shows it.
        for (const auto& [text, times] : c.counts)
            EXPECT_EQ(html.count(QLatin1String(text)), times) << text << "\n" << html.toStdString();
    }
}

}  // namespace
