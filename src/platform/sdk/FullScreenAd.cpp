/*
 * Adds to the common ad handle what full-screen ads need: a failed-to-show handler, and a loaded
 * check and a show that the core carries out.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/AdsSdkCore.h"

FullScreenAd::FullScreenAd(MobileAds& sdk, AdFormat format, std::string adUnitId)
    : AdHandle(sdk, format, std::move(adUnitId), AdSize{}, AdPosition::Center) {}

void FullScreenAd::OnAdFailedToShow(std::function<void(const AdError&)> handler) {
    ad_->Register(&AdObject::Handlers::failedToShow, std::move(handler));
}

bool FullScreenAd::IsLoaded() const { return core_->IsLoaded(*ad_); }

void FullScreenAd::Show() { core_->Show(ad_); }
