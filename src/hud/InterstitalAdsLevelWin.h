// The level-complete panel's component: each time the panel opens it locks the panel's buttons,
// waits `waittime` seconds of real time, shows interstitial slot 2 behind the ads controller's
// loading overlay when an ad can be had (a controller and the internet), then unlocks the
// buttons and fires `nativeadsload`. With the default wait the buttons unlock 7 s after the
// panel opens with the ad step, 3 s without it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/data/EventList.h"

template <class T>
class TypeBuilder;
class Button;

class InterstitalAdsLevelWin : public Component {
public:
    static constexpr float kOverlayBeforeAd = 2.0f;  // real seconds
    static constexpr float kOverlayAfterAd = 2.0f;

    float waittime = 3.0f;
    std::vector<Ref<Button>> btns;
    EventList nativeadsload;

    static void Describe(TypeBuilder<InterstitalAdsLevelWin>& type);

    void OnEnabled() override;
    void CompletAdsWin();
    void ButtonsIntreactableFalseorTrue(bool isActive);

private:
    Sequence ShowcompleteAdsAfterLevelWin();
};
