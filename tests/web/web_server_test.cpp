#include "tests/web/raw_http.h"
#include "tests/web/web_fixture.h"
#include "web/page_tokens.h"

namespace {

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// Page Form1: Button1 sets Label1 to "Changed", Edit1, Button2 shows Form2.
// Page Form2: Close closes the page.
class WebPagesTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Press"),
                     {Command(ctSetObjectText, QStringLiteral("Changed"), QStringLiteral("Label1"))});
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Hello"));
        AddWebEdit(a, QStringLiteral("Edit1"), QStringLiteral("typed"));
        AddWebButton(a, QStringLiteral("Button2"), QStringLiteral("Next"),
                     {Command(ctShowPage, QStringLiteral("Form2")),
                      Command(ctSetObjectText, QStringLiteral("Too late"), QStringLiteral("Label1"))});
        AddWebButton(a, QStringLiteral("Button3"), QStringLiteral("Quit"), {Command(ctClosePage)});
        TPageFormBase& b = AddPage(QStringLiteral("Form2"));
        AddWebButton(b, QStringLiteral("Close"), QStringLiteral("Back"), {Command(ctClosePage)});
        AddWebLabel(b, QStringLiteral("Label2"), QStringLiteral("Second page"));
    }
};

TEST_F(WebPagesTest, ClickRunsTheListOnTheServerForThatSessionOnly) {
    Serve();
    TBrowser first = Browser();
    const std::string page = first.Get();
    EXPECT_EQ(first.LastStatus, 200);
    EXPECT_TRUE(Has(page, "Hello"));
    ASSERT_EQ(first.Cookie.size(), 32u);

    auto res = first.Click(0);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(res->get_header_value("Location"), "/");
    EXPECT_TRUE(Has(first.Get(), ">Changed<"));

    // another browser has its own session and its own page
    TBrowser second = Browser();
    const std::string other = second.Get();
    EXPECT_TRUE(Has(other, ">Hello<"));
    EXPECT_NE(second.Cookie, first.Cookie);
    EXPECT_EQ(server->SessionCount(), 2u);
}

// Lax: a link or a redirect from another site brings the user to his own
// session instead of a new one that would replace it; posts from elsewhere
// carry no cookie, and the Origin check and the page's token stop them anyway.
TEST_F(WebPagesTest, SetCookieIsHttpOnlyAndLax) {
    Serve();
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    const std::string cookie = res->get_header_value("Set-Cookie");
    EXPECT_TRUE(Has(cookie, "HttpOnly"));
    EXPECT_TRUE(Has(cookie, "SameSite=Lax"));
    EXPECT_FALSE(Has(res->body, cookie.substr(5, 32)));  // the id never appears in the page
}

TEST_F(WebPagesTest, StaleOrForeignPostsChangeNothing) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    const std::string stale = browser.Counter();
    browser.Post({{"_rc", stale}});  // its post came: the counter is used now
    browser.Post({{"_rc", stale}, {"_shown", "1"}, {"_click", "0"}, {"c2", "stale"}});
    std::string page = browser.Get();
    EXPECT_TRUE(Has(page, ">Hello<"));
    EXPECT_TRUE(Has(page, "value=\"typed\""));

    // an unknown control index, a label's field and malformed numbers change nothing
    browser.Click(99, {{"c1", "label typed"}});
    browser.Click(-1);
    browser.Post({{"_click", "x"}, {"_rc", "junk"}}, false);
    page = browser.Get();
    EXPECT_TRUE(Has(page, ">Hello<"));
    EXPECT_FALSE(Has(page, "label typed"));

    // a forged cookie gets the timeout page and no session
    TBrowser forged = Browser();
    forged.Cookie = std::string(32, 'a');
    EXPECT_TRUE(Has(forged.Get(), "/start"));
    EXPECT_EQ(server->SessionCount(), 1u);
}

