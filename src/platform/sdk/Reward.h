// Argument of the user-earned-reward event of a rewarded ad.
#pragma once

#include <string>

struct Reward {
    std::string type;
    double amount = 0;
};
