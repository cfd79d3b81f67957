/*
 * Drives the simulated ads SDK through loading, showing, closing and destroying ads, and checks
 * which events arrive, in what order, when and on which thread. The fixture holds a manual clock,
 * the SDK and a recorder; its helpers create an ad, attach the recorder, load the ad and move the
 * clock. Step waits for the worker after each move, so a test can read the results as soon as it
 * returns. Scripts change the outcome of a coming load or event and must be set before the call
 * they are meant for. One test runs on real time instead and waits in loops.
 */
#include "platform/sdk/ads/AdsSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "AdEventRecorder.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace {
AdsSdkSettings FixedLatencies() {
    AdsSdkSettings settings;
    settings.loadLatencyJitter = 0ms;  // every load takes exactly loadLatency (300 ms)
    return settings;
}
}  // namespace

// A simulated SDK on a manual clock: nothing happens until the test moves time.
class AdsSdkTest : public ::testing::Test {
protected:
    // Calling it again replaces the SDK made by SetUp. The new one shares whatever clock holds at
    // that moment, so a test that wants to count from zero must replace the clock first.
    void Start(AdsSdkSettings settings) { ads = std::make_unique<AdsSdk>(std::move(settings), clock); }
    void SetUp() override { Start(FixedLatencies()); }

    // Moves the clock in small steps, so events caused by earlier events arrive on time too.
    void Step(std::chrono::milliseconds total, std::chrono::milliseconds step = 10ms) {
        // The last step is cut to what is left: 25 ms in steps of 10 moves 10, 10 and 5. Waiting
        // after each move lets the worker schedule what follows before time goes on.
        for (auto done = 0ms; done < total; done += step) {
            clock->Advance(std::min(step, total - done));
            ads->WaitUntilIdle();
        }
    }
    // Moves the clock by 300 ms, which also counts for anything else under way. A script set
    // beforehand applies to this load, so the ad returned need not be loaded yet.
    std::unique_ptr<InterstitialAd> LoadedInterstitial(const std::string& name) {
        auto ad = std::make_unique<InterstitialAd>(*ads, ads->settings().testInterstitialUnitId);
        recorder.Attach(*ad, name);
        ad->Load(LoadOptions{});
        Step(300ms);
        return ad;
    }
    std::unique_ptr<RewardedAd> LoadedRewarded(const std::string& name) {
        auto ad = std::make_unique<RewardedAd>(*ads, ads->settings().testRewardedUnitId);
        recorder.Attach(*ad, name);
        ad->Load(LoadOptions{});
        Step(300ms);
        return ad;
    }

    // Made before SetUp runs and declared before the SDK, which is built on it.
    std::shared_ptr<SdkClock> clock = SdkClock::Manual();
    std::unique_ptr<AdsSdk> ads;
    AdEventRecorder recorder;
};

