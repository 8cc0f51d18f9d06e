#pragma once
// A thread with its own event loop on which the objects of the sessions
// pinned to it live and run. The HTTP workers hand it tasks and wait for
// them with a time limit, so one session's requests run one at a time and on
// the same thread, while sessions on different executors run in parallel.

#include <QtCore/QObject>
#include <QtCore/QThread>
#include <chrono>
#include <functional>
#include <memory>

class TSessionExecutor {
public:
    TSessionExecutor();
    ~TSessionExecutor();  // ends the event loop after the tasks already handed in
    TSessionExecutor(const TSessionExecutor&) = delete;
    TSessionExecutor& operator=(const TSessionExecutor&) = delete;

    // Runs task on the executor's thread; false when it did not finish in
    // time (it still runs to its end, so it may own only what it captured).
    bool Run(std::function<void()> task, std::chrono::milliseconds limit);
    // Hands a task in without waiting.
    void Post(std::function<void()> task);

private:
    QThread thread_;
    std::unique_ptr<QObject> context_;
};
