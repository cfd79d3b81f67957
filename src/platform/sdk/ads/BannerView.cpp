/*
 * Forwards the banner operations to the shared SDK core together with the handle's ad object. Only
 * the pixel getters compute something here, from the ad's own size and the core's density setting.
 */
#include "platform/sdk/ads/BannerView.h"

#include "platform/sdk/ads/AdsSdkCore.h"

BannerView::BannerView(AdsSdk& sdk, std::string adUnitId, BannerSize size, AdPosition position)
    : AdHandle(sdk, AdFormat::Banner, std::move(adUnitId), size, position) {}

void BannerView::Show() { core_->SetBannerVisible(ad_, true); }

void BannerView::Hide() { core_->SetBannerVisible(ad_, false); }

void BannerView::SetPosition(AdPosition position) { core_->SetBannerPosition(*ad_, position); }

// A height of 50 at a pixelDensity of 2.5 gives 125 pixels.
float BannerView::GetHeightInPixels() const {
    return static_cast<float>(ad_->size.height) * core_->settings().pixelDensity;
}

float BannerView::GetWidthInPixels() const {
    return static_cast<float>(ad_->size.width) * core_->settings().pixelDensity;
}
