/*
 * Checks identifiers and addresses as plain text before anything is opened. A store link is built
 * only from an identifier that passed its character test. A complete address runs through a chain
 * of tests instead, and the first one it fails supplies the reason for the refusal.
 */
#include "platform/os/LinkPolicy.h"

#include <algorithm>
#include <cctype>

namespace {
bool IsIdentifierChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; }

bool IsAccountChar(unsigned char c) { return IsIdentifierChar(c) || c == '+' || c == '-'; }

template <class Pred>
bool NonEmptyAll(std::string_view text, Pred pred) {
    // The empty check is needed because all_of is true for an empty range, and the cast because
    // std::isalnum is undefined for negative char values.
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return pred(static_cast<unsigned char>(c)); });
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
}  // namespace

// Lower case here lets RefusalReason compare against a lowercased scheme, so a setting of "HTTPS"
// still matches.
LinkPolicy::LinkPolicy(std::string storeScheme, std::string storeHost)
    : storeScheme_(Lowercase(storeScheme)), storeHost_(std::move(storeHost)) {}

bool LinkPolicy::IsValidPackageId(std::string_view packageId) { return NonEmptyAll(packageId, IsIdentifierChar); }

bool LinkPolicy::IsValidDeveloperAccount(std::string_view account) { return NonEmptyAll(account, IsAccountChar); }

// Nothing is escaped here, so callers must have checked the id first.
std::string LinkPolicy::StoreUrl(std::string_view path, std::string_view id) const {
    return storeScheme_ + "://" + storeHost_ + std::string(path) + "?id=" + std::string(id);
}

std::optional<std::string> LinkPolicy::StoreDetailsUrl(std::string_view packageId) const {
    if (!IsValidPackageId(packageId)) return std::nullopt;
    return StoreUrl("/store/apps/details", packageId);
}

std::optional<std::string> LinkPolicy::StoreDeveloperUrl(std::string_view account) const {
    if (!IsValidDeveloperAccount(account)) return std::nullopt;
    return StoreUrl("/store/apps/developer", account);
}

std::optional<std::string> LinkPolicy::RefusalReason(std::string_view address) const {
    if (address.empty()) return "the address is empty";
    bool control = std::any_of(address.begin(), address.end(), [](char c) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and count as a control
        // character.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    if (control) return "the address contains control characters";
    size_t separator = address.find("://");
    if (separator == std::string_view::npos || separator == 0 || separator + 3 == address.size()) {
        return "the address has no scheme://";
    }
    std::string scheme = Lowercase(address.substr(0, separator));
    if (scheme != "https" && scheme != "http" && scheme != storeScheme_) return "the scheme '" + scheme + "' is not allowed";
    return std::nullopt;
}