TEST_F(AdsSdkTest, EventsArriveOnTheWorkerThreadOnlyOnceTheirLatencyHasPassed) {
    InterstitialAd ad(*ads, ads->settings().testInterstitialUnitId);
    recorder.Attach(ad, "i");
    ad.Load(LoadOptions{});
    // The clock has not moved, so even an idle worker must have delivered nothing.
    ads->WaitUntilIdle();
    EXPECT_TRUE(recorder.Entries().empty());

    // Steps of 1 ms stop one short of the 300 ms latency, so the next one is exactly the moment of
    // arrival.
    Step(299ms, 1ms);
    EXPECT_TRUE(recorder.Entries().empty());
    EXPECT_FALSE(ad.IsLoaded());

    Step(1ms);
    ASSERT_EQ(recorder.Sequence(), Strings{"i:loaded"});
    EXPECT_NE(recorder.Entries()[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(ad.IsLoaded());
}

TEST(MobileAdsRealClock, HandlersNeverRunOnTheCallingThreadEvenWithoutLatency) {
    AdsSdkSettings settings;
    settings.initLatency = settings.loadLatency = settings.loadLatencyJitter = settings.eventLatency = 0ms;
    // Given no clock, the SDK runs on real time. With every latency at zero, an event could be
    // ready during the very call that causes it.
    AdsSdk ads(settings);
    AdEventRecorder recorder;
    std::atomic<bool> initialised{false};
    std::thread::id initThread;
    ads.Initialize([&](const StartupStatus& status) {
        // Written before the atomic flag, so a test that sees the flag set may read the thread id.
        initThread = std::this_thread::get_id();
        initialised = status.ready;
    });
    // The ads are declared after the recorder and so are destroyed before it, which keeps their
    // handlers from reaching a recorder that is gone.
    BannerView banner(ads, ads.settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    InterstitialAd interstitial(ads, ads.settings().testInterstitialUnitId);
    recorder.Attach(banner, "b");
    recorder.Attach(interstitial, "i");
    banner.Load(LoadOptions{});
    interstitial.Load(LoadOptions{});
    while (!interstitial.IsLoaded()) ads.WaitUntilIdle();
    interstitial.Show();
    // Closed straight after Show, with no wait for the opening event. The loop that follows waits
    // for the close and for two payments, one from the banner and one from the interstitial.
    ads.CloseFullScreenAd();
    while (recorder.Count("closed") == 0 || recorder.Count("paid") < 2) ads.WaitUntilIdle();

    EXPECT_TRUE(initialised);
    EXPECT_NE(initThread, std::this_thread::get_id());
    for (const auto& entry : recorder.Entries()) {
        EXPECT_NE(entry.thread, std::this_thread::get_id()) << entry.ad << ":" << entry.event;
    }
}

TEST_F(AdsSdkTest, InitialisationCompletesOnTheWorkerAndItsQueuedWorkRunsAtTheNextDrain) {
    std::atomic<bool> completed{false};
    std::thread::id callbackThread;
    bool continued = false;
    ads->Initialize([&](const StartupStatus&) {
        callbackThread = std::this_thread::get_id();
        // Queued from the worker but run by Drain on the test's thread, which is why continued can
        // be a plain bool.
        ads->executor().Enqueue([&] { continued = true; });
        completed = true;
    });
    // Stops 10 ms before the default initialisation time of 250 ms.
    Step(240ms);
    EXPECT_FALSE(completed);

    Step(10ms);
    EXPECT_TRUE(completed);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_FALSE(continued);
    ads->executor().Drain();
    EXPECT_TRUE(continued);
}

TEST_F(AdsSdkTest, OutcomesAndLatenciesFollowTheSeededSettings) {
    constexpr int kLoads = 2000;
    AdsSdkSettings settings;
    settings.fillRate = 0.6;
    settings.networkErrorRate = 0.1;
    settings.internalErrorRate = 0.05;
    settings.loadLatency = 300ms;
    settings.loadLatencyJitter = 100ms;

    // The outcome and its arrival time are compared together, so two runs are equal only if both
    // agree for every load.
    struct Result {
        std::string outcome;
        int64_t arrivedAtMs;
        bool operator==(const Result&) const = default;
    };
    // Each run gets a new clock and a new SDK, so arrival times count from zero and the runs can
    // be compared. Every load writes to its own slot, which makes the order of arrival
    // unimportant.
    auto run = [&](uint64_t seed) {
        clock = SdkClock::Manual();
        settings.seed = seed;
        Start(settings);
        std::mutex mutex;
        std::vector<Result> results(kLoads);
        std::vector<std::unique_ptr<InterstitialAd>> loads;
        for (int i = 0; i < kLoads; ++i) {
            auto ad = std::make_unique<InterstitialAd>(*ads, ads->settings().testInterstitialUnitId);
            // The index is captured by value because the loop has moved on by the time the handler
            // runs.
            ad->OnLoaded([&, i] {
                std::lock_guard lock(mutex);
                results[i] = {"fill", clock->Now().count()};
            });
            ad->OnLoadFailed([&, i](const AdFailure& error) {
                std::lock_guard lock(mutex);
                results[i] = {AdFailureCodeName(error.code()), clock->Now().count()};
            });
            ad->Load(LoadOptions{});
            loads.push_back(std::move(ad));
        }
        // 400 ms is the longest latency possible here, 300 plus 100 of jitter. Steps of 1 ms keep
        // the noted times exact to the millisecond.
        Step(400ms, 1ms);
        return results;
    };

    auto first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));

    std::map<std::string, int> counts;
    int64_t earliest = 1'000'000, latest = 0;
    for (const auto& result : first) {
        ++counts[result.outcome];
        earliest = std::min(earliest, result.arrivedAtMs);
        latest = std::max(latest, result.arrivedAtMs);
    }
    EXPECT_NEAR(counts["NetworkError"] / double(kLoads), 0.10, 0.03);
    EXPECT_NEAR(counts["InternalError"] / double(kLoads), 0.05, 0.02);
    // The two error rates come off first and leave 1 - 0.10 - 0.05 = 0.85 of the loads. The fill
    // rate applies to that rest: 0.6 x 0.85 = 0.51, or about 1020 of 2000 loads. The other 0.34
    // end as NoFill.
    EXPECT_NEAR(counts["fill"] / double(kLoads), 0.6 * 0.85, 0.03);
    EXPECT_NEAR(counts["NoFill"] / double(kLoads), 0.4 * 0.85, 0.03);
    // A load that got no answer would keep an empty outcome and leave this sum short.
    EXPECT_EQ(counts["fill"] + counts["NetworkError"] + counts["InternalError"] + counts["NoFill"], kLoads);
    EXPECT_GE(earliest, 300);
    EXPECT_LE(latest, 400);
    // Together with the next line this shows that the jitter reaches both ends of its range and
    // does not gather in the middle.
    EXPECT_LT(earliest, 310);
    EXPECT_GT(latest, 390);
}

TEST_F(AdsSdkTest, ScriptedLoadsEndAsScriptedAfterTheirLatency) {
    struct Case {
        LoadOutcome outcome;
        std::string event;
        // Not compared for the Fill case, which has no error to report.
        AdFailureCode error;
    };
    const Case cases[] = {
        {LoadOutcome::Fill, "loaded", AdFailureCode::InternalError},
        {LoadOutcome::NoFill, "failed to load", AdFailureCode::NoFill},
        {LoadOutcome::NetworkError, "failed to load", AdFailureCode::NetworkError},
        {LoadOutcome::InvalidRequest, "failed to load", AdFailureCode::InvalidRequest},
        {LoadOutcome::InternalError, "failed to load", AdFailureCode::InternalError},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        // The 50 ms here replace the usual 300 ms for this one load, hence the checks at 40 and 50
        // ms.
        ads->ScriptNextLoad(c.outcome, 50ms);
        BannerView banner(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
        recorder.Attach(banner, "b");
        banner.Load(LoadOptions{});
        Step(40ms);
        EXPECT_TRUE(recorder.Entries().empty());
        Step(10ms);
        // Only the first entry is examined, because a visible banner that loads may report its
        // payment as well.
        auto entries = recorder.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].event, c.event);
        if (c.event != "loaded") {
            EXPECT_EQ(entries[0].error, c.error) << entries[0].errorText;
        }
    }
}

