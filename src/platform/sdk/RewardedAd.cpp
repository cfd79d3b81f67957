#include "platform/sdk/RewardedAd.h"

#include "platform/sdk/AdObject.h"

RewardedAd::RewardedAd(MobileAds& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::OnUserEarnedReward(std::function<void(const Reward&)> handler) {
    ad_->Register(&AdObject::Handlers::earnedReward, std::move(handler));
}
