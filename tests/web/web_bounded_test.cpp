// What the server holds of what browsers sent stays bounded whatever a page
// does with it: texts its lists copy into captions, variables and lists
// count as what the user posted does, and one client cannot take the room
// the others need. The shares are tried on their own, the server on
// 127.0.0.x addresses; every loop is bounded.

#include "tests/web/raw_http.h"
#include "tests/web/web_fixture.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "web/held_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

const char kBusy[] = "The form was not sent: the server is busy.";

// -- the shares of the bound ------------------------------------------------------

// With a limit of 1,600 (a small form up to 100, a reserve of 200): what
// each client holds, then whether a form of one client is taken.
TEST(PostMemoryShares, AClientPastItsShareLeavesTheReserveToTheOthers) {
    struct TCase {
        const char* what;
        std::vector<std::pair<std::string, size_t>> held;
        std::string client;
        size_t form;
        bool taken;
    };
    const TCase cases[] = {
        {"a client alone has the whole limit", {{"a", 1000}}, "a", 600, true},
        {"... and no more", {{"a", 1000}}, "a", 700, false},
        {"past its share a client leaves the reserve", {{"a", 1000}, {"b", 10}}, "a", 500, false},
        {"... and takes what lies below it", {{"a", 1000}, {"b", 10}}, "a", 300, true},
        {"a client within its share passes the limit", {{"a", 1500}}, "b", 300, true},
        {"... up to twice the limit", {{"a", 2900}}, "b", 400, false},
        {"a small form of a client past its share, below twice the limit less the reserve",
         {{"a", 2900}}, "a", 100, true},
        {"... not into the reserve", {{"a", 3050}}, "a", 100, false},
        {"a small form of a client within its share into the reserve", {{"a", 3050}}, "b", 100, true},
        {"a large form within the share", {{"a", 700}, {"b", 10}}, "b", 700, true},
        {"... past it once more clients came", {{"a", 700}, {"b", 10}, {"c", 10}}, "b", 700, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        std::vector<TPostMemory::THold> holds;
        for (const auto& [client, bytes] : c.held) holds.push_back(memory->Take(bytes, client, true));
        EXPECT_EQ(memory->Fits(c.form, c.client), c.taken);
        const TPostMemory::THold hold = memory->Take(c.form, c.client);
        EXPECT_EQ(bool(hold), c.taken);
        size_t before = 0;
        for (const auto& [client, bytes] : c.held) before += client == c.client ? bytes : 0;
        EXPECT_EQ(memory->HeldBy(c.client), before + (hold ? c.form : 0));
    }
    // a hold gives its client's room back when it goes
    auto memory = std::make_shared<TPostMemory>(1600, 100);
    TPostMemory::THold a = memory->Take(500, "a");
    ASSERT_TRUE(memory->Resize(a, 800));
    EXPECT_EQ(memory->HeldBy("a"), 800u);
    a.reset();
    EXPECT_EQ(memory->HeldBy("a"), 0u);
    EXPECT_EQ(memory->Held(), 0u);
}

// -- the server -------------------------------------------------------------------

// Form1: Edit1 (c0), Label1, List1, Memo1 (c3), then one button for each
// way a page keeps what was typed: the edit's text goes into the label,
// onto the end of a project variable or into the list's items, and the
// edit is emptied.
class WebBoundedTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        auto text = NewVariable(QStringLiteral("Text"), vtString);
        auto all = NewVariable(QStringLiteral("All"), vtString);
        Project.Variables.push_back(text);
        Project.Variables.push_back(all);
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebEdit(a, QStringLiteral("Edit1"), QString());
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("First page"));
        AddObject(a, QStringLiteral("List1"), otListBox, 10, 300, std::make_unique<TZxListBoxBlock>());
        AddObject(a, QStringLiteral("Memo1"), otMemo, 10, 200, std::make_unique<TZxMemoBlock>());
        const TZxAction take = Action(ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"),
                                      QStringLiteral("\n~~Text"));
        const TZxAction empty = Command(ctSetObjectText, QString(), QStringLiteral("Edit1"));
        AddWebButton(a, QStringLiteral("ToLabel"), QStringLiteral("Label"),
                     {take, Action(ctCallObjectMethod, QStringLiteral("Label1"), QStringLiteral("SetCaption"),
                                   QStringLiteral("\n~~Text")),
                      empty});
        AddWebButton(a, QStringLiteral("ToVariable"), QStringLiteral("Variable"),
                     {take, Action(ctAdd, QStringLiteral("~~All"), QStringLiteral("~~All"), QStringLiteral("~~Text")),
                      Action(ctAssign, QStringLiteral("~~Text"), QString()), empty});
        AddWebButton(a, QStringLiteral("ToList"), QStringLiteral("List"),
                     {take, Action(ctCallObjectMethod, QStringLiteral("List1"), QStringLiteral("AddItem"),
                                   QStringLiteral("\n~~Text")),
                      Action(ctAssign, QStringLiteral("~~Text"), QString()), empty});
    }
    static constexpr int kToLabel = 4, kToVariable = 5, kToList = 6;
};

