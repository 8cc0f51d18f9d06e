#pragma once
// The threads password checks run on. A check of a stored hash costs tens of
// milliseconds of one core; it runs here, on a few threads of lower priority,
// never on the threads that serve pages, so a run of logins (or of guesses)
// cannot take the processor from other sessions' pages.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class TLoginChecks {
public:
    // threads below 1: half the processor's cores, at least one.
    explicit TLoginChecks(int threads = 0);
    ~TLoginChecks();  // lets the checks handed in finish
    TLoginChecks(const TLoginChecks&) = delete;
    TLoginChecks& operator=(const TLoginChecks&) = delete;

    // Runs check on one of the threads; waits for and gives its result.
    bool Run(std::function<bool()> check);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<bool()>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};
