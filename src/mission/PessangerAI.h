// A waiting passenger: once the van stands in the pick-up zone it walks the van's boarding path,
// waypoint after waypoint, and on reaching the seventh it takes its seat ("P1".."P5") and goes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class PessangerAI : public Component {
public:
    Ref<SceneObject> point, Player, Sit;
    int index = 0;
    float distance = 0;
    float speed = 0;

    static void Describe(TypeBuilder<PessangerAI>& type);

    void OnFirstFrame() override;
    void OnFrame() override;
};
