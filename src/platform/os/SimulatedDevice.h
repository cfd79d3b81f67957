// The device a desktop or headless run pretends to be. The app fills it from its command-line
// options (network none|carrier|lan, API level, device model, memory); the defaults describe a
// phone on a local network that may show ads.
#pragma once

#include <optional>
#include <string>

#include "platform/os/NetworkReachability.h"

struct SimulatedDevice {
    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    int apiLevel = 30;
    std::string deviceModel = "Shuttle Run Simulated Phone";
    // Unset: the headless backend reports kDefaultMemoryMb, the desktop backend /proc/meminfo.
    std::optional<int> systemMemoryMb;
    int screenWidth = 1280;
    int screenHeight = 800;
    std::string storeScheme = "https";
    std::string storeHost = "play.google.com";

    static constexpr int kDefaultMemoryMb = 4096;
};
