/*
 * Writes ad errors as text, giving both the number and the name of the code.
 */
#include "platform/sdk/AdError.h"

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InternalError: return "InternalError";
        case AdErrorCode::InvalidRequest: return "InvalidRequest";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdAlreadyShown: return "AdAlreadyShown";
        case AdErrorCode::AdNotReady: return "AdNotReady";
        case AdErrorCode::AnotherAdShowing: return "AnotherAdShowing";
        case AdErrorCode::AdExpired: return "AdExpired";
    }
    // Reached by a value that no case lists, so callers get text rather than a null pointer.
    return "Unknown";
}

// For NoFill the message is followed by the code's number and then "NoFill", in brackets.
std::string AdError::ToString() const {
    return message_ + " (code " + std::to_string(static_cast<int>(code_)) + ", " + AdErrorCodeName(code_) + ")";
}
