// The cross-promotion banner: while enabled it shows the promoted games one at a time, a title
// picture and three more for each, changing every 3 seconds of real time (also while paused) in
// array order and wrapping round; a tap opens the store page of the game on display. Enabling it
// hides the SDK banner and restarts at the first game; disabling it stops the rotation.
#pragma once

#include <vector>

#include "ads/BannerData.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

template <class T>
class TypeBuilder;

class BannerCp : public Component {
public:
    std::vector<BannerData> banner;  // the promoted games, in display order
    Ref<SceneObject> cpmain;
    Ref<Image> cptitle;
    Ref<Image> Image1;
    Ref<Image> Image2;
    Ref<Image> Image3;
    int cpcount = 0;  // the entry on display

    static void Describe(TypeBuilder<BannerCp>& type);

    void OnEnabled() override;
    void OnDisabled() override;

    Sequence CpBannerActive();
    // The click action of the banner's button.
    void GameOpenLink();

private:
    void Display(const BannerData& entry);
};
