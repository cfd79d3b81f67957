// The drop zone: holds the van on every step it stays inside; the first step with a speed reading
// of 3 or less hides the marker, plays the arrival sound, switches to the side camera, unlocks
// the next level and lets this level's alighting passengers out, two seconds apart.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class DropPointVan : public Component {
public:
    static inline bool vanDrop = false;  // the drop has begun: alighting passengers walk

    Ref<SceneObject> Pessangers, player, sound, sideCam, mainCam, mainSound;
    bool soundFLag = false;
    float speed = 0;

    static void Describe(TypeBuilder<DropPointVan>& type);

    void OnFirstFrame() override;
    void OnOverlapStay(Collider& other) override;

    // The children of the alighting group that step out for a level, in order; empty outside 1..15.
    static const std::vector<int>& AlightingOrder(int level);
    Sequence MovePessangers();
};