TEST_F(AdsSdkTest, MalformedUnitIdsFailAsInvalidRequestsWithoutUsingAScript) {
    // There is one script for seven loads. It must still be there for the well-formed load at the
    // end, which shows that refused ids do not use it up.
    ads->ScriptNextLoad(LoadOutcome::NoFill);
    // Near misses count as malformed too: a leading space, a letter among the digits or a line
    // break at the end.
    const std::string malformed[] = {"", "banner", "sim-unit/123/456", " sim-unit/0000000000000000/1000000001",
                                     "sim-unit/0000000000000000/100000000x", "sim-unit/0000000000000000/1000000001\n"};
    std::vector<std::unique_ptr<InterstitialAd>> all;
    for (const auto& id : malformed) {
        all.push_back(std::make_unique<InterstitialAd>(*ads, id));
        recorder.Attach(*all.back(), "bad");
        all.back()->Load(LoadOptions{});
    }
    all.push_back(std::make_unique<InterstitialAd>(*ads, ads->settings().testInterstitialUnitId));
    recorder.Attach(*all.back(), "good");
    all.back()->Load(LoadOptions{});
    Step(500ms);

    auto entries = recorder.Entries();
    // One answer per ad: six refused and one scripted, seven in all.
    ASSERT_EQ(entries.size(), std::size(malformed) + 1);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.event, "failed to load");
        if (entry.ad == "bad") {
            EXPECT_EQ(entry.error, AdFailureCode::InvalidRequest);
            EXPECT_NE(entry.errorText.find("unit identifier"), std::string::npos) << entry.errorText;
            EXPECT_NE(entry.errorText.find("InvalidRequest"), std::string::npos) << entry.errorText;
        } else {
            EXPECT_EQ(entry.error, AdFailureCode::NoFill);
        }
    }
}

