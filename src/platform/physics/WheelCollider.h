// A ray-cast wheel of the nearest PhysicsBody above it, hanging down the body's Y axis from its
// object's position. Motor, brake and steering are set by game code; rpm and pose are read back.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsId.h"
#include "platform/physics/PhysicsTypes.h"

template <class T>
class TypeBuilder;
class PhysicsSystem;
class PhysicsBody;

class WheelCollider : public Component {
public:
    float radius = 0.35f;
    float suspensionDistance = 0.2f;
    float spring = 35000;
    float damper = 4500;
    float forwardFriction = 1;
    float sidewaysFriction = 1;

    static void Describe(TypeBuilder<WheelCollider>& type);

    float steerAngle = 0;   // degrees
    float motorTorque = 0;  // N·m
    float brakeTorque = 0;  // N·m
    float rpm() const { return state_.rpm; }
    bool isGrounded() const { return state_.grounded; }
    Pose worldPose() const { return state_.pose; }
    Vec3 contactPoint() const { return state_.contactPoint; }  // valid while grounded
    WheelId id() const { return id_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsSystem;
    WheelId id_;
    PhysicsSystem* system_ = nullptr;
    PhysicsBody* body_ = nullptr;
    WheelState state_;
};
