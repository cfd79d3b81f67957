// A rewarded ad of the ads SDK (see FullScreenAd for its one-shot show rules). When the player
// closes it, the user-earned-reward event (AdsSdkSettings::rewardType and rewardAmount) comes
// before the closed event.
//
//   auto ad = std::make_unique<RewardedAd>(ads, ads.settings().testRewardedUnitId);
//   ad->OnRewardEarned([](const Reward& r) { Log::Info(std::to_string(r.amount)); });
//   ad->Load(LoadOptions{});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//   ad = std::make_unique<RewardedAd>(ads, unitId);   // the old one's handlers stop here
#pragma once

#include "platform/sdk/ads/AdsSdkTypes.h"
#include "platform/sdk/ads/FullScreenAd.h"

class RewardedAd final : public FullScreenAd {
public:
    RewardedAd(AdsSdk& sdk, std::string adUnitId);

    void OnRewardEarned(std::function<void(const Reward&)> handler);
};
