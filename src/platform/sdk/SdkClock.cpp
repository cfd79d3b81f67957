/*
 * Tells time in milliseconds since construction, either from the steady clock or from a counter
 * that only Advance moves. A sleeper on a real-time clock gets its wake-up moment from
 * RealDeadline; on a manual clock it relies on its subscription.
 */
#include "platform/sdk/SdkClock.h"

#include <algorithm>

#include "platform/core/Log.h"

SdkClock::SdkClock(bool manual) : manual_(manual), start_(std::chrono::steady_clock::now()) {}

std::shared_ptr<SdkClock> SdkClock::RealTime() { return std::make_shared<SdkClock>(false); }

std::shared_ptr<SdkClock> SdkClock::Manual() { return std::make_shared<SdkClock>(true); }

SdkClock::Duration SdkClock::Now() const {
    if (manual_) return Duration(manualNowMs_.load());
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
}

void SdkClock::Advance(Duration by) {
    if (!manual_) {
        Log::Error("SdkClock: Advance called on the real-time clock; ignored");
        return;
    }
    if (by.count() < 0) {
        Log::Error("SdkClock: cannot move the clock backwards; ignored");
        return;
    }
    manualNowMs_ += by.count();
    // The time moves before the callbacks run, so a woken subscriber reads the new time. They run
    // under this lock, so a callback must not subscribe or unsubscribe.
    std::lock_guard lock(subscribersMutex_);
    for (auto& subscriber : subscribers_) subscriber.onAdvance();
}

std::chrono::steady_clock::time_point SdkClock::RealDeadline(Duration due) const {
    if (manual_) return std::chrono::steady_clock::time_point::max();
    return start_ + due;
}

int SdkClock::Subscribe(std::function<void()> onAdvance) {
    std::lock_guard lock(subscribersMutex_);
    int id = nextSubscriberId_++;
    subscribers_.push_back({id, std::move(onAdvance)});
    return id;
}

// Waits for an Advance in progress on another thread, so the callback cannot run after this
// returns.
void SdkClock::Unsubscribe(int id) {
    std::lock_guard lock(subscribersMutex_);
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}
