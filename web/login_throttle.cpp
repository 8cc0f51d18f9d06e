#include "web/login_throttle.h"

#include "web/address_group.h"
#include "web/random_token.h"

#include <algorithm>

TLoginThrottle::TLoginThrottle(TClock clock, TSettings settings)
    : clock_(std::move(clock)), settings_(settings) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

std::chrono::milliseconds TLoginThrottle::DelayAfter(int failures, int freeTries) const {
    const int over = failures - freeTries;
    if (over <= 0) return std::chrono::milliseconds(0);
    // 1, 2, 4 ... seconds, doubled no further than the cap
    auto delay = settings_.FirstDelay;
    for (int i = 1; i < over && delay < settings_.MaxDelay; ++i) delay *= 2;
    return std::min(delay, settings_.MaxDelay);
}

std::chrono::milliseconds TLoginThrottle::Left(const TEntry& entry, int freeTries,
                                               std::chrono::steady_clock::time_point now, bool underWay) const {
    const int tries = entry.Failures + (underWay ? entry.Pending : 0);
    if (tries == 0 || now - entry.Last >= settings_.Forget) return std::chrono::milliseconds(0);
    const auto until = entry.Last + DelayAfter(tries, freeTries);
    return until > now ? std::chrono::ceil<std::chrono::milliseconds>(until - now) : std::chrono::milliseconds(0);
}

bool TLoginThrottle::Usual(const std::string& group, std::chrono::steady_clock::time_point now) {
    auto it = usual_.find(group);
    if (it == usual_.end()) return false;
    if (now - it->second < settings_.UsualFor) return true;
    usual_.erase(it);
    return false;
}

void TLoginThrottle::Prune(std::chrono::steady_clock::time_point now) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = now - it->second.Last >= settings_.Forget ? entries_.erase(it) : std::next(it);
}

TLoginThrottle::TEntry& TLoginThrottle::EntryOf(const std::string& group, std::chrono::steady_clock::time_point now) {
    if (entries_.size() >= settings_.MaxAddresses && !entries_.count(group)) {
        Prune(now);
        // still full: the address that failed longest ago makes room
        if (entries_.size() >= settings_.MaxAddresses)
            entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
                return a.second.Last < b.second.Last;
            }));
    }
    TEntry& e = entries_[group];
    Refresh(e, now);
    return e;
}

void TLoginThrottle::Refresh(TEntry& e, std::chrono::steady_clock::time_point now) const {
    // a quarter of an hour without a wrong try: counting starts anew
    if (e.Failures + e.Pending > 0 && now - e.Last >= settings_.Forget) e = TEntry();
}

void TLoginThrottle::Settle(TEntry& e) {
    if (e.Pending > 0) --e.Pending;
}

TLoginThrottle::TMark* TLoginThrottle::MarkOf(const std::string& mark, const std::string& account,
                                              std::chrono::steady_clock::time_point now) {
    if (mark.empty()) return nullptr;
    std::erase_if(marks_, [&](const TMark& m) { return now - m.Since >= settings_.UsualFor; });
    // every mark is compared, in a time that tells nothing of which one
    // matched or where another differed
    TMark* found = nullptr;
    for (TMark& m : marks_)
        if (SameToken(mark, m.Value)) found = &m;
    return found && found->Account == account ? found : nullptr;
}

void TLoginThrottle::NewSecond(std::chrono::steady_clock::time_point now) {
    if (now - second_ >= std::chrono::seconds(1)) {
        second_ = now;
        checksThisSecond_ = 0;
    }
}

void TLoginThrottle::Count(TEntry& e, std::chrono::steady_clock::time_point now) {
    Refresh(e, now);
    ++e.Pending;
    e.Last = now;
}

TLoginThrottle::TAdmission TLoginThrottle::Held(const std::string& group, const std::string& mark,
                                                const std::string& account, std::chrono::steady_clock::time_point now,
                                                bool underWay) {
    // a browser where the right password was given is a client of its own:
    // only its own wrong tries hold it, whoever guesses at its address
    if (TMark* known = MarkOf(mark, account, now)) {
        if (const auto wait = Left(known->Tries, settings_.FreeTries, now, underWay); wait.count() > 0)
            return {wait, TReason::Mark};
        return {};
    }
    // a client that guessed wrong itself (or has a try under way) is held
    // by the account's delay too; one that did not is the rightful user
    // as likely as anybody, and guessing elsewhere must not keep it out
    bool guessed = false;
    if (auto it = entries_.find(group); it != entries_.end()) {
        if (const auto wait = Left(it->second, settings_.FreeTries, now, underWay); wait.count() > 0)
            return {wait, TReason::Address};
        if (now - it->second.Last >= settings_.Forget) entries_.erase(it);
        else guessed = it->second.Failures + (underWay ? it->second.Pending : 0) > 0;
    }
    const bool usual = Usual(group, now);
    if (!usual && guessed)
        if (const auto wait = Left(account_, settings_.AccountFreeTries, now, underWay); wait.count() > 0)
            return {wait, TReason::Account};
    NewSecond(now);
    if (!usual && checksThisSecond_ >= settings_.ChecksPerSecond)
        return {std::chrono::ceil<std::chrono::milliseconds>(second_ + std::chrono::seconds(1) - now), TReason::Busy};
    return {};
}

