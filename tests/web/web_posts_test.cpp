// What a post may do on the running server: a page's token runs one post
// only, a form from another origin runs nothing, a crowd of clients that
// posted does not shut newcomers out, guesses from many addresses meet the
// account's delay while the user's usual address gets in, and a server that
// could not start leaves the process as it was.

#include "catalogue/host.h"
#include "model/kinds/database.h"
#include "model/services.h"
#include "player/password_hash.h"
#include "tests/web/raw_http.h"
#include "tests/web/web_fixture.h"
#include "web/catalogue_web_host.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

size_t Count(const std::string& page, const std::string& text) {
    size_t n = 0;
    for (size_t p = page.find(text); p != std::string::npos; p = page.find(text, p + 1)) ++n;
    return n;
}

// One raw request from 127.0.0.1 with the headers given (each ending in \r\n).
std::optional<TRawAnswer> Send(int port, const std::string& method, const std::string& cookie, const std::string& headers,
                               const std::string& form = {}, const std::string& path = "/") {
    TRawConnection c(port);
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n";
    if (!cookie.empty()) request += "Cookie: " + SessionCookieName(port) + "=" + cookie + "\r\n";
    request += headers;
    if (method == "POST")
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) + "\r\n";
    request += "\r\n" + form;
    if (!c.Send(request)) return std::nullopt;
    return c.Read(10s);
}

// Form1: Button1 (index 0) shows the message "ran" each time its list runs.
class WebPostsTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Run"), {Message(QStringLiteral("ran"))});
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("First page"));
    }
};

// A page's token runs one post: the same post sent again (a replay, a double
// click) runs nothing, and a counter guessed from an earlier scheme neither.
TEST_F(WebPostsTest, APagesTokenRunsOnePostOnly) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    const std::string token = browser.Counter();
    EXPECT_EQ(token.size(), 32u);
    for (int i = 0; i < 3; ++i) {
        auto res = browser.Click(0, {{"_rc", token}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 303);
    }
    std::string page = browser.Get();
    EXPECT_EQ(Count(page, "<p>ran</p>"), 1u) << page;
    // every rendering has a token of its own
    EXPECT_NE(browser.Counter(), token);
    for (const char* guess : {"1", "2", "3", ""}) browser.Click(0, {{"_rc", guess}});
    page = browser.Get();
    EXPECT_EQ(Count(page, "<p>ran</p>"), 0u);
    // two clicks on one page, sent at once: one runs
    const std::string twice = browser.Counter();
    std::vector<std::thread> clicks;
    for (int i = 0; i < 2; ++i)
        clicks.emplace_back([&, i] {
            TBrowser same = Browser();
            same.Cookie = browser.Cookie;
            same.Click(0, {{"_rc", twice}});
        });
    for (auto& t : clicks) t.join();
    EXPECT_EQ(Count(browser.Get(), "<p>ran</p>"), 1u);
}

