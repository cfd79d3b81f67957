// The ads SDK's small value types: ad formats and banner anchors and sizes, load requests and
// outcomes, the events an ad reports with their arguments (failures, rewards, paid amounts, the
// start-up status) and the scripts that make the next event misbehave.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// The three kinds of ad object the simulated ads SDK serves.
enum class AdFormat { Banner, Interstitial, Rewarded };

const char* AdFormatName(AdFormat format);

// Screen anchors of a banner view. The numbers are the ones scene data stores.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Size of a banner view in density-independent pixels, with the two predefined sizes the game uses.
struct BannerSize {
    int width = 0;
    int height = 0;

    static constexpr BannerSize Banner() { return {320, 50}; }
    static constexpr BannerSize MediumRectangle() { return {300, 250}; }
    constexpr bool operator==(const BannerSize&) const = default;
};

// An ad request as passed to Load. The game always sends a default request: no keywords,
// extras or mediation settings, so the simulated SDK needs no fields here.
struct LoadOptions {};

// What a load request ends with; drawn from AdsSdkSettings or scripted by tests.
enum class LoadOutcome { Fill, NoFill, NetworkError, InvalidRequest, InternalError };

// The events an ad object reports to its handlers; used to script hostile event sequences.
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, FailedToShow, Paid, RewardEarned };

inline constexpr size_t kAdEventCount = 7;

// How the next occurrence of one event kind misbehaves (AdsSdk::ScriptNextEvent).
// deliveries = 2 delivers it twice; extraDelay holds it back so that later events of the same ad,
// or a replacement ad, overtake it (a late loaded event, a reward after the closed event).
struct EventScript {
    int deliveries = 1;
    std::chrono::milliseconds extraDelay{0};
};

// Argument of the failed-to-load and failed-to-show events. ToString() is the readable text form
// the game appends to its log lines, e.g. "No ad is available for this request. (code 3, NoFill)".
enum class AdFailureCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyShown = 4,
    AdNotReady = 5,
    AnotherAdShowing = 6,
    AdExpired = 7,
    TooManyRequests = 8,
};

const char* AdFailureCodeName(AdFailureCode code);

class AdFailure {
public:
    AdFailure() = default;
    AdFailure(AdFailureCode code, std::string message) : code_(code), message_(std::move(message)) {}

    AdFailureCode code() const { return code_; }
    const std::string& message() const { return message_; }
    std::string ToString() const;

private:
    AdFailureCode code_ = AdFailureCode::InternalError;
    std::string message_;
};

// Argument of the user-earned-reward event of a rewarded ad.
struct Reward {
    std::string type;
    double amount = 0;
};

// Argument of a paid event: what an impression earned, in micros of the currency.
struct PaidAmount {
    std::string currencyCode;
    int64_t value = 0;
};

// Argument of the initialisation callback of AdsSdk::Initialize.
struct StartupStatus {
    bool ready = false;
    std::string description;
};
