// The cross-promotion native: while enabled it shows one picture per promoted game, changing every
// 3 seconds of real time (also while paused) in array order and wrapping round; a tap opens the
// store page of the game on display. Enabling it restarts at the first game; disabling it stops
// the rotation. Unlike BannerCp it leaves the SDK banner alone.
#pragma once

#include <vector>

#include "ads/NativeData.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

template <class T>
class TypeBuilder;

class NativeCp : public Component {
public:
    std::vector<NativeData> native;  // the promoted games, in display order
    Ref<Image> ads;
    int cpcount = 0;  // the entry on display

    static void Describe(TypeBuilder<NativeCp>& type);

    void OnEnabled() override;
    void OnDisabled() override;

    Sequence CpBannerActive();
    // The click action of the native's button.
    void GameOpenLink();
};
