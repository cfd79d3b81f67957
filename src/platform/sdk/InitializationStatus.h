// Argument of the initialisation callback of MobileAds::Initialize.
#pragma once

#include <string>

struct InitializationStatus {
    bool ready = false;
    std::string description;
};
