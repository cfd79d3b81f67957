/*
 * Maps words to enum values by exact, case-sensitive comparison, so "LAN" or an empty text gives
 * nullopt.
 */
#include "platform/os/NetworkReachability.h"

std::optional<NetworkReachability> ParseNetworkReachability(std::string_view text) {
    if (text == "none") return NetworkReachability::NotReachable;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

