/*
 * Hands actions from other threads to the main thread through two vectors: Enqueue appends to one
 * under the lock, and Drain swaps it with the other and runs that batch.
 */
#include "platform/sdk/ads/MainThreadExecutor.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

void MainThreadExecutor::Enqueue(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(action));
}

void MainThreadExecutor::Drain() {
    if (inDrain_) return;  // an action that drains again would break the next-drain rule
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return;
        draining_.swap(queued_);
    }
    inDrain_ = true;
    // The lock is released by now, so an action may call Enqueue without deadlocking.
    for (Action& action : draining_) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread action failed with an unknown exception");
        }
    }
    draining_.clear();
    inDrain_ = false;
}
