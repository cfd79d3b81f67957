// An upright capsule moved by collide-and-slide; its object follows the capsule.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsId.h"

template <class T>
class TypeBuilder;
class PhysicsSystem;

class CharacterController : public Component {
public:
    float radius = 0.5f;
    float height = 2;
    Vec3 center;
    float stepOffset = 0.3f;
    float slopeLimit = 45;

    static void Describe(TypeBuilder<CharacterController>& type);

    // Moves by `motion` (world units), sliding along what it hits.
    void Move(Vec3 motion);
    bool isGrounded() const { return grounded_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsSystem;
    CharacterId id_;
    PhysicsSystem* system_ = nullptr;
    bool grounded_ = false;
};
