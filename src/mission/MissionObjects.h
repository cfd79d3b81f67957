// Small helpers shared by the mission components: the van's speed reading and the components of
// objects found by tag, which may be missing in bad scene data (then nothing is done).
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

namespace Mission {

// The vehicle package's speed reading of the van (body speed in m/s times 3); 0 without a van.
float SpeedReading(const Ref<SceneObject>& van);

// The object with the tag, warning once per component and tag when the scene has none.
Ref<SceneObject> FindTagged(const Component& finder, const char* tag);

template <class T>
T* On(const Ref<SceneObject>& object) {
    return object ? object->FindComponent<T>() : nullptr;
}

// Enables one camera and disables the other.
void SwitchCamera(const Ref<SceneObject>& enable, const Ref<SceneObject>& disable);

// Shows or hides the in-game controller's gameplay buttons, if there is a controller.
void SetGamePlayButtonsActive(bool active);

// Makes the van's rigid body kinematic or dynamic again.
void SetVanHeld(const Ref<SceneObject>& van, bool held);

// Turns toward the waypoint and walks toward it at 1 unit per second of game time; the
// remaining distance.
float WalkToward(Transform& walker, Vec3 waypoint);

}  // namespace Mission
