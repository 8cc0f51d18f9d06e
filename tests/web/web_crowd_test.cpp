// A crowd of clients against the users of a web application: which session
// ends for room, how login tries from many addresses or at the same moment
// are counted, and how much posted data the server holds. The policies are
// tried on their own with a clock of the test's; the server on 127.0.0.x
// addresses where the fault lies in how the parts are joined. Every loop is
// bounded and no test depends on how fast the machine is.

#include "player/password_hash.h"
#include "tests/web/raw_http.h"
#include "tests/web/web_data_fixture.h"
#include "tests/web/web_fixture.h"
#include "web/http_server.h"
#include "web/login_throttle.h"
#include "web/random_token.h"
#include "web/web_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

std::string Address(int a, int b) { return "10.0." + std::to_string(a) + "." + std::to_string(b); }

// -- login tries ----------------------------------------------------------------

class CrowdLoginThrottle : public ::testing::Test {
protected:
    std::shared_ptr<Clock::time_point> now = std::make_shared<Clock::time_point>(Clock::time_point(1h));
    TLoginThrottle throttle{[now = now] { return *now; }};
};

// Tries that arrive together are counted as they are let through: no more
// of them are checked than one after the other would be.
TEST_F(CrowdLoginThrottle, TriesAtTheSameMomentAreCountedAsTheyPass) {
    int passed = 0;
    for (int i = 0; i < 20; ++i) passed += throttle.Admit("10.0.0.1").Wait.count() == 0;
    EXPECT_EQ(passed, 4);  // three free tries and the one that starts the delay
    for (int i = 0; i < passed; ++i) throttle.Failed("10.0.0.1");
    EXPECT_EQ(throttle.Admit("10.0.0.1").Wait, 1s);

    // the account the same way: six more clients that guessed once bring it
    // to its ten free tries; of their next tries at one moment one passes
    for (int a = 0; a < 6; ++a) throttle.Failed(Address(1, a));
    passed = 0;
    for (int a = 0; a < 6; ++a) passed += throttle.Admit(Address(1, a)).Wait.count() == 0;
    EXPECT_EQ(passed, 1);

    // a try let through and not checked after all counts no more
    TLoginThrottle quiet([now = now] { return *now; });
    const std::string b = "10.0.2.1";
    for (int i = 0; i < 4; ++i) ASSERT_EQ(quiet.Admit(b).Wait, 0ms) << i;
    EXPECT_GT(quiet.Admit(b).Wait, 0ms);
    quiet.Withdrawn(b);
    quiet.Withdrawn(b);
    EXPECT_EQ(quiet.Admit(b).Wait, 0ms);
    // a right one clears its client
    quiet.Succeeded(b);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quiet.Admit(b).Wait, 0ms) << i;
}

// Forty addresses guess for 100 seconds while the rightful user logs in
// every ten seconds from an address never seen before: the user gets in,
// and the guesses checked stay far below the ceiling of checks a second.
TEST_F(CrowdLoginThrottle, FortyGuessingAddressesLockNobodyOutOnANewAddress) {
    const auto start = *now;
    int guesses = 0, userIn = 0, userTries = 0;
    for (int step = 0; step < 1000; ++step) {  // 100 s in steps of 100 ms
        for (int a = 0; a < 40; ++a) {
            const std::string guesser = Address(9, a);
            if (throttle.Admit(guesser).Wait.count() > 0) continue;
            ++guesses;
            throttle.Failed(guesser);
        }
        if (step % 100 == 50) {
            const std::string user = "192.0.2." + std::to_string(++userTries);
            if (throttle.Admit(user).Wait.count() == 0) {
                ++userIn;
                throttle.Succeeded(user);
            }
        }
        *now += 100ms;
    }
    ASSERT_EQ(*now - start, 100s);
    EXPECT_EQ(userTries, 10);
    EXPECT_GE(userIn, 9);
    EXPECT_LE(guesses, TLoginThrottleSettings().ChecksPerSecond * 100);
    // each address's first try, the account's free ones and its doubling delay
    EXPECT_LE(guesses, 40 + 10 + 8);
}

