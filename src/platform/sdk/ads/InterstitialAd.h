// An interstitial ad of the ads SDK (see FullScreenAd for its one-shot show rules).
//
//   auto ad = std::make_unique<InterstitialAd>(ads, ads.settings().testInterstitialUnitId);
//   ad->OnClosed([&] { ads.executor().Enqueue([&] { RequestAgain(); }); });
//   ad->Load(LoadOptions{});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//   ad->Destroy();              // before replacing it with a new one
#pragma once

#include "platform/sdk/ads/FullScreenAd.h"

class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(AdsSdk& sdk, std::string adUnitId);
};
