// A banner view of the ads SDK: a strip (BannerSize::Banner, 320 x 50) or a medium rectangle
// (BannerSize::MediumRectangle, 300 x 250) anchored at an ad position. A view is visible from its
// creation and appears once it has loaded; Hide and Show switch it off and on, SetPosition moves it.
// A loaded view's first visible moment is its impression, reported by a paid event.
//
//   auto view = std::make_unique<BannerView>(ads, unitId, BannerSize::Banner(), AdPosition::Top);
//   view->OnLoaded([&] { height = view->GetHeightInPixels(); });   // worker thread
//   view->OnLoadFailed([](const AdFailure& e) { Log::Info("failed: " + e.ToString()); });
//   view->Load(LoadOptions{});
//   view->Hide();
//   view->Destroy();            // before replacing it; LiveBannerViewCount() drops by one
#pragma once

#include "platform/sdk/ads/AdHandle.h"

class BannerView final : public AdHandle {
public:
    BannerView(AdsSdk& sdk, std::string adUnitId, BannerSize size, AdPosition position);

    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // The view's size in screen pixels (its BannerSize times the screen's pixel density).
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
};
