// The ads SDK's main-thread executor: SDK handlers, which run on the SDK's worker thread, queue
// work here, and the engine runs it on the main thread at the start of the next frame.
//
//   ads.executor().Enqueue([this] { RequestInterstitial1(); });   // any thread
//   ...
//   executor.Drain();   // the engine, once per frame, at frame start, on the main thread
//
// Actions run in the order they were queued. An action queued while a drain runs (by another
// action or another thread) runs in the next drain, never in the current one. An exception
// escaping an action is logged as an error and the drain goes on with the next action.
// Draining an empty queue allocates nothing.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class MainThreadExecutor {
public:
    using Action = std::function<void()>;

    void Enqueue(Action action);
    void Drain();

private:
    std::mutex mutex_;
    std::vector<Action> queued_;
    std::vector<Action> draining_;  // main thread only; kept to reuse its capacity
    bool inDrain_ = false;
};
