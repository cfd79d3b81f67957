// The van marker: rides with the van at its own height and turns with the van's heading, keeping
// the pitch and roll the van had at the start.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Math.h"

class Arrow : public Component {
public:
    Ref<SceneObject> van;
    Vec3 tempPos;
    Vec3 tempRot;

    void OnFirstFrame() override;
    void OnFrame() override;
};
