// Turns the shared driving scene into the selected level on its first frame: hides every level
// group, shows the selected one, plays its start clip and moves the van to its start point.
// Its first frame also starts the level's clock (LevelRecord). Does nothing after that frame.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class LevelManager : public Component {
public:
    std::vector<std::shared_ptr<AudioClip>> clips;  // level-start clips; entries 0 to 3 are used
    Ref<SceneObject> Lev1, Lev2, Lev3, Lev4, Lev5, Lev6, Lev7, Lev8, Lev9, Lev10, Lev11, Lev12, Lev13, Lev14, Lev15;
    Ref<SceneObject> startPoint1, startPoint2, startPoint3, startPoint4, startPoint5;
    Ref<SceneObject> player;  // the van, found by its tag on the first frame

    static void Describe(TypeBuilder<LevelManager>& type);

    void OnFirstFrame() override;

    // The start-clip index (-1: none) and start point (0: stay, else 1..5) of a level 1..15.
    struct LevelStart {
        int clip;
        int startPoint;
    };
    static LevelStart StartOf(int level);

private:
    std::array<Ref<SceneObject>*, 15> Levels();
    std::array<Ref<SceneObject>*, 5> StartPoints();
};
