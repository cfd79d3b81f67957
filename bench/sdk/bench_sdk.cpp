// Cost of the ads SDK calls the game makes on the main thread, with the worker delivering events
// at the same time (real clock, no latency). Goal: every call well under 100 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"

namespace {
// Sets all three delays to zero in one chained assignment, so the worker has no set wait before it
// delivers. The other settings keep their defaults, among them the test unit ids that the
// benchmarks read back through ads.settings().
AdsSdkSettings Busy() {
    AdsSdkSettings settings;
    settings.loadLatency = settings.loadLatencyJitter = settings.eventLatency = std::chrono::milliseconds(0);
    return settings;
}

// Both overrides have empty bodies, so BM_PresentTwoBanners times what Present does itself and no
// drawing.
struct NullPresenter : AdPresenter {
    void DrawBanner(uint64_t, AdPosition, float, float, std::string_view) override {}
    void DrawFullScreenAd(AdFormat, std::string_view) override {}
};
}  // namespace

static void BM_BannerRequest(benchmark::State& state) {
    // Declared before the banner: locals are destroyed in reverse order, so the SDK outlives the
    // view that was built on it.
    AdsSdk ads(Busy());
    std::unique_ptr<BannerView> banner;
    for (auto _ : state) {
        // Destroying the previous banner is part of the timed work. Only the first iteration skips
        // it, so a typical one costs a destroy, a construction, five handlers and a load request.
        if (banner) banner->Destroy();
        banner = std::make_unique<BannerView>(ads, ads.settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
        banner->OnLoaded([] {});
        banner->OnLoadFailed([](const AdFailure&) {});
        banner->OnOpened([] {});
        banner->OnClosed([] {});
        banner->OnPaid([](const PaidAmount&) {});
        banner->Load(LoadOptions{});
    }
}
BENCHMARK(BM_BannerRequest);

static void BM_BannerShowHideMove(benchmark::State& state) {
    AdsSdk ads(Busy());
    BannerView banner(ads, ads.settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    banner.Load(LoadOptions{});
    // The load is requested once, outside the timing, and nothing waits for it, so early
    // iterations may run before it has finished.
    for (auto _ : state) {
        banner.Hide();
        banner.SetPosition(AdPosition::Bottom);
        banner.Show();
        benchmark::DoNotOptimize(banner.GetHeightInPixels());
    }
}
BENCHMARK(BM_BannerShowHideMove);

static void BM_InterstitialRequestAndLoadedTest(benchmark::State& state) {
    AdsSdk ads(Busy());
    std::unique_ptr<InterstitialAd> ad;
    for (auto _ : state) {
        if (ad) ad->Destroy();
        ad = std::make_unique<InterstitialAd>(ads, ads.settings().testInterstitialUnitId);
        // The handler holds ads by reference, which is valid because ads is declared before ad and
        // so outlives it. Nothing here shows the ad, so the loop pays for setting the handler.
        ad->OnClosed([&ads] { ads.executor().Enqueue([] {}); });
        ad->Load(LoadOptions{});
        // Asked straight after Load with no wait, so the answer may be either; only the cost of
        // asking matters.
        benchmark::DoNotOptimize(ad->IsLoaded());
    }
}
BENCHMARK(BM_InterstitialRequestAndLoadedTest);

static void BM_RewardedShowAndClose(benchmark::State& state) {
    AdsSdk ads(Busy());
    auto ad = std::make_unique<RewardedAd>(ads, ads.settings().testRewardedUnitId);
    ad->Load(LoadOptions{});
    while (!ad->IsLoaded()) ads.WaitUntilIdle();
    for (auto _ : state) {
        ad->Show();  // shown once; later iterations measure the failed-to-show path
        // Runs in every iteration, so its cost is in the result even when the show before it
        // failed.
        ads.CloseFullScreenAd();
    }
}
BENCHMARK(BM_RewardedShowAndClose);

static void BM_ExecutorQueueAndDrain(benchmark::State& state) {
    // A bare executor without an AdsSdk: one thread both queues and drains, one task at a time.
    MainThreadExecutor executor;
    int ran = 0;
    for (auto _ : state) {
        executor.Enqueue([&ran] { ++ran; });
        executor.Drain();
    }
    // Uses the counter after the loop, so the compiler can't discard the increments as unused.
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_ExecutorQueueAndDrain);

// Nothing is ever queued, which gives the fixed cost of a drain that finds no work.
static void BM_ExecutorDrainEmpty(benchmark::State& state) {
    MainThreadExecutor executor;
    for (auto _ : state) executor.Drain();
}
BENCHMARK(BM_ExecutorDrainEmpty);

static void BM_PresentTwoBanners(benchmark::State& state) {
    AdsSdk ads(Busy());
    BannerView banner(ads, ads.settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Top);
    BannerView native(ads, ads.settings().testBannerUnitId, BannerSize::MediumRectangle(), AdPosition::BottomLeft);
    banner.Load(LoadOptions{});
    native.Load(LoadOptions{});
    // Lets the work of both loads finish before timing starts, so the loop measures presenting and
    // not loading.
    ads.WaitUntilIdle();
    NullPresenter presenter;
    for (auto _ : state) ads.Present(presenter);
}
BENCHMARK(BM_PresentTwoBanners);

BENCHMARK_MAIN();
