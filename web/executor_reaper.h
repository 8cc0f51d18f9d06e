#pragma once
// The session threads: a thread whose session ended is kept for the next new
// session (after the task that frees the old session's objects, which its
// queue runs first), so a stream of short visits makes no thread each; the
// ones beyond those kept end here, off the request path, after the task they
// run, which may take as long as an event run's budget.

#include "web/session_executor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TExecutorReaper {
public:
    using TFactory = std::function<std::unique_ptr<TSessionExecutor>()>;
    // factory makes the new threads (tests make it fail); a plain executor when empty.
    explicit TExecutorReaper(TFactory factory = {});
    ~TExecutorReaper();
    TExecutorReaper(const TExecutorReaper&) = delete;
    TExecutorReaper& operator=(const TExecutorReaper&) = delete;

    // A thread for a new session: a kept one, else a new one, counted until
    // the reaper has ended it. Throws what making a thread throws.
    std::unique_ptr<TSessionExecutor> Make();
    // Takes the thread of an ended session; never waits.
    void Adopt(std::unique_ptr<TSessionExecutor> executor);
    // Ends every thread, kept ones too; waits until they have ended, false
    // after limit.
    bool Drain(std::chrono::milliseconds limit);

private:
    void Work();

    TFactory factory_;
    std::mutex mutex_;
    std::condition_variable wake_;
    static constexpr size_t kKept = 64;
    std::deque<std::unique_ptr<TSessionExecutor>> queue_;
    std::vector<std::unique_ptr<TSessionExecutor>> kept_;
    size_t live_ = 0;
    bool draining_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