// One guesser behind the user's address (an office, a NAT) guesses every
// second for 100 s; the user, who logged in there once before, gives the
// right password every ten seconds, bringing what the browser holds. Only
// the mark its own right login gave it lets the user in; the guesser gets as
// many checks as ever.
TEST_F(CrowdLoginThrottle, AGuesserAtTheUsersAddressDoesNotKeepOutTheUsersBrowser) {
    struct Case {
        const char* name;
        const char* markedAccount;  // whom the user's earlier login was for
        bool bringsMark, madeUp;
        int minIn, maxIn;
    };
    const Case cases[] = {
        {"without the mark, held as always", "ann", false, false, 0, 0},
        {"with the mark of its earlier login", "ann", true, false, 9, 10},
        {"with a mark of another account", "bob", true, false, 0, 0},
        {"with a mark never given", "ann", true, true, 0, 0},
    };
    const std::string office = "198.51.100.7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<Clock::time_point>(Clock::time_point(1h));
        TLoginThrottle t([clock] { return *clock; });
        ASSERT_EQ(t.Admit(office, {}, c.markedAccount).Wait, 0ms);
        std::string mark = t.Succeeded(office, {}, c.markedAccount);
        if (c.madeUp) mark = RandomHex(16);
        *clock += 1h;
        int guesses = 0, userIn = 0;
        for (int second = 0; second < 100; ++second) {
            if (t.Admit(office, {}, "ann").Wait.count() == 0) {
                ++guesses;
                t.Failed(office, {}, "ann");
            }
            if (second % 10 == 5) {
                const std::string brought = c.bringsMark ? mark : std::string();
                if (t.Admit(office, brought, "ann").Wait.count() == 0) {
                    ++userIn;
                    const std::string fresh = t.Succeeded(office, brought, "ann");
                    if (c.bringsMark && !c.madeUp) mark = fresh;
                }
            }
            *clock += 1s;
        }
        EXPECT_GE(userIn, c.minIn);
        EXPECT_LE(userIn, c.maxIn);
        // three free tries, then 1, 2, 4 ... 32 s and the cap of a minute
        EXPECT_EQ(guesses, 10);
    }
}

// A mark's own wrong tries hold it with the same doubling delay, and its
// address not at all; too many forget it, as do a month and newer marks.
TEST_F(CrowdLoginThrottle, AMarkMeetsItsOwnDelayAndIsForgotten) {
    TLoginThrottleSettings settings;
    settings.MaxMarks = 2;
    TLoginThrottle t([now = now] { return *now; }, settings);
    const std::string a = "198.51.100.8";
    const std::string mark = t.Succeeded(a, {}, "ann");
    ASSERT_EQ(mark.size(), 32u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(t.Admit(a, mark, "ann").Wait, 0ms) << i;
        t.Failed(a, mark, "ann");
    }
    const auto held = t.Admit(a, mark, "ann");
    EXPECT_EQ(held.Reason, TLoginThrottle::TReason::Mark);
    EXPECT_EQ(held.Wait, 1s);
    EXPECT_EQ(t.Admit(a).Wait, 0ms);  // the address did not guess
    t.Withdrawn(a);
    // a held address: a valid mark passes, one forgotten does not
    auto holdAddress = [&] {
        for (int i = 0; i < 4; ++i) t.Failed(a);
        ASSERT_EQ(t.Admit(a).Reason, TLoginThrottle::TReason::Address);
    };
    holdAddress();
    for (int i = 4; i < settings.MarkMaxFailures; ++i) {
        *now += 61s;
        ASSERT_EQ(t.Admit(a, mark, "ann").Wait, 0ms) << i;
        t.Failed(a, mark, "ann");
    }
    holdAddress();
    EXPECT_EQ(t.Admit(a, mark, "ann").Reason, TLoginThrottle::TReason::Address);

    const std::string month = t.Succeeded(a, {}, "ann");
    holdAddress();
    EXPECT_EQ(t.Admit(a, month, "ann").Wait, 0ms);
    t.Withdrawn(a, month, "ann");
    *now += 24h * 31;
    holdAddress();
    EXPECT_EQ(t.Admit(a, month, "ann").Reason, TLoginThrottle::TReason::Address);

    const std::string first = t.Succeeded(a, {}, "ann");
    const std::string second = t.Succeeded("198.51.100.9", {}, "ann");
    *now += 1s;
    t.Succeeded("198.51.100.10", {}, "ann");  // the third makes room from the oldest
    holdAddress();
    EXPECT_EQ(t.Admit(a, first, "ann").Reason, TLoginThrottle::TReason::Address);
    EXPECT_EQ(t.Admit(a, second, "ann").Wait, 0ms);
}

