// Which addresses the game may hand to the system, and how store links are built.
// Store links come from a package identifier (or developer account) checked first, with the
// store's scheme and host as settings:
//   details page   <scheme>://<host>/store/apps/details?id=<package>     package: [A-Za-z0-9_.]+
//   developer page <scheme>://<host>/store/apps/developer?id=<account>   account: [A-Za-z0-9_.+-]+
// An address that comes whole from scene data may be opened only with the scheme https, http or
// the store's own, followed by "://", and with no control characters anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class LinkPolicy {
public:
    LinkPolicy(std::string storeScheme, std::string storeHost);

    static bool IsValidPackageId(std::string_view packageId);
    static bool IsValidDeveloperAccount(std::string_view account);

    // nullopt when the identifier is not valid.
    std::optional<std::string> StoreDetailsUrl(std::string_view packageId) const;
    std::optional<std::string> StoreDeveloperUrl(std::string_view account) const;
    // Why `address` may not be opened, or nullopt when it may.
    std::optional<std::string> RefusalReason(std::string_view address) const;

private:
    std::string StoreUrl(std::string_view path, std::string_view id) const;

    std::string storeScheme_;
    std::string storeHost_;
};
