// Settings of the simulated ads SDK: how requests turn out, how long things take, and the sample
// unit identifiers of test mode. The app fills it from its command-line options; the defaults let
// the game run with every test ad filling.
//
// A valid load request ends, on the seeded generator, with a network error with probability
// networkErrorRate, an internal error with probability internalErrorRate, and otherwise fills
// with probability fillRate (no fill for the rest). A show of a loaded ad fails to show with
// probability showFailureRate. Rates outside 0..1 are clamped, with a warning.
//
// Like the real SDKs, and each off by default where it would change timings:
//   - the SDK reads the device's network itself (AdsSdk::WatchNetwork): a load asked for offline,
//     or under way when the network drops (checked every networkCheckInterval), fails with a
//     network error;
//   - pausesAppWhileOpen: an open full-screen ad sends the app to the background
//     (AdsSdk::HoldsAppInBackground), as on a phone;
//   - bannerRefreshInterval: every banner view loads anew that long after its last answer (a
//     failed one is thus retried), while it is visible;
//   - throttleFailures: that many failed loads of one unit within throttleWindow make its next
//     loads fail at once with a too-many-requests error until the window has passed;
//   - startup: initialisation may fail (the callback reports not ready) or never complete;
//   - reportOffThreadCalls: a call from a thread other than the one that made the SDK is logged at
//     error level, once.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct AdsSdkSettings {
    using Millis = std::chrono::milliseconds;
    enum class Startup { Ready, Fails, TimesOut };

    uint64_t seed = 1;
    double fillRate = 1.0;
    double networkErrorRate = 0.0;
    double internalErrorRate = 0.0;
    double showFailureRate = 0.0;

    Startup startup = Startup::Ready;
    Millis networkCheckInterval{100};
    bool pausesAppWhileOpen = false;
    Millis bannerRefreshInterval{0};  // zero: banners never refresh
    int throttleFailures = 0;         // zero: no throttling
    Millis throttleWindow = std::chrono::seconds(30);
    bool reportOffThreadCalls = true;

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