// -- posted forms held in all ------------------------------------------------------

// Large forms are taken while the whole stays within the limit, small ones
// always; a hold gives its bytes back when its last copy goes.
TEST(PostMemoryTest, LargeFormsAreTakenWithinTheLimitAndGiveTheirRoomBack) {
    auto memory = std::make_shared<TPostMemory>(1000, 100);
    TPostMemory::THold a = memory->Take(600);
    ASSERT_TRUE(a);
    EXPECT_EQ(memory->Held(), 600u);
    EXPECT_FALSE(memory->Take(500));  // past the limit
    TPostMemory::THold b = memory->Take(400);
    ASSERT_TRUE(b);
    std::vector<TPostMemory::THold> small;
    for (int i = 0; i < 5; ++i) small.push_back(memory->Take(100));  // small ones pass the limit
    EXPECT_EQ(std::count(small.begin(), small.end(), nullptr), 0);
    EXPECT_EQ(memory->Held(), 1500u);
    EXPECT_TRUE(memory->Take(300, true));  // taken in already: counted whatever the whole
    const TPostMemory::THold copy = a;
    a.reset();
    EXPECT_EQ(memory->Held(), 1500u);  // a copy still holds it
    small.clear();
    b.reset();
    EXPECT_EQ(memory->Held(), 600u);
    EXPECT_FALSE(memory->Take(500));
    EXPECT_TRUE(memory->Take(400));
}

// -- the server -------------------------------------------------------------------

// Form1: Edit1 (index 0), Button1 (index 1), Label1, Memo1 (index 3).
class WebCrowdTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebEdit(a, QStringLiteral("Edit1"), QString());
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Send"), {});
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("First page"));
        AddObject(a, QStringLiteral("Memo1"), otMemo, 10, 200, std::make_unique<TZxMemoBlock>());
    }
    // A session from source that loads the page and clicks; its cookie, or
    // empty when the server was busy.
    std::string LoadAndClick(const std::string& source) {
        const auto page = RawRequest(port, source.c_str(), "GET", "/");
        EXPECT_TRUE(page);
        if (!page || page->Status != 200) return {};
        const auto post = RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                                     "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=1");
        EXPECT_TRUE(post);
        return page->Cookie();
    }
};

// Clients at many addresses that load the page and click, six sessions
// each, fill the table: they make room from each other, and the user who
// typed and clicked keeps the session and what was typed.
TEST_F(WebCrowdTest, AFloodFromManyAddressesEndsNoUsersSession) {
    TWebServerSettings settings;
    settings.MaxSessions = 40;
    Serve(settings);
    TBrowser user = Browser();
    user.Get();
    user.Click(1, {{"c0", "typed by the user"}});
    ASSERT_TRUE(Has(user.Get(), "typed by the user"));
    for (int i = 0; i < 6; ++i)
        for (int a = 10; a < 22; ++a) LoadAndClick("127.0.0." + std::to_string(a));
    EXPECT_LE(server->SessionCount(), 40u);
    const std::string page = user.Get();
    EXPECT_TRUE(Has(page, "typed by the user")) << page;
    EXPECT_FALSE(Has(page, "Your session has ended"));
}

// Wrong passwords posted at the same moment from many sessions of one
// address get no more checks than one after the other would: the clock
// stands still, so three free tries and the one that starts the delay.
TEST_F(WebCrowdTest, LoginTriesAtTheSameMomentMeetTheDelayTogether) {
    Project.UserName = QStringLiteral("ann");
    // a check that takes a while, so that the tries overlap
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 20000);
    Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    TWebServerSettings settings;
    settings.Clock = [] { return Clock::time_point(1h); };
    Serve(settings);
    struct TTry {
        std::string cookie, counter, page;
    };
    std::vector<TTry> tries(16);
    for (TTry& t : tries) {
        const auto page = RawRequest(port, "127.0.0.30", "GET", "/");
        ASSERT_TRUE(page);
        t.cookie = page->Cookie();
        t.counter = RenderCounterOf(page->Body);
    }
    std::vector<std::thread> posts;
    for (TTry& t : tries)
        posts.emplace_back([&t, this] {
            RawRequest(port, "127.0.0.30", "POST", "/", t.cookie, "_rc=" + t.counter + "&_login=ok&user=ann&password=guess",
                       120s);
            const auto next = RawRequest(port, "127.0.0.30", "GET", "/", t.cookie);
            if (next) t.page = next->Body;
        });
    for (auto& p : posts) p.join();
    int checked = 0, held = 0;
    for (const TTry& t : tries) {
        checked += Has(t.page, "Invalid user name or password.");
        held += Has(t.page, "Too many failed logins");
    }
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(checked + held, 16);
}

