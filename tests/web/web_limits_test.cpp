// The limits a crowd of clients meets, on their own: which session ends to
// make room, how wrong logins from many
// addresses are slowed down, and the session threads' bookkeeping.

#include "web/executor_reaper.h"
#include "web/login_throttle.h"
#include "web/random_token.h"
#include "web/session_room.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RandomTokenTest, TokensAreLongFreshAndComparedWhole) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string t = RandomHex(16);
        ASSERT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_TRUE(seen.insert(t).second);
    }
    // tokens read ahead are not handed out again by a forked child
    RandomHex(16);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string t = RandomHex(16);
        const ssize_t written = write(pipeFds[1], t.data(), t.size());
        _exit(written == ssize_t(t.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string fromChild(32, '\0');
    EXPECT_EQ(read(pipeFds[0], fromChild.data(), fromChild.size()), 32);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_NE(fromChild, RandomHex(16));
    EXPECT_TRUE(SameToken("ab12", "ab12"));
    EXPECT_FALSE(SameToken("ab12", "ab13"));
    EXPECT_FALSE(SameToken("ab12", "ab1"));
    EXPECT_FALSE(SameToken("", "a"));
}

// Sessions by letter: group, posted, busy, minutes since the start of the
// last access. Which one ends for a newcomer of a group, or a refusal.
struct RoomCase {
    const char* name;
    std::vector<std::tuple<const char*, bool, bool, int>> sessions;
    const char* newcomer;
    TRoomLimits limits;
    int ended;  // index of the session ended; -1 none; -2 refused
    int now = 0;  // minutes since the start
};

// Each case's decision for its newcomer.
void ExpectRooms(const std::vector<RoomCase>& cases) {
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> groups;
        groups.reserve(c.sessions.size());
        for (const auto& s : c.sessions) groups.emplace_back(std::get<0>(s));
        std::vector<TRoomSession> sessions;
        for (size_t i = 0; i < c.sessions.size(); ++i) {
            const auto& [g, posted, busy, minutes] = c.sessions[i];
            sessions.push_back({&groups[i], posted, busy, Clock::time_point(std::chrono::minutes(minutes))});
        }
        const TRoomDecision d =
            MakeRoom(sessions, c.newcomer, c.limits, Clock::time_point(std::chrono::minutes(c.now)));
        if (c.ended == -2) {
            EXPECT_TRUE(d.Refuse);
            EXPECT_TRUE(d.Ended.empty());
        } else {
            EXPECT_FALSE(d.Refuse);
            EXPECT_EQ(d.Ended, c.ended < 0 ? std::vector<size_t>{} : std::vector<size_t>{size_t(c.ended)});
        }
    }
}

TEST(SessionRoomTest, TheLeastRecentlyUsedIdleSessionMakesRoom) {
    const TRoomLimits full2{2, 100};
    const TRoomLimits group2{100, 2};
    const std::vector<RoomCase> cases = {
        {"room left: nothing ends", {{"a", true, false, 1}}, "b", full2, -1},
        {"full: another client's visitor stays, the newcomer is refused",
         {{"a", true, false, 1}, {"b", false, false, 5}}, "c", full2, -2},
        {"full: the newcomer's own visitor before its posted one",
         {{"c", true, false, 1}, {"c", false, false, 5}}, "c", full2, 1},
        {"full of posted sessions, each client within its share: refused",
         {{"a", true, false, 5}, {"b", true, false, 1}}, "c", full2, -2},
        {"full: a busy session never goes", {{"c", true, true, 1}, {"c", false, false, 5}}, "c", full2, 1},
        {"full and every session busy: refused", {{"a", false, true, 1}, {"b", true, true, 5}}, "c", full2, -2},
        {"a client holding most of the table gives its least recently used visitor's place to a newcomer of another",
         {{"x", true, false, 1}, {"a", true, false, 2}, {"a", false, false, 3}, {"a", false, false, 4}}, "c",
         {4, 100}, 2},
        {"the client's cap: its own visitor goes, not another's older one",
         {{"z", false, false, 0}, {"a", true, false, 1}, {"a", false, false, 5}}, "a", group2, 2},
        {"the client's cap with only posted sessions: its least recently used",
         {{"z", false, false, 0}, {"a", true, false, 4}, {"a", true, false, 2}}, "a", group2, 2},
        {"the client's cap with every session of it busy: refused",
         {{"z", false, false, 0}, {"a", true, true, 1}, {"a", false, true, 2}}, "a", group2, -2},
    };
    ExpectRooms(cases);
}

