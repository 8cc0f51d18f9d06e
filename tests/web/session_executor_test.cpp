// The thread a session's objects live on: tasks run one at a time, in the
// order handed in, on that one thread; a waiter gets its answer at once for
// a short task and after its limit for a long one, which still runs to its
// end.

#include "web/session_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(executor.Run(
            [&] {
                std::this_thread::sleep_for(300ms);
                order.push_back(2);
                longDone = true;
            },
            50ms));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);  // the waiter did not wait for the end
        EXPECT_FALSE(longDone);
        executor.Post([&] { order.push_back(3); });
        EXPECT_TRUE(executor.Run([&] { other = std::this_thread::get_id(); order.push_back(4); }, 2000ms));
        EXPECT_TRUE(longDone);
    }  // the executor ends after what was handed in
    EXPECT_EQ(other, first);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}