// Loading the page again (a second tab, an image of another page of the
// site, a HEAD) leaves the page already open its click and what was typed.
TEST_F(WebPagesTest, LoadingThePageAgainKeepsTheOpenPagesClick) {
    Serve();
    for (const std::string again : {"GET", "HEAD"}) {
        SCOPED_TRACE(again);
        TBrowser browser = Browser();
        const std::string open = browser.Get();
        httplib::Client other("127.0.0.1", port);
        const httplib::Headers cookie{{"Cookie", browser.CookieHeader()}};
        for (int i = 0; i < 3; ++i) {
            auto res = again == "GET" ? other.Get("/", cookie) : other.Head("/", cookie);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200);
        }
        browser.Post({{"_rc", RenderCounterOf(open)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(open, "_pg")},
                      {"_click", "0"}, {"c2", "typed in the open page"}});
        const std::string page = browser.Get();
        EXPECT_TRUE(Has(page, ">Changed<")) << page;
        EXPECT_TRUE(Has(page, "value=\"typed in the open page\""));
        EXPECT_FALSE(Has(page, "did not run"));
    }
}

// A post of a page that changed since it was shown (another tab clicked on
// it), or of a rendering too old to be remembered, runs nothing and says so;
// what was typed stays in the fields of the same page.
TEST_F(WebPagesTest, APostOfAPageChangedSinceItWasShownIsToldAndKeepsTheTyping) {
    Serve();
    TBrowser first = Browser();
    const std::string open = first.Get();
    TBrowser second = Browser();
    second.Cookie = first.Cookie;
    second.Get();
    second.Click(0);  // the label changes in the other tab
    // the first tab's Next button would show the second page
    first.Post({{"_rc", RenderCounterOf(open)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(open, "_pg")}, {"_click", "3"},
                {"c2", "typed in the first tab"}});
    std::string page = first.Get();
    EXPECT_FALSE(Has(page, "Second page"));
    EXPECT_TRUE(Has(page, ">Changed<"));
    EXPECT_TRUE(Has(page, "Your click did not run")) << page;
    EXPECT_TRUE(Has(page, "value=\"typed in the first tab\""));

    // a rendering past the ones remembered: told too, its typing kept
    const std::string old = first.Get();
    for (int i = 0; i < 40; ++i) second.Get();
    first.Post({{"_rc", RenderCounterOf(old)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(old, "_pg")}, {"_click", "3"},
                {"c2", "typed long ago"}});
    page = first.Get();
    EXPECT_FALSE(Has(page, "Second page"));
    EXPECT_TRUE(Has(page, "Your click did not run"));
    EXPECT_TRUE(Has(page, "value=\"typed long ago\""));

    // typing posted from another page is not put into this one
    const std::string before = first.Get();
    second.Get();
    second.Click(3);
    EXPECT_TRUE(Has(second.Get(), "Second page"));
    second.Click(0);  // back on the first page, shown anew
    first.Post({{"_rc", RenderCounterOf(before)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(before, "_pg")},
                {"_click", "0"}, {"c2", "typed on the page before"}});
    page = first.Get();
    EXPECT_TRUE(Has(page, "Your click did not run"));
    EXPECT_FALSE(Has(page, "typed on the page before"));
}

// One rendering's form sent twice: the same fields again (a double click)
// run nothing and say nothing; other text (edited and clicked again while
// the answer was on its way) runs nothing either, but stays on the page,
// and the page says the click did not run.
TEST_F(WebPagesTest, ASecondPostOfOneRenderingIsSilentOnlyWhenItRepeatsTheFirst) {
    Serve();
    TBrowser browser = Browser();
    const std::string open = browser.Get();
    const auto post = [&](const std::string& typed) {
        browser.Post({{"_rc", RenderCounterOf(open)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(open, "_pg")},
                      {"_click", "0"}, {"c2", typed}});
    };
    post("first text");
    post("first text");
    std::string page = browser.Get();
    EXPECT_TRUE(Has(page, ">Changed<"));
    EXPECT_TRUE(Has(page, "value=\"first text\""));
    EXPECT_FALSE(Has(page, "did not run")) << page;

    post("second text");
    page = browser.Get();
    EXPECT_TRUE(Has(page, "Your click did not run")) << page;
    EXPECT_TRUE(Has(page, "What you typed is still here"));
    EXPECT_TRUE(Has(page, "value=\"second text\""));
    // clicked from the page shown now, it runs with that text
    browser.Click(3, {{"_pg", HiddenFieldOf(page, "_pg")}, {"c2", "second text"}});
    EXPECT_TRUE(Has(browser.Get(), "Second page"));
}