TEST_F(AdsSdkTest, ScriptedEventArrivesTwice) {
    // The first value is how many times the event is delivered. The script is set before the load
    // whose event it changes.
    ads->ScriptNextEvent(AdEvent::Loaded, EventScript{2});
    auto ad = LoadedInterstitial("i");
    EXPECT_EQ(recorder.Sequence(), (Strings{"i:loaded", "i:loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsSdkTest, LateEventReachesAReplacedAdThatStillLivesAfterItsReplacement) {
    // Delivers the event once, but 1000 ms late: the load ends at 300 ms and its event arrives at
    // 1300 ms.
    ads->ScriptNextEvent(AdEvent::Loaded, EventScript{1, 1000ms});
    auto old = std::make_unique<RewardedAd>(*ads, ads->settings().testRewardedUnitId);
    recorder.Attach(*old, "old");
    old->Load(LoadOptions{});
    // Loads while the old ad's event is held back. The old ad stays alive in its own variable, so
    // it can still receive that event.
    auto replacement = LoadedRewarded("new");
    EXPECT_EQ(recorder.Sequence(), Strings{"new:loaded"});

    Step(1000ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"new:loaded", "old:loaded"}));
}

TEST_F(AdsSdkTest, LateEventNeverReachesADestroyedAd) {
    ads->ScriptNextEvent(AdEvent::Loaded, EventScript{1, 1000ms});
    auto ad = std::make_unique<InterstitialAd>(*ads, ads->settings().testInterstitialUnitId);
    recorder.Attach(*ad, "old");
    ad->Load(LoadOptions{});
    // Destroyed while its load is under way. The steps below run to 1800 ms, past the 1300 ms at
    // which the delayed event would have been due.
    ad->Destroy();
    ad = LoadedInterstitial("new");
    Step(1500ms);
    EXPECT_EQ(recorder.Sequence(), Strings{"new:loaded"});
}

TEST_F(AdsSdkTest, RewardHeldBackByAScriptArrivesAfterClose) {
    auto ad = LoadedRewarded("r");
    // Set before Show so that it is waiting when the reward comes up. Holding the reward back for
    // 500 ms lets the close overtake it.
    ads->ScriptNextEvent(AdEvent::RewardEarned, EventScript{1, 500ms});
    ad->Show();
    Step(50ms);
    ads->CloseFullScreenAd();
    Step(600ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"r:loaded", "r:opening", "r:paid", "r:closed", "r:reward"}));
}

TEST_F(AdsSdkTest, FullScreenAdShowsOnceAndIsOpenUntilThePlayerClosesIt) {
    auto ad = LoadedInterstitial("i");
    recorder.Clear();
    ad->Show();
    // The state changes inside Show, before the clock moves, while the opening event still has to
    // wait for the step below.
    EXPECT_TRUE(ads->IsFullScreenAdOpen());
    EXPECT_FALSE(ad->IsLoaded());
    Step(50ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"i:opening", "i:paid"}));

    // A second Show while the ad is open is refused as already shown, and the open ad stays open.
    ad->Show();
    Step(50ms);
    ASSERT_EQ(recorder.Sequence().back(), "i:failed to show");
    EXPECT_EQ(recorder.Entries().back().error, AdFailureCode::AdAlreadyShown);

    EXPECT_TRUE(ads->CloseFullScreenAd());
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    // With nothing open the call returns false and adds no second closed event, as the count below
    // confirms.
    EXPECT_FALSE(ads->CloseFullScreenAd());
    Step(50ms);
    EXPECT_EQ(recorder.Sequence().back(), "i:closed");
    EXPECT_EQ(recorder.Count("closed"), 1);

    ad->Show();  // shown and closed: still one-shot
    Step(50ms);
    EXPECT_EQ(recorder.Entries().back().error, AdFailureCode::AdAlreadyShown);
}

TEST_F(AdsSdkTest, ShowBeforeLoadingFailsToShowAndTheAdShowsOnceLoaded) {
    InterstitialAd ad(*ads, ads->settings().testInterstitialUnitId);
    recorder.Attach(ad, "i");
    ad.Show();  // never loaded
    ad.Load(LoadOptions{});
    ad.Show();  // still loading
    // Long enough for both refusals to arrive but short of the load's 300 ms, so no loaded event
    // is among them.
    Step(50ms);
    auto entries = recorder.Entries();
    ASSERT_EQ(recorder.Sequence(), (Strings{"i:failed to show", "i:failed to show"}));
    EXPECT_EQ(entries[0].error, AdFailureCode::AdNotReady);
    EXPECT_FALSE(ads->IsFullScreenAdOpen());

    // Completes the 300 ms since Load. The two early calls to Show have not spoiled the load or
    // used up the ad.
    Step(250ms);
    ad.Show();
    Step(50ms);
    EXPECT_EQ(recorder.Sequence().back(), "i:paid");
    EXPECT_TRUE(ads->IsFullScreenAdOpen());
}

TEST_F(AdsSdkTest, ShowOverAnotherOpenFullScreenAdFailsToShow) {
    auto interstitial = LoadedInterstitial("i");
    auto rewarded = LoadedRewarded("r");
    interstitial->Show();
    // No step is needed between the two calls, because the first ad counts as open as soon as its
    // Show returns.
    rewarded->Show();
    Step(50ms);
    auto entries = recorder.Entries();
    ASSERT_EQ(entries.back().event, "failed to show");
    EXPECT_EQ(entries.back().ad, "r");
    EXPECT_EQ(entries.back().error, AdFailureCode::AnotherAdShowing);
    EXPECT_TRUE(rewarded->IsLoaded());  // it may still be shown later
}

