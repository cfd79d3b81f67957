// The pick-up zone: holds the van when it drives in, lets the passengers walk once it stands
// (speed reading below 2), and releases it when everyone has boarded. Also keeps the level's
// music following the music switch until the arrival sound takes over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class VanDetection : public Component {
public:
    static inline bool detected = false;  // the van stands in the zone: passengers may walk

    Color temp;
    Ref<SceneObject> sound, sideCam, MainCam, Player, mainSound;
    Ref<SceneObject> PassangerParent;  // this level's waiting passengers, with PickUpCompleted
    float speed = 0;
    bool soundFlag = false;
    bool set = false;

    static void Describe(TypeBuilder<VanDetection>& type);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapStay(Collider& other) override;
};
