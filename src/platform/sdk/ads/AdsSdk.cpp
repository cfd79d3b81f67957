/*
 * Forwards the SDK's public interface to one AdsSdkCore, which ad handles share by copying core_
 * in AdHandle's constructor. Apart from HoldsAppInBackground the methods add no logic of their
 * own, so rules on state and threads belong in the core.
 */
#include "platform/sdk/ads/AdsSdk.h"

#include "platform/sdk/ads/AdsSdkCore.h"

AdsSdk::AdsSdk(AdsSdkSettings settings, std::shared_ptr<SdkClock> clock)
    : core_(std::make_shared<AdsSdkCore>(std::move(settings), std::move(clock))) {}

// Ad handles hold the core too, so it may live on after this object; Shutdown is therefore called
// here rather than left to the core's destruction.
AdsSdk::~AdsSdk() { core_->Shutdown(); }

void AdsSdk::Initialize(std::function<void(const StartupStatus&)> onComplete) {
    core_->Initialize(std::move(onComplete));
}

MainThreadExecutor& AdsSdk::executor() { return core_->executor(); }
const AdsSdkSettings& AdsSdk::settings() const { return core_->settings(); }
SdkClock& AdsSdk::clock() { return core_->clock(); }
bool AdsSdk::CloseFullScreenAd() { return core_->CloseFullScreenAd(); }
bool AdsSdk::IsFullScreenAdOpen() const { return core_->IsFullScreenAdOpen(); }
// Both conditions are needed: with pausesAppWhileOpen off, this is false even while an ad is open,
// and the core is not asked.
bool AdsSdk::HoldsAppInBackground() const { return settings().pausesAppWhileOpen && core_->IsFullScreenAdOpen(); }
void AdsSdk::SetPersonalisedAds(bool personalised) { core_->SetPersonalisedAds(personalised); }
bool AdsSdk::PersonalisedAds() const { return core_->PersonalisedAds(); }
void AdsSdk::WatchNetwork(std::function<bool()> reachable) { core_->WatchNetwork(std::move(reachable)); }
int AdsSdk::ShowCount(AdFormat format) const { return core_->ShowCount(format); }
int AdsSdk::CloseCount(AdFormat format) const { return core_->CloseCount(format); }
int AdsSdk::OpenAdsDestroyed() const { return core_->OpenAdsDestroyed(); }
void AdsSdk::ClickBanner(uint64_t bannerId) { core_->ClickBanner(bannerId); }
void AdsSdk::Present(AdPresenter& presenter) const { core_->Present(presenter); }
int AdsSdk::LiveBannerViewCount() const { return core_->LiveBannerViewCount(); }

void AdsSdk::ScriptNextLoad(LoadOutcome outcome, std::optional<std::chrono::milliseconds> latency) {
    core_->ScriptNextLoad(outcome, latency);
}

void AdsSdk::ScriptNextEvent(AdEvent event, EventScript script) { core_->ScriptNextEvent(event, script); }
void AdsSdk::ClearScripts() { core_->ClearScripts(); }
void AdsSdk::WaitUntilIdle() { core_->WaitUntilIdle(); }