// At the cap in all, a newcomer ends only a session that never posted: of
// its own client, or of another client past its fair share where the
// newcomer's client is below its own; a posted session of another client is
// never ended, over its fair share of the table or within it, however many
// clients crowd in.
TEST(SessionRoomTest, APostedSessionWithinItsClientsShareIsNeverEnded) {
    const std::vector<RoomCase> cases = {
        {"a full table whose clients each hold their share: the newcomer of one of them ends no posted one of its own",
         {{"user", true, false, 0}, {"user", true, false, 5}, {"a", true, false, 2}, {"a", true, false, 1},
          {"b", true, false, 3}, {"b", true, false, 4}},
         "a", {6, 100}, -2},
        {"... and is refused when its own are busy",
         {{"user", true, false, 0}, {"user", true, false, 5}, {"a", true, true, 2}, {"a", true, true, 1},
          {"b", true, false, 3}, {"b", true, false, 4}},
         "a", {6, 100}, -2},
        {"a client over its share keeps its sessions for a newcomer of another",
         {{"user", true, false, 0}, {"a", true, false, 3}, {"a", true, false, 1}, {"a", true, false, 2},
          {"b", true, false, 4}},
         "c", {5, 100}, -2},
        {"... but gives a visitor's place",
         {{"user", true, false, 0}, {"a", true, false, 1}, {"a", false, false, 5}, {"a", true, false, 2}},
         "c", {4, 100}, 2},
        {"another client's visitor within its share stays for a newcomer within its own",
         {{"user", false, false, 0}, {"a", true, false, 1}, {"b", true, false, 2}}, "c", {3, 100}, -2},
        {"a newcomer over its share whose sessions all posted is refused",
         {{"user", true, false, 0}, {"a", true, false, 5}, {"a", true, false, 6}, {"b", true, false, 2},
          {"b", true, false, 3}, {"b", true, false, 4}},
         "b", {6, 100}, -2},
        {"a newcomer whose client holds its share ends only a visitor of its own",
         {{"user", false, false, 0}, {"user", false, false, 5}, {"a", true, false, 1}, {"a", false, false, 2}},
         "a", {4, 100}, 3},
        {"a newcomer whose client holds its share and has no visitor is refused",
         {{"user", false, false, 0}, {"user", false, false, 5}, {"a", true, false, 1}, {"a", true, false, 2}},
         "a", {4, 100}, -2},
        {"a busy session of its own stays; an idle visitor goes",
         {{"user", true, false, 0}, {"a", false, true, 1}, {"a", false, false, 2}, {"a", true, false, 3}}, "a", {4, 100}, 2},
    };
    ExpectRooms(cases);
}

// Where the table is full, or a client past its share of it, a client below
// its fair share (the table divided among the clients holding sessions, it
// counted) takes the place of the least recently used visitor of the client
// holding most past its own fair share, before a visitor of its own; a client
// at its fair share, or where no client past it has an idle visitor, does not.
TEST(SessionRoomTest, AClientBelowItsFairShareTakesTheVisitorsPlaceOfTheClientHoldingMost) {
    const std::vector<RoomCase> cases = {
        {"the client holding most gives its visitor, not one holding less its older one",
         {{"a", false, false, 1}, {"a", true, false, 2}, {"b", false, false, 3}, {"b", false, false, 4},
          {"b", true, false, 5}, {"x", true, false, 0}},
         "c", {6, 100}, 2},
        {"another's visitor before one of its own",
         {{"x", true, false, 0}, {"c", false, false, 1}, {"a", false, false, 2}, {"a", false, false, 3},
          {"a", false, false, 4}, {"a", true, false, 5}},
         "c", {6, 100}, 2},
        {"its own visitor where those of the client holding most are busy",
         {{"x", true, false, 0}, {"c", false, false, 1}, {"a", false, true, 2}, {"a", false, true, 3},
          {"a", false, true, 4}, {"a", true, false, 5}},
         "c", {6, 100}, 1},
        {"a client at its fair share takes its own visitor's place, not another's",
         {{"a", true, false, 0}, {"a", false, false, 1}, {"a", false, false, 2}, {"c", true, false, 4},
          {"c", true, false, 5}, {"c", false, false, 6}},
         "c", {6, 100}, 5},
        {"room left, the client past its share of it: another's visitor, the table not growing",
         {{"a", false, false, 1}, {"a", false, false, 2}, {"a", false, false, 3}, {"a", false, false, 4},
          {"a", false, false, 5}, {"a", false, false, 6}, {"c", true, false, 7}, {"c", true, false, 8}},
         "c", {10, 100}, 0},
        {"room left, nobody past a fair share and no visitor of its own: refused",
         {{"a", false, false, 1}, {"a", false, false, 2}, {"a", false, false, 3}, {"a", false, false, 4},
          {"c", true, false, 5}, {"c", true, false, 6}, {"c", true, false, 7}, {"c", true, false, 8}},
         "c", {10, 100}, -2},
    };
    ExpectRooms(cases);
}

