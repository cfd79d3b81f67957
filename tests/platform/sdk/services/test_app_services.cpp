/*
 * Exercises a services check that finishes on a worker thread once a hand-driven clock has moved
 * far enough. A test starts the check, attaches a continuation, advances the clock by 100 ms and
 * calls WaitUntilIdle before it looks at what the continuation stored. That wait is what makes the
 * assertions repeatable, since the continuation runs on another thread. The tests cover the
 * configured status, attachment after completion, and a check that fails.
 */
#include "platform/sdk/services/AppServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {
struct Observed {
    std::atomic<bool> ran{false};
    std::thread::id thread;
    ServicesStatus status = ServicesStatus::OtherProblem;
    bool threw = false;
};

// The continuation keeps a reference, so the Observed must outlive the run. Only
// std::runtime_error, the failure of a check, is caught; the std::logic_error for an unfinished
// task is not.
ServicesCheck::Continuation Observe(Observed& observed) {
    return [&observed](const ServicesCheck& task) {
        observed.thread = std::this_thread::get_id();
        try {
            observed.status = task.Result();
        } catch (const std::runtime_error&) {
            observed.threw = true;
        }
        // Stored last: the flag is atomic, so a test that reads it as true also sees the plain
        // fields written before it.
        observed.ran = true;
    };
}
}  // namespace

TEST(AppServices, DependencyCheckCompletesOnTheWorkerWithTheConfiguredStatus) {
    const ServicesStatus statuses[] = {ServicesStatus::Available, ServicesStatus::Missing,
                                         ServicesStatus::NeedsUpdate, ServicesStatus::OtherProblem};
    for (ServicesStatus configured : statuses) {
        auto clock = SdkClock::Manual();
        AppServicesSettings settings;
        settings.servicesStatus = configured;
        AppServices services(settings, clock);
        Observed observed;
        ServicesCheck task = services.StartServicesCheck();
        task.WhenDone(Observe(observed));
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_THROW(task.Result(), std::logic_error);

        clock->Advance(100ms);
        services.WaitUntilIdle();
        ASSERT_TRUE(observed.ran) << ServicesStatusName(configured);
        EXPECT_EQ(observed.status, configured);
        EXPECT_NE(observed.thread, std::this_thread::get_id());
    }
    EXPECT_STREQ(ServicesStatusName(ServicesStatus::Missing), "Missing");
}

TEST(AppServices, ContinuationAttachedAfterCompletionStillRunsOnTheWorker) {
    auto clock = SdkClock::Manual();
    AppServices services({}, clock);
    ServicesCheck task = services.StartServicesCheck();
    clock->Advance(100ms);
    services.WaitUntilIdle();
    ASSERT_TRUE(task.IsCompleted());

    Observed observed;
    task.WhenDone(Observe(observed));
    // A second wait is needed although the task is complete, because the late continuation is
    // still handed to the worker.
    services.WaitUntilIdle();
    EXPECT_TRUE(observed.ran);
    EXPECT_NE(observed.thread, std::this_thread::get_id());
    EXPECT_EQ(services.DefaultApp().name(), "[DEFAULT]");
}

TEST(AppServices, FailedCheckThrowsFromResultAndOnlyEndsTheContinuation) {
    auto clock = SdkClock::Manual();
    AppServicesSettings settings;
    settings.checkFaults = true;
    AppServices services(settings, clock);
    ServicesCheck task = services.StartServicesCheck();
    std::atomic<bool> secondRan{false};
    task.WhenDone([](const ServicesCheck& t) { t.Result(); });  // throws inside the continuation
    task.WhenDone([&](const ServicesCheck&) { secondRan = true; });

    clock->Advance(100ms);
    services.WaitUntilIdle();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_TRUE(secondRan);
}