// Users behind one address (an office) who give the right password at the
// same moment all get in, while the account is held by guesses from
// elsewhere: a try still being checked is no wrong try of their address.
TEST_F(WebCrowdTest, RightLoginsAtTheSameMomentFromOneAddressAllGetIn) {
    Project.UserName = QStringLiteral("ann");
    // a check that takes a while, so that the tries overlap
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 20000);
    Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    TWebServerSettings settings;
    settings.Clock = [] { return Clock::time_point(1h); };
    Serve(settings);
    // eleven guessing addresses, one wrong try each: past the account's ten
    for (int a = 0; a < 11; ++a) {
        const std::string guesser = "127.0.1." + std::to_string(a + 1);
        const auto page = RawRequest(port, guesser.c_str(), "GET", "/");
        ASSERT_TRUE(page);
        ASSERT_TRUE(RawRequest(port, guesser.c_str(), "POST", "/", page->Cookie(),
                               "_rc=" + RenderCounterOf(page->Body) + "&_login=ok&user=ann&password=guess", 120s));
    }
    struct TTry {
        std::string cookie, counter, page;
    };
    for (const int users : {2, 4}) {
        SCOPED_TRACE(users);
        const std::string office = "127.0.2." + std::to_string(users);
        std::vector<TTry> tries(static_cast<size_t>(users));
        for (TTry& t : tries) {
            const auto page = RawRequest(port, office.c_str(), "GET", "/");
            ASSERT_TRUE(page);
            t.cookie = page->Cookie();
            t.counter = RenderCounterOf(page->Body);
        }
        std::vector<std::thread> posts;
        for (TTry& t : tries)
            posts.emplace_back([&t, &office, this] {
                const auto post = RawRequest(port, office.c_str(), "POST", "/", t.cookie,
                                             "_rc=" + t.counter + "&_login=ok&user=ann&password=secret", 120s);
                const std::string next = post && !post->Cookie().empty() ? post->Cookie() : t.cookie;
                if (const auto after = RawRequest(port, office.c_str(), "GET", "/", next)) t.page = after->Body;
            });
        for (auto& p : posts) p.join();
        for (const TTry& t : tries) EXPECT_TRUE(Has(t.page, "First page")) << t.page;
    }
    // a guess sent with them is still held by the account's delay
    const auto page = RawRequest(port, "127.0.1.1", "GET", "/");
    ASSERT_TRUE(page);
    const auto post = RawRequest(port, "127.0.1.1", "POST", "/", page->Cookie(),
                                 "_rc=" + RenderCounterOf(page->Body) + "&_login=ok&user=ann&password=guess", 120s);
    ASSERT_TRUE(post);
    const auto after = RawRequest(port, "127.0.1.1", "GET", "/", page->Cookie());
    ASSERT_TRUE(after);
    EXPECT_TRUE(Has(after->Body, "Too many failed logins")) << after->Body;
}