// At a full table, where no client past its fair share has a visitor left
// and the newcomer's client none of its own, a client below its fair share
// takes the place of the least recently used session that posted of the
// client holding most past its fair share, among those left idle for two
// minutes at least (here at minute 10): never one in use, busy, of a client
// within its fair share or the one session of a client, never below the
// cap in all, and never where the rule is not given.
TEST(SessionRoomTest, AnIdleSessionThatPostedOfTheClientFurthestPastItsFairShareGivesItsPlace) {
    const TRoomLimits six{6, 100, std::chrono::minutes(2)}, ten{10, 100, std::chrono::minutes(2)};
    const std::vector<RoomCase> cases = {
        {"the least recently used of the client holding most",
         {{"x", true, false, 0}, {"a", true, false, 3}, {"a", true, false, 1}, {"a", true, false, 2},
          {"b", true, false, 0}, {"b", true, false, 0}},
         "c", six, 2, 10},
        {"idle exactly the minimum",
         {{"x", true, false, 0}, {"a", true, false, 9}, {"a", true, false, 8}, {"a", true, false, 9},
          {"y", true, false, 0}, {"z", true, false, 0}},
         "c", six, 2, 10},
        {"used within the minimum: kept, the newcomer refused",
         {{"x", true, false, 0}, {"a", true, false, 9}, {"a", true, false, 9}, {"a", true, false, 9},
          {"y", true, false, 0}, {"z", true, false, 0}},
         "c", six, -2, 10},
        {"the client holding most all in use: the idle one of the next past its fair share",
         {{"a", true, false, 9}, {"a", true, false, 9}, {"a", true, false, 9}, {"b", true, false, 5},
          {"b", true, false, 1}, {"x", true, false, 0}},
         "c", six, 4, 10},
        {"a busy one stays; the next least recently used goes",
         {{"x", true, false, 0}, {"a", true, false, 3}, {"a", true, true, 1}, {"a", true, false, 2},
          {"y", true, false, 0}, {"z", true, false, 0}},
         "c", six, 3, 10},
        {"a visitor of a client past its fair share before a session that posted",
         {{"x", true, false, 0}, {"a", true, false, 1}, {"a", true, false, 1}, {"a", true, false, 1},
          {"b", false, false, 7}, {"b", true, false, 1}},
         "c", six, 4, 10},
        {"the newcomer's own visitor before another client's session that posted",
         {{"a", true, false, 1}, {"a", true, false, 1}, {"a", true, false, 1}, {"a", true, false, 1},
          {"a", true, false, 1}, {"c", false, false, 7}, {"y", true, false, 0}, {"z", true, false, 0}},
         "c", {8, 100, std::chrono::minutes(2)}, 5, 10},
        {"the one session of each client: refused",
         {{"a", true, false, 0}, {"b", true, false, 0}, {"d", true, false, 0}, {"e", true, false, 0},
          {"f", true, false, 0}, {"g", true, false, 0}},
         "c", six, -2, 10},
        {"two sessions of a client past its fair share of one: the older goes",
         {{"a", true, false, 2}, {"a", true, false, 1}, {"d", true, false, 0}, {"e", true, false, 0},
          {"f", true, false, 0}, {"g", true, false, 0}},
         "c", six, 1, 10},
        {"every idle one past the fair share busy: refused",
         {{"x", true, false, 0}, {"a", true, true, 1}, {"a", true, true, 1}, {"a", true, false, 9},
          {"y", true, false, 0}, {"z", true, false, 0}},
         "c", six, -2, 10},
        {"a newcomer whose client holds its fair share is refused",
         {{"a", true, false, 0}, {"a", true, false, 0}, {"a", true, false, 0}, {"c", true, false, 0},
          {"c", true, false, 0}, {"c", true, false, 0}},
         "c", six, -2, 10},
        {"... and one whose client is past it",
         {{"a", true, false, 0}, {"a", true, false, 0}, {"c", true, false, 0}, {"c", true, false, 0},
          {"c", true, false, 0}, {"c", true, false, 0}},
         "c", six, -2, 10},
        {"the table not full, the newcomer's client past its share of it: refused",
         {{"a", true, false, 0}, {"a", true, false, 0}, {"a", true, false, 0}, {"a", true, false, 0},
          {"a", true, false, 0}, {"a", true, false, 0}, {"c", true, false, 0}, {"c", true, false, 0}},
         "c", ten, -2, 10},
        {"without the rule a session that posted never goes",
         {{"x", true, false, 0}, {"a", true, false, 3}, {"a", true, false, 1}, {"a", true, false, 2},
          {"b", true, false, 0}, {"b", true, false, 0}},
         "c", {6, 100}, -2, 10},
    };
    ExpectRooms(cases);
}