// A form another page sends with the user's cookie runs nothing: its Origin
// (or, without one, its Sec-Fetch-Site) must be this server's own.
TEST_F(WebPostsTest, APostFromAnotherOriginRunsNothing) {
    Serve();
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
    struct Case {
        std::string headers;
        bool runs;
    };
    const Case cases[] = {
        {"", true},  // no browser: the cookie and the token say enough
        {"Origin: " + self + "\r\n", true},
        {"Origin: HTTP://127.0.0.1:" + std::to_string(port) + "\r\nSec-Fetch-Site: same-origin\r\n", true},
        {"Sec-Fetch-Site: same-origin\r\n", true},
        {"Origin: " + otherPort + "\r\nSec-Fetch-Site: same-site\r\n", false},
        {"Origin: " + otherPort + "\r\n", false},
        {"Origin: http://evil.example\r\nSec-Fetch-Site: cross-site\r\n", false},
        {"Origin: null\r\n", false},
        {"Origin: " + self + ".evil.example\r\n", false},
        {"Sec-Fetch-Site: same-site\r\n", false},
        {"Sec-Fetch-Site: cross-site\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const auto page = Send(port, "GET", {}, {});
        ASSERT_TRUE(page);
        const std::string cookie = page->Cookie();
        const auto post = Send(port, "POST", cookie, c.headers, "_rc=" + RenderCounterOf(page->Body) + "&_click=0");
        ASSERT_TRUE(post);
        EXPECT_EQ(post->Status, c.runs ? 303 : 403);
        const auto next = Send(port, "GET", cookie, {});
        ASSERT_TRUE(next);
        EXPECT_EQ(Count(next->Body, "<p>ran</p>"), c.runs ? 1u : 0u);
    }
}

// A page of another origin (another port of this host sends the cookie too)
// cannot end the user's session by asking for a new one; the user's own page
// and a request the user makes himself can.
TEST_F(WebPostsTest, AnotherOriginCannotRestartTheSession) {
    Serve();
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
    struct Case {
        std::string headers;
        bool restarts;
    };
    const Case cases[] = {
        {"Sec-Fetch-Site: same-site\r\n", false},
        {"Sec-Fetch-Site: cross-site\r\n", false},
        {"Origin: " + otherPort + "\r\n", false},
        {"Sec-Fetch-Site: same-origin\r\n", true},
        {"Sec-Fetch-Site: none\r\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const auto page = Send(port, "GET", {}, {});
        ASSERT_TRUE(page);
        const std::string cookie = page->Cookie();
        const auto start = Send(port, "GET", cookie, c.headers, {}, "/start");
        ASSERT_TRUE(start);
        EXPECT_EQ(start->Status, c.restarts ? 303 : 403);
        EXPECT_EQ(start->Cookie().empty(), !c.restarts);
        const auto again = Send(port, "GET", cookie, {});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Body.find("First page") != std::string::npos, !c.restarts) << again->Body;
    }
}

// A browser that sends neither Origin nor Sec-Fetch-Site still names the
// page it came from: a Referer of another site (or another port of this
// host) is a request from there, which neither restarts the session nor
// runs a click; one of this server's own pages does both.
TEST_F(WebPostsTest, ABrowserWithoutFetchMetadataIsJudgedByItsReferer) {
    Serve();
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
    struct Case {
        std::string referer;
        bool own;
    };
    const Case cases[] = {
        {"http://evil.example/page", false},
        {otherPort + "/", false},
        {self + ".evil.example/", false},
        {self + "/", true},
        {self, true},
        {"HTTP://127.0.0.1:" + std::to_string(port) + "/?x=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referer);
        const std::string headers = "Referer: " + c.referer + "\r\n";
        const auto page = Send(port, "GET", {}, {});
        ASSERT_TRUE(page);
        const std::string cookie = page->Cookie();
        const auto post = Send(port, "POST", cookie, headers, "_rc=" + RenderCounterOf(page->Body) + "&_click=0");
        ASSERT_TRUE(post);
        EXPECT_EQ(post->Status, c.own ? 303 : 403);
        const auto start = Send(port, "GET", cookie, headers, {}, "/start");
        ASSERT_TRUE(start);
        EXPECT_EQ(start->Status, c.own ? 303 : 403);
        const auto again = Send(port, "GET", cookie, {});
        ASSERT_TRUE(again);
        // a session restarted has no page for the old cookie
        EXPECT_EQ(Count(again->Body, "First page") > 0, !c.own) << again->Body;
        if (!c.own) {
            EXPECT_EQ(Count(again->Body, "<p>ran</p>"), 0u);
        }
    }
}

// Clients at many addresses that each posted do not fill the table for
// good: past its share of the table beside the others a client is told the
// server is busy, so a newcomer of another address gets in and the user
// keeps the session.
TEST_F(WebPostsTest, PostedSessionsOfACrowdShutNobodyOut) {
    TWebServerSettings settings;
    settings.MaxSessions = 30;
    Serve(settings);
    TBrowser user = Browser();
    user.Get();
    user.Click(0);
    user.Get();
    int refused = 0;
    for (int a = 2; a < 8; ++a) {
        const std::string source = "127.0.0." + std::to_string(a);
        for (int i = 0; i < 8; ++i) {
            const auto page = RawRequest(port, source.c_str(), "GET", "/");
            ASSERT_TRUE(page);
            if (page->Status != 200) {
                ++refused;
                continue;
            }
            const auto post = RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                                         "_rc=" + RenderCounterOf(page->Body) + "&_click=0");
            ASSERT_TRUE(post);
            EXPECT_EQ(post->Status, 303);
        }
    }
    EXPECT_EQ(refused, 23);  // each address past its share beside those that came before it
    EXPECT_LE(server->SessionCount(), 30u);
    const auto newcomer = RawRequest(port, "127.0.0.9", "GET", "/");
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->Status, 200);
    EXPECT_EQ(Count(user.Get(), ">First page<"), 1u);
}

