// The server as clients and attackers meet it on 127.0.0.1: large forms,
// slow and idle connections, a flood of new sessions, password guessing,
// slow logins and slow clicks. Clients at other addresses are played from
// other loopback addresses (127.0.0.2 ...). Every loop is bounded.

#include "model/kinds/choice.h"
#include "player/password_hash.h"
#include "tests/web/raw_http.h"
#include "tests/web/web_fixture.h"
#include "web/html_writer.h"
#include "web/login_throttle.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// Form1: Edit1, Memo1, the multi-select List1, Button1 (does nothing much),
// Spin (a click that runs until the time budget stops it).
class WebHardeningTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebEdit(a, QStringLiteral("Edit1"), QStringLiteral("typed"));  // 0
        auto memo = std::make_unique<TZxMemoBlock>();
        memo->Lines = QStringLiteral("first");
        AddObject(a, QStringLiteral("Memo1"), otMemo, 10, 60, std::move(memo));  // 1
        auto list = std::make_unique<TZxListBoxBlock>();
        list->Items = {QStringLiteral("Apples"), QStringLiteral("Pears"), QStringLiteral("Plums")};
        list->MultiSelect = true;
        AddObject(a, QStringLiteral("List1"), otListBox, 10, 140, std::move(list));  // 2
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Send"),
                     {Command(ctSetObjectText, QStringLiteral("Sent"), QStringLiteral("Label1"))});  // 3
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("First page"));  // 4
        Project.Variables.push_back(BoolVar(QStringLiteral("Flag"), false));
        TZxAction loop = Command(ctWhileDo, QStringLiteral("~~Flag"));
        loop.Actions1 = List({Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
        AddWebButton(a, QStringLiteral("Spin"), QStringLiteral("Spin"),
                     {Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True")), loop});  // 5
    }
};

// A form up to the server's limit is taken whole, whatever its characters;
// a larger one is refused with a page of the same session saying so.
TEST_F(WebHardeningTest, LargeFormsArriveWholeAndLargerOnesAreExplained) {
    TWebServerSettings settings;
    settings.MaxBodyBytes = 512 * 1024;
    Serve(settings);
    TBrowser browser = Browser();
    browser.Get();
    // 100 KB of mixed text: CJK, emoji, line breaks, markup
    QString text;
    while (text.toUtf8().size() < 100 * 1024) text += QStringLiteral("漢字かな😀 <b>&amp;</b> naïve\r\n");
    auto res = browser.Click(3, {{"c1", text.toStdString()}, {"c0", std::string("a\0b", 3)}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, ">Sent<"));
    EXPECT_TRUE(Has(page, HtmlEscape(text).toStdString()));
    // a NUL typed into the edit comes back as the replacement character
    EXPECT_TRUE(Has(page, "value=\"a&#xFFFD;b\""));

    // over the limit: nothing taken, the session lives on and says why
    const std::string cookie = browser.Cookie;
    res = browser.Click(3, {{"c0", std::string(600 * 1024, 'x')}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    const std::string after = browser.Get();
    EXPECT_EQ(browser.Cookie, cookie);
    EXPECT_TRUE(Has(after, "The form was not sent: it holds more than the 512 KB the server takes."));
    EXPECT_TRUE(Has(after, "value=\"a&#xFFFD;b\""));
    EXPECT_EQ(server->SessionCount(), 1u);

    // the same for a body sent in chunks, whose length is not known beforehand
    TRawConnection c(port);
    std::string chunked = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + SessionCookieName(port) + "=" + cookie +
                          "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk(64 * 1024, 'y');
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (int i = 0; i < 10; ++i) chunked += size + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    ASSERT_TRUE(c.Send(chunked));
    const auto answer = c.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 303);
    EXPECT_TRUE(Has(browser.Get(), "The form was not sent"));
}

// Each item selected in a list with multiple selection is kept.
TEST_F(WebHardeningTest, MultiSelectListKeepsEverySelectedItem) {
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    const std::string form = "_rc=" + browser.Counter() + "&_shown=1&c2=0&c2=2&_click=3";
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/", {{"Cookie", browser.CookieHeader()}}, form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "<option value=\"0\" selected>Apples"));
    EXPECT_TRUE(Has(page, "<option value=\"1\">Pears"));
    EXPECT_TRUE(Has(page, "<option value=\"2\" selected>Plums"));
}

// Slow clients (a header line now and then) and idle kept-alive connections
// hold nobody up: a request from elsewhere is answered while every slow one
// is still open. A client that never finishes its request is cut off at the
// deadline.
TEST_F(WebHardeningTest, SlowAndIdleClientsDoNotHoldOthersUp) {
    std::vector<std::unique_ptr<TRawConnection>> slow, idle;
    const auto connect = [&] {
        slow.clear();
        idle.clear();
        for (int i = 0; i < 64; ++i) {
            slow.push_back(std::make_unique<TRawConnection>(port, "127.0.0.1"));
            slow.back()->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }
        for (int i = 0; i < 20; ++i) {
            idle.push_back(std::make_unique<TRawConnection>(port, "127.0.0.3"));
            ASSERT_TRUE(idle.back()->Send("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        }
        for (auto& c : idle) EXPECT_TRUE(c->Read(60s));  // answered, and kept open
    };
    // With a deadline far beyond the time a request from elsewhere may take
    // on a busy machine: held up by the slow ones, it would not be answered
    // before they are cut off.
    TWebServerSettings patient;
    patient.RequestDeadline = 600s;
    Serve(patient);
    connect();
    for (int round = 0; round < 3; ++round) {
        const auto answer = RawRequest(port, "127.0.0.2", "GET", "/", {}, {}, 60s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 200);
        for (auto& c : slow) c->Send("X-Slow: 1\r\n");
    }

    TWebServerSettings settings;
    settings.RequestDeadline = 1500ms;
    Serve(settings);
    connect();
    // at most the address's share of connections was let in; every one of
    // the slow ones is closed by the deadline
    EXPECT_LE(server->ConnectionCount(), size_t(32 + 20));
    for (auto& c : slow) EXPECT_TRUE(c->ClosedWithin(60s));
    // an address at its cap makes room by closing its idle connections
    std::vector<std::unique_ptr<TRawConnection>> more;
    for (int i = 0; i < 40; ++i) {
        more.push_back(std::make_unique<TRawConnection>(port, "127.0.0.3"));
        ASSERT_TRUE(more.back()->Send("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        const auto answer = more.back()->Read(60s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 204);
    }
}

// Cookie-less requests by the thousand make room from sessions that never
// posted: a new browser still gets a session, and one that logged in keeps it.
TEST_F(WebHardeningTest, AFloodOfNewSessionsShutsNobodyOut) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    TWebServerSettings settings;
    settings.MaxSessions = 200;
    settings.MaxSessionsPerAddress = 100;
    Serve(settings);
    TBrowser user = Browser();
    user.Get();
    user.Post({{"_login", "ok"}, {"user", "ann"}, {"password", "secret"}});
    ASSERT_TRUE(Has(user.Get(), ">First page<"));

    std::atomic<int> refused{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < 4; ++t)
        flood.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            for (int i = 0; i < 500; ++i)
                if (auto res = c.Get("/"); !res || res->status != 200) ++refused;
        });
    for (auto& t : flood) t.join();
    EXPECT_EQ(refused.load(), 0);
    EXPECT_LE(server->SessionCount(), 100u + 1u);
    TBrowser newcomer = Browser();
    EXPECT_TRUE(Has(newcomer.Get(), "name=\"password\""));
    EXPECT_FALSE(newcomer.Cookie.empty());
    // another address gets its own room
    const auto other = RawRequest(port, "127.0.0.2", "GET", "/");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Status, 200);
    EXPECT_TRUE(Has(user.Get(), ">First page<"));
}

// Wrong logins from one address are slowed down across sessions; the right
// password from the address the user logged in from before works at once.
TEST_F(WebHardeningTest, PasswordGuessingIsThrottledPerAddress) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    Serve();
    auto loginFromOther = [&] {
        const auto first = RawRequest(port, "127.0.0.2", "GET", "/");
        EXPECT_TRUE(first);
        if (!first) return std::string();
        const auto login = RawRequest(port, "127.0.0.2", "POST", "/", first->Cookie(),
                                      "_rc=" + RenderCounterOf(first->Body) + "&_login=ok&user=ann&password=secret");
        EXPECT_TRUE(login);
        if (!login) return std::string();
        EXPECT_EQ(login->Status, 303);
        const auto page = RawRequest(port, "127.0.0.2", "GET", "/", login->Cookie());
        return page ? page->Body : std::string();
    };
    EXPECT_TRUE(Has(loginFromOther(), ">First page<"));
    int checked = 0, throttled = 0;
    const auto start = Clock::now();
    for (int i = 0; i < 200; ++i) {
        TBrowser guesser = Browser();
        guesser.Get();
        guesser.Post({{"_login", "ok"}, {"user", "ann"}, {"password", "guess" + std::to_string(i)}});
        const std::string page = guesser.Get();
        if (Has(page, "Invalid user name or password.")) ++checked;
        if (Has(page, "Too many failed logins")) ++throttled;
    }
    // three free tries, then one a second at most
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    EXPECT_LE(checked, 4 + int(seconds));
    EXPECT_EQ(checked + throttled, 200);

    // the right password from the guessing address waits too
    TBrowser same = Browser();
    same.Get();
    same.Post({{"_login", "ok"}, {"user", "ann"}, {"password", "secret"}});
    EXPECT_TRUE(Has(same.Get(), "Too many failed logins"));

    // from the user's usual address it works at once
    EXPECT_TRUE(Has(loginFromOther(), ">First page<"));
}

// The delays one address meets: free tries, then doubling, capped at a
// minute; a right login or a quiet quarter of an hour clears them.
TEST(LoginThrottleTest, DelaysGrowAndEnd) {
    auto now = std::make_shared<Clock::time_point>();
    TLoginThrottleSettings settings;
    settings.AccountFreeTries = 1000;  // the address's delays alone
    TLoginThrottle throttle([now] { return *now; }, settings);
    const std::string a = "10.0.0.1", b = "10.0.0.2";
    std::vector<long long> waits;
    for (int i = 0; i < 10; ++i) {
        const auto wait = throttle.Admit(a).Wait;
        waits.push_back(wait.count());
        *now += wait;
        throttle.Failed(a);
    }
    EXPECT_EQ(waits, (std::vector<long long>{0, 0, 0, 0, 1000, 2000, 4000, 8000, 16000, 32000}));
    for (int i = 0; i < 5; ++i) throttle.Failed(a);
    EXPECT_EQ(throttle.Admit(a).Wait, 60s);  // never more than a minute
    EXPECT_EQ(throttle.Admit(b).Wait, 0ms);  // another address
    *now += 60s;
    EXPECT_EQ(throttle.Admit(a).Wait, 0ms);
    throttle.Succeeded(a);
    for (int i = 0; i < 3; ++i) throttle.Failed(a);
    EXPECT_EQ(throttle.Admit(a).Wait, 0ms);  // cleared: three free tries again
    throttle.Failed(a);
    EXPECT_EQ(throttle.Admit(a).Wait, 1s);
    *now += 16min;
    EXPECT_EQ(throttle.Admit(a).Wait, 0ms);
    throttle.Failed(a);
    EXPECT_EQ(throttle.Admit(a).Wait, 0ms);  // forgotten: counting starts anew
}

// Password checks at the highest cost a file may ask for run beside the
// pages of other sessions without holding them up.
TEST_F(WebHardeningTest, LoginChecksDoNotDelayOtherSessions) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 2'000'000);
    Serve();
    TBrowser reader = Browser();
    reader.Get();
    std::vector<TBrowser> guessers;
    for (int i = 0; i < 4; ++i) {
        guessers.push_back(Browser());
        guessers.back().Get();
        guessers.back().SetReadTimeout(120);
    }
    std::atomic<int> running{4};
    std::vector<std::thread> logins;
    for (auto& g : guessers)
        logins.emplace_back([&g, &running] {
            g.Post({{"_login", "ok"}, {"user", "ann"}, {"password", "wrong"}});
            --running;
        });
    // pages served while all four checks are still under way: a check that
    // held other sessions up would let none through until it ended
    int beside = 0;
    for (int i = 0; i < 200 && running > 0; ++i) {
        reader.Get();
        if (running == 4) ++beside;
    }
    for (auto& t : logins) t.join();
    EXPECT_GE(beside, 3);
}

