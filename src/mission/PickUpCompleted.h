// On the passenger parent: when no waiting passenger is left under it, returns the view to the
// main camera, raises PickAll (the drop point appears) and removes the parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class PickUpCompleted : public Component {
public:
    static inline bool PickAll = false;  // every waiting passenger has boarded

    Ref<SceneObject> sideCam, mainCamera;

    void OnFirstFrame() override;
    void OnFrame() override;
};
