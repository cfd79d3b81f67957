// The asynchronous task of the app services SDK's dependency check. A cheap shared handle:
// copies refer to the same task. Continuations run on the SDK's worker thread once the task has
// completed, also when attached afterwards; never on the thread that attaches them.
//
//   services.StartServicesCheck().WhenDone([](const ServicesCheck& task) {
//       if (task.Result() == ServicesStatus::Available) { ... }   // throws if the task failed
//   });
//
// An exception escaping a continuation ends that continuation and nothing else.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sdk/services/AppServicesTypes.h"

class SdkWorker;

class ServicesCheck {
public:
    using Continuation = std::function<void(const ServicesCheck&)>;

    bool IsCompleted() const;
    bool IsFaulted() const;
    // The status; throws std::runtime_error when the task failed, std::logic_error before it completed.
    ServicesStatus Result() const;
    void WhenDone(Continuation continuation);

private:
    friend class AppServices;
    // A pending task whose continuations run on `worker`.
    explicit ServicesCheck(std::weak_ptr<SdkWorker> worker);
    // Worker thread: completes the task and runs the continuations attached so far.
    void Complete(ServicesStatus status, bool faulted) const;

    struct State {
        std::weak_ptr<SdkWorker> worker;
        mutable std::mutex mutex;
        bool completed = false;
        bool faulted = false;
        ServicesStatus status = ServicesStatus::OtherProblem;
        std::vector<Continuation> continuations;
    };
    void Run(const Continuation& continuation) const;

    std::shared_ptr<State> state_;
};
