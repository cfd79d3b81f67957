// A simulated body: the physics system moves its object every physics step unless it is
// kinematic, in which case the object's transform moves the body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsId.h"

template <class T>
class TypeBuilder;
class PhysicsSystem;

class PhysicsBody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    Vec3 centerOfMass;
    bool freezeRotation = false;

    static void Describe(TypeBuilder<PhysicsBody>& type);

    bool kinematic() const { return kinematic_; }
    // Kinematic: stops at once and follows its transform; dynamic again: starts from rest.
    void SetKinematic(bool kinematic);
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;  // radians per second
    void SetCenterOfMass(Vec3 local);
    BodyId body() const { return body_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsSystem;
    bool kinematic_ = false;
    BodyId body_;
    PhysicsSystem* system_ = nullptr;
    Vec3 lastPosition_;  // where the system last put the object, to notice teleports
    Quat lastRotation_;
};