// A session whose click runs until its time budget stops it holds up no
// other session.
TEST_F(WebHardeningTest, ASlowClickHoldsUpNoOtherSession) {
    TWebServerSettings settings;
    // long enough for the other sessions to be served on a busy machine
    settings.RunBudget = 10s;
    Serve(settings);
    std::vector<TBrowser> others;
    for (int i = 0; i < 8; ++i) {
        others.push_back(Browser());
        others.back().Get();
    }
    TBrowser spinner = Browser();
    spinner.Get();
    spinner.SetReadTimeout(120);
    std::atomic<bool> clicked = false;
    std::thread click([&] {
        spinner.Click(5);
        clicked = true;
    });
    std::this_thread::sleep_for(200ms);  // the click is under way
    // every other session is served while the click still spins
    for (auto& b : others) EXPECT_TRUE(Has(b.Get(), ">First page<"));
    EXPECT_FALSE(clicked);
    click.join();
    EXPECT_TRUE(Has(spinner.Get(), "The action was stopped: it ran for longer than 10 seconds."));
}

// The smaller points: the end of a session is a redirect, the icon is no
// error, the script is allowed by its hash alone, and idle sessions end
// without a request.
TEST_F(WebHardeningTest, SessionEndRedirectsAndTheRestHolds) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    Project.TerminateMessage = QStringLiteral("Good bye.");
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    TWebServerSettings settings;
    settings.SweepInterval = 20ms;
    settings.Clock = [now] { return Clock::time_point(std::chrono::minutes(now->load())); };
    Serve(settings);
    TBrowser browser = Browser();
    browser.Get();
    auto res = browser.Post({{"_login", "cancel"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(res->get_header_value("Location"), "/ended");
    EXPECT_TRUE(Has(browser.Get("/ended"), "Good bye."));

    httplib::Client client("127.0.0.1", port);
    auto icon = client.Get("/favicon.ico");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 204);
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    const std::string policy = page->get_header_value("Content-Security-Policy");
    EXPECT_TRUE(Has(policy, "script-src 'sha256-"));
    EXPECT_FALSE(Has(policy, "script-src 'unsafe-inline'"));

    EXPECT_GE(server->SessionCount(), 1u);
    *now = 30;  // past the timeout: the sweep ends them without a request
    for (int i = 0; i < 250 && server->SessionCount() > 0; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(server->SessionCount(), 0u);
}

// Aligned objects take their sides of the page, in the desktop's order,
// also when an action changes an alignment at run time.
TEST_F(WebServerTest, AlignedObjectsTakeTheirSidesOfThePage) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 400;
    a.PanelObject->Height = 300;
    AddWebLabel(a, QStringLiteral("Top"), QStringLiteral("top")).Align = alTop;        // 0
    AddWebLabel(a, QStringLiteral("Left"), QStringLiteral("left")).Align = alLeft;     // 1
    AddWebEdit(a, QStringLiteral("Rest"), QStringLiteral("rest")).Align = alClient;    // 2
    AddWebButton(a, QStringLiteral("Free"), QStringLiteral("Free"), {});               // 3
    Serve();
    TBrowser browser = Browser();
    const std::string page = browser.Get();
    const auto box = [&](int index) {
        const size_t p = page.find("id=\"c" + std::to_string(index) + "\"");
        const size_t start = page.find("left:", p);
        return page.substr(start, page.find("cursor", start) - start);
    };
    // the objects' stored sizes: 97 x 21 for the labels and the edit
    const QSize label = QSize(a.PanelObject->Objects[0]->Width, a.PanelObject->Objects[0]->Height);
    EXPECT_EQ(box(0), QStringLiteral("left:0px;top:0px;width:400px;height:%1px;").arg(label.height()).toStdString());
    EXPECT_EQ(box(1), QStringLiteral("left:0px;top:%1px;width:%2px;height:%3px;")
                          .arg(label.height()).arg(label.width()).arg(300 - label.height()).toStdString());
    EXPECT_EQ(box(2), QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                          .arg(label.width()).arg(label.height()).arg(400 - label.width()).arg(300 - label.height())
                          .toStdString());
    EXPECT_EQ(box(3).substr(0, 20), "left:10px;top:130px;");
}

}  // namespace
