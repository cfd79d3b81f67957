/*
 * Checks the queue that carries actions from other threads to whichever thread calls Drain().
 * Actions run in the order queued, once each, and only inside a drain. Those added during a drain
 * wait for the next one, and an exception from one action does not stop the rest.
 */
#include "platform/sdk/ads/MainThreadExecutor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

TEST(MainThreadExecutor, RunsActionsFromOtherThreadsInOrderOnlyWhenDrained) {
    MainThreadExecutor executor;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) executor.Enqueue([&ran, i] { ran.push_back(i); });
    });
    // Joining first guarantees that all three actions are queued, so the empty vector shows that
    // queuing alone runs nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());

    executor.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    executor.Drain();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(MainThreadExecutor, ActionQueuedWhileDrainingRunsInTheNextDrain) {
    MainThreadExecutor executor;
    std::vector<std::string> ran;
    executor.Enqueue([&] {
        ran.push_back("first");
        executor.Enqueue([&] { ran.push_back("queued by first"); });
        executor.Drain();  // a nested drain must not run it either
    });
    executor.Enqueue([&] { ran.push_back("second"); });

    executor.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    executor.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST(MainThreadExecutor, ThrowingActionIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    MainThreadExecutor executor;
    bool secondRan = false;
    // The throwing action goes first, so the second can only run if the drain carries on past the
    // exception.
    executor.Enqueue([] { throw std::runtime_error("boom"); });
    executor.Enqueue([&] { secondRan = true; });

    executor.Drain();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}