TLoginThrottle::TAdmission TLoginThrottle::Admit(const std::string& address, const std::string& mark,
                                                 const std::string& account) {
    const std::string group = AddressGroup(address);
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    TAdmission admission = Held(group, mark, account, now, true);
    admission.Told = toldCount_;
    if (admission.Wait.count() > 0) {
        // held only by tries still being checked, whatever they turn out to be
        admission.UnderWay = Held(group, mark, account, now, false).Wait.count() == 0;
        return admission;
    }
    NewSecond(now);
    ++checksThisSecond_;
    if (TMark* known = MarkOf(mark, account, now)) {
        // its wrong tries are forgotten only by a right login
        ++known->Tries.Pending;
        known->Tries.Last = now;
    } else {
        // counted as wrong until its check says otherwise
        Count(EntryOf(group, now), now);
    }
    Count(account_, now);
    return admission;
}

TLoginThrottle::TAdmission TLoginThrottle::AdmitAfterTriesUnderWay(const std::string& address,
                                                                   const std::string& mark,
                                                                   const std::string& account) {
    const auto until = std::chrono::steady_clock::now() + settings_.UnderWayWait;
    for (;;) {
        const TAdmission admission = Admit(address, mark, account);
        if (!admission.UnderWay) return admission;
        std::unique_lock lock(mutex_);
        if (!told_.wait_until(lock, until, [&] { return toldCount_ != admission.Told; })) return admission;
    }
}

void TLoginThrottle::Told() {
    ++toldCount_;
    told_.notify_all();
}

void TLoginThrottle::Failed(const std::string& address, const std::string& mark, const std::string& account) {
    const std::string group = AddressGroup(address);
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    TEntry* client = nullptr;
    if (TMark* known = MarkOf(mark, account, now)) {
        Settle(known->Tries);
        ++known->Tries.Failures;
        known->Tries.Last = now;
        // a mark guessed with too often is a stolen one as likely as not
        if (known->Tries.Failures >= settings_.MarkMaxFailures)
            marks_.erase(marks_.begin() + (known - marks_.data()));
    } else {
        client = &EntryOf(group, now);
    }
    for (TEntry* e : {client, &account_}) {
        if (!e) continue;
        Refresh(*e, now);
        Settle(*e);
        ++e->Failures;
        e->Last = now;
    }
    Told();
}

std::string TLoginThrottle::Succeeded(const std::string& address, const std::string& mark,
                                     const std::string& account) {
    const std::string group = AddressGroup(address);
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (TMark* known = MarkOf(mark, account, now)) {
        // the browser gets a new mark for the one it brought; its address
        // keeps the wrong tries of whoever else guesses there
        marks_.erase(marks_.begin() + (known - marks_.data()));
    } else {
        entries_.erase(group);
    }
    // the account's wrong tries stay: a right login does not give guessers
    // elsewhere their free tries again; only its own try counts no more
    Settle(account_);
    if (usual_.size() >= settings_.MaxUsualAddresses && !usual_.count(group))
        usual_.erase(std::min_element(usual_.begin(), usual_.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; }));
    usual_[group] = now;
    if (marks_.size() >= settings_.MaxMarks && !marks_.empty())
        marks_.erase(std::min_element(marks_.begin(), marks_.end(),
                                      [](const TMark& a, const TMark& b) { return a.Since < b.Since; }));
    marks_.push_back({RandomHex(16), account, now, {}});
    Told();
    return marks_.back().Value;
}

void TLoginThrottle::Withdrawn(const std::string& address, const std::string& mark, const std::string& account) {
    const std::string group = AddressGroup(address);
    std::lock_guard lock(mutex_);
    if (TMark* known = MarkOf(mark, account, clock_())) {
        Settle(known->Tries);
    } else if (auto it = entries_.find(group); it != entries_.end()) {
        Settle(it->second);
        if (it->second.Failures + it->second.Pending == 0) entries_.erase(it);
    }
    Settle(account_);
    Told();
}
