// The ads SDK's own record of one ad object (internal to the SDK; game code uses BannerView,
// InterstitialAd and RewardedAd). Its state is guarded by AdsSdkCore's mutex; its handlers by a
// dispatch lock held while a handler runs, so that once StopHandlers() returns no handler of this
// ad runs again. The lock is recursive: a handler may destroy its own ad.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/sdk/SdkClock.h"
#include "platform/sdk/ads/AdsSdkTypes.h"

class AdObject {
public:
    enum class LoadState { Idle, Loading, Loaded, Failed };

    struct Event {
        AdEvent kind = AdEvent::Loaded;
        uint64_t loadGeneration = 0;  // load events only: the request they answer
        bool refresh = false;         // load events of a banner's refresh: a failure keeps the shown ad
        AdFailure error;
        PaidAmount value;
        Reward reward;
    };

    struct Handlers {
        std::function<void()> loaded, opening, closed;
        std::function<void(const AdFailure&)> failedToLoad, failedToShow;
        std::function<void(const PaidAmount&)> paid;
        std::function<void(const Reward&)> earnedReward;
    };

    AdObject(uint64_t objectId, AdFormat adFormat, std::string adUnitId, BannerSize bannerSize, AdPosition at)
        : id(objectId), format(adFormat), unitId(std::move(adUnitId)), size(bannerSize), position(at) {}

    const uint64_t id;
    const AdFormat format;
    const std::string unitId;
    const BannerSize size;

    // Guarded by AdsSdkCore's mutex.
    AdPosition position;
    LoadState loadState = LoadState::Idle;
    uint64_t loadGeneration = 0;
    SdkClock::Duration loadedAt{0};
    SdkClock::Duration lastEventDue{0};  // keeps opening, paid, reward, closed in causal order
    bool visible = true;                 // banners
    bool impressionRecorded = false;     // banners: the paid event of the current load was sent
    bool shown = false;                  // full-screen ads show once
    bool closePending = false;           // closed, but its closed event not delivered yet
    bool destroyed = false;

    template <class Fn>
    void Register(Fn Handlers::*slot, Fn handler) {
        std::lock_guard lock(dispatchMutex_);
        if (!stopped_) handlers_.*slot = std::move(handler);
    }
    // Worker thread: calls the handler of `event`, unless the ad is being destroyed.
    void Dispatch(const Event& event);
    // No handler starts once this is called; waits for one that is running, then frees them all.
    void StopHandlers();

private:
    std::recursive_mutex dispatchMutex_;
    std::atomic<bool> stopped_{false};
    Handlers handlers_;
};
