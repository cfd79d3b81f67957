// How this build deploys its ads, where the app overrides the ads controller template: an engine
// service that the controller reads on its first frame. testMode set: the template's TestAD is
// replaced (off runs the real unit identifiers and reads the device's API level).
#pragma once

#include <optional>

struct AdsDeployment {
    std::optional<bool> testMode;
};
