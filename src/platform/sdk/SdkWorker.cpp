/*
 * Runs scheduled tasks one at a time on its own thread, taking them from a heap. mutex_ guards the
 * queue and the flags but is free while a task runs, so a task may schedule more work. wake_
 * signals that the queue, the clock or stopping_ changed; idle_ signals that nothing due is left.
 */
#include "platform/sdk/SdkWorker.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

SdkWorker::SdkWorker(std::shared_ptr<SdkClock> clock, std::string name)
    : clock_(std::move(clock)), name_(std::move(name)) {
    clockSubscription_ = clock_->Subscribe([this] {
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    });
    thread_ = std::thread([this] { Run(); });
}

SdkWorker::~SdkWorker() { Stop(); }

// The standard heap keeps its largest element in front, so later counts as larger: of dues 300,
// 200 and 300, the 200 runs first, then the two 300s by order.
bool SdkWorker::RunsLater(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void SdkWorker::Schedule(SdkClock::Duration due, Task task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back({due, nextOrder_++, std::move(task)});
    std::push_heap(queue_.begin(), queue_.end(), RunsLater);
    wake_.notify_all();
}

void SdkWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        wake_.notify_all();
        idle_.notify_all();
    }
    // Called without mutex_: Advance holds the clock's lock while the callback takes mutex_, so
    // locking in the opposite order here could deadlock.
    clock_->Unsubscribe(clockSubscription_);
    if (IsWorkerThread()) Log::Error("SdkWorker " + name_ + ": stopped from its own thread, which cannot join itself");
    thread_.join();
    // Declared outside the block so that the captured state of dropped tasks is destroyed after
    // the lock is released.
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
    }
}

// running_ is checked too because a task being run has already left the queue.
bool SdkWorker::IdleLocked() const {
    return stopping_ || (!running_ && (queue_.empty() || queue_.front().due > clock_->Now()));
}

void SdkWorker::WaitUntilIdle() {
    if (IsWorkerThread()) {
        Log::Error("SdkWorker " + name_ + ": WaitUntilIdle called from the worker thread; ignored");
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return IdleLocked(); });
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!queue_.empty() && queue_.front().due <= clock_->Now()) {
            std::pop_heap(queue_.begin(), queue_.end(), RunsLater);
            Task task = std::move(queue_.back().task);
            queue_.pop_back();
            running_ = true;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                Log::Error("SdkWorker " + name_ + ": a handler threw: " + e.what());
            } catch (...) {
                Log::Error("SdkWorker " + name_ + ": a handler threw an unknown exception");
            }
            task = nullptr;  // captured state is released outside the lock
            lock.lock();
            running_ = false;
            continue;
        }
        idle_.notify_all();
        // A manual clock has no real deadline to sleep until, so only a notification ends this
        // wait.
        if (queue_.empty() || clock_->isManual()) {
            wake_.wait(lock);
        } else {
            wake_.wait_until(lock, clock_->RealDeadline(queue_.front().due));
        }
    }
    idle_.notify_all();
}
