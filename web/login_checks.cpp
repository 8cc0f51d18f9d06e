/*
 * Runs password checks on a fixed pool of threads started by the constructor. Run queues the check
 * as a packaged task and blocks its caller on the task's future; a worker takes tasks from the
 * front of the queue under mutex_ and runs each with the lock released. The destructor sets
 * stopping_, wakes all workers and joins them once the queue is empty.
 */
#include "web/login_checks.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

TLoginChecks::TLoginChecks(int threads) {
    // With 8 cores this gives 4; when the core count is reported as 0 or 1, it gives 1.
    if (threads < 1) threads = std::max(1, int(std::thread::hardware_concurrency()) / 2);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

TLoginChecks::~TLoginChecks() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool TLoginChecks::Run(std::function<bool()> check) {
    std::packaged_task<bool()> task(std::move(check));
    std::future<bool> result = task.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    // If check throws, the packaged task stores the exception and get rethrows it here.
    return result.get();
}

void TLoginChecks::Work() {
    // a nice value of this thread alone (Linux gives each thread its own)
    setpriority(PRIO_PROCESS, pid_t(gettid()), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Reached with an empty queue only when stopping, so queued checks run before a thread
        // ends.
        if (queue_.empty()) return;
        std::packaged_task<bool()> task = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked while the check runs, so other threads can queue and take tasks meanwhile.
        lock.unlock();
        task();
        lock.lock();
    }
}
