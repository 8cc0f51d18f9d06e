#include "web/session_executor.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// The hand-back of one task's end to the thread waiting for it.
struct TTaskDone {
    std::atomic<bool> Done{false};
    std::mutex Mutex;
    std::condition_variable Finished;

    void Set() {
        {
            std::lock_guard lock(Mutex);
            Done.store(true, std::memory_order_release);
        }
        Finished.notify_one();
    }
    // A page takes a fraction of a millisecond: the waiter looks for the end
    // for a short while before it sleeps, which saves the sleep and the
    // wake-up (two trips through the scheduler) on almost every request.
    bool Wait(std::chrono::milliseconds limit) {
        const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
        while (std::chrono::steady_clock::now() < spinUntil) {
            if (Done.load(std::memory_order_acquire)) return true;
            std::this_thread::yield();
        }
        std::unique_lock lock(Mutex);
        return Finished.wait_for(lock, limit, [this] { return Done.load(std::memory_order_acquire); });
    }
};
} // namespace

TSessionExecutor::TSessionExecutor() : context_(std::make_unique<QObject>()) {
    context_->moveToThread(&thread_);
    thread_.start();
}

TSessionExecutor::~TSessionExecutor() {
    // a quit queued behind the tasks lets every task handed in finish first
    QMetaObject::invokeMethod(context_.get(), [this] { thread_.quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

bool TSessionExecutor::Run(std::function<void()> task, std::chrono::milliseconds limit) {
    auto done = std::make_shared<TTaskDone>();
    QMetaObject::invokeMethod(
        context_.get(),
        [task = std::move(task), done] {
            task();
            done->Set();
        },
        Qt::QueuedConnection);
    return done->Wait(limit);
}

void TSessionExecutor::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}
