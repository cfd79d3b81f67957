/*
 * Gives ad enums and failures a readable text for logs and messages. The names are string
 * literals, so callers may keep the pointers and must not free them.
 */
#include "platform/sdk/ads/AdsSdkTypes.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    // Reached when a value matches no case, such as one cast from an integer; callers build a
    // std::string from the result, which must not be null.
    return "unknown";
}

const char* AdFailureCodeName(AdFailureCode code) {
    switch (code) {
        case AdFailureCode::InternalError: return "InternalError";
        case AdFailureCode::InvalidRequest: return "InvalidRequest";
        case AdFailureCode::NetworkError: return "NetworkError";
        case AdFailureCode::NoFill: return "NoFill";
        case AdFailureCode::AdAlreadyShown: return "AdAlreadyShown";
        case AdFailureCode::AdNotReady: return "AdNotReady";
        case AdFailureCode::AnotherAdShowing: return "AnotherAdShowing";
        case AdFailureCode::AdExpired: return "AdExpired";
        case AdFailureCode::TooManyRequests: return "TooManyRequests";
    }
    return "Unknown";
}

std::string AdFailure::ToString() const {
    return message_ + " (code " + std::to_string(static_cast<int>(code_)) + ", " + AdFailureCodeName(code_) + ")";
}
