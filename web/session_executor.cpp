#include "web/session_executor.h"

#include <future>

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
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    QMetaObject::invokeMethod(
        context_.get(),
        [task = std::move(task), done] {
            task();
            done->set_value();
        },
        Qt::QueuedConnection);
    return finished.wait_for(limit) == std::future_status::ready;
}

void TSessionExecutor::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}
