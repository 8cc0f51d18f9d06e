#pragma once
// Wrong logins counted across sessions, per client (an IPv6 /64 is one
// client, web/address_group.h) and for the account. A few wrong tries cost
// nothing; after them each further try from that client must wait a delay
// that doubles with every wrong one, never longer than a minute, so guessing
// gets slow while the rightful user at that address is kept out for a minute
// at most. The account counts the wrong tries of all clients together and
// holds every client that has guessed wrong itself to the same doubling
// delay, so many guessing addresses guess no faster than a few; a client
// without a wrong try of its own (the rightful user on a new address) is not
// held by it, so guessing elsewhere locks nobody out. Checks in all are held
// to a ceiling a second, so a crowd of clients cannot keep the processor
// busy with password checks. A client where the right password was given
// before (the user's usual address) meets only its own delay. A right login
// clears its client; a client or an account without a wrong try for a
// quarter of an hour is forgotten.
//
// A right login also gives its browser a known-device mark: 128 random bits
// that the browser keeps in a cookie and the throttle remembers (a bounded
// number, in memory only, each for a month), tied to the account it logged
// into. A try that brings a mark of the account it names is its own client:
// it meets only the delay of the mark's own wrong tries, not its address's,
// the account's or the ceiling, so a guesser behind the user's address (an
// office, a NAT) cannot keep the user out. A mark is had only for the right
// password; too many wrong tries with one forget it. A try without a valid
// mark is held as above.
//
// A try let through is counted as a wrong one at once, until its check tells
// otherwise (Failed, Succeeded, or Withdrawn when it was not checked), so
// tries sent at the same moment cannot all pass before the first is counted.
// A try held only by such tries under way is no guess of its own: it waits
// until they are told (AdmitAfterTriesUnderWay) and is then judged by what
// they were, so users behind one address who log in at the same moment all
// get in, while guesses sent together still meet the delay together.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct TLoginThrottleSettings {
    int FreeTries = 3;
    std::chrono::milliseconds FirstDelay{1000};
    std::chrono::milliseconds MaxDelay{60000};
    std::chrono::minutes Forget{15};
    size_t MaxAddresses = 10000;  // beyond it the address that failed longest ago goes
    // Wrong tries of the account from all clients before it meets delays.
    int AccountFreeTries = 10;
    // Checks let through in one second, right ones included. A check costs
    // up to a tenth of a second of one core (web/login_checks.h): twenty keep
    // at most two cores busy with checks, on threads of lower priority.
    int ChecksPerSecond = 20;
    // How long a right login makes its client a usual one, and how many are kept.
    std::chrono::hours UsualFor{24 * 30};
    size_t MaxUsualAddresses = 256;
    // Known-device marks kept (for UsualFor each); beyond it the oldest goes.
    size_t MaxMarks = 1024;
    // Wrong tries with one mark, since its last right login, that forget it.
    int MarkMaxFailures = 10;
    // How long a try held only by tries under way waits for them to be told.
    std::chrono::milliseconds UnderWayWait{10000};
};

class TLoginThrottle {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    using TSettings = TLoginThrottleSettings;

    // Why a try waits.
    enum class TReason { None, Address, Account, Busy, Mark };
    struct TAdmission {
        std::chrono::milliseconds Wait{0};  // zero: check it now
        TReason Reason = TReason::None;
        // held only because tries let through before are not told yet
        bool UnderWay = false;
        uint64_t Told = 0;  // how many tries had been told when it was asked
    };

    explicit TLoginThrottle(TClock clock = {}, TSettings settings = {});

    // Whether a login from address, its browser bringing mark (empty: none)
    // and naming account, may be checked now. A try let through counts
    // towards the checks of this second and as a wrong try of its client (its
    // mark when valid, else its address) and of the account until Failed,
    // Succeeded or Withdrawn, given the same, says how it ended.
    TAdmission Admit(const std::string& address, const std::string& mark = {}, const std::string& account = {});
    // Admit; a try held only by tries under way asks again each time one of
    // them is told, for up to UnderWayWait of the system's clock.
    TAdmission AdmitAfterTriesUnderWay(const std::string& address, const std::string& mark = {},
                                       const std::string& account = {});
    // A wrong try (one let through, or one counted without asking).
    void Failed(const std::string& address, const std::string& mark = {}, const std::string& account = {});
    // A right login of account: the browser's new mark (32 hex digits), which
    // replaces the one it brought. Never logged nor shown.
    std::string Succeeded(const std::string& address, const std::string& mark = {}, const std::string& account = {});
    // A try let through and then not checked: it counts no more.
    void Withdrawn(const std::string& address, const std::string& mark = {}, const std::string& account = {});

private:
    struct TEntry {
        int Failures = 0;
        int Pending = 0;  // let through, not yet told how it ended
        std::chrono::steady_clock::time_point Last;
    };
    std::chrono::milliseconds DelayAfter(int failures, int freeTries) const;
    // The wait of entry's wrong tries, those under way counted or not.
    std::chrono::milliseconds Left(const TEntry& entry, int freeTries, std::chrono::steady_clock::time_point now,
                                   bool underWay = true) const;
    // Whether and why a try must wait, tries under way counted or not; counts
    // nothing. Under the lock.
    TAdmission Held(const std::string& group, const std::string& mark, const std::string& account,
                    std::chrono::steady_clock::time_point now, bool underWay);
    // One more try told; under the lock.
    void Told();
    bool Usual(const std::string& group, std::chrono::steady_clock::time_point now);
    // A browser where the right password was given.
    struct TMark {
        std::string Value;  // the cookie's random text
        std::string Account;
        std::chrono::steady_clock::time_point Since;  // given
        TEntry Tries;       // its own wrong tries
    };
    // The valid mark of that text for account, or none; expired marks go.
    // Under the lock.
    TMark* MarkOf(const std::string& mark, const std::string& account, std::chrono::steady_clock::time_point now);
    // Drops the addresses forgotten by now; under the lock.
    void Prune(std::chrono::steady_clock::time_point now);
    // The entry of group, room made for it; under the lock.
    TEntry& EntryOf(const std::string& group, std::chrono::steady_clock::time_point now);
    // Starts counting the checks of a new second when one has passed; under the lock.
    void NewSecond(std::chrono::steady_clock::time_point now);
    // Counts a try let through on e, forgotten tries first; under the lock.
    void Count(TEntry& e, std::chrono::steady_clock::time_point now);
    // Forgets e's tries when it has had none for Forget; under the lock.
    void Refresh(TEntry& e, std::chrono::steady_clock::time_point now) const;
    // Takes one pending try of e back, if it has one; under the lock.
    static void Settle(TEntry& e);

    TClock clock_;
    TSettings settings_;
    std::mutex mutex_;
    std::condition_variable told_;
    uint64_t toldCount_ = 0;
    std::map<std::string, TEntry> entries_;
    TEntry account_;
    std::map<std::string, std::chrono::steady_clock::time_point> usual_;
    std::vector<TMark> marks_;
    std::chrono::steady_clock::time_point second_{};
    int checksThisSecond_ = 0;
};