// Room of posted data for a newcomer, sessions by group, posted, busy,
// minutes since the start of the last access and bytes held: the session
// that goes (-1: none), at minute 10 with sessions that posted going after
// two minutes idle. A room of 1,200 bytes.
TEST(SessionRoomTest, ANewcomerBelowItsFairShareOfPostedDataTakesTheRoomOfTheClientHoldingMost) {
    const struct {
        const char* name;
        std::vector<std::tuple<const char*, bool, bool, int, size_t>> sessions;
        const char* newcomer;
        bool full;
        int ended;
    } cases[] = {
        {"the least recently used visitor of the client holding most bytes, not most sessions",
         {{"a", false, false, 2, 100}, {"a", false, false, 1, 100}, {"a", false, false, 3, 100},
          {"b", false, false, 5, 400}, {"b", false, false, 4, 400}, {"x", false, false, 0, 100}},
         "c", true, 4},
        {"a visitor before an idle session that posted",
         {{"b", true, false, 1, 400}, {"b", false, false, 9, 400}, {"x", false, false, 0, 400}},
         "c", true, 1},
        {"a busy visitor stays",
         {{"b", false, true, 1, 400}, {"b", false, false, 9, 400}, {"x", false, false, 0, 400}},
         "c", true, 1},
        {"an idle session that posted where the room is full",
         {{"b", true, false, 5, 400}, {"b", true, false, 8, 400}, {"x", false, false, 0, 400}},
         "c", true, 0},
        {"... not where only the newcomer's client is past its share",
         {{"b", true, false, 5, 400}, {"b", true, false, 8, 400}, {"x", false, false, 0, 400}},
         "c", false, -1},
        {"... nor one in use",
         {{"b", true, false, 9, 400}, {"b", true, false, 9, 400}, {"x", false, false, 0, 400}},
         "c", true, -1},
        {"the one session of a client stays, however large",
         {{"b", false, false, 0, 900}, {"x", false, false, 0, 300}}, "c", true, -1},
        {"a newcomer whose client holds its fair share takes nothing",
         {{"b", false, false, 0, 200}, {"b", false, false, 0, 200}, {"c", false, false, 0, 400},
          {"c", false, false, 0, 400}},
         "c", true, -1},
        {"clients within their fair share keep their visitors",
         {{"b", false, false, 0, 100}, {"b", false, false, 0, 100}, {"x", false, false, 0, 200},
          {"y", false, false, 0, 200}, {"z", false, false, 0, 200}},
         "c", true, -1},
    };
    const TRoomLimits limits{1000, 100, std::chrono::minutes(2)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> groups;
        groups.reserve(c.sessions.size());
        for (const auto& s : c.sessions) groups.emplace_back(std::get<0>(s));
        std::vector<TRoomSession> sessions;
        for (size_t i = 0; i < c.sessions.size(); ++i) {
            const auto& [g, posted, busy, minutes, bytes] = c.sessions[i];
            sessions.push_back({&groups[i], posted, busy, Clock::time_point(std::chrono::minutes(minutes)), bytes});
        }
        const std::optional<size_t> ended =
            MakePostRoom(sessions, c.newcomer, 1200, c.full, limits, Clock::time_point(std::chrono::minutes(10)));
        EXPECT_EQ(ended, c.ended < 0 ? std::nullopt : std::optional<size_t>(size_t(c.ended)));
    }
}

class LoginThrottleLimits : public ::testing::Test {
protected:
    // Tries from address until one is let through, the clock moved on by
    // each wait; then a wrong one. Returns the total wait.
    Clock::duration Guess(const std::string& address) {
        Clock::duration waited{};
        for (int i = 0; i < 100; ++i) {
            const auto a = throttle.Admit(address);
            if (a.Wait.count() == 0) break;
            waited += a.Wait;
            *now += a.Wait;
        }
        throttle.Failed(address);
        return waited;
    }
    std::shared_ptr<Clock::time_point> now = std::make_shared<Clock::time_point>(Clock::time_point(1h));
    TLoginThrottle throttle{[now = now] { return *now; }};
};