// Five sessions of one client each post a text of 400 KB twice through a
// button whose list moves it out of the edit: what the sessions keep is
// counted wherever it went (800 KB a post at least, at two bytes a
// character), so
// with a bound of 2 MB the server takes no more than it may hold (twice the
// bound, and one post's text on its way) and tells the others it is busy.
TEST_F(WebBoundedTest, TextsAPageMovesCountAgainstTheBound) {
    const size_t bound = 2'000'000, kept = 800'000;
    const struct {
        const char* what;
        int button;
    } cases[] = {{"into a label", kToLabel}, {"onto a variable", kToVariable}, {"into a list", kToList}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        TWebServerSettings settings;
        settings.MaxPostMemory = bound;
        Serve(settings);
        int taken = 0, refused = 0;
        for (int session = 0; session < 5; ++session) {
            TBrowser browser = Browser();
            browser.Get();
            for (int post = 0; post < 2; ++post) {
                const auto res = browser.Click(c.button, {{"c0", std::string(400'000, char('a' + post))}});
                ASSERT_TRUE(res);
                const std::string page = browser.Get();
                if (Has(page, kBusy)) {
                    ++refused;
                } else {
                    EXPECT_FALSE(Has(page, "value=\"aaaa")) << "the edit was emptied";
                    ++taken;
                }
            }
        }
        EXPECT_GE(taken, 1);
        EXPECT_GE(refused, 1);
        EXPECT_LE(size_t(taken) * kept, 2 * bound + kept);
    }
}

// A text moved into the page's title or a label's font name counts as one
// moved into its caption does.
TEST_F(WebBoundedTest, TextsMovedIntoTheTitleOrAFontCountAgainstTheBound) {
    const TZxAction take = Action(ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"),
                                  QStringLiteral("\n~~Text"));
    const TZxAction forget = Action(ctAssign, QStringLiteral("~~Text"), QString());
    const TZxAction empty = Command(ctSetObjectText, QString(), QStringLiteral("Edit1"));
    AddWebButton(*pages[0], QStringLiteral("ToTitle"), QStringLiteral("Title"),
                 {take, Action(ctCallObjectMethod, QStringLiteral("~Form"), QStringLiteral("SetCaption"),
                               QStringLiteral("~Form\r\n~~Text")),
                  forget, empty});
    AddWebButton(*pages[0], QStringLiteral("ToFont"), QStringLiteral("Font"),
                 {take, Action(ctCallObjectMethod, QStringLiteral("Label1"), QStringLiteral("SetFontProperties"),
                               QStringLiteral("\n~~Text")),
                  forget, empty});
    const size_t bound = 2'000'000, kept = 800'000;
    TWebServerSettings settings;
    settings.MaxPostMemory = bound;
    for (const int button : {7, 8}) {
        SCOPED_TRACE(button);
        server.reset();
        Serve(settings);
        int taken = 0, refused = 0;
        std::vector<TBrowser> sessions;
        for (int session = 0; session < 5; ++session) {
            sessions.push_back(Browser());
            sessions.back().Get();
            sessions.back().Click(button, {{"c0", std::string(400'000, 'a')}});
            ++(Has(sessions.back().Get(), kBusy) ? refused : taken);
        }
        EXPECT_GE(refused, 1);
        EXPECT_LE(size_t(taken) * kept, 2 * bound + kept);
    }
}

// One client's sessions hold what they posted, large forms until the
// server refuses them and then small ones; a user at another address still
// posts a form of 100 KB and one of 200 KB, and the first client's next
// large form is refused.
TEST_F(WebBoundedTest, OneAddressCannotFillTheBoundForEverybody) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 4'000'000;
    Serve(settings);
    std::vector<TBrowser> crowd;
    auto post = [&](size_t chars) {
        crowd.push_back(Browser());
        crowd.back().Get();
        crowd.back().Click(kToLabel, {{"c3", std::string(chars, 'f')}});
        return !Has(crowd.back().Get(), kBusy);
    };
    int large = 0;
    while (large < 10 && post(600'000)) ++large;
    ASSERT_GE(large, 2);
    ASSERT_LT(large, 10);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(post(60'000)) << "a small form is taken";
    for (const size_t chars : {100'000, 200'000}) {
        SCOPED_TRACE(chars);
        const char* other = "127.0.0.9";
        const auto page = RawRequest(port, other, "GET", "/");
        ASSERT_TRUE(page);
        ASSERT_EQ(page->Status, 200);
        const std::string text(chars, 'u');
        const auto sent = RawRequest(port, other, "POST", "/", page->Cookie(),
                                     "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&c3=" + text);
        ASSERT_TRUE(sent);
        const auto shown = RawRequest(port, other, "GET", "/", page->Cookie());
        ASSERT_TRUE(shown);
        EXPECT_FALSE(Has(shown->Body, kBusy));
        EXPECT_TRUE(Has(shown->Body, text));
    }
    EXPECT_FALSE(post(600'000));
}

}  // namespace
