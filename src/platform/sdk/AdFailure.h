// Argument of the failed-to-load and failed-to-show events. ToString() is the readable text form
// the game appends to its log lines, e.g. "No ad is available for this request. (code 3, NoFill)".
#pragma once

#include <string>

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
