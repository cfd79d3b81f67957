/*
 * Puts requests to open an address through the same two steps: LinkPolicy checks or builds it,
 * then HandOver passes it to the backend's OpenWithSystem. A refusal is logged and returns before
 * the backend is called. The result false therefore means either a refusal or a backend that
 * declined.
 */
#include "platform/os/OsServices.h"

#include "platform/core/Log.h"

OsServices::OsServices(std::string storeScheme, std::string storeHost)
    : links_(std::move(storeScheme), std::move(storeHost)) {}

bool OsServices::OpenUrl(std::string_view address) {
    if (auto reason = links_.RefusalReason(address)) {
        Log::Warning("Refused to open an address: " + *reason);
        return false;
    }
    return HandOver(std::string(address));
}

bool OsServices::OpenStoreDetailsPage(std::string_view packageId) {
    auto url = links_.StoreDetailsUrl(packageId);
    if (!url) {
        Log::Warning("Refused to open a store page: '" + std::string(packageId) + "' is not a package identifier");
        return false;
    }
    return HandOver(*url);
}

bool OsServices::OpenStoreDeveloperPage(std::string_view account) {
    auto url = links_.StoreDeveloperUrl(account);
    if (!url) {
        Log::Warning("Refused to open a store page: '" + std::string(account) + "' is not a developer account");
        return false;
    }
    return HandOver(*url);
}

bool OsServices::HandOver(const std::string& address) {
    // Recording comes after the backend accepts, so opened_ holds no declined address.
    if (!OpenWithSystem(address)) return false;
    opened_.push_back(address);
    return true;
}
