/*
 * Checks that the dependency check ends when the manual clock has moved far enough, and that its
 * continuations run on a worker thread. Each test starts the check, advances the clock and calls
 * WaitUntilIdle before it looks at what the continuations left behind. Observe builds a
 * continuation that writes into an Observed, which the test then reads on its own thread.
 */
#include "platform/sdk/AppServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Only ran is atomic. It is written last, so a test that sees it true may also read the other
// fields.
struct Observed {
    std::atomic<bool> ran{false};
    std::thread::id thread;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    bool threw = false;
};

// The continuation keeps a reference, so the Observed must live until the worker has run it. A
// runtime_error from Result is noted here and goes no further.
DependencyTask::Continuation Observe(Observed& observed) {
    return [&observed](const DependencyTask& task) {
        observed.thread = std::this_thread::get_id();
        try {
            observed.status = task.Result();
        } catch (const std::runtime_error&) {
            observed.threw = true;
        }
        observed.ran = true;
    };
}
}  // namespace

TEST(AppServices, DependencyCheckCompletesOnTheWorkerWithTheConfiguredStatus) {
    const DependencyStatus statuses[] = {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                         DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther};
    for (DependencyStatus configured : statuses) {
        auto clock = SdkClock::Manual();
        AppServicesSettings settings;
        settings.dependencyStatus = configured;
        AppServices services(settings, clock);
        Observed observed;
        DependencyTask task = services.CheckAndFixDependenciesAsync();
        task.ContinueWith(Observe(observed));
        EXPECT_FALSE(task.IsCompleted());
        // Asking too early is a logic_error, unlike the runtime_error of a check that failed.
        EXPECT_THROW(task.Result(), std::logic_error);

        clock->Advance(100ms);
        services.WaitUntilIdle();
        ASSERT_TRUE(observed.ran) << DependencyStatusName(configured);
        EXPECT_EQ(observed.status, configured);
        EXPECT_NE(observed.thread, std::this_thread::get_id());
    }
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST(AppServices, ContinuationAttachedAfterCompletionStillRunsOnTheWorker) {
    auto clock = SdkClock::Manual();
    AppServices services({}, clock);
    DependencyTask task = services.CheckAndFixDependenciesAsync();
    clock->Advance(100ms);
    services.WaitUntilIdle();
    ASSERT_TRUE(task.IsCompleted());

    Observed observed;
    // The task is already complete, yet the continuation must not run inside this call on the
    // test's thread.
    task.ContinueWith(Observe(observed));
    services.WaitUntilIdle();
    EXPECT_TRUE(observed.ran);
    EXPECT_NE(observed.thread, std::this_thread::get_id());
    EXPECT_EQ(services.DefaultInstance().name(), "[DEFAULT]");
}

TEST(AppServices, FailedCheckThrowsFromResultAndOnlyEndsTheContinuation) {
    auto clock = SdkClock::Manual();
    AppServicesSettings settings;
    settings.checkFaults = true;
    AppServices services(settings, clock);
    DependencyTask task = services.CheckAndFixDependenciesAsync();
    std::atomic<bool> secondRan{false};
    task.ContinueWith([](const DependencyTask& t) { t.Result(); });  // throws inside the continuation
    // Attached after the one that throws, to show that the exception does not stop later
    // continuations.
    task.ContinueWith([&](const DependencyTask&) { secondRan = true; });

    clock->Advance(100ms);
    services.WaitUntilIdle();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_TRUE(secondRan);
}
