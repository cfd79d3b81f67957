// Settings of the simulated ads SDK: how requests turn out, how long things take, and the sample
// unit identifiers of test mode. The app fills it from its command-line options; the defaults let
// the game run with every test ad filling.
//
// A valid load request ends, on the seeded generator, with a network error with probability
// networkErrorRate, an internal error with probability internalErrorRate, and otherwise fills
// with probability fillRate (no fill for the rest). Rates outside 0..1 are clamped, with a warning.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct AdsSdkSettings {
    using Millis = std::chrono::milliseconds;

    uint64_t seed = 1;
    double fillRate = 1.0;
    double networkErrorRate = 0.0;
    double internalErrorRate = 0.0;

    Millis initLatency{250};
    Millis loadLatency{300};
    Millis loadLatencyJitter{200};  // each load takes loadLatency plus up to this much more
    Millis eventLatency{20};        // opening, closed, paid, reward and failed-to-show events
    // A full-screen ad nobody closes closes itself after this long; zero keeps it open until
    // AdsSdk::CloseFullScreenAd().
    Millis autoCloseAfter{2000};
    Millis adExpiry = std::chrono::minutes(60);

    float pixelDensity = 1.0f;  // screen pixels per density-independent pixel

    std::string testBannerUnitId = "sim-unit/0000000000000000/1000000001";
    std::string testInterstitialUnitId = "sim-unit/0000000000000000/1000000002";
    std::string testRewardedUnitId = "sim-unit/0000000000000000/1000000003";

    std::string rewardType = "coins";
    double rewardAmount = 10.0;
    std::string paidCurrencyCode = "USD";
    int64_t paidValueMicros = 2500;
};
