#include "platform/sdk/ads/AdObject.h"

namespace {
// Calls a copy, so a handler that replaces itself or destroys its ad does not free the running one.
template <class Fn, class... Args>
void Call(const Fn& handler, const Args&... args) {
    if (!handler) return;
    Fn running = handler;
    running(args...);
}
}  // namespace

void AdObject::Dispatch(const Event& event) {
    std::lock_guard lock(dispatchMutex_);
    if (stopped_) return;
    switch (event.kind) {
        case AdEvent::Loaded: Call(handlers_.loaded); break;
        case AdEvent::FailedToLoad: Call(handlers_.failedToLoad, event.error); break;
        case AdEvent::Opening: Call(handlers_.opening); break;
        case AdEvent::Closed: Call(handlers_.closed); break;
        case AdEvent::FailedToShow: Call(handlers_.failedToShow, event.error); break;
        case AdEvent::Paid: Call(handlers_.paid, event.value); break;
        case AdEvent::RewardEarned: Call(handlers_.earnedReward, event.reward); break;
    }
}

void AdObject::StopHandlers() {
    stopped_ = true;
    std::lock_guard lock(dispatchMutex_);
    handlers_ = {};
}
