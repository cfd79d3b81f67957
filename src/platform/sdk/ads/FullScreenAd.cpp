/*
 * Passes full-screen calls to the SDK core with the handle's ad object, which also holds the
 * failed-to-show handler.
 */
#include "platform/sdk/ads/FullScreenAd.h"

#include "platform/sdk/ads/AdsSdkCore.h"

// The base wants a size and an anchor; zero and Center are mere fillers here.
FullScreenAd::FullScreenAd(AdsSdk& sdk, AdFormat format, std::string adUnitId)
    : AdHandle(sdk, format, std::move(adUnitId), BannerSize{}, AdPosition::Center) {}

void FullScreenAd::OnShowFailed(std::function<void(const AdFailure&)> handler) {
    ad_->Register(&AdObject::Handlers::failedToShow, std::move(handler));
}

bool FullScreenAd::IsLoaded() const { return core_->IsLoaded(*ad_); }

bool FullScreenAd::IsShowing() const { return core_->IsShowing(*ad_); }

void FullScreenAd::Show() { core_->Show(ad_); }
