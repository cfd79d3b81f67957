/*
 * Forwards the public calls to one AdsSdkCore, which the constructor creates from the settings and
 * the clock. Nothing is cached here, so each query returns what the core reports at that moment.
 */
#include "platform/sdk/MobileAds.h"

#include "platform/sdk/AdsSdkCore.h"

MobileAds::MobileAds(AdsSdkSettings settings, std::shared_ptr<SdkClock> clock)
    : core_(std::make_shared<AdsSdkCore>(std::move(settings), std::move(clock))) {}

// Shuts the core down explicitly, because it is held by shared_ptr and another owner could keep it
// alive past this destructor.
MobileAds::~MobileAds() { core_->Shutdown(); }

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    core_->Initialize(std::move(onComplete));
}

MainThreadExecutor& MobileAds::executor() { return core_->executor(); }
const AdsSdkSettings& MobileAds::settings() const { return core_->settings(); }
SdkClock& MobileAds::clock() { return core_->clock(); }
bool MobileAds::CloseFullScreenAd() { return core_->CloseFullScreenAd(); }
bool MobileAds::IsFullScreenAdOpen() const { return core_->IsFullScreenAdOpen(); }
void MobileAds::ClickBanner(uint64_t bannerId) { core_->ClickBanner(bannerId); }
void MobileAds::Present(AdPresenter& presenter) const { core_->Present(presenter); }
int MobileAds::LiveBannerViewCount() const { return core_->LiveBannerViewCount(); }

// An absent latency is passed on as it is; no default is filled in here.
void MobileAds::ScriptNextLoad(LoadOutcome outcome, std::optional<std::chrono::milliseconds> latency) {
    core_->ScriptNextLoad(outcome, latency);
}

void MobileAds::ScriptNextEvent(AdEvent event, EventScript script) { core_->ScriptNextEvent(event, script); }
void MobileAds::WaitUntilIdle() { core_->WaitUntilIdle(); }