TEST_F(AdsSdkTest, RewardedAdEarnsItsRewardBeforeItCloses) {
    auto ad = LoadedRewarded("r");
    ad->Show();
    Step(50ms);
    ads->CloseFullScreenAd();
    Step(50ms);
    // Without a script the reward comes before the close, the reverse of the order in the test
    // that holds it back.
    EXPECT_EQ(recorder.Sequence(), (Strings{"r:loaded", "r:opening", "r:paid", "r:reward", "r:closed"}));
}

TEST_F(AdsSdkTest, FullScreenAdNobodyClosesClosesItselfAfterTheAutoCloseDelay) {
    auto ad = LoadedRewarded("r");
    ad->Show();
    // Nobody calls CloseFullScreenAd here. The ad is still open at 1990 ms and gone by 2040 ms,
    // and its reward is given once all the same.
    Step(1990ms);
    EXPECT_TRUE(ads->IsFullScreenAdOpen());
    Step(50ms);
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    EXPECT_EQ(recorder.Sequence().back(), "r:closed");
    EXPECT_EQ(recorder.Count("reward"), 1);
}

TEST_F(AdsSdkTest, LoadedAdExpiresSixtyMinutesAfterLoading) {
    auto ad = LoadedInterstitial("i");
    // The helper returned at the moment of loading, so the hour is counted from here. The clock
    // jumps straight to the edge: one millisecond before it the ad is still good, and at exactly
    // 60 minutes it is not.
    clock->Advance(60min - 1ms);
    EXPECT_TRUE(ad->IsLoaded());
    clock->Advance(1ms);
    EXPECT_FALSE(ad->IsLoaded());

    // Showing an expired ad reports its own error code and opens nothing.
    ad->Show();
    Step(50ms);
    EXPECT_EQ(recorder.Entries().back().error, AdFailureCode::AdExpired);
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
}

TEST_F(AdsSdkTest, LiveBannerViewsAreCountedUntilDestroyed) {
    auto top = std::make_unique<BannerView>(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    auto native = std::make_unique<BannerView>(*ads, ads->settings().testBannerUnitId, BannerSize::MediumRectangle(),
                                               AdPosition::BottomLeft);
    InterstitialAd notABanner(*ads, ads->settings().testInterstitialUnitId);
    EXPECT_EQ(ads->LiveBannerViewCount(), 2);
    top->Destroy();
    // A second Destroy must do nothing, or the view would be taken off the count twice.
    top->Destroy();
    EXPECT_EQ(ads->LiveBannerViewCount(), 1);
    // Deleting the object without calling Destroy takes it off the count as well.
    native.reset();
    EXPECT_EQ(ads->LiveBannerViewCount(), 0);
}

TEST_F(AdsSdkTest, BannerSizeInPixelsFollowsThePixelDensity) {
    AdsSdkSettings settings = FixedLatencies();
    // Sizes are multiplied by the density: a 320 x 50 strip becomes 640 x 100 pixels, and a 300 x
    // 250 rectangle 600 x 500.
    settings.pixelDensity = 2.0f;
    Start(settings);
    BannerView strip(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    BannerView rectangle(*ads, ads->settings().testBannerUnitId, BannerSize::MediumRectangle(), AdPosition::Top);
    EXPECT_EQ(strip.GetWidthInPixels(), 640.0f);
    EXPECT_EQ(strip.GetHeightInPixels(), 100.0f);
    EXPECT_EQ(rectangle.GetWidthInPixels(), 600.0f);
    EXPECT_EQ(rectangle.GetHeightInPixels(), 500.0f);
}

namespace {
// Turns each drawing call into a line of text, so one comparison covers what was drawn, where, how
// large and in what order. Positions appear as the number of their enum value, and sizes are cut
// to whole pixels.
struct RecordingPresenter : AdPresenter {
    std::vector<std::string> drawn;
    void DrawBanner(uint64_t, AdPosition position, float width, float height, std::string_view) override {
        drawn.push_back("banner " + std::to_string(static_cast<int>(position)) + " " +
                        std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)));
    }
    void DrawFullScreenAd(AdFormat format, std::string_view) override {
        drawn.push_back(std::string("full screen ") + AdFormatName(format));
    }
};
}  // namespace