// A right login gives the browser a known-device mark in a cookie that no
// script reads and no other site sends along; a wrong one gives none. Behind
// an address that guessing holds, the browser with the mark still gets in.
TEST_F(WebCrowdTest, TheUsersBrowserGetsInWhileItsAddressIsHeld) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    TWebServerSettings settings;
    settings.Clock = [] { return Clock::time_point(1h); };  // no delay runs out
    Serve(settings);
    const char* office = "127.0.0.41";
    struct TLogin {
        std::string setMark;  // the Set-Cookie line of the mark, empty when none
        std::string page;     // the page after it
    };
    // a login try in a session of its own, the browser bringing mark
    auto login = [&](const std::string& password, const std::string& mark = {}) {
        TLogin result;
        const auto page = RawRequest(port, office, "GET", "/");
        if (!page) return result;
        const std::string cookie = page->Cookie() + (mark.empty() ? "" : "; " + MarkCookieName(port) + "=" + mark);
        const auto post = RawRequest(port, office, "POST", "/", cookie,
                                     "_rc=" + RenderCounterOf(page->Body) + "&_login=ok&user=ann&password=" + password);
        if (!post) return result;
        const size_t at = post->Head.find("\r\nSet-Cookie: " + MarkCookieName(port) + "=");
        if (at != std::string::npos) result.setMark = post->Head.substr(at + 2, post->Head.find("\r\n", at + 2) - at - 2);
        const std::string next = post->Cookie().empty() ? page->Cookie() : post->Cookie();
        if (const auto after = RawRequest(port, office, "GET", "/", next)) result.page = after->Body;
        return result;
    };
    const TLogin wrong = login("guess");
    EXPECT_TRUE(Has(wrong.page, "Invalid user name or password."));
    EXPECT_EQ(wrong.setMark, "");
    const TLogin right = login("secret");
    ASSERT_TRUE(Has(right.page, "First page"));
    ASSERT_NE(right.setMark, "");
    EXPECT_TRUE(Has(right.setMark, "; HttpOnly")) << right.setMark;
    EXPECT_TRUE(Has(right.setMark, "; SameSite=Strict")) << right.setMark;
    const std::string mark = right.setMark.substr(("Set-Cookie: " + MarkCookieName(port) + "=").size(), 32);
    // a guesser behind the same address: three free tries, one more, then held
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Has(login("guess").page, "Invalid user name or password.")) << i;
    EXPECT_TRUE(Has(login("secret").page, "Too many failed logins from your address"));
    const TLogin marked = login("secret", mark);
    EXPECT_TRUE(Has(marked.page, "First page"));
    EXPECT_NE(marked.setMark, "");  // a new mark for the one brought
}

