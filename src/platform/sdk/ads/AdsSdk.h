// The simulated mobile ads SDK, as the game's ads code sees it. No real ads SDK can be linked
// here, so this one behaves like a real one, not like a forgiving stub: every event arrives on
// the SDK's worker thread after a latency, never from inside the call that caused it; each load
// ends with a fill, no fill, network error, invalid request or internal error as AdsSdkSettings
// and its seed decide; full-screen ads show once and expire an hour after loading. Calls made on
// the main thread never wait for the worker's latencies.
//
//   AdsSdk ads(settings);                              // once, by the app; outlives the game
//   ads.Initialize([&](const StartupStatus&) {     // worker thread
//       ads.executor().Enqueue([] { /* main thread, next frame */ });
//   });
//   auto banner = std::make_unique<BannerView>(ads, ads.settings().testBannerUnitId,
//                                              BannerSize::Banner(), AdPosition::Bottom);
//   banner->OnLoaded([] { /* worker thread */ });
//   banner->Load(LoadOptions{});
//   ...
//   ads.executor().Drain();                              // the engine, at every frame start
//
// The player's side: CloseFullScreenAd() closes the open interstitial or rewarded ad (a rewarded
// ad earns its reward first); headless runs rely on AdsSdkSettings::autoCloseAfter instead.
// Tests script hostile sequences with ScriptNextLoad and ScriptNextEvent, and find leaked banner
// views with LiveBannerViewCount().
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sdk/SdkClock.h"
#include "platform/sdk/ads/AdPresenter.h"
#include "platform/sdk/ads/AdsSdkSettings.h"
#include "platform/sdk/ads/AdsSdkTypes.h"
#include "platform/sdk/ads/MainThreadExecutor.h"

class AdsSdkCore;

class AdsSdk {
public:
    explicit AdsSdk(AdsSdkSettings settings = {}, std::shared_ptr<SdkClock> clock = SdkClock::RealTime());
    // Stops the worker: events not delivered yet are dropped. Ad objects may outlive it safely.
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // The completion callback runs once on the worker thread after AdsSdkSettings::initLatency.
    void Initialize(std::function<void(const StartupStatus&)> onComplete);
    MainThreadExecutor& executor();
    const AdsSdkSettings& settings() const;  // includes the sample unit identifiers of test mode
    SdkClock& clock();

    // The device's network as the SDK reads it on its worker thread (so `reachable` must be safe
    // to call from any thread). Unset, the SDK takes the network to be always up.
    void WatchNetwork(std::function<bool()> reachable);

    // The player's consent to personalised ads, one setting for the whole SDK as a real SDK's
    // consent interface takes it (logged; ad requests themselves stay as they are). Until it is
    // given, ads are not personalised.
    void SetPersonalisedAds(bool personalised);
    bool PersonalisedAds() const;

    // The player closes the open full-screen ad; false when none is open.
    bool CloseFullScreenAd();
    bool IsFullScreenAdOpen() const;
    // With AdsSdkSettings::pausesAppWhileOpen: a full-screen ad is open, so the app is in the
    // background (the game's frames stop; real time and the SDK's clock go on).
    bool HoldsAppInBackground() const;
    // Full-screen ads shown (opened) so far, of one format; and ads destroyed while on screen
    // (from their show until their closed event was delivered), which should never happen.
    int ShowCount(AdFormat format) const;
    // Full-screen ads the player closed (each rewarded one earned its reward once).
    int CloseCount(AdFormat format) const;
    int OpenAdsDestroyed() const;
    // The player taps a visible loaded banner (ids come from Present and BannerView::id()).
    void ClickBanner(uint64_t bannerId);
    void Present(AdPresenter& presenter) const;
    // Banner views created and not destroyed yet.
    int LiveBannerViewCount() const;

    // Tests: the next valid load request ends with `outcome` after `latency` (drawn when absent).
    // Scripts queue up and are used in order; malformed unit identifiers never consume one.
    void ScriptNextLoad(LoadOutcome outcome, std::optional<std::chrono::milliseconds> latency = std::nullopt);
    // Tests: the next event of this kind, from any ad, is delivered as the script says.
    void ScriptNextEvent(AdEvent event, EventScript script);
    // Tests: drops the load and event scripts not used yet.
    void ClearScripts();
    // Tests and headless runs: blocks until every event due by now has reached its handler.
    void WaitUntilIdle();

private:
    friend class AdHandle;  // ad objects share the SDK's core
    std::shared_ptr<AdsSdkCore> core_;
};
