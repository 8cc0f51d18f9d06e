/*
 * Make hands out a kept executor if there is one, else builds one with the factory and counts it
 * in live_. Adopt keeps up to kKept ended executors for reuse and queues the rest for the worker
 * thread in Work. Work destroys each queued executor and lowers live_. Drain waits for live_ to
 * reach zero, and the destructor lets the worker finish its queue before joining it.
 */
#include "web/executor_reaper.h"

TExecutorReaper::TExecutorReaper(TFactory factory)
    : factory_(std::move(factory)), thread_([this] { Work(); }) {
    if (!factory_) factory_ = [] { return std::make_unique<TSessionExecutor>(); };
}

TExecutorReaper::~TExecutorReaper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::unique_ptr<TSessionExecutor> TExecutorReaper::Make() {
    {
        std::lock_guard lock(mutex_);
        // A kept executor was counted when it was made, so reuse leaves live_ unchanged.
        if (!kept_.empty()) {
            std::unique_ptr<TSessionExecutor> executor = std::move(kept_.back());
            kept_.pop_back();
            return executor;
        }
    }
    // counted once it exists: a thread that could not be made is no thread
    // for Drain to wait for
    std::unique_ptr<TSessionExecutor> executor = factory_();
    std::lock_guard lock(mutex_);
    ++live_;
    return executor;
}

void TExecutorReaper::Adopt(std::unique_ptr<TSessionExecutor> executor) {
    if (!executor) return;
    {
        std::lock_guard lock(mutex_);
        // While draining, nothing is kept, so Drain can reach zero. Otherwise, with 64 already
        // kept, the 65th executor is queued to end.
        if (!draining_ && kept_.size() < kKept) {
            kept_.push_back(std::move(executor));
            return;
        }
        queue_.push_back(std::move(executor));
    }
    wake_.notify_all();
}

bool TExecutorReaper::Drain(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    draining_ = true;
    for (auto& executor : kept_) queue_.push_back(std::move(executor));
    kept_.clear();
    wake_.notify_all();
    const bool ended = wake_.wait_for(lock, limit, [this] { return live_ == 0; });
    // Cleared even after a timeout, so later Adopt calls keep executors again.
    draining_ = false;
    return ended;
}

void TExecutorReaper::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Only stopping_ wakes the worker with an empty queue, so it ends only after every queued
        // executor is gone.
        if (queue_.empty()) return;
        std::unique_ptr<TSessionExecutor> executor = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released while the executor ends, because its last task may run long and
        // Make and Adopt must not wait on it.
        lock.unlock();
        executor.reset();
        lock.lock();
        --live_;
        // Wakes Drain so it can check live_ again.
        wake_.notify_all();
    }
}
