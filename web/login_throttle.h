#pragma once
// Wrong logins counted per client address across sessions. A few wrong tries
// cost nothing; after them each further try from that address must wait a
// delay that doubles with every wrong one, never longer than a minute, so
// guessing gets slow while the rightful user at that address is kept out for
// a minute at most. A right login clears the address; an address without a
// wrong try for a quarter of an hour is forgotten.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

struct TLoginThrottleSettings {
    int FreeTries = 3;
    std::chrono::milliseconds FirstDelay{1000};
    std::chrono::milliseconds MaxDelay{60000};
    std::chrono::minutes Forget{15};
    size_t MaxAddresses = 10000;  // beyond it the address that failed longest ago goes
};

class TLoginThrottle {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    using TSettings = TLoginThrottleSettings;

    explicit TLoginThrottle(TClock clock = {}, TSettings settings = {});

    // Zero when a login from address may be checked now; else how long
    // until it may.
    std::chrono::milliseconds Wait(const std::string& address);
    void Failed(const std::string& address);
    void Succeeded(const std::string& address);

private:
    struct TEntry {
        int Failures = 0;
        std::chrono::steady_clock::time_point Last;
    };
    std::chrono::milliseconds DelayAfter(int failures) const;
    // Drops the addresses forgotten by now; under the lock.
    void Prune(std::chrono::steady_clock::time_point now);

    TClock clock_;
    TSettings settings_;
    std::mutex mutex_;
    std::map<std::string, TEntry> entries_;
};
