// An alighting passenger: walks the boarding path backwards once the drop has begun; the first
// to walk off its start wins the level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class DropPassanger : public Component {
public:
    static inline bool flag = true;  // the next passenger off the path ends the level

    Ref<SceneObject> point;
    int index = 0;
    float distance = 0;

    void OnFirstFrame() override;
    void OnFrame() override;
};
