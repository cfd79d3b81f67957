// Argument of the initialisation callback of AdsSdk::Initialize.
#pragma once

#include <string>

struct StartupStatus {
    bool ready = false;
    std::string description;
};
