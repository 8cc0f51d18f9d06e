#include "web/login_throttle.h"

#include <algorithm>

TLoginThrottle::TLoginThrottle(TClock clock, TSettings settings)
    : clock_(std::move(clock)), settings_(settings) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

std::chrono::milliseconds TLoginThrottle::DelayAfter(int failures) const {
    const int over = failures - settings_.FreeTries;
    if (over <= 0) return std::chrono::milliseconds(0);
    // 1, 2, 4 ... seconds, doubled no further than the cap
    auto delay = settings_.FirstDelay;
    for (int i = 1; i < over && delay < settings_.MaxDelay; ++i) delay *= 2;
    return std::min(delay, settings_.MaxDelay);
}

void TLoginThrottle::Prune(std::chrono::steady_clock::time_point now) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = now - it->second.Last >= settings_.Forget ? entries_.erase(it) : std::next(it);
}

std::chrono::milliseconds TLoginThrottle::Wait(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(address);
    if (it == entries_.end()) return std::chrono::milliseconds(0);
    const auto now = clock_();
    if (now - it->second.Last >= settings_.Forget) {
        entries_.erase(it);
        return std::chrono::milliseconds(0);
    }
    const auto until = it->second.Last + DelayAfter(it->second.Failures);
    return until > now ? std::chrono::ceil<std::chrono::milliseconds>(until - now) : std::chrono::milliseconds(0);
}

void TLoginThrottle::Failed(const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (entries_.size() >= settings_.MaxAddresses && !entries_.count(address)) {
        Prune(now);
        // still full: the address that failed longest ago makes room
        if (entries_.size() >= settings_.MaxAddresses)
            entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
                return a.second.Last < b.second.Last;
            }));
    }
    TEntry& e = entries_[address];
    if (e.Failures > 0 && now - e.Last >= settings_.Forget) e.Failures = 0;
    ++e.Failures;
    e.Last = now;
}

void TLoginThrottle::Succeeded(const std::string& address) {
    std::lock_guard lock(mutex_);
    entries_.erase(address);
}
