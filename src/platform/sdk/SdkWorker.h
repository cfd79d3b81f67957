// The worker thread of a simulated SDK: runs tasks when the SDK clock reaches their due time,
// in due order and, for equal due times, in the order they were scheduled. Every SDK event
// reaches its handler from here, never from inside the call that caused it.
//
//   SdkWorker worker(clock, "ads");
//   worker.Schedule(clock->Now() + 300ms, [] { /* deliver "loaded" */ });
//
// Schedule never waits for a running task. An exception escaping a task is logged as an error.
// Stop() (also run by the destructor) joins the thread and drops the tasks not yet run; it must not
// be called from a task.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/SdkClock.h"

class SdkWorker {
public:
    using Task = std::function<void()>;

    SdkWorker(std::shared_ptr<SdkClock> clock, std::string name);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void Schedule(SdkClock::Duration due, Task task);
    void Stop();
    // For tests and headless runs: blocks until no task due by the clock's current time is left
    // or running. Refused (logged) on the worker thread itself.
    void WaitUntilIdle();
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Entry {
        SdkClock::Duration due;
        uint64_t order;
        Task task;
    };
    static bool RunsLater(const Entry& a, const Entry& b);
    bool IdleLocked() const;
    void Run();

    const std::shared_ptr<SdkClock> clock_;
    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Entry> queue_;  // a heap ordered by RunsLater
    uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    int clockSubscription_ = 0;
    std::thread thread_;
};
