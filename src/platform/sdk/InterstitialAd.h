// An interstitial ad of the ads SDK (see FullScreenAd for its one-shot show rules).
//
//   auto ad = std::make_unique<InterstitialAd>(ads, ads.settings().testInterstitialUnitId);
//   ad->OnAdClosed([&] { ads.executor().ExecuteInUpdate([&] { RequestAgain(); }); });
//   ad->LoadAd(AdRequest{});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//   ad->Destroy();              // before replacing it with a new one
#pragma once

#include "platform/sdk/FullScreenAd.h"

class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(MobileAds& sdk, std::string adUnitId);
};
