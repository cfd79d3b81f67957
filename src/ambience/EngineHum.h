// The engine of a traffic car as the player hears it: its looping sound plays only while the van
// is within `hearingDistance`, louder as the car comes closer and higher as it goes faster, and
// stops beyond, so the town's thirty cars never take up more than a few sound channels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class AudioSource;
class PhysicsBody;

class EngineHum : public Component {
public:
    float hearingDistance = 35;  // metres
    float loudest = 0.5f;        // volume beside the van

    static void Describe(TypeBuilder<EngineHum>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<SceneObject> listener_;
};
