#include "tests/web/web_fixture.h"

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

TEST_F(WebPagesTest, SetCookieIsHttpOnlyAndStrict) {
    Serve();
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    const std::string cookie = res->get_header_value("Set-Cookie");
    EXPECT_TRUE(Has(cookie, "HttpOnly"));
    EXPECT_TRUE(Has(cookie, "SameSite=Strict"));
    EXPECT_FALSE(Has(res->body, cookie.substr(5, 32)));  // the id never appears in the page
}

TEST_F(WebPagesTest, StaleOrForeignPostsChangeNothing) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    const std::string stale = browser.Counter();
    browser.Get();  // a second rendering: the first page's counter is stale now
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

}  // namespace