TEST_F(AdsSdkTest, PresentShowsVisibleLoadedBannersAndTheOpenFullScreenAd) {
    const std::string& id = ads->settings().testBannerUnitId;
    BannerView shown(*ads, id, BannerSize::Banner(), AdPosition::Top);
    BannerView hidden(*ads, id, BannerSize::MediumRectangle(), AdPosition::BottomLeft);
    BannerView failed(*ads, id, BannerSize::Banner(), AdPosition::Bottom);
    shown.Load(LoadOptions{});
    hidden.Load(LoadOptions{});
    hidden.Hide();
    // The script is taken by the next call to Load, so the two banners already loading are not
    // affected.
    ads->ScriptNextLoad(LoadOutcome::NoFill);
    failed.Load(LoadOptions{});
    // Its 300 ms also bring the banner loads to their end, so no separate step is needed.
    auto interstitial = LoadedInterstitial("i");
    // Moved after loading, to show that Present uses the position of the moment and not the one
    // given at construction.
    shown.SetPosition(AdPosition::BottomRight);
    interstitial->Show();

    RecordingPresenter presenter;
    ads->Present(presenter);
    // The hidden and the failed banner are missing, and the full screen ad comes after the banner.
    EXPECT_EQ(presenter.drawn, (Strings{"banner 5 320x50", "full screen interstitial"}));
}

TEST_F(AdsSdkTest, BannerPaysOnItsFirstVisibleMomentAfterEachLoad) {
    BannerView visible(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    BannerView hidden(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    recorder.Attach(visible, "v");
    recorder.Attach(hidden, "h");
    // Hidden before it loads, so its loaded event arrives without a payment until it is first
    // shown.
    hidden.Hide();
    visible.Load(LoadOptions{});
    hidden.Load(LoadOptions{});
    Step(400ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"v:loaded", "h:loaded", "v:paid"}));

    recorder.Clear();
    hidden.Show();
    // Hiding and showing it again must not bring a second payment for the same load.
    hidden.Hide();
    hidden.Show();
    Step(50ms);
    EXPECT_EQ(recorder.Sequence(), Strings{"h:paid"});
}

TEST_F(AdsSdkTest, ClickingALoadedBannerReportsOpeningAndLaterClosed) {
    BannerView banner(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    recorder.Attach(banner, "b");
    ads->ClickBanner(banner.id());  // not loaded: nothing to click
    banner.Load(LoadOptions{});
    // Covers the 300 ms load and the payment after it, so that Clear leaves only what the click
    // causes.
    Step(400ms);
    recorder.Clear();
    ads->ClickBanner(banner.id());
    Step(100ms);
    EXPECT_EQ(recorder.Sequence(), Strings{"b:opening"});
    // No call closes what the click opened; the closed event comes by itself as time passes.
    Step(2000ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"b:opening", "b:closed"}));
}