// Many addresses guess no faster than a few: past the account's free tries
// every address that guessed meets the account's delay.
TEST_F(LoginThrottleLimits, ManyAddressesShareTheAccountsDelay) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Guess("10.0.0." + std::to_string(i)), Clock::duration{}) << i;
    const auto fresh = throttle.Admit("10.0.1.1");
    EXPECT_EQ(fresh.Wait, 0ms);  // the eleventh wrong try is still checked ...
    throttle.Failed("10.0.1.1");
    const auto next = throttle.Admit("10.0.0.1");
    EXPECT_EQ(next.Reason, TLoginThrottle::TReason::Account);  // ... then every address that guessed waits
    EXPECT_EQ(next.Wait, 1s);
    // 39 addresses, one guess each a minute at most once the delay is capped
    for (int i = 0; i < 20; ++i) Guess("10.0.2." + std::to_string(i));
    const auto capped = throttle.Admit("10.0.2.0");
    EXPECT_EQ(capped.Wait, 60s);
    *now += 16min;
    EXPECT_EQ(throttle.Admit("10.0.2.0").Wait, 0ms);  // forgotten after a quiet quarter of an hour
}

// The addresses of one IPv6 /64 are one client.
TEST_F(LoginThrottleLimits, AnIpv6NetworkIsOneClient) {
    for (int i = 1; i <= 4; ++i) throttle.Failed("2001:db8:0:1::" + std::to_string(i));
    const auto same = throttle.Admit("2001:db8:0:1:ffff::1");
    EXPECT_EQ(same.Reason, TLoginThrottle::TReason::Address);
    EXPECT_EQ(same.Wait, 1s);
    EXPECT_EQ(throttle.Admit("2001:db8:0:2::1").Wait, 0ms);
}

// The right password from the user's usual address works while guesses
// from elsewhere hold the account's delay at its cap.
TEST_F(LoginThrottleLimits, TheUsualAddressKeepsWorkingDuringAnAttack) {
    ASSERT_EQ(throttle.Admit("192.0.2.10").Wait, 0ms);
    throttle.Succeeded("192.0.2.10");
    for (int i = 0; i < 40; ++i) Guess("10.9.0." + std::to_string(i));
    EXPECT_EQ(throttle.Admit("10.9.0.1").Reason, TLoginThrottle::TReason::Account);
    EXPECT_EQ(throttle.Admit("192.0.2.10").Wait, 0ms);
    throttle.Succeeded("192.0.2.10");
    // a typo there costs that address its own free tries only
    throttle.Failed("192.0.2.10");
    EXPECT_EQ(throttle.Admit("192.0.2.10").Wait, 0ms);
    // a usual address is one a month long
    *now += 24h * 31;
    for (int i = 0; i < 12; ++i) Guess("10.9.2." + std::to_string(i));
    throttle.Failed("192.0.2.10");
    EXPECT_EQ(throttle.Admit("192.0.2.10").Reason, TLoginThrottle::TReason::Account);
}

// Checks in all are held to the ceiling a second; usual addresses pass it.
TEST(LoginThrottleTest, ChecksInAllHaveACeiling) {
    auto now = std::make_shared<Clock::time_point>(Clock::time_point(1h));
    TLoginThrottleSettings settings;
    settings.ChecksPerSecond = 5;
    TLoginThrottle throttle([now] { return *now; }, settings);
    throttle.Succeeded("192.0.2.1");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(throttle.Admit("10.0.0." + std::to_string(i)).Wait, 0ms) << i;
    *now += 400ms;
    const auto busy = throttle.Admit("10.0.1.1");
    EXPECT_EQ(busy.Reason, TLoginThrottle::TReason::Busy);
    EXPECT_EQ(busy.Wait, 600ms);
    EXPECT_EQ(throttle.Admit("192.0.2.1").Wait, 0ms);
    *now += 600ms;
    EXPECT_EQ(throttle.Admit("10.0.1.1").Wait, 0ms);
}

// A session thread that cannot be made is not waited for when the server stops.
TEST(ExecutorReaperTest, AThreadThatCouldNotBeMadeIsNotCounted) {
    int calls = 0;
    TExecutorReaper reaper([&calls]() -> std::unique_ptr<TSessionExecutor> {
        if (++calls == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::make_unique<TSessionExecutor>();
    });
    EXPECT_THROW(reaper.Make(), std::system_error);
    std::unique_ptr<TSessionExecutor> made = reaper.Make();
    ASSERT_TRUE(made);
    reaper.Adopt(std::move(made));
    // the one thread made ends; nothing is left to wait for
    EXPECT_TRUE(reaper.Drain(60s));
}

}  // namespace
