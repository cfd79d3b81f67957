// How this build deploys its ads, where the app overrides the ads controller template: an engine
// service that the controller reads on its first frame. testMode set: the template's TestAD is
// replaced (off runs the real unit identifiers and reads the device's API level).
//
// Consent: askConsent, the main menu asks a player who has not answered yet whether ads may be
// personalised (a window run played by hand); personalisedAds set, this run's answer is given
// and nothing is asked. Otherwise the stored answer holds, and without one ads are not
// personalised.
#pragma once

#include <optional>

struct AdsDeployment {
    std::optional<bool> testMode;
    bool askConsent = false;
    std::optional<bool> personalisedAds;
};
