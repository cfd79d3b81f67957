/*
 * Fixes the format to interstitial; the rest comes from FullScreenAd.
 */
#include "platform/sdk/InterstitialAd.h"

InterstitialAd::InterstitialAd(MobileAds& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Interstitial, std::move(adUnitId)) {}
