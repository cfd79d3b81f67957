// The level-complete panel's result: the level's time, its stars appearing one after another
// with a chime, the best time and "New best!" when this run beat it. Filled each time the panel
// opens, from the result the drop zone kept (LevelRecord); with no result (a scene without a
// level) the time and best read "--" and no star is earned. The chime plays at the game's master
// volume, which the level's end has turned down.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Texture.h"

template <class T>
class TypeBuilder;
class Image;
class Text;

class LevelResultPanel : public Component {
public:
    Ref<Text> time;
    Ref<Text> best;
    Ref<SceneObject> newBest;
    std::vector<Ref<Image>> stars;     // three, left to right
    std::shared_ptr<Texture> earned;   // a star's picture once earned
    std::shared_ptr<Texture> empty;    // its outline before
    Color earnedColor{1, 0.82f, 0.2f, 1};
    Color emptyColor{0.55f, 0.58f, 0.65f, 0.9f};
    std::shared_ptr<AudioClip> chime;
    float secondsBetweenStars = 0.45f;

    static void Describe(TypeBuilder<LevelResultPanel>& type);

    void OnEnabled() override;

private:
    Sequence ShowStars(int count);
};
