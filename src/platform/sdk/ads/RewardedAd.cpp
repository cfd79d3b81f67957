/*
 * Adds the reward event to the full-screen behaviour; its handler is registered on the underlying
 * ad object.
 */
#include "platform/sdk/ads/RewardedAd.h"

#include "platform/sdk/ads/AdObject.h"

RewardedAd::RewardedAd(AdsSdk& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::OnRewardEarned(std::function<void(const Reward&)> handler) {
    ad_->Register(&AdObject::Handlers::earnedReward, std::move(handler));
}