TEST_F(AdsSdkTest, DestroyWaitsForARunningHandlerAndNoHandlerRunsAfterIt) {
    // Three deliveries are asked for, so there are still some to come when the ad is destroyed
    // during the first.
    ads->ScriptNextEvent(AdEvent::Loaded, EventScript{3});
    auto ad = std::make_unique<InterstitialAd>(*ads, ads->settings().testInterstitialUnitId);
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    ad->OnLoaded([&] {
        running = true;
        // Only the first call blocks. Setting the promise a second time would throw.
        if (++calls == 1) {
            entered.set_value();
            released.wait();
        }
        running = false;
    });
    ad->Load(LoadOptions{});
    // Step cannot be used here: it waits for an idle worker, and the worker is about to be held
    // inside the handler.
    clock->Advance(300ms);
    entered.get_future().wait();

    int callsWhenDestroyed = 0;
    // Starts as true so that the check at the end passes only if the task below has really written
    // it.
    bool runningWhenDestroyed = true;
    // Destroy is expected to block, so it runs on a thread of its own while this one stays free to
    // release the handler.
    auto destroyed = std::async(std::launch::async, [&] {
        ad->Destroy();
        runningWhenDestroyed = running;
        callsWhenDestroyed = calls;
    });
    // These 50 ms are real time, not the manual clock's. The timeout shows that Destroy is still
    // waiting for the handler.
    EXPECT_EQ(destroyed.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    // After this wait the plain variables written by the other thread may be read here.
    destroyed.wait();
    ads->WaitUntilIdle();
    EXPECT_FALSE(runningWhenDestroyed);
    // The count must not have grown since Destroy returned, although more deliveries had been
    // scripted.
    EXPECT_EQ(calls, callsWhenDestroyed);
}

TEST_F(AdsSdkTest, HandlerMayDestroyItsOwnAd) {
    auto banner = std::make_unique<BannerView>(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    recorder.Attach(*banner, "b");
    // Here Destroy runs inside the handler it would otherwise wait for. It must return all the
    // same, and the ad must be gone before its first payment.
    banner->OnLoaded([&] { banner->Destroy(); });
    banner->Load(LoadOptions{});
    Step(400ms);
    EXPECT_EQ(ads->LiveBannerViewCount(), 0);
    EXPECT_EQ(recorder.Count("paid"), 0);
}

TEST_F(AdsSdkTest, AdObjectsMayOutliveTheSdk) {
    auto banner = std::make_unique<BannerView>(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    auto rewarded = std::make_unique<RewardedAd>(*ads, ads->settings().testRewardedUnitId);
    banner->Load(LoadOptions{});
    // The SDK goes away with the banner's load under way. Calls on the ads and their destructors
    // must then still work, with nothing ever loaded.
    ads.reset();
    banner->Hide();
    rewarded->Load(LoadOptions{});
    rewarded->Show();
    EXPECT_FALSE(rewarded->IsLoaded());
    banner.reset();
    rewarded.reset();
}

// ---- closer to the real SDKs ----

TEST_F(AdsSdkTest, TheSdkReadsTheNetworkItselfAndALoadUnderWayWhenItDropsFailsWithANetworkError) {
    // Atomic because the SDK may ask from a thread other than the one that changes it.
    std::atomic<bool> online{true};
    ads->WatchNetwork([&] { return online.load(); });
    InterstitialAd during(*ads, ads->settings().testInterstitialUnitId);
    recorder.Attach(during, "during");
    during.Load(LoadOptions{});
    Step(100ms);
    online = false;
    // Only 250 ms have passed since Load, so this failure cannot be the answer due at 300 ms.
    Step(150ms);  // the next network check finds it down
    ASSERT_EQ(recorder.Sequence(), Strings{"during:failed to load"});
    EXPECT_EQ(recorder.Entries()[0].error, AdFailureCode::NetworkError);
    Step(500ms);  // the request's own answer never comes
    EXPECT_EQ(recorder.Count("loaded"), 0);
    EXPECT_FALSE(during.IsLoaded());

    InterstitialAd offline(*ads, ads->settings().testInterstitialUnitId);
    recorder.Attach(offline, "offline");
    offline.Load(LoadOptions{});
    // Offline, the load fails within 50 ms instead of taking its usual latency.
    Step(50ms);
    EXPECT_EQ(recorder.Sequence().back(), "offline:failed to load");
    online = true;
    // The same ad object can be loaded again after a failure.
    offline.Load(LoadOptions{});
    Step(400ms);
    EXPECT_TRUE(offline.IsLoaded());
}

TEST_F(AdsSdkTest, WithPausingOnAnOpenFullScreenAdHoldsTheAppInTheBackgroundUntilItCloses) {
    AdsSdkSettings settings = FixedLatencies();
    settings.pausesAppWhileOpen = true;
    Start(settings);
    auto ad = LoadedRewarded("r");
    EXPECT_FALSE(ads->HoldsAppInBackground());
    ad->Show();
    // Holds as soon as Show returns, and ends as soon as the ad is closed, with no step in
    // between.
    EXPECT_TRUE(ads->HoldsAppInBackground());
    ads->CloseFullScreenAd();
    EXPECT_FALSE(ads->HoldsAppInBackground());

    Start(FixedLatencies());  // off by default
    auto other = LoadedRewarded("o");
    other->Show();
    EXPECT_TRUE(ads->IsFullScreenAdOpen());
    EXPECT_FALSE(ads->HoldsAppInBackground());
}

TEST_F(AdsSdkTest, VisibleBannersRefreshOnTheSdksTimerAndAFailedOneIsRetried) {
    AdsSdkSettings settings = FixedLatencies();
    settings.bannerRefreshInterval = 10s;
    Start(settings);
    BannerView banner(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    recorder.Attach(banner, "b");
    ads->ScriptNextLoad(LoadOutcome::NoFill);
    banner.Load(LoadOptions{});
    Step(400ms);
    EXPECT_EQ(recorder.Sequence(), Strings{"b:failed to load"});
    // Ends at 10.9 s: the load failed at 0.3 s, the refresh starts at 10.3 s and its ad is there
    // at 10.6 s.
    Step(10500ms, 100ms);  // retried by the refresh 10 s after the failure
    EXPECT_EQ(recorder.Sequence(), (Strings{"b:failed to load", "b:loaded", "b:paid"}));
    Step(10200ms, 100ms);  // a new ad, with its own impression
    EXPECT_EQ(recorder.Count("loaded"), 2);
    EXPECT_EQ(recorder.Count("paid"), 2);

    banner.Hide();  // hidden banners wait
    // Three whole intervals pass without a load, because the timer does not refresh a hidden
    // banner.
    Step(30s, 100ms);
    EXPECT_EQ(recorder.Count("loaded"), 2);
    banner.Show();
    // Leaves room for one 10 s interval and the load after it, but not for two.
    Step(11s, 100ms);
    EXPECT_EQ(recorder.Count("loaded"), 3);
}

TEST_F(AdsSdkTest, RepeatedFailedLoadsOfOneUnitAreThrottledWithTooManyRequests) {
    AdsSdkSettings settings = FixedLatencies();
    settings.throttleFailures = 2;
    settings.throttleWindow = 10s;
    Start(settings);
    InterstitialAd ad(*ads, ads->settings().testInterstitialUnitId);
    RewardedAd other(*ads, ads->settings().testRewardedUnitId);
    recorder.Attach(ad, "i");
    recorder.Attach(other, "r");
    // Two failures reach the limit set above. Each one needs its own script, set just before its
    // load.
    for (int i = 0; i < 2; ++i) {
        ads->ScriptNextLoad(LoadOutcome::NoFill);
        ad.Load(LoadOptions{});
        Step(400ms);
    }
    ad.Load(LoadOptions{});  // throttled: at once, without using the script below
    // Set after the refused load, and so left for the other unit's load further down.
    ads->ScriptNextLoad(LoadOutcome::Fill);
    Step(50ms);
    ASSERT_EQ(recorder.Sequence().back(), "i:failed to load");
    EXPECT_EQ(recorder.Entries().back().error, AdFailureCode::TooManyRequests);
    EXPECT_NE(recorder.Entries().back().errorText.find("Too many requests"), std::string::npos);
    other.Load(LoadOptions{});  // another unit is not throttled
    Step(400ms);
    EXPECT_TRUE(other.IsLoaded());

    // The second failure came at 0.7 s and this step ends at 11.25 s, so it lies outside the 10 s
    // window.
    Step(10s, 100ms);  // the window has passed
    ad.Load(LoadOptions{});
    Step(400ms);
    EXPECT_TRUE(ad.IsLoaded());
}

// One way for the initialisation to end: how often the callback must run and what it must report.
// When it times out the callback does not run at all, so ready keeps its starting value of false.
struct StartupCase {
    const char* name;
    AdsSdkSettings::Startup startup;
    int callbacks;
    bool ready;
};

// Adds a parameter to the fixture without turning the other tests of AdsSdkTest into parameterised
// ones.
class AdsSdkStartupTest : public AdsSdkTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(AdsSdkStartupTest, InitialisationEndsAsSet) {
    AdsSdkSettings settings = FixedLatencies();
    settings.startup = GetParam().startup;
    Start(settings);
    std::atomic<int> callbacks{0};
    std::atomic<bool> ready{false};
    ads->Initialize([&](const StartupStatus& status) {
        ready = status.ready;
        ++callbacks;
    });
    // Far longer than the 250 ms of a normal start, so a callback that is merely late would still
    // be counted.
    Step(10s, 100ms);
    EXPECT_EQ(callbacks, GetParam().callbacks);
    EXPECT_EQ(ready, GetParam().ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsSdkStartupTest,
                         ::testing::Values(StartupCase{"Ready", AdsSdkSettings::Startup::Ready, 1, true},
                                           StartupCase{"Fails", AdsSdkSettings::Startup::Fails, 1, false},
                                           StartupCase{"TimesOut", AdsSdkSettings::Startup::TimesOut, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSdkTest, ShowFailuresFollowTheirOwnRate) {
    AdsSdkSettings settings = FixedLatencies();
    // A rate of 1 makes each attempt to show fail, so the result does not depend on chance.
    settings.showFailureRate = 1;
    Start(settings);
    auto ad = LoadedInterstitial("i");
    recorder.Clear();
    ad->Show();
    // A failed show opens nothing, even for a moment.
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    Step(50ms);
    ASSERT_EQ(recorder.Sequence(), Strings{"i:failed to show"});
    EXPECT_EQ(recorder.Entries()[0].error, AdFailureCode::InternalError);
    EXPECT_TRUE(ad->IsLoaded());  // it may still be shown later
}

TEST_F(AdsSdkTest, ACallFromAnotherThreadIsLoggedAtErrorLevelOnce) {
    LogCapture log;
    InterstitialAd ad(*ads, ads->settings().testInterstitialUnitId);
    // Both calls come from the same foreign thread, and only the first is logged. The join makes
    // sure both are done before the log is read.
    std::thread([&] {
        ad.Load(LoadOptions{});
        ad.Load(LoadOptions{});
    }).join();
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Ads SDK: Load was called from a thread other than the main thread", LogLevel::Error));
    Step(400ms);
    EXPECT_TRUE(ad.IsLoaded());  // reported, and still served

    AdsSdkSettings quiet = FixedLatencies();
    quiet.reportOffThreadCalls = false;
    Start(quiet);
    InterstitialAd other(*ads, ads->settings().testInterstitialUnitId);
    std::thread([&] { other.Load(LoadOptions{}); }).join();
    // Still the one entry from the first SDK: with the setting off, the new one adds none.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}
