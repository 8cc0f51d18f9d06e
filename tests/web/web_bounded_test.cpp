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
#include "web/session_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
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
         {{"a", 2900}}, "a", 100, false},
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

// With the same limit: a client holding more than a light client may (a
// small form here) leaves the reserve to the light ones, within its share or
// not; what a session would keep of a form it did not run grows its hold
// as a form of that size would.
TEST(PostMemoryShares, TheReserveIsLeftToClientsHoldingLittle) {
    struct TCase {
        const char* what;
        std::vector<std::pair<std::string, size_t>> held;
        std::string client;
        size_t form;
        bool kept;  // grows the client's first hold as what a session keeps
        bool taken;
    };
    const TCase cases[] = {
        {"a client within its share but past a light one's stops below the reserve", {{"a", 2950}, {"b", 50}}, "b", 60,
         false, false},
        {"... a light one takes it", {{"a", 2950}, {"b", 40}}, "b", 60, false, true},
        {"a newcomer's form up to a light client's share", {{"a", 2950}}, "c", 100, false, true},
        {"... up to twice the limit", {{"a", 3150}}, "c", 100, false, false},
        {"what a session keeps, below the reserve", {{"a", 2900}}, "a", 100, true, true},
        {"... not into it", {{"a", 2950}}, "a", 100, true, false},
        {"... a light client's into it", {{"a", 2950}, {"c", 0}}, "c", 100, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        std::map<std::string, TPostMemory::THold> holds;
        for (const auto& [client, bytes] : c.held) holds[client] = memory->Take(bytes, client, true);
        const size_t before = memory->HeldBy(c.client);
        if (c.kept) {
            EXPECT_EQ(memory->Grow(holds[c.client], c.form, c.client), c.taken);
        } else {
            EXPECT_EQ(memory->Fits(c.form, c.client), c.taken);
            holds["form"] = memory->Take(c.form, c.client);
            EXPECT_EQ(bool(holds["form"]), c.taken);
        }
        EXPECT_EQ(memory->HeldBy(c.client), before + (c.taken ? c.form : 0));
    }
}

// Clients at 1 to 12 addresses post, in runs in an order drawn at random,
// forms of 10 KB to 1 MB from sessions of their own that keep what they took at two
// bytes a character: a page copies it over a label's text, appends it to a
// variable or keeps it in a memo. A form without room keeps what was typed
// into it (within 64 KB) where the client may hold it, as the server does.
// After every post a newcomer's form of 200 KB finds room, and the whole
// stays within twice the limit and one post's growth; the clients fill what
// they may, up to the reserve.
TEST(PostMemoryShares, ANewcomersFormFindsRoomWhateverAFewClientsPostedBefore) {
    const size_t limit = 64 << 20, newcomer = 200'000, growth = 1'000'000;
    const size_t sizes[] = {10'000, 60'000, 300'000, 1'000'000};
    for (unsigned seed = 0; seed < 36; ++seed) {
        const unsigned clients = 1 + seed % 12;
        SCOPED_TRACE(std::to_string(clients) + " clients, seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto memory = std::make_shared<TPostMemory>(limit);
        struct TSession {
            explicit TSession(unsigned kind) : page(kind) {}
            unsigned page;  // 0 copies, 1 appends, 2 keeps
            size_t text = 0, typed = 0;
            TPostMemory::THold hold;
        };
        std::vector<std::vector<TSession>> sessions(clients);
        size_t most = 0;
        unsigned at = 0, run = 0;
        for (int post = 0; post < 6000; ++post) {
            // a client posts a run of forms, then another one (or the same)
            if (run-- == 0) {
                at = random() % clients;
                run = random() % 200;
            }
            const std::string client = "127.30.1." + std::to_string(1 + at);
            auto& mine = sessions[at];
            if (mine.empty() || (mine.size() < 100 && random() % 4 == 0)) mine.emplace_back(unsigned(random() % 3));
            TSession& s = mine[random() % mine.size()];
            const size_t form = sizes[random() % 4];
            if (const TPostMemory::THold body = memory->Take(form, client)) {
                s.text = s.page == 1 ? s.text + 2 * form : 2 * form;
                s.typed = 0;
            } else {
                // the fields of a form without room fit 64 KB where the client may hold that
                const TPostMemory::THold kept = memory->Take(memory->Small(), client);
                const TPostMemory::THold tells = kept ? nullptr : memory->Take(4096, client, true);
                if (kept && form <= memory->Small() && memory->Grow(s.hold, 2 * form, client)) s.typed = 2 * form;
            }
            memory->Resize(s.hold, s.text + s.typed, client, true);
            most = std::max(most, memory->Held());
            ASSERT_LE(memory->Held(), 2 * limit + growth) << post;
            ASSERT_TRUE(memory->Fits(newcomer, "127.30.2.1")) << post << ": " << memory->Held();
        }
        EXPECT_GE(most, std::min(2 * limit - memory->Reserve(), 2 * limit * clients / (clients + 1)) - 2 * growth);
    }
}

// Forms are shared by client as new sessions are: a client holding more
// than a sixteenth of the limit with the form takes it, small or large, only
// while with it it holds no more than its share of twice the limit (divided among the
// clients holding more than a light one, plus one for a newcomer) and the
// whole leaves a share free; what a form's task is expected to make of it is
// judged alike, what a session keeps of a form it did not run by the bound
// alone. A limit of 1,600 (2L 3,200, the reserve 200, a light client and a
// small form 100).
TEST(PostMemoryShares, FormsAreSharedByClientAsNewSessionsAre) {
    enum TWay { kPost, kKeep, kExpect };
    struct TCase {
        const char* what;
        std::vector<std::pair<std::string, size_t>> held;
        std::string client;
        size_t form;
        TWay way;
        bool taken;
    };
    const TCase cases[] = {
        {"a client alone, a small form up to half of twice the limit", {{"a", 1400}}, "a", 100, kPost, true},
        {"... past it", {{"a", 1550}}, "a", 100, kPost, false},
        {"beside another heavy client, up to a third", {{"a", 1000}, {"b", 500}}, "b", 100, kPost, true},
        {"... past it", {{"a", 1000}, {"b", 1000}}, "b", 100, kPost, false},
        {"within its share, while the whole leaves a share free", {{"a", 1200}, {"b", 150}, {"c", 950}}, "b", 100, kPost, true},
        {"... not past that", {{"a", 1300}, {"b", 150}, {"c", 950}}, "b", 100, kPost, false},
        {"a newcomer's small form beside a client at its share", {{"a", 1600}}, "n", 100, kPost, true},
        {"typing kept of a form not run, past the share", {{"a", 1550}}, "a", 100, kKeep, true},
        {"... not into the reserve", {{"a", 2950}}, "a", 100, kKeep, false},
        {"what a task is expected to make, within the share", {{"a", 1000}}, "a", 200, kExpect, true},
        {"... past it", {{"a", 1300}}, "a", 200, kExpect, false},
        {"... of a client holding little with it", {{"a", 2100}, {"c", 0}}, "c", 40, kExpect, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        memory->SetTasksRunForms(true);
        std::map<std::string, TPostMemory::THold> holds;
        for (const auto& [client, bytes] : c.held) holds[client] = memory->Take(bytes, client, true);
        const size_t before = memory->HeldBy(c.client);
        size_t grown = c.form;
        if (c.way == kPost) {
            EXPECT_EQ(memory->Fits(c.form, c.client), c.taken);
            holds["form"] = memory->Take(c.form, c.client);
            EXPECT_EQ(bool(holds["form"]), c.taken);
        } else if (c.way == kKeep) {
            EXPECT_EQ(memory->Grow(holds[c.client], c.form, c.client), c.taken);
        } else {
            // the form itself is taken; its task is expected to keep it at two bytes a byte
            holds["form"] = memory->Take(c.form, c.client);
            ASSERT_TRUE(holds["form"]);
            EXPECT_EQ(memory->Expect(holds["form"], c.form, c.client), c.taken);
            grown = c.taken ? 2 * c.form : c.form;
        }
        EXPECT_EQ(memory->HeldBy(c.client), before + (c.taken || c.way == kExpect ? grown : 0));
    }
}

// A task that made more than its form was expected to, taking its client
// past its share, gives back what its session holds (the session ends);
// within the share, having made nothing of its own, or for a client holding
// little, it does not. A limit of 1,600 (2L 3,200, a sixteenth 100).
TEST(PostMemoryShares, ATaskThatTookItsClientPastItsShareGivesBackWhatItsSessionHolds) {
    const struct {
        const char* what;
        size_t other, own, made;
        bool ends;
    } cases[] = {
        {"past its share beside another heavy client", 1000, 1200, 200, true},
        {"within it", 1000, 1000, 200, false},
        {"past it, having made nothing of its own", 1000, 1200, 0, false},
        {"a client holding little", 2900, 100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        const TPostMemory::THold other = memory->Take(c.other, "b", true), own = memory->Take(c.own, "a", true);
        bool ended = false;
        memory->GiveBackExcess([&] { ended = true; }, c.made, "a");
        EXPECT_EQ(ended, c.ends);
    }
}

// One client or a few post forms of 60 KB or 600 KB from sessions of their
// own whose pages keep the text once, copy it twice or append it, each until
// refused over and over: each stays within its share of twice the limit
// (and what one post's task made beyond what was expected of it), and a
// newcomer from another address then gets its session and its form of 1 MB
// is taken. No session ends: the memory has no way to end one.
TEST(PostMemoryShares, AFewClientsPostingWhatTheirPagesKeepLeaveANewcomerItsSessionAndForm) {
    const size_t limit = 64 << 20;
    enum TPage { kKeeps, kCopies, kAppends };
    for (const size_t attackers : {size_t(1), size_t(3)})
        for (const size_t form : {size_t(60'000), size_t(600'000)})
            for (const TPage page : {kKeeps, kCopies, kAppends}) {
                SCOPED_TRACE(std::to_string(attackers) + " clients, forms of " + std::to_string(form) + ", page " +
                             std::to_string(page));
                auto memory = std::make_shared<TPostMemory>(limit);
                memory->SetTasksRunForms(true);
                struct TSession {
                    std::string client;
                    TPostMemory::THold hold;
                    size_t bytes = 0;
                };
                // a page that appends is posted to again; the others from new sessions
                std::vector<TSession> sessions;
                sessions.reserve(20'000);
                int refusedInARow = 0;
                for (size_t post = 0; post < 20'000 && refusedInARow < 100; ++post) {
                    const std::string client = "a" + std::to_string(post % attackers);
                    if (page != kAppends || sessions.size() < 40 * attackers)
                        sessions.push_back({client, memory->Take(0, client, true), 0});
                    TSession& s = page != kAppends ? sessions.back() : sessions[post % sessions.size()];
                    TPostMemory::THold body = memory->Take(form, s.client);
                    if (!body || !memory->Expect(body, form, s.client)) {
                        ++refusedInARow;
                        continue;
                    }
                    refusedInARow = 0;
                    s.bytes = page == kAppends ? s.bytes + 2 * form : page == kCopies ? 4 * form : 2 * form;
                    memory->Settle(s.hold, s.bytes, body);
                }
                ASSERT_EQ(refusedInARow, 100) << "the clients were never refused";
                for (size_t a = 0; a < attackers; ++a)
                    EXPECT_LE(memory->HeldBy("a" + std::to_string(a)), 2 * limit / (attackers + 1) + 4 * form) << a;
                EXPECT_LE(memory->Held(), 2 * limit);
                TPostMemory::THold session = memory->TakeNewSession("newcomer");
                ASSERT_TRUE(session);
                EXPECT_TRUE(memory->Made(session, 0));
                EXPECT_TRUE(memory->Take(1 << 20, "newcomer"));
            }
}

// A newcomer waiting for its first page's turn holds what a new session was
// expected to hold when it came; when its turn comes it holds what one is
// expected to hold now (the pages read meanwhile came to hold more), where
// that finds room as a new session would, else it is not read. A limit of
// 1,600 (2L 3,200, the reserve 200, a light client 100).
TEST(PostMemoryShares, ANewSessionIsJudgedAgainWhenItsTurnComes) {
    const struct {
        const char* what;
        size_t others, learned;  // others' holdings once it waits; what a first page came to hold meanwhile
        bool read;
    } cases[] = {
        {"within twice the limit less the reserve", 2400, 500, true},
        {"... not into it", 2600, 500, false},
        {"a page that reads a little, into the reserve", 2960, 60, true},
        {"... not into its last sixteenth, left to forms", 3050, 60, false},
        {"a page that read less: it keeps what it took", 3300, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        TPostMemory::THold first = memory->TakeNewSession("first");
        memory->Made(first, 30);
        first.reset();
        TPostMemory::THold waiting = memory->TakeNewSession("c");
        ASSERT_TRUE(waiting);
        const TPostMemory::THold others = memory->Take(c.others, "o", true);
        TPostMemory::THold read = memory->TakeNewSession("r");
        memory->Made(read, c.learned);
        read.reset();
        const size_t before = memory->Held();
        EXPECT_EQ(memory->Reexpect(waiting), c.read);
        const size_t now = std::max<size_t>(30, c.learned);
        EXPECT_EQ(TPostMemory::BytesOf(waiting), c.read ? now : 30);
        EXPECT_EQ(memory->Held(), before + (c.read ? now - 30 : 0));
    }
    // a hold whose session was ended meanwhile is not read
    auto memory = std::make_shared<TPostMemory>(1600, 100);
    TPostMemory::THold ended = memory->TakeNewSession("c");
    memory->Forfeit(ended);
    EXPECT_FALSE(memory->Reexpect(ended));
}

// At most a few first pages are read at once: a newcomer past them waits
// its turn, gets it when one ends, and is refused one it waited too long for.
TEST(FirstPagesTest, AFewFirstPagesAreReadAtOnce) {
    TFirstPages pages;
    std::vector<std::unique_ptr<TFirstPages::TTurn>> turns;
    for (int i = 0; i < TFirstPages::kAtOnce; ++i) {
        turns.push_back(std::make_unique<TFirstPages::TTurn>(pages, std::chrono::milliseconds(0)));
        EXPECT_TRUE(*turns.back()) << i;
    }
    {
        const TFirstPages::TTurn late(pages, std::chrono::milliseconds(20));
        EXPECT_FALSE(late);
    }
    std::atomic<bool> waited{false}, got{false};
    std::thread waiter([&] {
        waited = true;
        const TFirstPages::TTurn turn(pages, std::chrono::minutes(2));
        got = bool(turn);
    });
    while (!waited) std::this_thread::yield();
    turns.pop_back();  // one page read: the one waiting gets its turn
    waiter.join();
    EXPECT_TRUE(got);
    const TFirstPages::TTurn next(pages, std::chrono::milliseconds(0));
    EXPECT_TRUE(next);
}

// What a new session lacks is what TakeNewSession refuses it for, and a
// session it replaces (a new start's old one) counts as given back, for the
// whole and, where it is the same client's, for the client. A limit of 1,600
// (2L 3,200, the reserve 200, a light client 100); new sessions hold 300.
TEST(PostMemoryShares, ANewSessionLacksWhatTheBoundRefusesLessWhatTheOneItReplacesHolds) {
    const struct {
        const char* what;
        size_t others, replaced;  // others' holdings; what the session replaced holds
        const char* replacedBy;   // its client (null: none replaced)
        size_t lacks;
    } cases[] = {
        {"room for it", 2600, 0, nullptr, 0},
        {"into the reserve", 2800, 0, nullptr, 100},
        {"the old session of the same client gives its room", 2500, 300, "c", 0},
        {"... another client's too", 2500, 300, "o2", 0},
        {"... only as much as it holds", 2750, 50, "c", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        TPostMemory::THold first = memory->TakeNewSession("first");
        memory->Made(first, 300);
        first.reset();
        const TPostMemory::THold others = memory->Take(c.others, "o", true);
        const TPostMemory::THold replaced = c.replacedBy ? memory->Take(c.replaced, c.replacedBy, true) : nullptr;
        EXPECT_EQ(memory->NewSessionShortfall("c", replaced), c.lacks);
        const size_t before = memory->Held();
        const TPostMemory::THold hold = memory->TakeNewSession("c", replaced);
        EXPECT_EQ(bool(hold), c.lacks == 0);
        EXPECT_EQ(memory->Held(), before + (hold ? 300 : 0));
    }
}

// Where tasks made more of their posts than expected and the whole passed
// twice the limit by more than a sixteenth, each session whose task ends
// gives back what it holds, never an idle one, whoever holds most. A limit of 1,600 (2L
// 3,200, a sixteenth 100); a crowd of 40 clients of one session each, the
// user's one session, a heavy client's sessions of 30.
TEST(PostMemoryShares, PastTheBoundWhatTasksMadeIsGivenBackByTheSessionsThatMadeIt) {
    struct TCase {
        const char* what;
        size_t crowd, made, user, heavy;  // what each crowd client holds and its task made, the user, the heavy one
        size_t crowdEnded, heavyEnded;
        bool newcomer;  // whether a light newcomer's small form finds room after
    };
    // a bound of 1600: 2L 3200, the reserve 200 (heavy clients' room 3000),
    // Protected 100, light 50
    const TCase cases[] = {
        {"a little past, the crowd each holding less than the user", 78, 40, 95, 0, 0, 0, false},
        {"far past: the crowd's sessions whose tasks end give back, the idle user keeps its session", 85, 40, 95, 0, 3, 0,
         false},
        {"further: more of the crowd, never the user", 95, 40, 99, 0, 7, 0, false},
        {"a heavy client's idle sessions stay", 72, 40, 95, 300, 0, 0, false},
        {"tasks that made much give back down to the heavy clients' room, leaving the reserve", 78, 78, 95, 0, 3, 0, true},
        {"far past, tasks that made much", 90, 90, 95, 0, 8, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 50);
        std::vector<std::pair<std::string, TPostMemory::THold>> sessions;
        std::vector<bool> gone;
        for (int i = 0; i < 40; ++i) {
            const std::string client = "c" + std::to_string(i);
            sessions.emplace_back(client, memory->Take(c.crowd, client, true));
        }
        sessions.emplace_back("user", memory->Take(c.user, "user", true));
        for (size_t held = 0; held < c.heavy; held += 30) sessions.emplace_back("heavy", memory->Take(30, "heavy", true));
        gone.assign(sessions.size(), false);
        std::map<std::string, size_t> ended;
        const auto end = [&](size_t i) {
            memory->Forfeit(sessions[i].second);
            gone[i] = true;
            ++ended[sessions[i].first.substr(0, 1)];
        };
        // the crowd's tasks (which made the whole pass the bound) end one
        // after another; between them the user's own tasks end too, having
        // made nothing of their own (its page shown again, a form kept as
        // typed), and so does the heavy client's
        const size_t user = 40;
        for (size_t own = 0; own < 40; ++own) {
            if (gone[own]) continue;
            memory->GiveBackExcess([&] { end(own); }, c.made, sessions[own].first);
            for (const size_t idle : {user, sessions.size() - 1})
                if (!gone[idle]) memory->GiveBackExcess([&] { end(idle); }, 0, sessions[idle].first);
        }
        EXPECT_EQ(ended["u"], 0u);
        EXPECT_EQ(ended["c"], c.crowdEnded);
        EXPECT_EQ(ended["h"], c.heavyEnded);
        EXPECT_LE(memory->Held(), 2 * memory->Limit() + memory->Protected());
        EXPECT_EQ(memory->Take(10, "newcomer") != nullptr, c.newcomer);
    }
}

// A new session is expected to hold what the last one came to hold when its
// first page was read (nothing before any was made): it is taken while the
// whole stays within what its client may fill with that, never past twice
// the limit, and no room is made for it. A limit of 1,600 (2L 3,200, the
// reserve 200, a light client 100).
TEST(PostMemoryShares, ANewSessionIsTakenWithinTheBoundWithWhatTheLastOneCameToHold) {
    const struct {
        const char* what;
        size_t learned, others, own;  // what the last new session held; others' holdings; the client's
        bool taken;
    } cases[] = {
        {"nothing learned, within twice the limit", 0, 3150, 0, true},
        {"nothing learned, past twice the limit by what forms being read hold", 0, 3250, 0, true},
        {"nothing learned, past the hard bound", 0, 3350, 0, false},
        {"a page that reads more, past twice the limit", 150, 3250, 0, false},
        {"below the reserve", 300, 2700, 0, true},
        {"... not into it", 300, 2800, 0, false},
        {"a light client into the reserve", 50, 3000, 0, true},
        {"... not into its last sixteenth, left to forms", 50, 3100, 0, false},
        {"... not one holding more already", 50, 2900, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        TPostMemory::THold first = memory->TakeNewSession("first");
        ASSERT_TRUE(first);
        memory->Made(first, c.learned);
        const TPostMemory::THold others = memory->Take(c.others - c.learned, "o", true);
        const TPostMemory::THold own = memory->Take(c.own, "c", true);
        const size_t before = memory->Held();
        TPostMemory::THold hold = memory->TakeNewSession("c");
        EXPECT_EQ(bool(hold), c.taken);
        EXPECT_EQ(memory->Held(), before + (c.taken ? c.learned : 0));
        if (!hold) continue;
        // what it came to hold counts, and is what the next one is expected to hold
        memory->Made(hold, c.learned + 7);
        EXPECT_EQ(memory->Held(), before + c.learned + 7);
        const TPostMemory::THold next = memory->TakeNewSession("d");
        EXPECT_EQ(TPostMemory::BytesOf(next), next ? c.learned + 7 : 0);
    }
}

// A crowd of newcomers, each at an address of its own, whose first pages
// come to hold what the one before held (a data page's records, light or
// not), are let in one after another until one is refused: they stop a
// sixteenth of the limit below twice the limit (light ones) or below the
// reserve, and leave that to the forms of light clients, in before or
// fresh, of the few bytes of a click up to a light client's room.
// Newcomers expected to hold nothing come in all the same. A limit of
// 1,600 (2L 3,200, the reserve 200, a sixteenth 100, a light client 100).
TEST(PostMemoryShares, ACrowdOfNewcomersLeavesTheReserveToLightClientsForms) {
    for (const size_t page : {size_t(1), size_t(30), size_t(99), size_t(150), size_t(300)}) {
        SCOPED_TRACE(page);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        TPostMemory::THold first = memory->TakeNewSession("first");
        memory->Made(first, page);
        const TPostMemory::THold user = memory->Take(20, "user", true);  // in before, holding a little
        std::vector<TPostMemory::THold> crowd;
        for (int i = 0; i < 4000; ++i) {
            TPostMemory::THold hold = memory->TakeNewSession("v" + std::to_string(i));
            if (!hold) break;
            memory->Made(hold, page);
            crowd.push_back(std::move(hold));
        }
        ASSERT_LT(crowd.size(), 4000u);
        const size_t ceiling = 2 * memory->Limit() - (page <= memory->Light() ? memory->Protected() : memory->Reserve());
        EXPECT_LE(memory->Held(), ceiling);
        EXPECT_GT(memory->Held() + page, ceiling) << "the crowd took what it may";
        // the room left is there for light clients' forms, a form of each
        // size: the user's clicks, then fresh clients that keep theirs
        for (const size_t form : {size_t(1), size_t(20), size_t(60), size_t(80)}) EXPECT_TRUE(memory->Take(form, "user")) << form;
        std::vector<TPostMemory::THold> kept;
        for (const size_t form : {size_t(1), size_t(20), size_t(60)}) {
            kept.push_back(memory->Take(form, "fresh" + std::to_string(form)));
            EXPECT_TRUE(kept.back()) << form;
        }
        EXPECT_LE(memory->Held(), 2 * memory->Limit());
        // a page that reads nothing takes no room
        memory->Made(first, 0);
        EXPECT_TRUE(memory->TakeNewSession("plain"));
    }
}

// Clients whose sessions each come to hold a page's records (150, more than
// a light client) take new sessions until refused, one client after
// another or taking turns: each stays within its share of the room for
// sessions (2L less the reserve: 3,000), the room divided among the
// clients holding more than a light one plus one for a newcomer, and the
// whole leaves that share free, so a newcomer from another address gets a
// session after one, two or three such clients, also one whose page holds
// more than half the room; a crowd of many addresses fills the room and
// the newcomer is refused. Nobody's session is ended for it, and a client
// at its share still starts again in place of a session of its own. A
// limit of 1,600 (2L 3,200, the reserve 200, a light client 100).
TEST(PostMemoryShares, NewSessionsAreSharedByClientSoAFewNeverLockANewcomerOut) {
    const struct {
        const char* what;
        size_t page;
        int clients;
        bool turns;  // they take a session each in turn, else one client after another fills what it may
        bool newcomerIn;
    } cases[] = {
        {"one client", 150, 1, false, true},
        {"two, one after the other", 150, 2, false, true},
        {"three, one after another", 150, 3, false, true},
        {"three taking turns", 150, 3, true, true},
        {"a page holding a third of the room, one client", 1000, 1, false, true},
        {"a page holding more than half the room: a lone client still gets one", 1700, 1, false, false},
        {"a crowd of many addresses, one after another", 150, 30, false, false},
        {"a crowd of many addresses taking turns", 150, 30, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        const size_t room = 2 * memory->Limit() - memory->Reserve();
        TPostMemory::THold first = memory->TakeNewSession("first");
        memory->Made(first, c.page);
        first.reset();
        std::map<std::string, std::vector<TPostMemory::THold>> held;
        const auto take = [&](const std::string& client) {
            TPostMemory::THold hold = memory->TakeNewSession(client);
            if (!hold) return false;
            EXPECT_TRUE(memory->Reexpect(hold));
            EXPECT_TRUE(memory->Made(hold, c.page));
            held[client].push_back(std::move(hold));
            return true;
        };
        if (c.turns) {
            for (bool any = true; any;) {
                any = false;
                for (int i = 0; i < c.clients; ++i) any = take("a" + std::to_string(i)) || any;
            }
        } else {
            for (int i = 0; i < c.clients; ++i)
                while (take("a" + std::to_string(i))) {
                }
        }
        size_t sessions = 0;
        for (const auto& [client, holds] : held) {
            SCOPED_TRACE(client);
            sessions += holds.size();
            if (holds.size() > 1) EXPECT_LE(memory->HeldBy(client), room / 2);
        }
        // a few clients each get a session; a crowd takes the room before its last ones come
        EXPECT_EQ(held.size() == size_t(c.clients), c.newcomerIn || c.clients == 1);
        EXPECT_LE(memory->Held(), room);
        EXPECT_EQ(memory->Held(), sessions * c.page) << "no session was ended";
        TPostMemory::THold newcomer = memory->TakeNewSession("newcomer");
        EXPECT_EQ(bool(newcomer), c.newcomerIn);
        if (newcomer) {
            EXPECT_TRUE(memory->Made(newcomer, c.page));
            // its click of a few bytes is taken
            EXPECT_TRUE(memory->Take(20, "newcomer"));
        }
        // the first client, at its share, starts again in place of one of its sessions
        TPostMemory::THold& replaced = held["a0"].back();
        TPostMemory::THold again = memory->TakeNewSession("a0", replaced);
        EXPECT_TRUE(again);
        EXPECT_EQ(memory->Held(), sessions * c.page + (newcomer ? c.page : 0) + (again ? c.page : 0));
    }
}

// Forms being read and refused (announced larger than the room, their
// bodies still coming) keep room for what was typed into them only below
// the reserve, else the few bytes that tell their page beside the bound:
// however many of them the connections hold, from one address or many, a
// light client's form and click, an earlier user's and a newcomer of a page
// that reads nothing find the room the whole left them, nobody is asked to
// give anything back, and a heavy client is judged as before. The default
// bound of 64 MB (2L 128 MB, the reserve 8 MB, a small form 64 KB).
TEST(PostMemoryShares, FormsBeingReadAndRefusedHoldBesideTheBound) {
    const size_t kL = 64 << 20, kSmall = 64 << 10, kTells = 4096;
    const struct {
        const char* what;
        size_t left;  // what the whole leaves below 2L before the refused forms
        size_t forms, addresses;
        size_t keptSmall;  // how many keep a small form's room (below the reserve)
    } cases[] = {
        {"in the reserve, one form", 100 << 10, 1, 1, 0},
        {"in the reserve, an address's connections", 100 << 10, 32, 1, 0},
        {"in the reserve, every connection", 100 << 10, 1000, 32, 0},
        {"at the bound, every connection", 1 << 10, 1000, 32, 0},
        {"below the reserve", (8 << 20) + 3 * kSmall, 100, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(kL);
        int ended = 0;
        // heavy clients fill the room up to the reserve, light ones the rest
        const size_t level = 2 * kL - c.left;
        const TPostMemory::THold user = memory->Take(20, "user", true);
        std::vector<TPostMemory::THold> held;
        for (int i = 0; i < 15; ++i)
            held.push_back(memory->Take((std::min(level, 2 * kL - memory->Reserve()) - kSmall) / 15, "h" + std::to_string(i), true));
        for (int i = 0; memory->Held() < level; ++i)
            held.push_back(memory->Take(std::min<size_t>(60 << 10, level - memory->Held()), "l" + std::to_string(i), true));
        const size_t before = memory->Held();
        std::vector<TPostMemory::THold> refused(c.forms);
        size_t kept = 0;
        for (size_t i = 0; i < c.forms; ++i) {
            const std::string address = "r" + std::to_string(i % c.addresses);
            // a few bytes of it came already
            if (i % 2) {
                ASSERT_TRUE(memory->Resize(refused[i], 100, address));
            }
            kept += memory->KeepRefused(refused[i], kTells, address) == kSmall;
        }
        EXPECT_EQ(kept, c.keptSmall);
        EXPECT_EQ(memory->Beside(), (c.forms - c.keptSmall) * kTells);
        EXPECT_EQ(memory->Held() - memory->Beside(), before + c.keptSmall * kSmall);
        EXPECT_LE(memory->Held() - memory->Beside(), 2 * kL);
        // what light clients ask for, of the few bytes the room left
        const size_t room = 2 * kL - (before + c.keptSmall * kSmall);
        for (const size_t form : {size_t(5), size_t(4), std::min<size_t>(room / 2, kSmall)}) {
            SCOPED_TRACE(form);
            EXPECT_TRUE(memory->Fits(form, "newcomer"));
            EXPECT_TRUE(memory->Fits(form, "user"));
        }
        TPostMemory::THold click = memory->Take(5, "user");
        ASSERT_TRUE(click);
        EXPECT_TRUE(memory->Expect(click, 5, "user"));
        EXPECT_TRUE(memory->TakeNewSession("newcomer"));
        EXPECT_EQ(memory->Excess(), 0u);
        memory->GiveBackExcess([&] { ++ended; }, kSmall, "user");
        EXPECT_EQ(ended, 0);
        // a heavy client's large form is judged as before
        EXPECT_FALSE(memory->Fits(300 << 10, "h0"));
        click.reset();
        refused.clear();
        EXPECT_EQ(memory->Beside(), 0u);
        EXPECT_EQ(memory->Held(), before);
    }
}

// A new session made holding more than it was taken with (its first page
// read more than the last one did) keeps it where that is no more than a
// small form or finds room as a new session would; else its hold stays as it
// was and it is not kept, so sessions taken at once pass the bound by a
// small form each at most. A limit of 1,600 (2L 3,200, the reserve 200, a
// light client and a small form 100).
TEST(PostMemoryShares, ANewSessionKeepsWhatItsFirstPageReadOnlyWithinTheBound) {
    const struct {
        const char* what;
        size_t others, made;  // others' holdings; what the first page came to hold
        bool kept;
    } cases[] = {
        {"within twice the limit less the reserve", 2000, 900, true},
        {"... not into the reserve", 2500, 600, false},
        {"a light client's page into the reserve", 3100, 90, true},
        {"a small form's worth past twice the limit", 3250, 90, true},
        {"... not more", 3250, 150, false},
        {"nothing read", 3350, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(1600, 100);
        const TPostMemory::THold others = memory->Take(c.others, "o", true);
        TPostMemory::THold hold = memory->TakeNewSession("c");
        ASSERT_TRUE(hold || c.others > 3300);
        if (!hold) continue;
        EXPECT_EQ(memory->Made(hold, c.made), c.kept);
        EXPECT_EQ(memory->Held(), c.others + (c.kept ? c.made : 0));
        // the next newcomer is expected to hold as much either way
        const TPostMemory::THold next = memory->TakeNewSession("d");
        EXPECT_EQ(TPostMemory::BytesOf(next), next ? c.made : 0);
    }
}

// A form read whole holds what its session's task is expected to make of
// it: twice its bytes at first, then for each byte as much as the posts
// settled lately made at most (up to sixteen). Settling moves that into
// what the session holds; posts held so at once stay within the bound.
TEST(PostMemoryShares, AFormHoldsWhatItsPageIsExpectedToMakeOfIt) {
    const struct {
        const char* what;
        size_t made;      // bytes the last post's task added for each byte typed
        size_t expected;  // bytes then expected of each byte typed
    } cases[] = {{"a text kept", 2, 2}, {"three copies", 6, 6}, {"past sixteen", 40, 16}};
    const size_t limit = 1'000'000, typed = 10'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto memory = std::make_shared<TPostMemory>(limit);
        memory->SetTasksRunForms(true);
        TPostMemory::THold session = memory->Take(0, "a", true);
        TPostMemory::THold form = memory->Take(typed, "a");
        ASSERT_TRUE(memory->Expect(form, typed, "a"));
        EXPECT_EQ(memory->Held(), 2 * typed);
        // what the task made beyond what its form held is its own
        EXPECT_EQ(memory->Settle(session, c.made * typed, form), c.made > 2 ? (c.made - 2) * typed : 0);
        EXPECT_EQ(memory->Held(), c.made * typed) << "the form's hold counts nothing any more";
        EXPECT_EQ(memory->Settle(session, c.made * typed, nullptr), 0u) << "a page shown again makes nothing";
        EXPECT_EQ(memory->Expected(1000), c.expected * 1000);
        // forms of many clients read at once, each expected as that one was
        std::vector<TPostMemory::THold> forms;
        for (int i = 0; i < 400; ++i) {
            const std::string client = "c" + std::to_string(i);
            TPostMemory::THold body = memory->Take(typed, client);
            if (body && memory->Expect(body, typed, client)) forms.push_back(std::move(body));
        }
        // they fill the room up to the reserve, or to a newcomer's share where that is more
        const size_t left = std::max(memory->Reserve(), 2 * limit / (forms.size() + 1));
        EXPECT_GE(memory->Held() + c.expected * typed, 2 * limit - left);
        EXPECT_LE(memory->Held(), 2 * limit);
    }
}

// -- the session table's shares --------------------------------------------------

// A session table as the server keeps it, each newcomer given what MakeRoom
// decides, a second passing at each new session and each use. Every session
// another client loses must be of a client holding more than one, and one
// that never posted, or, where the limits let one that posted go, one left
// idle for that long, at a full table, of a client past its fair share for
// a newcomer's client below it.
class TRoomTable {
public:
    explicit TRoomTable(TRoomLimits limits) : limits_(limits) {}
    // A new session of client; its id, or 0 when refused.
    int Open(const std::string& client) {
        std::vector<TRoomSession> room;
        room.reserve(table_.size());
        for (const TEntry& e : table_) room.push_back({e.Client, e.Posted, false, e.Last});
        const TRoomDecision d = MakeRoom(room, client, limits_, Now());
        if (d.Refuse) return 0;
        EXPECT_LE(d.Ended.size(), 1u);
        for (size_t i : d.Ended) {
            const TEntry& e = table_[i];
            if (*e.Client != client) {
                if (e.Posted) {
                    EXPECT_GE(Now() - e.Last, limits_.PostedIdle)
                        << "a typed session of " << *e.Client << " in use ended for " << client;
                    const size_t fair = limits_.MaxSessions / (Counts().size() + (Holds(client) == 0 ? 1 : 0));
                    EXPECT_EQ(table_.size(), limits_.MaxSessions) << "a typed session ended below the cap";
                    EXPECT_GT(Holds(*e.Client), fair) << "a typed session of " << *e.Client << " within its fair share";
                    EXPECT_LT(Holds(client), fair) << client << " took a typed session past its fair share";
                }
                EXPECT_GT(Holds(*e.Client), 1u) << "the one session of " << *e.Client << " ended for " << client;
            }
            --counts_[*e.Client];
            table_.erase(table_.begin() + std::ptrdiff_t(i));
        }
        table_.push_back({&*clients_.insert(client).first, false, Tick(), ++ids_});
        ++counts_[client];
        return ids_;
    }
    void Post(int id) { Find(id)->Posted = true; }
    void Use(int id) { Find(id)->Last = Tick(); }
    void Wait(std::chrono::seconds time) { now_ += int(time.count()); }
    std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now_));
    }
    bool Has(int id) const { return std::any_of(table_.begin(), table_.end(), [&](const TEntry& e) { return e.Id == id; }); }
    size_t Holds(const std::string& client) const {
        const auto it = counts_.find(client);
        return it == counts_.end() ? 0 : it->second;
    }
    // What each client holding sessions holds.
    std::map<std::string, size_t> Counts() const {
        std::map<std::string, size_t> counts;
        for (const auto& [client, count] : counts_)
            if (count > 0) counts[client] = count;
        return counts;
    }
    size_t Size() const { return table_.size(); }

private:
    struct TEntry {
        const std::string* Client;
        bool Posted;
        std::chrono::steady_clock::time_point Last;
        int Id;
    };
    std::chrono::steady_clock::time_point Tick() { return std::chrono::steady_clock::time_point(std::chrono::seconds(++now_)); }
    TEntry* Find(int id) {
        for (TEntry& e : table_)
            if (e.Id == id) return &e;
        ADD_FAILURE() << "no session " << id;
        static TEntry none{};
        return &none;
    }
    const TRoomLimits limits_;
    std::set<std::string> clients_;
    std::map<std::string, size_t> counts_;
    std::vector<TEntry> table_;
    int now_ = 0, ids_ = 0;
};

// A table of 1,000 sessions, 100 a client. Twenty users behind one address
// who typed and twenty readers at addresses of their own who never post are
// in; then 10, 40, 60 or 100 addresses each open 100 plain visits, one
// address after another or taking turns. Twenty fresh newcomers, each at an
// address of its own, all get in, taking the places of visitors of the
// clients holding most; the users and readers keep their sessions. Users
// behind one address coming after the crowd, within their fair share, get
// in all the same and keep their sessions beside more newcomers. One
// address opening 300 sessions after all that takes no client below its
// fair share. (TRoomTable checks every ending.)
TEST(SessionRoomShares, AddressesOneAfterAnotherOrAtOnceLeaveFreshNewcomersTheirPlace) {
    const TRoomLimits limits{1000, 100};
    for (const int addresses : {10, 40, 60, 100})
        for (const bool turns : {false, true}) {
            SCOPED_TRACE(std::to_string(addresses) + (turns ? " addresses taking turns" : " addresses one after another"));
            TRoomTable table(limits);
            std::vector<int> users, readers;
            for (int i = 0; i < 20; ++i) {
                users.push_back(table.Open("users"));
                table.Post(users.back());
                readers.push_back(table.Open("reader" + std::to_string(i)));
            }
            // each filler opens sessions until it holds no more after three
            // in a row (what it opens then takes the place of its own)
            std::vector<int> still(size_t(addresses), 0);
            const auto fill = [&](int a) {
                const std::string filler = "filler" + std::to_string(a);
                const size_t before = table.Holds(filler);
                table.Open(filler);
                still[size_t(a)] = table.Holds(filler) > before ? 0 : still[size_t(a)] + 1;
            };
            if (turns) {
                for (int i = 0; i < 100; ++i)
                    for (int a = 0; a < addresses; ++a)
                        if (still[size_t(a)] < 3) fill(a);
            } else {
                for (int a = 0; a < addresses; ++a)
                    for (int i = 0; i < 100 && still[size_t(a)] < 3; ++i) fill(a);
            }
            int fresh = 0;
            for (int i = 0; i < 20; ++i) fresh += table.Open("fresh" + std::to_string(i)) != 0;
            EXPECT_EQ(fresh, 20);
            // an office whose users come after the crowd, each typing
            std::vector<int> office;
            for (int i = 0; i < 5; ++i) {
                office.push_back(table.Open("office"));
                if (office.back() != 0) table.Post(office.back());
            }
            EXPECT_EQ(std::count(office.begin(), office.end(), 0), 0);
            for (int i = 0; i < 20; ++i) EXPECT_NE(table.Open("late" + std::to_string(i)), 0) << i;
            // one address more, as many times as it likes
            const std::map<std::string, size_t> before = table.Counts();
            for (int i = 0; i < 300; ++i) table.Open("greedy");
            const std::map<std::string, size_t> after = table.Counts();
            const size_t fair = limits.MaxSessions / after.size();
            for (const auto& [client, count] : before) {
                const auto now = after.find(client);
                EXPECT_GE(now == after.end() ? 0 : now->second, std::min(count, fair)) << client;
            }
            EXPECT_LE(table.Size(), limits.MaxSessions);
            for (int id : users) EXPECT_TRUE(table.Has(id));
            for (int id : office) EXPECT_TRUE(table.Has(id));
            for (int id : readers) EXPECT_TRUE(table.Has(id));
        }
}

// The same table, where a session that posted and was left idle for two
// minutes may give its place: 10, 40, 60 or 100 addresses each open 1, 10 or
// 100 sessions, each of which posts once, one address after another or
// taking turns, while twenty users behind one address keep typing (a click a
// minute each) and twenty readers at addresses of their own look on. Then
// the crowd leaves its sessions: two minutes on, twenty fresh newcomers and
// twenty late newcomers all get in, five colleagues behind one address who
// type get in wherever the table is full, and one address opening 300
// sessions takes no client below its fair share; the users who keep typing,
// the colleagues, the readers and the newcomers keep their sessions.
// (TRoomTable checks every ending.)
TEST(SessionRoomShares, CrowdsWhoseSessionsEachPostedOnceLeaveLaterNewcomersTheirPlaceOnceIdle) {
    const TRoomLimits limits{1000, 100, std::chrono::minutes(2)};
    for (const int addresses : {10, 40, 60, 100})
        for (const int each : {1, 10, 100})
            for (const bool turns : {false, true}) {
                SCOPED_TRACE(std::to_string(addresses) + " addresses of " + std::to_string(each) + " sessions " +
                             (turns ? "taking turns" : "one after another"));
                TRoomTable table(limits);
                std::vector<int> users, readers;
                for (int i = 0; i < 20; ++i) {
                    users.push_back(table.Open("users"));
                    table.Post(users.back());
                    readers.push_back(table.Open("reader" + std::to_string(i)));
                }
                // the users click once a minute, whatever else goes on
                auto typed = table.Now();
                const auto type = [&] {
                    if (table.Now() - typed < std::chrono::minutes(1)) return;
                    for (int id : users) table.Use(id);
                    typed = table.Now();
                };
                // each filler opens sessions, each posting once, until it
                // holds no more after three in a row
                std::vector<int> still(size_t(addresses), 0);
                const auto fill = [&](int a) {
                    const std::string filler = "filler" + std::to_string(a);
                    const size_t before = table.Holds(filler);
                    if (const int id = table.Open(filler)) table.Post(id);
                    still[size_t(a)] = table.Holds(filler) > before ? 0 : still[size_t(a)] + 1;
                    type();
                };
                if (turns) {
                    for (int i = 0; i < each; ++i)
                        for (int a = 0; a < addresses; ++a)
                            if (still[size_t(a)] < 3) fill(a);
                } else {
                    for (int a = 0; a < addresses; ++a)
                        for (int i = 0; i < each && still[size_t(a)] < 3; ++i) fill(a);
                }
                // the crowd is gone; the users go on typing
                for (int minute = 0; minute < 2; ++minute) {
                    table.Wait(std::chrono::minutes(1));
                    type();
                }
                std::vector<int> fresh;
                for (int i = 0; i < 20; ++i) fresh.push_back(table.Open("fresh" + std::to_string(i)));
                EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0), 0);
                // the colleagues get in where the table is full; below it
                // the places left are kept for newcomers of addresses of
                // their own
                std::vector<int> office;
                for (int i = 0; i < 5; ++i) {
                    const size_t size = table.Size();
                    if (const int id = table.Open("office")) {
                        table.Post(id);
                        office.push_back(id);
                    } else {
                        EXPECT_LT(size, limits.MaxSessions) << "colleague " << i << " refused at a full table";
                    }
                }
                for (int i = 0; i < 20; ++i) EXPECT_NE(table.Open("late" + std::to_string(i)), 0) << i;
                const std::map<std::string, size_t> before = table.Counts();
                for (int i = 0; i < 300; ++i) {
                    table.Open("greedy");
                    type();
                }
                const std::map<std::string, size_t> after = table.Counts();
                const size_t fair = limits.MaxSessions / after.size();
                for (const auto& [client, count] : before) {
                    const auto now = after.find(client);
                    EXPECT_GE(now == after.end() ? 0 : now->second, std::min(count, fair)) << client;
                }
                EXPECT_LE(table.Size(), limits.MaxSessions);
                for (const std::vector<int>* kept : {&users, &readers, &fresh, &office})
                    for (int id : *kept) EXPECT_TRUE(table.Has(id)) << id;
            }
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
    // A button (kThree) whose list puts the edit's text into the label, onto
    // the variable and into the list, and empties the edit: three times what
    // the edit held.
    void AddThreeCopiesButton() {
        const TZxAction take =
            Action(ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"), QStringLiteral("\n~~Text"));
        AddWebButton(*pages[0], QStringLiteral("ThreeCopies"), QStringLiteral("Three"),
                     {take,
                      Action(ctCallObjectMethod, QStringLiteral("Label1"), QStringLiteral("SetCaption"),
                             QStringLiteral("\n~~Text")),
                      Action(ctAdd, QStringLiteral("~~All"), QStringLiteral("~~All"), QStringLiteral("~~Text")),
                      Action(ctCallObjectMethod, QStringLiteral("List1"), QStringLiteral("AddItem"), QStringLiteral("\n~~Text")),
                      Action(ctAssign, QStringLiteral("~~Text"), QString()),
                      Command(ctSetObjectText, QString(), QStringLiteral("Edit1"))});
    }
    static constexpr int kThree = 7;

    // A session of a client at source, by requests made by hand.
    struct TSession {
        explicit TSession(std::string at) : source(std::move(at)) {}
        std::string source, cookie, counter, page;
    };
    // Loads the page (a new session when it has none yet); false when no page came.
    bool Load(TSession& s) {
        const auto page = RawRequest(port, s.source.c_str(), "GET", "/", s.cookie, {}, std::chrono::seconds(30));
        if (!page || page->Status != 200) return false;
        if (s.cookie.empty()) s.cookie = page->Cookie();
        s.counter = RenderCounterOf(page->Body);
        s.page = page->Body;
        return true;
    }
    // Posts the last page's token and fields to path, then loads the page;
    // the status of the post (0: no answer).
    int Post(TSession& s, const std::string& fields, const std::string& path = "/") {
        const auto sent = RawRequest(port, s.source.c_str(), "POST", path, s.cookie,
                                     (s.counter.empty() ? "" : "_rc=" + s.counter + "&") + "_shown=1&" + fields,
                                     std::chrono::seconds(30));
        Load(s);
        return sent ? sent->Status : 0;
    }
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
// server refuses them and then small ones until they are refused too; a user at another address still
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
    // small forms are taken up to its share, then refused too
    int small = 0;
    while (small < 20 && post(60'000)) ++small;
    EXPECT_GE(small, 1);
    EXPECT_LT(small, 20);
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

// At the session table's cap a newcomer ends no session of another client:
// neither one of users behind one address who typed into the page nor a
// reader's at an address of its own, whatever share of the table their
// client holds; it is told the server is busy. A newcomer of a client
// present makes room from its own client.
TEST_F(WebBoundedTest, AtTheSessionTablesCapANewcomerEndsNoSessionOfAnotherClient) {
    TWebServerSettings settings;
    settings.MaxSessions = 30;
    Serve(settings);
    std::vector<TSession> users, readers;
    for (int i = 0; i < 10; ++i) {
        users.emplace_back("127.80.0.1");
        ASSERT_TRUE(Load(users.back()));
        EXPECT_EQ(Post(users.back(), "c3=typed+by+user+" + std::to_string(i)), 303);
    }
    for (int i = 0; i < 10; ++i) {
        readers.emplace_back("127.80.1." + std::to_string(i + 1));
        ASSERT_TRUE(Load(readers.back()));
    }
    int taken = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string at = "127.80.2." + std::to_string(i + 1);
        const auto page = RawRequest(port, at.c_str(), "GET", "/");
        ASSERT_TRUE(page);
        if (page->Status == 200) {
            ++taken;
        } else {
            EXPECT_EQ(page->Status, 503);
            EXPECT_EQ(page->Header("Retry-After"), "5");
        }
    }
    EXPECT_EQ(taken, 10);  // what the table had left
    const auto again = RawRequest(port, "127.80.2.1", "GET", "/");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Status, 200);
    EXPECT_EQ(server->SessionCount(), 30u);
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(Load(users[i])) << i;
        EXPECT_TRUE(Has(users[i].page, "typed by user " + std::to_string(i))) << i;
    }
    for (TSession& reader : readers) {
        const std::string cookie = reader.cookie;
        ASSERT_TRUE(Load(reader)) << reader.source;
        EXPECT_TRUE(Has(reader.page, "First page")) << reader.source;
        EXPECT_EQ(reader.cookie, cookie);
    }
}

// A few addresses opening sessions as fast as they like (plain visits, or
// each with a post) do not fill the session table for everybody else: past
// its share of the table beside the others a client is told the server is
// busy, so newcomers of other addresses get in, and the users behind one
// address keep their sessions and what they typed.
TEST_F(WebBoundedTest, AFewAddressesDoNotFillTheSessionTableForEverybodyElse) {
    for (const bool post : {false, true}) {
        SCOPED_TRACE(post ? "each session posted" : "plain visits");
        server.reset();
        TWebServerSettings settings;
        settings.MaxSessions = 40;
        settings.MaxSessionsPerAddress = 12;
        Serve(settings);
        std::vector<TSession> users;
        for (int i = 0; i < 5; ++i) {
            users.emplace_back("127.81.0.1");
            ASSERT_TRUE(Load(users.back()));
            EXPECT_EQ(Post(users.back(), "c3=typed+by+user+" + std::to_string(i)), 303);
        }
        for (int a = 1; a <= 4; ++a) {
            const std::string at = "127.81.1." + std::to_string(a);
            for (int i = 0; i < 20; ++i) {
                TSession filler(at);
                if (Load(filler) && post) EXPECT_EQ(Post(filler, "c3=x"), 303);
            }
        }
        EXPECT_LE(server->SessionCount(), 35u);
        int taken = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string at = "127.81.2." + std::to_string(i + 1);
            const auto page = RawRequest(port, at.c_str(), "GET", "/");
            ASSERT_TRUE(page);
            taken += page->Status == 200;
        }
        EXPECT_EQ(taken, 5);
        for (size_t i = 0; i < users.size(); ++i) {
            ASSERT_TRUE(Load(users[i])) << i;
            EXPECT_TRUE(Has(users[i].page, "typed by user " + std::to_string(i))) << i;
        }
    }
}

// At the session table's cap, filled by visitors at addresses of their own,
// newcomers behind the address of users who typed do not end those users'
// sessions: each is told the server is busy, and every user keeps what it
// typed.
TEST_F(WebBoundedTest, AtTheCapNewcomersBehindOneAddressEndNoColleaguesTyping) {
    TWebServerSettings settings;
    settings.MaxSessions = 20;
    Serve(settings);
    std::vector<TSession> users;
    for (int i = 0; i < 5; ++i) {
        users.emplace_back("127.82.0.1");
        ASSERT_TRUE(Load(users.back()));
        EXPECT_EQ(Post(users.back(), "c3=typed+by+user+" + std::to_string(i)), 303);
    }
    for (int i = 0; i < 15; ++i) {
        TSession reader("127.82.1." + std::to_string(i + 1));
        ASSERT_TRUE(Load(reader));
    }
    ASSERT_EQ(server->SessionCount(), 20u);
    for (int i = 0; i < 5; ++i) {
        const auto page = RawRequest(port, "127.82.0.1", "GET", "/");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Status, 503);
    }
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(Load(users[i])) << i;
        EXPECT_TRUE(Has(users[i].page, "typed by user " + std::to_string(i))) << i;
    }
}

// Addresses that open sessions one after another, or taking turns, each as
// many as it may (plain visits), do not lock later ones out of the session
// table: fresh newcomers at addresses of their own get in, taking the
// places of visitors of the addresses holding most, and so do users behind
// one address coming after them within their fair share, who type; the
// users who typed before, the readers at addresses of their own and the
// newcomers keep their sessions. A table of 60, 10 sessions an address.
TEST_F(WebBoundedTest, AddressesComingOneAfterAnotherLeaveLaterOnesTheirPlace) {
    for (const bool turns : {false, true}) {
        SCOPED_TRACE(turns ? "addresses taking turns" : "addresses one after another");
        server.reset();
        TWebServerSettings settings;
        settings.MaxSessions = 60;
        settings.MaxSessionsPerAddress = 10;
        Serve(settings);
        // the addresses of each kind of client, apart for each order
        const auto at = [turns](int kind, int n) {
            return "127.26." + std::to_string(10 * kind + turns) + "." + std::to_string(n);
        };
        std::vector<TSession> users, readers;
        for (int i = 0; i < 5; ++i) {
            users.emplace_back(at(0, 1));
            ASSERT_TRUE(Load(users.back()));
            EXPECT_EQ(Post(users.back(), "c3=typed+by+user+" + std::to_string(i)), 303);
            readers.emplace_back(at(1, i + 1));
            ASSERT_TRUE(Load(readers.back()));
        }
        const auto fill = [&](int a) {
            TSession filler(at(2, a + 1));
            Load(filler);
        };
        if (turns) {
            for (int i = 0; i < 10; ++i)
                for (int a = 0; a < 15; ++a) fill(a);
        } else {
            for (int a = 0; a < 15; ++a)
                for (int i = 0; i < 10; ++i) fill(a);
        }
        EXPECT_LE(server->SessionCount(), 60u);
        std::vector<TSession> fresh, office;
        for (int i = 0; i < 5; ++i) {
            fresh.emplace_back(at(3, i + 1));
            EXPECT_TRUE(Load(fresh.back())) << i;
        }
        for (int i = 0; i < 2; ++i) {
            office.emplace_back(at(4, 1));
            ASSERT_TRUE(Load(office.back())) << i;
            EXPECT_EQ(Post(office.back(), "c3=typed+in+the+office+" + std::to_string(i)), 303);
        }
        for (size_t i = 0; i < users.size(); ++i) {
            ASSERT_TRUE(Load(users[i])) << i;
            EXPECT_TRUE(Has(users[i].page, "typed by user " + std::to_string(i))) << i;
        }
        for (size_t i = 0; i < office.size(); ++i) {
            ASSERT_TRUE(Load(office[i])) << i;
            EXPECT_TRUE(Has(office[i].page, "typed in the office " + std::to_string(i))) << i;
        }
        for (const std::vector<TSession>* kept : {&readers, &fresh})
            for (TSession s : *kept) {
                ASSERT_TRUE(Load(s)) << s.source;
                EXPECT_TRUE(Has(s.page, "First page")) << s.source << ": " << s.page.substr(0, 500);
            }
    }
}

// A table of 60 sessions, 10 a client, on the test's clock. Five users
// behind one address who typed and five readers at addresses of their own;
// then 30 addresses one after another each open 10 sessions, each of
// which posts once, and fill the table. A minute on,
// the users having clicked again, the crowd's sessions are still in use: a
// fresh newcomer is told the server is busy and nothing ends. Two minutes
// after the crowd's posts five fresh newcomers and two colleagues behind
// one address who type get in, each in the place of a session of the crowd,
// whose next click or load meets the page of an ended session; the users
// keep what they typed, the readers and the newcomers their page.
TEST_F(WebBoundedTest, AddressesWhoseSessionsEachPostedLeaveLaterOnesTheirPlaceOnceIdle) {
    auto seconds = std::make_shared<std::atomic<int>>(0);
    TWebServerSettings settings;
    settings.MaxSessions = 60;
    settings.MaxSessionsPerAddress = 10;
    settings.Clock = [seconds] { return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds->load())); };
    Serve(settings);
    const auto at = [](int kind, int n) { return "127.26." + std::to_string(100 + kind) + "." + std::to_string(n); };
    std::vector<TSession> users, readers;
    for (int i = 0; i < 5; ++i) {
        users.emplace_back(at(0, 1));
        ASSERT_TRUE(Load(users.back()));
        EXPECT_EQ(Post(users.back(), "c3=typed+by+user+" + std::to_string(i)), 303);
        readers.emplace_back(at(1, i + 1));
        ASSERT_TRUE(Load(readers.back()));
    }
    std::vector<TSession> crowd;
    for (int a = 0; a < 30; ++a)
        for (int i = 0; i < 10; ++i) {
            TSession filler(at(2, a + 1));
            if (!Load(filler)) continue;
            Post(filler, "c3=crowd");
            crowd.push_back(filler);
        }
    ASSERT_EQ(server->SessionCount(), 60u);
    *seconds = 60;
    for (size_t i = 0; i < users.size(); ++i)
        EXPECT_EQ(Post(users[i], "c3=typed+by+user+" + std::to_string(i)), 303) << i;
    TSession early(at(3, 100));
    EXPECT_FALSE(Load(early));
    EXPECT_EQ(server->SessionCount(), 60u);
    *seconds = 120;
    std::vector<TSession> fresh, office;
    for (int i = 0; i < 5; ++i) {
        fresh.emplace_back(at(3, i + 1));
        EXPECT_TRUE(Load(fresh.back())) << i;
    }
    for (int i = 0; i < 2; ++i) {
        office.emplace_back(at(4, 1));
        ASSERT_TRUE(Load(office.back())) << i;
        EXPECT_EQ(Post(office.back(), "c3=typed+in+the+office+" + std::to_string(i)), 303);
    }
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(Load(users[i])) << i;
        EXPECT_TRUE(Has(users[i].page, "typed by user " + std::to_string(i))) << i;
    }
    for (size_t i = 0; i < office.size(); ++i) {
        ASSERT_TRUE(Load(office[i])) << i;
        EXPECT_TRUE(Has(office[i].page, "typed in the office " + std::to_string(i))) << i;
    }
    for (const std::vector<TSession>* kept : {&readers, &fresh})
        for (TSession s : *kept) {
            ASSERT_TRUE(Load(s)) << s.source;
            EXPECT_TRUE(Has(s.page, "First page")) << s.source << ": " << s.page.substr(0, 500);
        }
    // each newcomer took one place of the crowd; a click there says the
    // session ended, as after its timeout
    int ended = 0;
    for (TSession& s : crowd) {
        const auto click = RawRequest(port, s.source.c_str(), "POST", "/", s.cookie,
                                      "_rc=" + s.counter + "&_shown=1&c3=later", std::chrono::seconds(30));
        ASSERT_TRUE(click);
        if (!Has(click->Body, "Your session has ended.")) continue;
        ++ended;
        EXPECT_TRUE(Has(click->Body, "Start again"));
        ASSERT_TRUE(Load(s));
        EXPECT_TRUE(Has(s.page, "Your session has ended.")) << s.page.substr(0, 500);
    }
    EXPECT_EQ(ended, 7);
}

// Clients at 12 addresses post, one after another in an order drawn at
// random, bursts of forms from sessions of their own: through the button
// that appends the edit's text to a project variable (1 or 4 MB), the one
// that copies it into the label, or into the memo, which keeps it (60 or
// 300 KB: texts a page shows are kept smaller, so that the test stays
// quick), each until the server refuses it. After every burst a newcomer
// at an address of its own posts a form of 200 KB into the memo: it is
// taken (and then emptied), and the server holds no more than twice the
// bound and what one post's text grows by once kept. (The addresses that
// come first fill the room while they are few; the ones after them find
// it taken up to a newcomer's share and the reserve.)
TEST_F(WebBoundedTest, ANewcomersFormIsTakenWhateverAFewAddressesPostedBefore) {
    TWebServerSettings settings;
    settings.MaxBodyBytes = 4 << 20;
    const size_t bound = settings.MaxPostMemory, growth = settings.MaxBodyBytes;
    const size_t appended[] = {1'000'000, 4'000'000}, shown[] = {60'000, 300'000};
    Serve(settings);
    std::mt19937 random(12);
    std::vector<unsigned> order(12);
    for (unsigned i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    int taken = 0, refused = 0, newcomer = 0;
    size_t most = 0;
    for (const unsigned at : order) {
        std::vector<TSession> mine;
        for (int step = 0, refusedBefore = refused; refused == refusedBefore && step < 12; ++step) {
            const unsigned page = random() % 4;  // the variable twice as often
            const std::string text(page >= 2 ? appended[random() % 2] : shown[random() % 2], char('a' + step));
            for (unsigned burst = 1 + random() % 3; burst > 0; --burst) {
                if (mine.empty() || random() % 3 == 0) {
                    mine.emplace_back("127.30.1." + std::to_string(1 + at));
                    ASSERT_TRUE(Load(mine.back()));
                }
                TSession& s = mine[random() % mine.size()];
                Post(s, page == 1 ? "c3=" + text
                                  : "_click=" + std::to_string(page == 0 ? kToLabel : kToVariable) + "&c0=" + text);
                ++(Has(s.page, kBusy) ? refused : taken);
            }
            most = std::max(most, server->HeldPostBytes());
            ASSERT_LE(server->HeldPostBytes(), 2 * bound + growth) << at << "/" << step;
            TSession fresh("127.30.2." + std::to_string(1 + newcomer++));
            ASSERT_TRUE(Load(fresh));
            const std::string form(200'000, 'n');
            Post(fresh, "c3=" + form);
            ASSERT_FALSE(Has(fresh.page, kBusy)) << at << "/" << step << ": " << server->HeldPostBytes();
            EXPECT_TRUE(Has(fresh.page, form));
            Post(fresh, "c3=");
        }
    }
    std::printf("%d posts taken, %d refused, at most %zu MB held\n", taken, refused, most >> 20);
    EXPECT_GE(most, 2 * bound - 2 * bound / 13 - bound / 8 - growth);
}

// Fields are counted by their separators, the query's and the form's
// together: a form may end in one "&" after its last field, and a query
// takes from the form's fields.
TEST_F(WebBoundedTest, TheQueryAndTheFormCountTheirFieldsTogether) {
    TWebServerSettings settings;
    settings.MaxFormFields = 100;
    Serve(settings);
    // n fields in all: the token, _shown, the click, the edit's text, then f<i>=x
    const auto fields = [](size_t n, size_t from = 0) {
        std::string text;
        for (size_t i = from; i < n; ++i) text += "&f" + std::to_string(i) + "=x";
        return text;
    };
    const struct {
        const char* what;
        std::string query, form;
        bool runs;
    } cases[] = {
        {"as many as taken", "", fields(96), true},
        {"... and a trailing separator", "", fields(96) + "&", true},
        {"one more", "", fields(97), false},
        {"... and a trailing separator", "", fields(97) + "&", false},
        {"empty fields at the end count", "", fields(95) + "&&", false},
        {"a query and a form of as many in all", "?" + fields(50).substr(1), fields(46), true},
        {"... a query ending in a separator", "?" + fields(50).substr(1) + "&", fields(46), true},
        {"a query and a form of one more in all", "?" + fields(50).substr(1), fields(47), false},
        {"a query of as many as taken beside the form", "?" + fields(100).substr(1), "", false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + std::to_string(i));
        TSession s("127.30.3." + std::to_string(1 + i++));
        ASSERT_TRUE(Load(s));
        const std::string text = "ran" + std::to_string(i);
        EXPECT_EQ(Post(s, "_click=" + std::to_string(kToLabel) + "&c0=" + text + c.form, "/" + c.query), 303);
        EXPECT_EQ(Has(s.page, ">" + text + "<"), c.runs) << s.page.substr(0, 3000);
        EXPECT_EQ(Has(s.page, "The form was not sent: it holds more than the 100 fields the server takes."), !c.runs);
    }
}

// A post that is no click of one of the session's renderings keeps nothing
// of what was typed and says so, whether it brings another session's token
// or none, and whether or not it tells the page it came from; one that
// brings only what the page shows is told nothing of typing.
TEST_F(WebBoundedTest, APostOfNoRenderingSaysWhatWasTypedWasNotKept) {
    Serve();
    const struct {
        const char* what;
        bool token, page, typed;
    } cases[] = {
        {"no token, the page told", false, true, true},
        {"no token nor page", false, false, true},
        {"another session's token, the page told", true, true, true},
        {"another session's token, no page", true, false, true},
        {"no token, nothing typed", false, false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSession mine("127.30.4." + std::to_string(1 + i)), theirs("127.30.5." + std::to_string(1 + i++));
        ASSERT_TRUE(Load(mine));
        ASSERT_TRUE(Load(theirs));
        Post(mine, "_pg=" + HiddenFieldOf(mine.page, "_pg") + "&c0=my+own");
        ASSERT_TRUE(Has(mine.page, "value=\"my own\""));
        std::string form = "_shown=1&c0=" + std::string(c.typed ? "typed" : "my+own");
        if (c.page) form += "&_pg=" + HiddenFieldOf(mine.page, "_pg");
        if (c.token) form += "&_rc=" + theirs.counter;
        const auto sent = RawRequest(port, mine.source.c_str(), "POST", "/", mine.cookie, form);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->Status, 303);
        ASSERT_TRUE(Load(mine));
        EXPECT_TRUE(Has(mine.page, "Your click did not run")) << mine.page.substr(0, 3000);
        EXPECT_EQ(Has(mine.page, "What you typed was not kept."), c.typed);
        EXPECT_TRUE(Has(mine.page, "value=\"my own\""));
    }
}

// A post without a token, or with one the session never gave (a guess, a
// token of another session, one changed by hand), came from no page this
// session showed (another site's page, a page on another port of the host,
// an old browser): the page says so, not that it changed in another tab,
// and keeps nothing; a token it gave of a page changed since is told so.
TEST_F(WebBoundedTest, APostWithoutATokenIsToldItCameFromNoPageOfTheSession) {
    Serve();
    const char* const fromNoPage = "Your click did not run: the form was not sent from a page this session showed.";
    enum TToken { kNone, kForeign, kOwnWithADigitBefore, kOtherSessions, kOwnOfAPageChangedSince };
    const struct {
        const char* what;
        TToken token;
        bool page;
        bool noPage;  // told it came from no page of the session
    } cases[] = {
        {"no token, no page", kNone, false, true},
        {"no token, the page told", kNone, true, true},
        {"a token the session never gave", kForeign, true, true},
        {"one it gave with a digit before it", kOwnWithADigitBefore, true, true},
        {"another session's token", kOtherSessions, true, true},
        {"one it gave of a page changed since", kOwnOfAPageChangedSince, true, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSession mine("127.70.9." + std::to_string(++i)), theirs("127.70.8." + std::to_string(i));
        ASSERT_TRUE(Load(mine));
        ASSERT_TRUE(Load(theirs));
        std::string token = c.token == kForeign              ? std::string(32, 'f')
                            : c.token == kOwnWithADigitBefore ? "1" + mine.counter
                            : c.token == kOtherSessions       ? theirs.counter
                                                              : std::string();
        if (c.token == kOwnOfAPageChangedSince) {
            token = mine.counter;
            ASSERT_TRUE(Load(mine));
            Post(mine, "c0=changed");
        }
        std::string form = "_shown=1&c0=typed";
        if (c.page) form += "&_pg=" + HiddenFieldOf(mine.page, "_pg");
        if (!token.empty()) form += "&_rc=" + token;
        const auto sent = RawRequest(port, mine.source.c_str(), "POST", "/", mine.cookie, form);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(Load(mine));
        EXPECT_EQ(Has(mine.page, fromNoPage), c.noPage) << mine.page.substr(0, 3000);
        EXPECT_EQ(Has(mine.page, "tab or window"), !c.noPage);
        EXPECT_EQ(Has(mine.page, "What you typed was not kept."), c.noPage);
        EXPECT_EQ(Has(mine.page, "value=\"typed\""), !c.noPage);
    }
}

// Twenty addresses post forms of 60 KB at once (40 of them, every head
// before the bodies) through a button whose list keeps three copies of the
// text (a label, a variable, a list): the room each post's page will take
// is held before its task runs, and what the tasks made beyond the bound
// is given back by sessions of clients past their share, so the server
// holds no more than twice the bound afterwards and fresh addresses'
// clicks and small forms (20 bytes to 30 KB) are all taken, round after
// round.
TEST_F(WebBoundedTest, PostsAtOnceOfAPageKeepingThreeCopiesLeaveFreshAddressesTheirRoom) {
    AddThreeCopiesButton();
    TWebServerSettings settings;
    settings.MaxPostMemory = 2'000'000;
    Serve(settings);
    for (int round = 0; round < 3; ++round) {
        std::vector<TSession> crowd;
        for (int i = 0; i < 40; ++i) {
            crowd.emplace_back("127.70.1" + std::to_string(round) + "." + std::to_string(1 + i % 20));
            ASSERT_TRUE(Load(crowd.back()));
        }
        // every head first, then the bodies: the posts are under way at once
        std::vector<std::thread> posting;
        std::atomic<int> ready{0};
        for (TSession& s : crowd)
            posting.emplace_back([&, at = &s] {
                const std::string form =
                    "_rc=" + at->counter + "&_shown=1&_click=" + std::to_string(kThree) + "&c0=" + std::string(60'000, 't');
                TRawConnection c(port, at->source.c_str());
                const bool sent = c.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nCookie: " +
                                         SessionCookieName(port) + "=" + at->cookie +
                                         "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                         std::to_string(form.size()) + "\r\n\r\n");
                ++ready;
                for (int waited = 0; ready.load() < int(crowd.size()) && waited < 10000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (sent && c.Send(form)) c.Read(std::chrono::seconds(30));
                Load(*at);
            });
        for (auto& t : posting) t.join();
        EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory) << round;
        int newcomer = 0;
        for (const size_t chars : {size_t(5), size_t(10'000), size_t(30'000)}) {
            SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(chars));
            TSession fresh("127.70.2" + std::to_string(round) + "." + std::to_string(++newcomer));
            ASSERT_TRUE(Load(fresh));
            const std::string text(chars, 'h');
            Post(fresh, "c3=" + text);
            EXPECT_FALSE(Has(fresh.page, kBusy)) << server->HeldPostBytes();
            EXPECT_TRUE(Has(fresh.page, text));
        }
    }
}

// What others hold leaves a fresh or modest user room: beside a few
// addresses that filled what they may (large forms, then small ones, until
// refused) a user holding a longer text than a light client may still
// posts forms of 10 to 200 KB, and beside many light addresses that filled
// the reserve as well fresh users' forms of 20 bytes to 200 KB are taken;
// the addresses holding most give room back.
TEST_F(WebBoundedTest, FreshAndModestUsersKeepRoomBesideAddressesThatFilledTheBound) {
    const size_t bound = 16 << 20;
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "many light addresses" : "a few addresses filling with small forms");
        server.reset();
        TWebServerSettings settings;
        settings.MaxPostMemory = bound;
        Serve(settings);
        const std::string net = light ? "127.70.4" : "127.70.3";
        TSession modest(net + "0.1");
        ASSERT_TRUE(Load(modest));
        Post(modest, "c3=" + std::string(200'000, 'm'));
        ASSERT_FALSE(Has(modest.page, kBusy));
        for (int a = 1; a <= 4; ++a) {
            const std::string address = net + "1." + std::to_string(a);
            for (const size_t chars : {size_t(1'000'000), size_t(60'000)})
                for (int posted = 0; posted < 400; ++posted) {
                    TSession s(address);
                    ASSERT_TRUE(Load(s));
                    Post(s, "c3=" + std::string(chars, 'f'));
                    if (Has(s.page, kBusy)) break;
                }
        }
        if (light)
            for (int a = 1; a <= 40; ++a) {
                TSession s(net + "2." + std::to_string(a));
                ASSERT_TRUE(Load(s));
                Post(s, "c3=" + std::string(30'000, 'l'));
            }
        const auto sizes = light ? std::vector<size_t>{20, 10'000, 100'000, 200'000} : std::vector<size_t>{10'000, 100'000, 200'000};
        int fresh = 0;
        for (const size_t chars : sizes) {
            SCOPED_TRACE(chars);
            const std::string text(chars, 'u');
            TSession newcomer(net + "3." + std::to_string(++fresh));
            TSession& user = light ? newcomer : modest;
            if (light) ASSERT_TRUE(Load(user));
            Post(user, "c3=" + text);
            EXPECT_FALSE(Has(user.page, kBusy)) << server->HeldPostBytes();
            EXPECT_TRUE(Has(user.page, text));
        }
        EXPECT_LE(server->HeldPostBytes(), 2 * bound + 2'000'000);
    }
}


// Twenty users behind one address each keep a text of their own in the memo
// and sit idle; three other addresses post large forms (300,000 characters
// into the memo and a few into the edit) from new sessions, round after
// round, past what the rules take. No session of the twenty ends for them,
// each keeps its text; the forms refused are told the server is busy and
// keep what was typed into the edit. A bound of 4 MB.
TEST_F(WebBoundedTest, PostsOfOtherAddressesEndNoSessionOfUsersBehindOneAddress) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 4'000'000;
    Serve(settings);
    std::vector<TSession> users;
    for (int i = 0; i < 20; ++i) {
        users.emplace_back("127.21.0.1");
        ASSERT_TRUE(Load(users.back()));
        Post(users.back(), "c3=user" + std::to_string(i) + "+" + std::string(80'000, 'u'));
        ASSERT_TRUE(Has(users.back().page, "user" + std::to_string(i) + " uuu")) << i;
    }
    int taken = 0, refused = 0;
    for (int round = 0; round < 8; ++round)
        for (int a = 1; a <= 3; ++a) {
            TSession s("127.21.1." + std::to_string(a));
            ASSERT_TRUE(Load(s));
            const std::string typed = "attacker" + std::to_string(a) + "x" + std::to_string(round);
            Post(s, "_pg=" + HiddenFieldOf(s.page, "_pg") + "&c0=" + typed + "&c3=" + std::string(300'000, 'p'));
            if (!Has(s.page, kBusy)) {
                ++taken;
                continue;
            }
            ++refused;
            EXPECT_TRUE(Has(s.page, "value=\"" + typed + "\"")) << typed << ": " << s.page.substr(0, 3000);
        }
    EXPECT_GE(taken, 3);
    EXPECT_GE(refused, 3);
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(Load(users[i])) << i;
        EXPECT_FALSE(Has(users[i].page, "Your session has ended")) << i;
        EXPECT_TRUE(Has(users[i].page, "user" + std::to_string(i) + " uuu")) << i;
    }
}

// What each way of filling the room leaves: attackers at one address or
// three, each from sessions of its own, post forms (60 KB: small; 600 KB)
// through a page that keeps the text in the memo, copies it into the label
// (and a variable) or appends it to a variable, each until refused three
// times in a row. They stop at their shares (with one post's growth); a
// user at an address of its own, holding a little, keeps its session and
// its text and its next click runs, newcomers from other addresses get
// their page and their forms (20,000 characters, little beside the bound) are taken. The first case is one
// address filling its share with small forms its pages keep. A bound of 2 MB.
TEST_F(WebBoundedTest, AddressesFillingTheirSharesLeaveNewcomersTheirPostsWhateverTheirFormsAndPages) {
    enum TPage { kKeeps, kCopies, kAppends };
    const struct {
        int addresses;
        size_t chars;
        TPage page;
    } cases[] = {
        {1, 60'000, kKeeps},  {1, 60'000, kCopies},  {1, 60'000, kAppends},  {1, 600'000, kKeeps},
        {1, 600'000, kCopies}, {1, 600'000, kAppends}, {3, 60'000, kKeeps},   {3, 60'000, kCopies},
        {3, 60'000, kAppends}, {3, 600'000, kKeeps},  {3, 600'000, kCopies}, {3, 600'000, kAppends},
    };
    TWebServerSettings settings;
    settings.MaxPostMemory = 2'000'000;
    const size_t twice = 2 * settings.MaxPostMemory;
    int n = 0;
    for (const auto& c : cases) {
        const std::string net = "127.21." + std::to_string(10 + n++) + ".";
        SCOPED_TRACE(std::to_string(c.addresses) + " addresses, " + std::to_string(c.chars) + " characters, page " +
                     std::to_string(c.page));
        server.reset();
        Serve(settings);
        TSession user(net + "200");
        ASSERT_TRUE(Load(user));
        const std::string mine = "mine" + std::string(1000, 'm');
        Post(user, "c3=" + mine);
        ASSERT_TRUE(Has(user.page, mine));
        const auto form = [&](int step) {
            const std::string text(c.chars, char('a' + step % 20));
            return c.page == kKeeps ? "c3=" + text
                                    : "_click=" + std::to_string(c.page == kCopies ? kToLabel : kToVariable) + "&c0=" + text;
        };
        std::vector<std::vector<TSession>> attackers(c.addresses);
        std::vector<int> inARow(c.addresses, 0);
        int taken = 0;
        for (int step = 0; step < 80; ++step) {
            const int a = step % c.addresses;
            if (inARow[a] >= 3) continue;
            std::vector<TSession>& sessions = attackers[a];
            // a page that appends is posted to again; the others from new sessions
            if (c.page != kAppends || sessions.size() < 3) {
                sessions.emplace_back(net + std::to_string(1 + a));
                ASSERT_TRUE(Load(sessions.back()));
            }
            TSession& s = c.page == kAppends ? sessions[step / c.addresses % sessions.size()] : sessions.back();
            Post(s, form(step));
            if (Has(s.page, kBusy)) {
                ++inARow[a];
            } else {
                inARow[a] = 0;
                ++taken;
            }
        }
        ASSERT_GE(taken, 1);
        ASSERT_EQ(std::count(inARow.begin(), inARow.end(), 3), c.addresses) << "the addresses were never refused";
        // their shares of twice the bound, a newcomer's left free, and one post's growth
        EXPECT_LE(server->HeldPostBytes(), twice * c.addresses / (c.addresses + 1) + 4 * c.chars);
        for (int i = 0; i < 2; ++i) {
            TSession fresh(net + std::to_string(100 + i));
            ASSERT_TRUE(Load(fresh)) << i;
            const std::string text(20'000, char('n' + i));
            Post(fresh, "c3=" + text);
            EXPECT_FALSE(Has(fresh.page, kBusy)) << i << ": " << server->HeldPostBytes();
            EXPECT_TRUE(Has(fresh.page, text)) << i;
        }
        ASSERT_TRUE(Load(user));
        EXPECT_FALSE(Has(user.page, "Your session has ended"));
        EXPECT_TRUE(Has(user.page, mine));
        Post(user, "_click=" + std::to_string(kToLabel) + "&c0=after");
        EXPECT_FALSE(Has(user.page, kBusy));
        EXPECT_TRUE(Has(user.page, ">after<"));
    }
}


// A user holding a text of its own (a little more than what each address of
// a crowd keeps, far less than a sixteenth of the bound) sits idle while a
// crowd of addresses each post one form until the server has no room: the
// user's session is never ended to make room for them, the crowd's next
// forms are told the server is busy, and the user's next click runs. A bound
// of 16 MB (a sixteenth: 1 MB); the user keeps 350,000 characters, each
// address 200,000.
TEST_F(WebBoundedTest, AnIdleUserHoldingLittleKeepsItsSessionBesideACrowdOfAddresses) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 16 << 20;
    Serve(settings);
    TSession user("127.80.0.1");
    ASSERT_TRUE(Load(user));
    const std::string mine(350'000, 'u');
    Post(user, "c3=" + mine);
    ASSERT_TRUE(Has(user.page, mine));
    std::vector<TSession> crowd;
    bool refused = false;
    for (int a = 0; a < 150 && !refused; ++a) {
        crowd.emplace_back("127.80." + std::to_string(1 + a / 200) + "." + std::to_string(1 + a % 200));
        ASSERT_TRUE(Load(crowd.back()));
        Post(crowd.back(), "c3=" + std::string(200'000, 'c'));
        refused = Has(crowd.back().page, kBusy);
    }
    ASSERT_TRUE(refused) << "the crowd filled the room";
    EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory);
    // more forms of the crowd, from sessions it has and new ones
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TSession& again = crowd[i];
        Post(again, "c3=" + std::string(200'000, 'a'));
        EXPECT_TRUE(Has(again.page, kBusy));
        TSession fresh("127.80.3." + std::to_string(1 + i));
        ASSERT_TRUE(Load(fresh));
        Post(fresh, "c3=" + std::string(200'000, 'f'));
        EXPECT_TRUE(Has(fresh.page, kBusy));
    }
    ASSERT_TRUE(Load(user));
    EXPECT_FALSE(Has(user.page, "Your session has ended")) << user.page.substr(0, 2000);
    EXPECT_TRUE(Has(user.page, mine));
    Post(user, "_click=" + std::to_string(kToLabel) + "&c0=after");
    EXPECT_FALSE(Has(user.page, kBusy));
    EXPECT_TRUE(Has(user.page, ">after<"));
    EXPECT_TRUE(Has(user.page, mine));
}

// An idle user holding a text of its own (900 KB, within a sixteenth of the
// bound of 16 MB) beside 70 addresses whose sessions each keep 100,000
// characters typed into the edit; then the crowd clicks, typing nothing, a
// button whose list copies the edit's text into a label, a variable and a
// list (three times what the edit held), all at once or one after another,
// which would take the whole far past twice the bound. What the clicks made
// is given back by the sessions that made it (their next page says the
// session ended) or the clicks are told the server is busy; the user keeps
// its session and its next click runs, and the whole stays within twice the
// bound, a sixteenth and one click's growth.
TEST_F(WebBoundedTest, ClicksThatTypeNothingPastTheBoundLeaveAnIdleUserItsSession) {
    AddThreeCopiesButton();
    const size_t chars = 100'000, growth = 4 * chars;
    TWebServerSettings settings;
    settings.MaxPostMemory = 16 << 20;
    const size_t protectedBytes = settings.MaxPostMemory / 16;
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "one after another");
        server.reset();
        Serve(settings);
        const std::string net = atOnce ? "127.86.1." : "127.86.2.";
        TSession user(net + "250");
        ASSERT_TRUE(Load(user));
        const std::string mine(225'000, 'u');
        Post(user, "_click=" + std::to_string(kToLabel) + "&c0=" + mine);
        ASSERT_TRUE(Has(user.page, mine));
        std::vector<TSession> crowd;
        for (int a = 1; a <= 70; ++a) {
            crowd.emplace_back(net + std::to_string(a));
            ASSERT_TRUE(Load(crowd.back()));
            Post(crowd.back(), "c0=" + std::string(chars, 'k'));
            ASSERT_FALSE(Has(crowd.back().page, kBusy)) << a;
        }
        ASSERT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory) << "the crowd's texts are within the bound";
        // at once: every head first, then the bodies, so that the clicks are under way together
        std::atomic<int> ready{0};
        const auto clickThree = [&](TSession& s) {
            const std::string form = "_rc=" + s.counter + "&_shown=1&_click=" + std::to_string(kThree);
            TRawConnection c(port, s.source.c_str());
            const bool sent = c.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nCookie: " +
                                     SessionCookieName(port) + "=" + s.cookie +
                                     "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                     std::to_string(form.size()) + "\r\n\r\n");
            ++ready;
            for (int waited = 0; atOnce && ready.load() < int(crowd.size()) && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (sent && c.Send(form)) c.Read(std::chrono::seconds(30));
        };
        if (atOnce) {
            std::vector<std::thread> clicking;
            for (TSession& s : crowd) clicking.emplace_back([&, at = &s] { clickThree(*at); });
            for (auto& t : clicking) t.join();
        } else {
            for (TSession& s : crowd) clickThree(s);
        }
        EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory + protectedBytes + growth);
        int ran = 0, ended = 0, busy = 0;
        for (TSession& s : crowd) {
            const auto next = RawRequest(port, s.source.c_str(), "GET", "/", s.cookie, {}, std::chrono::seconds(30));
            ASSERT_TRUE(next);
            if (Has(next->Body, "Your session has ended")) {
                ++ended;
            } else if (Has(next->Body, kBusy)) {
                ++busy;
            } else {
                EXPECT_TRUE(Has(next->Body, ">" + std::string(chars, 'k') + "<")) << s.source;
                ++ran;
            }
        }
        EXPECT_GE(ended + busy, 1) << ran << " ran";
        EXPECT_GE(ran, 1);
        ASSERT_TRUE(Load(user));
        EXPECT_FALSE(Has(user.page, "Your session has ended")) << user.page.substr(0, 2000);
        EXPECT_TRUE(Has(user.page, mine));
        Post(user, "_click=" + std::to_string(kToLabel) + "&c0=after");
        EXPECT_FALSE(Has(user.page, kBusy));
        EXPECT_TRUE(Has(user.page, ">after<"));
    }
}

// A click whose list makes an array of 100,000 elements in one action (about
// 18 MB, where four times the bound is 4 MB) is stopped before the array is
// made, in each of several sessions clicking at once: each page says the
// server is busy, nothing after it ran, no session ends, and a user beside
// them still clicks.
TEST_F(WebBoundedTest, ClicksThatMakeMuchAtOnceAreStoppedBeforeTheyMakeIt) {
    Project.Variables.push_back(NewVariable(QStringLiteral("Big"), vtArray));
    AddWebButton(*pages[0], QStringLiteral("Big"), QStringLiteral("Big"),
                 {Action(ctArraySetCount, QStringLiteral("~~Big"), QStringLiteral("100000")),
                  Command(ctSetObjectText, QStringLiteral("made"), QStringLiteral("Label1"))});
    const int kBig = 7;
    TWebServerSettings settings;
    settings.MaxPostMemory = 1 << 20;
    Serve(settings);
    std::vector<TSession> crowd;
    for (int a = 1; a <= 6; ++a) {
        crowd.emplace_back("127.87.1." + std::to_string(a));
        ASSERT_TRUE(Load(crowd.back()));
    }
    TSession user("127.87.2.1");
    ASSERT_TRUE(Load(user));
    std::vector<std::thread> clicking;
    for (TSession& s : crowd) clicking.emplace_back([&, at = &s] { Post(*at, "_click=" + std::to_string(kBig)); });
    Post(user, "_click=" + std::to_string(kToLabel) + "&c0=beside");
    for (auto& t : clicking) t.join();
    for (const TSession& s : crowd) {
        SCOPED_TRACE(s.source);
        EXPECT_TRUE(Has(s.page, "The action was stopped: the server is busy.")) << s.page.substr(0, 2000);
        EXPECT_FALSE(Has(s.page, ">made<"));
        EXPECT_FALSE(Has(s.page, "Your session has ended"));
    }
    EXPECT_TRUE(Has(user.page, ">beside<"));
    EXPECT_LE(server->HeldPostBytes(), settings.MaxPostMemory);
    Post(user, "_click=" + std::to_string(kToLabel) + "&c0=after");
    EXPECT_FALSE(Has(user.page, "stopped"));
    EXPECT_TRUE(Has(user.page, ">after<"));
}

// Light clients at addresses of their own fill the room with texts kept in
// a memo until one is refused, and one of them empties its memo; then forms
// announced as 1 MB whose bodies come a few bytes at a time, from one
// address or several, are read and refused. Beside them a newcomer gets the
// page and its five typed bytes are taken, and so are an earlier user's
// four and a light client's 10 KB; a form holding more than a light client
// may is still told the server is busy, and nobody's session ends. A bound
// of 1 MB (2L 2 MB, the reserve 125 KB, a light client 64 KB).
TEST_F(WebBoundedTest, SlowRefusedFormsKeepNoLightClientsFewBytesOut) {
    TWebServerSettings settings;
    settings.MaxPostMemory = 1'000'000;
    const struct {
        const char* what;
        int forms, addresses;
    } cases[] = {{"from one address", 30, 1}, {"from three addresses", 60, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        Serve(settings);
        const std::string net = "127.88." + std::to_string(c.addresses) + ".";
        TSession user(net + "250");
        ASSERT_TRUE(Load(user));
        Post(user, "c3=" + std::string(1000, 'u'));
        ASSERT_FALSE(Has(user.page, kBusy));
        std::vector<TSession> light;
        for (int a = 1; a <= 60; ++a) {
            light.emplace_back(net + std::to_string(a));
            ASSERT_TRUE(Load(light.back()));
            Post(light.back(), "c3=" + std::string(30'000, 'l'));
            if (Has(light.back().page, kBusy)) break;
        }
        ASSERT_TRUE(Has(light.back().page, kBusy)) << "the light clients never filled the room";
        ASSERT_GE(light.size(), 20u);
        Post(light.front(), "c3=");
        ASSERT_FALSE(Has(light.front().page, kBusy));
        const size_t before = server->HeldPostBytes();
        ASSERT_LE(before, 2 * settings.MaxPostMemory);

        std::vector<std::unique_ptr<TRawConnection>> slow;
        for (int i = 0; i < c.forms; ++i) {
            const std::string at = "127.89." + std::to_string(c.addresses) + "." + std::to_string(1 + i % c.addresses);
            slow.push_back(std::make_unique<TRawConnection>(port, at.c_str()));
            ASSERT_TRUE(slow.back()->Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                          "application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\nc0=aaaa"));
        }
        for (int waited = 0; server->HeldPostBytes() < before + size_t(c.forms - 1) * 4096 && waited < 3000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(server->HeldPostBytes(), before + size_t(c.forms - 1) * 4096) << "the slow forms were not read";

        TSession newcomer(net + "251");
        EXPECT_TRUE(Load(newcomer));
        if (!newcomer.cookie.empty()) {
            Post(newcomer, "c0=hello");
            EXPECT_FALSE(Has(newcomer.page, kBusy));
            EXPECT_TRUE(Has(newcomer.page, "value=\"hello\""));
        }
        Post(user, "c0=mine");
        EXPECT_FALSE(Has(user.page, kBusy));
        EXPECT_TRUE(Has(user.page, "value=\"mine\""));
        const std::string some(10'000, 's');
        Post(light.front(), "c3=" + some);
        EXPECT_FALSE(Has(light.front().page, kBusy));
        EXPECT_TRUE(Has(light.front().page, some));
        Post(light[1], "c3=" + std::string(100'000, 'h'));
        EXPECT_TRUE(Has(light[1].page, kBusy)) << "a client holding more than a light one";
        for (TSession* s : {&user, &light[1], &light.back()}) {
            ASSERT_TRUE(Load(*s));
            EXPECT_FALSE(Has(s->page, "Your session has ended")) << s->source;
        }
        EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory + size_t(c.forms) * 4096);
    }
}

// -- pages being rendered ------------------------------------------------------------

class WebRenderedPages : public WebServerTest {};

// A page counts among the answers from when its rendering begins: clients
// at one address asking for a page of 8 MB over and over (the bound here),
// reading none of it, have it rendered once while that answer is written;
// the others are told the server is busy without a page being rendered, as
// the render counter of the next page shows. Once they are gone, the page is
// rendered again.
TEST_F(WebRenderedPages, PagesNobodyReadsAreNotRenderedPastTheAnswersBound) {
    TPageFormBase& page = AddPage(QStringLiteral("Form1"));
    AddWebLabel(page, QStringLiteral("Label1"), QString(2'000'000, QLatin1Char('<')));
    TWebServerSettings settings;
    settings.MaxAnswerBytes = 8 << 20;
    Serve(settings);
    TBrowser browser = Browser();
    browser.SetReadTimeout(60);
    // the number of the page's rendering, as its form posts it back
    const auto number = [](const std::string& page) { return std::stoull("0" + HiddenFieldOf(page, "_rn")); };
    const std::string shown = browser.Get();
    ASSERT_GT(shown.size(), size_t(8'000'000));
    const unsigned long long first = number(shown);
    std::vector<std::unique_ptr<TRawConnection>> unread;
    int pages = 0, busy = 0;
    for (int i = 0; i < 6; ++i) {
        unread.push_back(std::make_unique<TRawConnection>(port, "127.84.2.1", 4096));
        ASSERT_TRUE(unread.back()->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + browser.CookieHeader() +
                                        "\r\n\r\n"));
        const int status = unread.back()->StatusWithin(std::chrono::seconds(60));
        pages += status == 200;
        busy += status == 503;
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(busy, 5);
    unread.clear();
    // the answer being written goes with its client
    std::string again;
    for (int i = 0; i < 200 && again.size() < 8'000'000; ++i) {
        again = browser.Get();
        if (again.size() < 8'000'000) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(again.size(), size_t(8'000'000));
    EXPECT_EQ(number(again), first + 2) << "pages rendered for requests told the server is busy";
}
}  // namespace
