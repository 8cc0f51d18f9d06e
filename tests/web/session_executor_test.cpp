// The thread a session's objects live on: tasks run one at a time, in the
// order handed in, on that one thread; a waiter gets its answer at once for
// a short task and after its limit for a long one, which still runs to its
// end.

#include "web/session_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(SessionExecutor, TasksRunInOrderOnOneThreadAndALongOneOutlivesItsLimit) {
    std::vector<int> order;
    std::thread::id first{}, other{};
    {
        TSessionExecutor executor;
        EXPECT_TRUE(executor.Run([&] { first = std::this_thread::get_id(); order.push_back(1); }, 1000ms));
        EXPECT_NE(first, std::this_thread::get_id());
        std::atomic<bool> longDone{false};
        // the long task is held until its waiter has its answer
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        EXPECT_FALSE(executor.Run(
            [&, released] {
                released.wait();
                order.push_back(2);
                longDone = true;
            },
            50ms));
        EXPECT_FALSE(longDone);  // the waiter did not wait for the end
        release.set_value();
        executor.Post([&] { order.push_back(3); });
        EXPECT_TRUE(executor.Run([&] { other = std::this_thread::get_id(); order.push_back(4); }, 2000ms));
        EXPECT_TRUE(longDone);
    }  // the executor ends after what was handed in
    EXPECT_EQ(other, first);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}
