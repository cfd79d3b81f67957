// How the device can reach the internet, as the operating system reports it.
#pragma once

#include <optional>
#include <string_view>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// "none", "carrier" or "lan", the spellings of the command line; nullopt for anything else.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view text);
