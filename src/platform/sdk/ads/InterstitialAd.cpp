/*
 * Fixes the format to Interstitial; the behaviour comes from FullScreenAd.
 */
#include "platform/sdk/ads/InterstitialAd.h"

InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Interstitial, std::move(adUnitId)) {}
