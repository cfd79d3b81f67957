// A banner view of the ads SDK: a strip (AdSize::Banner, 320 x 50) or a medium rectangle
// (AdSize::MediumRectangle, 300 x 250) anchored at an ad position. A view is visible from its
// creation and appears once it has loaded; Hide and Show switch it off and on, SetPosition moves it.
// A loaded view's first visible moment is its impression, reported by a paid event.
//
//   auto view = std::make_unique<BannerView>(ads, unitId, AdSize::Banner(), AdPosition::Top);
//   view->OnAdLoaded([&] { height = view->GetHeightInPixels(); });   // worker thread
//   view->OnAdFailedToLoad([](const AdError& e) { Log::Info("failed: " + e.ToString()); });
//   view->LoadAd(AdRequest{});
//   view->Hide();
//   view->Destroy();            // before replacing it; LiveBannerViewCount() drops by one
#pragma once

#include "platform/sdk/AdHandle.h"

class BannerView final : public AdHandle {
public:
    BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position);

    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // The view's size in screen pixels (its AdSize times the screen's pixel density).
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
};