// A click on a rendering older than the ones the session remembers says the
// page is too old, not that it changed, and keeps what was typed; a token
// the session never gave says the form came from no page of the session.
TEST_F(WebPagesTest, AClickOnARenderingPastTheOnesKeptSaysThePageIsTooOld) {
    Serve();
    TBrowser browser = Browser();
    const std::string old = browser.Get();
    for (size_t i = 0; i < TPageTokens::kKept; ++i) browser.Get();
    browser.Post({{"_rc", RenderCounterOf(old)}, {"_rn", HiddenFieldOf(old, "_rn")}, {"_shown", "1"},
                  {"_pg", HiddenFieldOf(old, "_pg")}, {"_click", "0"}, {"c2", "typed long ago"}});
    std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "Your click did not run: this page is too old")) << page;
    EXPECT_FALSE(Has(page, "had changed"));
    EXPECT_FALSE(Has(page, ">Changed<"));
    EXPECT_TRUE(Has(page, "value=\"typed long ago\""));

    browser.Post({{"_rc", std::string(32, 'f')}, {"_rn", HiddenFieldOf(page, "_rn")}, {"_shown", "1"}, {"_click", "0"}});
    page = browser.Get();
    EXPECT_TRUE(Has(page, "the form was not sent from a page this session showed"));
    EXPECT_FALSE(Has(page, ">Changed<"));
}

// A form is read whatever the spelling of its media type (media types
// ignore case, and a charset may follow); another type is no form.
TEST_F(WebPagesTest, AFormIsTakenWhateverTheSpellingOfItsMediaType) {
    Serve();
    const struct {
        const char* type;
        bool form;
    } cases[] = {
        {"application/x-www-form-urlencoded", true},
        {"Application/X-WWW-Form-Urlencoded", true},
        {"APPLICATION/X-WWW-FORM-URLENCODED;charset=UTF-8", true},
        {"application/x-www-form-urlencoded ; charset=utf-8", true},
        {"application/x-www-form-urlencodedx", false},
        {"text/plain", false},
        {"multipart/form-data; boundary=x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TBrowser browser = Browser();
        browser.Get();
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Post("/", {{"Cookie", browser.CookieHeader()}},
                                     "_rc=" + browser.Counter() + "&_shown=1&_click=0", c.type);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.form ? 303 : 400);
        EXPECT_EQ(Has(browser.Get(), ">Changed<"), c.form);
    }
}

// A form of more fields than the server takes is refused whole: its click
// does not run and the page says why; one of as many fields as it takes runs.
TEST_F(WebPagesTest, AFormOfMoreFieldsThanTheServerTakesIsRefusedWhole) {
    TWebServerSettings settings;
    settings.MaxFormFields = 100;
    Serve(settings);
    const struct {
        size_t fields;
        bool runs;
    } cases[] = {{3, true}, {100, true}, {101, false}, {340000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        TBrowser browser = Browser();
        browser.Get();
        // the click and the token, then empty fields
        const std::string form = "_rc=" + browser.Counter() + "&_shown=1&_click=0" + std::string(c.fields - 3, '&');
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Post("/", {{"Cookie", browser.CookieHeader()}}, form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 303);
        const std::string page = browser.Get();
        EXPECT_EQ(Has(page, ">Changed<"), c.runs);
        EXPECT_EQ(Has(page, "The form was not sent: it holds more than the 100 fields the server takes."), !c.runs) << page;
    }
}

TEST_F(WebPagesTest, TypedMarkupComesBackEscaped) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    browser.Click(0, {{"c2", "<script>alert(\"x\")</script>"}});
    const std::string page = browser.Get();
    EXPECT_FALSE(Has(page, "<script>alert"));
    EXPECT_TRUE(Has(page, "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
}

TEST_F(WebPagesTest, ShowingAPageStopsTheListAndCloseGoesBack) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    browser.Click(3);
    std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "Second page"));
    browser.Click(0);  // Close on Form2: back to Form1, whose label was never set
    page = browser.Get();
    EXPECT_TRUE(Has(page, ">Hello<"));
    EXPECT_FALSE(Has(page, "Too late"));

    // close on the first page ends the session; the browser is sent on to
    // the terminate message, so a reload posts nothing again
    const std::string ended = browser.Cookie;
    auto res = browser.Click(4);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(res->get_header_value("Location"), "/ended");
    EXPECT_TRUE(Has(res->get_header_value("Set-Cookie"), "Max-Age=0"));
    EXPECT_TRUE(Has(browser.Get("/ended"), "Good bye."));
    EXPECT_EQ(server->SessionCount(), 0u);
    // the dead id gets the timeout page; the browser, which dropped it, a new session
    TBrowser replay = Browser();
    replay.Cookie = ended;
    EXPECT_TRUE(Has(replay.Get(), "href=\"/start\""));
    EXPECT_TRUE(Has(browser.Get(), ">Hello<"));
    EXPECT_NE(browser.Cookie, ended);
}


