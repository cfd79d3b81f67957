/*
 * Fixes the format to rewarded and stores the reward handler, which AdObject::Dispatch calls with
 * the event's reward.
 */
#include "platform/sdk/RewardedAd.h"

#include "platform/sdk/AdObject.h"

RewardedAd::RewardedAd(AdsSdk& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::OnRewardEarned(std::function<void(const Reward&)> handler) {
    ad_->Register(&AdObject::Handlers::earnedReward, std::move(handler));
}
