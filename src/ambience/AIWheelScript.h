// A traffic car's visual wheel: spins with its wheel collider's rpm, turns with its steer angle and
// sits where the collider's suspension puts it (on the ground, or hanging at full travel).
// The suspension uses the collider's own ground ray, which passes through the car's own body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/WheelCollider.h"

template <class T>
class TypeBuilder;

class AIWheelScript : public Component {
public:
    Ref<WheelCollider> myWheelCollider;
    Vec3 Temp;

    static void Describe(TypeBuilder<AIWheelScript>& type);

    void OnFrame() override;
};
