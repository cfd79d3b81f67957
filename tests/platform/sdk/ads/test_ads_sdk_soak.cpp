// Thousands of randomised requests, shows, closes, destroys and replacements against the real
// worker thread and real clock, with tiny latencies so that events race the main thread's calls.
// Meant to run under the thread sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"

using namespace std::chrono_literals;

namespace {
// One slot of the soak: an ad object, and a flag raised once its Destroy() has returned.
template <class Ad>
struct Slot {
    // Replace() swaps in a new flag for each ad rather than resetting the old one. Handlers of the
    // previous ad keep their own shared copy, so a late event still finds its own flag raised,
    // even after the slot holds a new ad.
    std::unique_ptr<Ad> ad;
    std::shared_ptr<std::atomic<bool>> destroyed;
};

// Handlers and queued actions write these by reference, so the object has to outlive every drain
// that can run them.
struct Counters {
    std::atomic<int> events{0};
    std::atomic<int> afterDestroy{0};
    std::atomic<int> requeued{0};
};

template <class Ad>
void Watch(Ad& ad, const std::shared_ptr<std::atomic<bool>>& destroyed, Counters& counters, AdsSdk& ads) {
    auto seen = [destroyed, &counters] {
        ++counters.events;
        if (*destroyed) ++counters.afterDestroy;
    };
    ad.OnLoaded(seen);
    ad.OnLoadFailed([seen](const AdFailure&) { seen(); });
    ad.OnOpened(seen);
    ad.OnPaid([seen](const PaidAmount&) { seen(); });
    // Enqueues from inside an event handler. requeued grows only when a drain runs that second
    // action, so it shows that work queued by handlers is not lost.
    ad.OnClosed([seen, &ads, &counters] {
        seen();
        ads.executor().Enqueue([&counters] { ++counters.requeued; });
    });
    // The discarded branch is not instantiated, so Ad types without this event still compile.
    if constexpr (!std::is_same_v<Ad, BannerView>) ad.OnShowFailed([seen](const AdFailure&) { seen(); });
    if constexpr (std::is_same_v<Ad, RewardedAd>) ad.OnRewardEarned([seen](const Reward&) { seen(); });
}

template <class Ad, class... Args>
void Replace(Slot<Ad>& slot, Counters& counters, AdsSdk& ads, Args&&... args) {
    if (slot.ad) {
        // The flag goes up only after Destroy() returns, so an event delivered during the call is
        // not counted as late.
        slot.ad->Destroy();
        *slot.destroyed = true;
    }
    slot.destroyed = std::make_shared<std::atomic<bool>>(false);
    // The new ad is constructed before the assignment deletes the old one, so for a moment both
    // exist.
    slot.ad = std::make_unique<Ad>(ads, std::forward<Args>(args)...);
    // Handlers are attached before Load(), so even an immediate result finds them in place.
    Watch(*slot.ad, slot.destroyed, counters, ads);
    slot.ad->Load(LoadOptions{});
}
}  // namespace

TEST(SdkSoak, RandomisedTrafficNeverReachesDestroyedAdsNorLeaksBanners) {
    AdsSdkSettings settings;
    settings.seed = 2024;
    settings.fillRate = 0.7;
    settings.networkErrorRate = 0.1;
    settings.internalErrorRate = 0.05;
    settings.loadLatency = 0ms;
    settings.loadLatencyJitter = 2ms;
    settings.eventLatency = 0ms;
    settings.autoCloseAfter = 3ms;
    AdsSdk ads(settings);
    Counters counters;
    // A fixed seed repeats the same sequence of picks on each run; only the thread timing varies.
    std::mt19937 random(99);
    const std::string malformed = "not-a-unit-id";

    {
        // The inner scope ends the ads' lifetime before that of the SDK they were built on.
        Slot<BannerView> banners[2];
        Slot<InterstitialAd> interstitials[2];
        Slot<RewardedAd> rewarded;
        for (int step = 0; step < 30000; ++step) {
            int pick = static_cast<int>(random() % 10);
            const std::string& bannerId = random() % 20 == 0 ? malformed : ads.settings().testBannerUnitId;
            Slot<BannerView>& banner = banners[random() % 2];
            Slot<InterstitialAd>& interstitial = interstitials[random() % 2];
            switch (pick) {
                case 0: Replace(banner, counters, ads, bannerId, BannerSize::Banner(), AdPosition::Bottom); break;
                case 1: if (banner.ad) (random() % 2 ? banner.ad->Show() : banner.ad->Hide()); break;
                case 2: Replace(interstitial, counters, ads, ads.settings().testInterstitialUnitId); break;
                // No IsLoaded() check here, unlike the rewarded case, so Show() is also called on
                // ads that are still loading, failed or destroyed.
                case 3: if (interstitial.ad) interstitial.ad->Show(); break;
                case 4: Replace(rewarded, counters, ads, ads.settings().testRewardedUnitId); break;
                case 5: if (rewarded.ad && rewarded.ad->IsLoaded()) rewarded.ad->Show(); break;
                case 6: ads.CloseFullScreenAd(); break;
                case 7:
                    // The destroyed ad stays in its slot, so later steps may call Show() or
                    // Destroy() on it again.
                    if (interstitial.ad) {
                        interstitial.ad->Destroy();
                        *interstitial.destroyed = true;
                    }
                    break;
                case 8: if (banner.ad) ads.ClickBanner(banner.ad->id()); break;
                default: ads.executor().Drain(); break;
            }
            // 30000 / 25 gives 1200 pauses, at least 240 ms in total.
            if (step % 25 == 0) std::this_thread::sleep_for(200us);  // let the worker catch up now and then
        }
        for (auto& banner : banners) {
            if (!banner.ad) continue;
            banner.ad->Destroy();
            *banner.destroyed = true;
        }
        EXPECT_EQ(ads.LiveBannerViewCount(), 0);
        // Well beyond the 3 ms auto-close and 2 ms jitter. The final drain then runs what is still
        // queued while the slots and their flags exist.
        std::this_thread::sleep_for(20ms);
        ads.WaitUntilIdle();
        ads.executor().Drain();
    }
    // Guards against a vacuous pass: zero late events means little if hardly any events arrived.
    EXPECT_GT(counters.events, 1000);
    EXPECT_GT(counters.requeued, 0);
    EXPECT_EQ(counters.afterDestroy, 0);
}
