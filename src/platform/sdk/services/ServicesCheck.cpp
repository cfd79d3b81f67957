/*
 * Implements the task as a handle to one mutex-guarded state. Continuations attached before
 * completion wait in a list that Complete empties and runs; later ones are scheduled on the worker
 * as jobs of their own.
 */
#include "platform/sdk/services/ServicesCheck.h"

#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/sdk/SdkWorker.h"

// The worker is held weakly because its queued jobs hold the task; an owning pointer would close a
// cycle.
ServicesCheck::ServicesCheck(std::weak_ptr<SdkWorker> worker) : state_(std::make_shared<State>()) {
    state_->worker = std::move(worker);
}

bool ServicesCheck::IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->completed;
}

bool ServicesCheck::IsFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->faulted;
}

ServicesStatus ServicesCheck::Result() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->completed) throw std::logic_error("App services: the dependency check has not completed yet");
    if (state_->faulted) throw std::runtime_error("App services: the dependency check failed");
    return state_->status;
}

void ServicesCheck::WhenDone(Continuation continuation) {
    if (!continuation) return;
    std::unique_lock lock(state_->mutex);
    if (!state_->completed) {
        state_->continuations.push_back(std::move(continuation));
        return;
    }
    // Unlocked first, so the task's mutex is not held while calling into the worker or the log.
    lock.unlock();
    auto worker = state_->worker.lock();
    if (!worker) {
        Log::Warning("App services: a continuation was attached after the SDK shut down; it will not run");
        return;
    }
    SdkWorker& runner = *worker;
    // The smallest time is already past on the clock, so the job is due at once.
    runner.Schedule(SdkClock::Duration::min(), [task = *this, continuation = std::move(continuation)] {
        task.Run(continuation);
    });
}

void ServicesCheck::Complete(ServicesStatus status, bool faulted) const {
    std::vector<Continuation> continuations;
    {
        std::lock_guard lock(state_->mutex);
        state_->completed = true;
        state_->faulted = faulted;
        state_->status = status;
        // Taken under the lock that sets completed: a continuation is either in this list or finds
        // the task completed, so none is missed or run twice.
        continuations.swap(state_->continuations);
    }
    for (const auto& continuation : continuations) Run(continuation);
}

void ServicesCheck::Run(const Continuation& continuation) const {
    try {
        continuation(*this);
    } catch (const std::exception&) {
        // As a task's continuation that throws: it ends there, and nothing else happens.
    }
}