// Wrong passwords from many addresses meet the account's delay together;
// the right one from the address the user logged in from before, or from an
// address that has not guessed, still gets in.
TEST_F(WebPostsTest, GuessesFromManyAddressesMeetTheAccountsDelayButTheUserGetsIn) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    TWebServerSettings settings;
    // a clock that stands still: every delay met is a delay still to wait
    settings.Clock = [] { return std::chrono::steady_clock::time_point(1h); };
    Serve(settings);
    auto login = [&](const char* source, const std::string& password) {
        const auto page = RawRequest(port, source, "GET", "/");
        EXPECT_TRUE(page);
        if (!page) return std::string();
        const auto post = RawRequest(port, source, "POST", "/", page->Cookie(),
                                     "_rc=" + RenderCounterOf(page->Body) + "&_login=ok&user=ann&password=" + password);
        EXPECT_TRUE(post);
        if (!post) return std::string();
        const std::string cookie = post->Cookie().empty() ? page->Cookie() : post->Cookie();
        const auto next = RawRequest(port, source, "GET", "/", cookie);
        return next ? next->Body : std::string();
    };
    ASSERT_EQ(Count(login("127.0.0.20", "secret"), ">First page<"), 1u);
    int invalid = 0, account = 0;
    for (int round = 0; round < 2; ++round)
        for (int a = 0; a < 8; ++a) {
            const std::string page = login(("127.0.1." + std::to_string(a)).c_str(), "guess");
            invalid += int(Count(page, "Invalid user name or password."));
            account += int(Count(page, "Too many failed logins. Please try again in"));
        }
    // the eight first guesses and three more: the account's ten free tries
    // and the one that starts its delay
    EXPECT_EQ(invalid, 11);
    EXPECT_EQ(account, 5);
    EXPECT_EQ(Count(login("127.0.0.20", "secret"), ">First page<"), 1u);
    EXPECT_EQ(Count(login("127.0.0.21", "secret"), ">First page<"), 1u);
}

// A click the run budget stops says so on the page; a data-set event that
// runs later on its own (while a page opens or is drawn) has a budget of its
// own, not the spent one of the last click. The clock moves a second each time
// it is read.
TEST_F(WebPostsTest, AClickStoppedByTheBudgetSaysSoAndLaterEventsRunAfresh) {
    TPageFormBase& a = *pages[0];
    Project.Variables.push_back(BoolVar(QStringLiteral("Flag"), false));
    Project.Variables.push_back(BoolVar(QStringLiteral("Hit"), false));
    TZxAction loop = Command(ctWhileDo, QStringLiteral("~~Flag"));
    loop.Actions1 = List({Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
    AddWebButton(a, QStringLiteral("Spin"), QStringLiteral("Spin"),
                 {Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True")), loop});  // 2
    auto table = std::make_unique<TZxDBTableBlock>();
    TZxActions calc = List({Action(ctAssign, QStringLiteral("~~Hit"), QStringLiteral("True"))});
    calc.StringParam = QStringLiteral("OnCalcFields");
    table->CustomEvents.ActionsGroup = {calc};
    AddObject(a, QStringLiteral("T"), otDBTable, 300, 10, std::move(table));
    Serve();
    TWebUserSession session;
    TCurrentSessionScope scope(&session);
    TWebForm& form = *session.WebForm;
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    form.Clock = [now] { return *now += 1s; };
    form.WebObjectClick(2);
    EXPECT_EQ(session.PendingMessages,
              QStringList{QStringLiteral("The action was stopped: it ran for longer than 30 seconds.")});
    session.PendingMessages.clear();
    TZxObject* t = form.GetZxObjectFromName(QStringLiteral("T"));
    ASSERT_NE(t, nullptr);
    form.DoCustomEvents(t, QStringLiteral("OnCalcFields"));
    EXPECT_TRUE(session.GetGlobalVariable(QStringLiteral("~~Hit"))->BoolValue());
    EXPECT_TRUE(session.PendingMessages.isEmpty());
}

// A port already in use: Start fails, and the process keeps the catalogue
// host and web runtime it had (the designer's debug server).
TEST_F(WebPostsTest, AFailedStartLeavesTheProcessAsItWas) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length), 0);
    TWebServerSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = ntohs(at.sin_port);
    {
        TIWServerController busy(settings);
        EXPECT_FALSE(busy.Start());
        EXPECT_EQ(dynamic_cast<TWebCatalogueHost*>(&CatalogueHost()), nullptr);
        EXPECT_EQ(WebRuntime().CurrentWebSession(), nullptr);
    }
    ::close(fd);
    EXPECT_EQ(dynamic_cast<TWebCatalogueHost*>(&CatalogueHost()), nullptr);
}

}  // namespace