// Sessions that post large forms fill the room for posted forms in all: a
// large form past it is refused as the server being busy and harms no session;
// once a session's next form is small, its room is free for the next one.
TEST_F(WebCrowdTest, LargePostsInAllAreBoundedAndTheOneTooManyIsRefused) {
    TWebServerSettings settings;
    // a memo keeps a text at two bytes a character: room for two forms of
    // 900 KB kept and one on its way, not a third kept
    settings.MaxPostMemory = 4'000'000;
    Serve(settings);
    auto big = [](char c) { return std::string(900'000, c); };
    std::vector<TBrowser> browsers;
    for (char c : {'a', 'b', 'c'}) {
        browsers.push_back(Browser());
        browsers.back().Get();
        const auto res = browsers.back().Click(1, {{"c3", big(c)}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 303);
    }
    EXPECT_TRUE(Has(browsers[0].Get(), big('a')));
    EXPECT_TRUE(Has(browsers[1].Get(), big('b')));
    const std::string refused = browsers[2].Get();
    EXPECT_FALSE(Has(refused, big('c')));
    EXPECT_TRUE(Has(refused, "The form was not sent: the server is busy.")) << refused.substr(0, 2000);
    EXPECT_EQ(server->SessionCount(), 3u);
    // a small form in place of the first large one frees its room
    browsers[0].Click(1, {{"c3", "short"}});
    browsers[2].Click(1, {{"c3", big('c')}});
    EXPECT_TRUE(Has(browsers[2].Get(), big('c')));
    EXPECT_TRUE(Has(browsers[1].Get(), big('b')));
}

// When the room for posted forms is taken, an honest form within the limit
// is told the server is busy, never that it is too large; what was typed
// into its fields that fit the room of a small form stays on the page, and
// a text too long for that room is left as it was, which the page says.
TEST_F(WebCrowdTest, AFormWithoutRoomIsToldTheServerIsBusyAndKeepsWhatFits) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 1'000'000;
    Serve(settings);
    TBrowser filler = Browser();
    filler.Get();
    // a client alone holds up to half of twice the bound
    filler.Click(1, {{"c3", std::string(450'000, 'f')}});
    TBrowser user = Browser();
    const std::string open = user.Get();
    const std::string memo(200'000, 'm');
    const auto send = [&] { user.Click(1, {{"_pg", HiddenFieldOf(open, "_pg")}, {"c0", "typed name"}, {"c3", memo}}); };
    send();
    std::string page = user.Get();
    EXPECT_TRUE(Has(page, "The form was not sent: the server is busy.")) << page.substr(0, 2000);
    EXPECT_FALSE(Has(page, "KB the server takes"));
    EXPECT_TRUE(Has(page, "value=\"typed name\""));
    EXPECT_TRUE(Has(page, "A text too long to be read while the server is busy was left as it was."));
    EXPECT_FALSE(Has(page, "mmmm"));

    // with the room free again the form goes through
    filler.Get();
    filler.Click(1, {{"c3", "short"}});
    page = user.Get();
    user.Click(1, {{"_pg", HiddenFieldOf(page, "_pg")}, {"c0", "typed name"}, {"c3", memo}});
    page = user.Get();
    EXPECT_TRUE(Has(page, memo));
    EXPECT_FALSE(Has(page, "busy"));
}

// A form without room whose fields read hold more than a small form's room
// keeps the most whole fields its client may hold, the small ones first:
// a short name typed beside a long text is still there, whatever room is
// left for the long one.
TEST_F(WebCrowdTest, ABusyFormKeepsTheMostWholeFieldsItsClientMayHold) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 1'000'000;
    Serve(settings);
    TBrowser filler = Browser();
    filler.Get();
    filler.Click(1, {{"c3", std::string(450'000, 'f')}});
    const struct {
        size_t memo;     // characters typed into the memo, read within the small form's room
        bool memoKept;
    } cases[] = {{20, true}, {30'000, true}, {40'000, false}, {60'000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo);
        TBrowser user = Browser();
        const std::string open = user.Get();
        const std::string memo(c.memo, 'm');
        // a field of no control makes the form too large for the room left
        user.Click(1, {{"_pg", HiddenFieldOf(open, "_pg")}, {"c0", "typed name"}, {"c3", memo},
                       {"zz", std::string(300'000, 'z')}});
        const std::string page = user.Get();
        ASSERT_TRUE(Has(page, "The form was not sent: the server is busy.")) << page.substr(0, 2000);
        EXPECT_TRUE(Has(page, "value=\"typed name\"")) << page.substr(0, 2000);
        EXPECT_FALSE(Has(page, "What you typed was not kept"));
        EXPECT_EQ(Has(page, memo), c.memoKept);
        EXPECT_EQ(Has(page, "A text too long to be read while the server is busy was left as it was."), !c.memoKept);
    }
}

// Which fields a given room takes: the page's own always, then the most
// typed ones, the smaller first and the earlier among equals, in the order posted.
TEST(PostedFieldsFitting, TheMostWholeFieldsTheRoomTakesInTheOrderPosted) {
    TPostedFields fields;
    fields.Add(QStringLiteral("_rc"), QStringLiteral("token"));      // 10 bytes
    fields.Add(QStringLiteral("c0"), QString(30, u'a'));             // 60
    fields.Add(QStringLiteral("c1"), QString(5, u'b'));              // 10
    fields.Add(QStringLiteral("c2"), QString(5, u'c'));              // 10
    fields.Add(QStringLiteral("c3"), QString(20, u'd'));             // 40
    const struct {
        size_t room;
        const char* kept;  // names in order; "-" none at all
    } cases[] = {
        {1000, "_rc c0 c1 c2 c3"}, {130, "_rc c0 c1 c2 c3"}, {129, "_rc c1 c2 c3"}, {70, "_rc c1 c2 c3"},
        {69, "_rc c1 c2"},         {29, "_rc c1"},           {20, "_rc c1"},          {19, "_rc"},
        {10, "_rc"},               {9, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        std::vector<size_t> asked;
        const std::optional<TPostedFields> kept = fields.Fitting([&](size_t bytes) {
            asked.push_back(bytes);
            return bytes <= c.room;
        });
        QStringList names;
        if (kept)
            for (const char* n : {"_rc", "c0", "c1", "c2", "c3"})
                if (kept->contains(QString::fromLatin1(n))) names << QString::fromLatin1(n);
        EXPECT_EQ(kept ? names.join(u' ').toStdString() : std::string("-"), c.kept);
        EXPECT_TRUE(std::ranges::is_sorted(asked, std::greater<>())) << "room is asked for less each time";
    }
}

// A text a session posted counts against the bound for as long as its page
// keeps it, at the two bytes a character it takes there, also once the
// session's next forms are small: a large form past the bound is not taken,
// and the room comes back when the text goes.
TEST_F(WebCrowdTest, WhatSessionsKeepOfLargeFormsCountsAgainstTheBound) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 3'000'000;
    Serve(settings);
    auto big = [](char c) { return std::string(700'000, c); };
    TBrowser a = Browser(), b = Browser(), c = Browser();
    for (TBrowser* browser : {&a, &b, &c}) browser->Get();
    ASSERT_TRUE(a.Click(1, {{"c3", big('a')}}));
    ASSERT_TRUE(a.Click(1));  // a small form: the memo keeps its text
    EXPECT_TRUE(Has(a.Get(), big('a')));
    ASSERT_TRUE(b.Click(1, {{"c3", big('b')}}));
    EXPECT_TRUE(Has(b.Get(), big('b')));
    // 1.4 MB kept by each of a and b: no room for 0.7 MB more
    ASSERT_TRUE(c.Click(1, {{"c3", big('c')}}));
    EXPECT_FALSE(Has(c.Get(), big('c')));
    EXPECT_TRUE(Has(a.Get(), big('a')));
    EXPECT_TRUE(Has(b.Get(), big('b')));
    // the memo emptied gives its room back
    ASSERT_TRUE(a.Click(1, {{"c3", "short"}}));
    ASSERT_TRUE(c.Click(1, {{"c3", big('c')}}));
    EXPECT_TRUE(Has(c.Get(), big('c')));
    EXPECT_EQ(server->SessionCount(), 3u);
}

// -- a crowd of light visitors of a data page ------------------------------------

class WebCrowdData : public WebData {};

// Visitors at addresses of their own each load a page whose table holds a
// record of 20,000 characters (about 40 KB in every session showing it, a
// light client's) and click once, typing nothing, until the server tells
// them it is busy: new sessions stop a sixteenth of the bound below twice
// the bound, so the users in before, each holding a little, still have
// their clicks taken, of 20 bytes to a few KB, and the whole stays within
// twice the bound. A bound of 1 MB (2L 2 MB, a sixteenth 62.5 KB, a light
// client 64 KB).
TEST_F(WebCrowdData, ACrowdOfLightVisitorsLeavesTheReserveToTheUsersClicks) {
    AddPageOfALargeRecord(20'000);
    TWebServerSettings settings;
    settings.MaxPostMemory = 1'000'000;
    Serve(settings);
    struct TVisit {
        int status = 0;
        std::string cookie, page;
    };
    const auto visit = [&](const std::string& at, const std::string& cookie = {}) {
        TVisit v;
        if (const auto answer = RawRequest(port, at.c_str(), "GET", "/", cookie, {}, 30s)) {
            v.status = answer->Status;
            v.cookie = answer->Cookie();
            v.page = answer->Body;
        }
        return v;
    };
    // a click of the button that copies the edit's text into the label
    const auto click = [&](const std::string& at, const std::string& cookie, const std::string& text) {
        const TVisit shown = visit(at, cookie);
        RawRequest(port, at.c_str(), "POST", "/", cookie, "_rc=" + RenderCounterOf(shown.page) + "&_shown=1&_click=3&c1=" + text,
                   30s);
        return visit(at, cookie);
    };
    const char* const busy = "The form was not sent: the server is busy.";
    std::vector<std::pair<std::string, std::string>> users;  // address, cookie
    for (int u = 1; u <= 3; ++u) {
        const std::string at = "127.90.0." + std::to_string(u);
        users.emplace_back(at, visit(at).cookie);
        ASSERT_FALSE(users.back().second.empty());
        ASSERT_TRUE(Has(click(at, users.back().second, "before").page, ">before<"));
    }
    int made = 0, refused = 0;
    for (int i = 1; i <= 200 && refused < 3; ++i) {
        const std::string at = "127.90." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
        const TVisit v = visit(at);
        if (v.status != 200) {
            ++refused;
            EXPECT_EQ(v.status, 503);
            continue;
        }
        ASSERT_EQ(click(at, v.cookie, "").status, 200);
        ++made;
    }
    ASSERT_EQ(refused, 3) << "the crowd never filled the room";
    EXPECT_GE(made, 20);
    EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory);
    const std::string texts[] = {std::string(20, 'a'), std::string(1'000, 'b'), std::string(5'000, 'c')};
    for (int k = 0; k < 3; ++k) {
        const auto& [at, cookie] = users[k];
        const std::string page = click(at, cookie, texts[k]).page;
        EXPECT_FALSE(Has(page, busy)) << at;
        EXPECT_TRUE(Has(page, ">" + texts[k] + "<")) << at;
    }
    EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory);
}

}  // namespace
