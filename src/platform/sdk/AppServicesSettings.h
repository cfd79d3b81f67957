// Settings of the simulated app services SDK: what its dependency check reports and how long it
// takes. checkFaults makes the check's task fail, so reading its result throws.
#pragma once

#include <chrono>
#include <string>

#include "platform/sdk/ServicesStatus.h"

struct AppServicesSettings {
    ServicesStatus servicesStatus = ServicesStatus::Available;
    std::chrono::milliseconds checkLatency{100};
    bool checkFaults = false;
    std::string defaultAppName = "[DEFAULT]";
};