// What waits for the next page (the messages queued, the focus an action
// asked for) is taken by a page view only: a HEAD, or the page loaded as a
// picture, by a script or into a frame, leaves it for the page the user sees
// next, and the open page's click stays valid. A client that says nothing of
// what it loads is a page view.
class WebWaitingTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& page = AddPage(QStringLiteral("Form1"));
        AddWebEdit(page, QStringLiteral("Edit1"), QStringLiteral("typed"));
        AddWebButton(page, QStringLiteral("Tell"), QStringLiteral("Tell"),
                     {Message(QStringLiteral("Saved")), Action(ctCallObjectMethod, QStringLiteral("Edit1"),
                                                               QStringLiteral("SetFocus"), QString())});
        AddWebButton(page, QStringLiteral("Same"), QStringLiteral("Same"), {});
    }
};

TEST_F(WebWaitingTest, OnlyAPageViewTakesWhatWaitsForTheNextPage) {
    Serve();
    struct TCase {
        const char* name;
        bool head;
        httplib::Headers headers;
        bool view;
    };
    const TCase cases[] = {
        {"HEAD", true, {}, false},
        {"picture", false, {{"Sec-Fetch-Dest", "image"}, {"Sec-Fetch-Mode", "no-cors"}, {"Sec-Fetch-Site", "same-site"}}, false},
        {"script", false, {{"Sec-Fetch-Dest", "empty"}, {"Sec-Fetch-Mode", "cors"}}, false},
        {"frame", false, {{"Sec-Fetch-Dest", "iframe"}, {"Sec-Fetch-Mode", "navigate"}}, false},
        {"plain client", false, {}, true},
        {"navigation", false, {{"Sec-Fetch-Dest", "document"}, {"Sec-Fetch-Mode", "navigate"}}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBrowser browser = Browser();
        browser.Get();
        browser.Click(1);                                  // "Saved" and the focus wait
        browser.Post({{"_rc", "junk"}, {"_click", "2"}});  // and the click that did not run
        const std::string open = browser.Get();
        EXPECT_TRUE(Has(open, "Saved") && Has(open, "Your click did not run") && Has(open, "autofocus")) << open;
        browser.Click(1);
        browser.Post({{"_rc", "junk"}, {"_click", "2"}});

        httplib::Client other("127.0.0.1", port);
        httplib::Headers headers = c.headers;
        headers.emplace("Cookie", browser.CookieHeader());
        auto res = c.head ? other.Head("/", headers) : other.Get("/", headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);

        const std::string page = browser.Get();
        EXPECT_EQ(Has(page, "Saved"), !c.view) << page;
        EXPECT_EQ(Has(page, "Your click did not run"), !c.view);
        EXPECT_EQ(Has(page, "autofocus"), !c.view);
        const std::string next = browser.Get();
        EXPECT_FALSE(Has(next, "Saved") || Has(next, "did not run") || Has(next, "autofocus")) << next;
    }
}

// The focus an action asked for tells where the caret starts, not what the
// page shows: a tab that showed it keeps its click when another tab loads
// the page after it, without the focus.
TEST_F(WebWaitingTest, AFocusShownInOneTabLeavesItsClickWhenAnotherTabLoads) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    browser.Click(1);
    const std::string open = browser.Get();
    ASSERT_TRUE(Has(open, "autofocus")) << open;
    httplib::Client other("127.0.0.1", port);
    auto res = other.Get("/", httplib::Headers{{"Cookie", browser.CookieHeader()}});
    ASSERT_TRUE(res);
    EXPECT_FALSE(Has(res->body, "autofocus"));
    browser.Post({{"_rc", RenderCounterOf(open)}, {"_shown", "1"}, {"_pg", HiddenFieldOf(open, "_pg")},
                  {"_click", "2"}, {"c0", "typed after the focus"}});
    const std::string page = browser.Get();
    EXPECT_FALSE(Has(page, "did not run")) << page;
    EXPECT_TRUE(Has(page, "value=\"typed after the focus\""));
}

}  // namespace
