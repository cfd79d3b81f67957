// The simulated ads SDK itself (internal; game code uses AdsSdk and the ad classes). It decides
// each request's outcome and latency from AdsSdkSettings on a seeded generator, keeps every ad's
// state, and delivers events on its worker thread, never from inside the call that caused them.
// Shared by AdsSdk and every ad object, so an ad object that outlives AdsSdk stays safe;
// AdsSdk shuts the worker down when it is destroyed.
//
// Locks: an ad's dispatch lock may be held when the core's mutex is taken, never the reverse;
// handlers run with no core lock held, so they may call back into the SDK.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <thread>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"
#include "platform/sdk/ads/AdObject.h"
#include "platform/sdk/ads/AdPresenter.h"
#include "platform/sdk/ads/AdsSdkSettings.h"
#include "platform/sdk/ads/AdsSdkTypes.h"
#include "platform/sdk/ads/MainThreadExecutor.h"

class AdsSdkCore {
public:
    using Millis = std::chrono::milliseconds;

    AdsSdkCore(AdsSdkSettings settings, std::shared_ptr<SdkClock> clock);
    void Shutdown();

    const AdsSdkSettings& settings() const { return settings_; }
    SdkClock& clock() { return *clock_; }
    MainThreadExecutor& executor() { return executor_; }

    void Initialize(std::function<void(const StartupStatus&)> onComplete);
    void WatchNetwork(std::function<bool()> reachable);
    void SetPersonalisedAds(bool personalised);
    bool PersonalisedAds() const;

    std::shared_ptr<AdObject> Create(AdFormat format, std::string unitId, BannerSize size, AdPosition position);
    void Load(const std::shared_ptr<AdObject>& ad);
    void Destroy(const std::shared_ptr<AdObject>& ad);

    void SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible);
    void SetBannerPosition(AdObject& ad, AdPosition position);
    void ClickBanner(uint64_t bannerId);
    int LiveBannerViewCount() const;

    bool IsLoaded(const AdObject& ad) const;
    bool IsShowing(const AdObject& ad) const;
    void Show(const std::shared_ptr<AdObject>& ad);
    bool CloseFullScreenAd();
    bool IsFullScreenAdOpen() const;
    int ShowCount(AdFormat format) const;
    int CloseCount(AdFormat format) const;
    int OpenAdsDestroyed() const;

    void Present(AdPresenter& presenter) const;

    void ScriptNextLoad(LoadOutcome outcome, std::optional<Millis> latency);
    void ScriptNextEvent(AdEvent event, EventScript script);
    void ClearScripts();
    void WaitUntilIdle() { worker_.WaitUntilIdle(); }

private:
    struct ScriptedLoad {
        LoadOutcome outcome;
        std::optional<Millis> latency;
    };

    static AdsSdkSettings Sanitized(AdsSdkSettings settings);
    // Logs, once per SDK, a call made on a thread other than the one that made the SDK.
    void CheckThread(const char* call);
    bool NetworkUpLocked() const { return !networkReachable_ || networkReachable_(); }
    void StartLoadLocked(const std::shared_ptr<AdObject>& ad, bool refresh);
    // Fails every load under way when the network is down; runs while loads are under way.
    void WatchLoadsLocked();
    void CheckNetworkLocked();
    void ScheduleRefreshLocked(const std::shared_ptr<AdObject>& ad);
    bool ThrottledLocked(const std::string& unitId);
    void NoteFailureLocked(const std::string& unitId);
    double NextUniformLocked();
    LoadOutcome DrawOutcomeLocked();
    Millis DrawLatencyLocked();
    bool IsLoadedLocked(const AdObject& ad) const;
    // Schedules `event` for `ad` after `delay`, applying any script waiting for its kind.
    void EmitLocked(const std::shared_ptr<AdObject>& ad, AdObject::Event event, Millis delay);
    void EmitLocked(const std::shared_ptr<AdObject>& ad, AdEvent kind, Millis delay);
    void RecordImpressionLocked(const std::shared_ptr<AdObject>& ad);
    void CloseLocked();
    void Deliver(const std::shared_ptr<AdObject>& ad, const AdObject::Event& event);
    // Updates the SDK's state for a delivered event; false when the event is to be dropped.
    bool ApplyLocked(const std::shared_ptr<AdObject>& ad, const AdObject::Event& event);

    const AdsSdkSettings settings_;
    const std::shared_ptr<SdkClock> clock_;
    MainThreadExecutor executor_;

    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    uint64_t nextAdId_ = 1;
    std::vector<std::shared_ptr<AdObject>> banners_;  // live banner views, in creation order
    std::shared_ptr<AdObject> openAd_;
    uint64_t showCount_ = 0;  // tells an auto-close which show it belongs to
    std::deque<ScriptedLoad> scriptedLoads_;
    std::array<std::deque<EventScript>, kAdEventCount> scriptedEvents_;
    std::function<bool()> networkReachable_;
    bool personalisedAds_ = false;
    std::vector<std::pair<std::shared_ptr<AdObject>, uint64_t>> loadsUnderWay_;  // ad, load generation
    bool networkCheckScheduled_ = false;
    std::map<std::string, std::deque<Millis>> recentFailures_;  // by unit: when its loads failed
    std::array<int, 3> showCounts_{};                           // by AdFormat
    std::array<int, 3> closeCounts_{};
    int openAdsDestroyed_ = 0;
    const std::thread::id ownerThread_ = std::this_thread::get_id();
    std::atomic<bool> offThreadReported_{false};

    SdkWorker worker_;  // last: stopped before the state its tasks use goes away
};
