// One ray-cast wheel on a chassis: suspension spring and damper, tyre grip inside a friction
// ellipse, motor and brake torque, rolling resistance, and the wheel's spin for rpm and drawing.
// Bullet's own ray-cast vehicle coasts for ever and ignores its brake while the motor pulls;
// here rolling resistance always acts and any brake torque releases the motor.
// PhysicsWorld drives every wheel of a chassis through each phase in turn, every sub-step:
// Sense, Support, PlanGrip, ApplyGrip. Each phase reads the chassis' motion before any wheel
// pushes it in that phase: pushed one wheel at a time, the chassis would rock between the wheels
// and each wheel would fight what the others did. Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsTypes.h"

class RayCandidates;

class RaycastWheel {
public:
    explicit RaycastWheel(const WheelDesc& desc) : desc_(desc) {}

    const WheelDesc& Desc() const { return desc_; }

    float steerAngle = 0;   // degrees
    float motorTorque = 0;  // N·m
    float brakeTorque = 0;  // N·m

    // The suspension ray from the chassis' pose (`bodyFrame` is the body's origin): from the mount
    // down to the wheel's lowest reach.
    void Ray(const btTransform& bodyFrame, btVector3& mount, btVector3& end) const;
    // Casts the suspension ray and works out the suspension load. Triggers, characters and the
    // chassis are not ground. `candidates` were gathered around this ray (see RayCandidates).
    void Sense(const btCollisionWorld& world, const RayCandidates& candidates, const btRigidBody& chassis,
               const btTransform& bodyFrame);
    bool Grounded() const { return grounded_; }
    // Pushes the chassis up with the suspension load for `dt`.
    void Support(btRigidBody& chassis, float dt) const;
    // Works out the tyre's push along and across the wheel; the work of stopping slides is shared
    // among the chassis' grounded wheels. Spins the wheel.
    void PlanGrip(const btRigidBody& chassis, const btTransform& bodyFrame, int groundedWheels, float dt);
    void ApplyGrip(btRigidBody& chassis) const;
    // Stops the spin, for a chassis that physics does not move.
    void Halt() { spinSpeed_ = 0; }

    WheelState State(const btTransform& bodyFrame) const;

private:
    void SpinInAir(float dt);

    WheelDesc desc_;
    bool grounded_ = false;
    float travel_ = 0;  // from the mount down to the wheel's centre, 0 .. suspensionDistance
    btVector3 contactPoint_{0, 0, 0};
    btVector3 contactNormal_{0, 1, 0};
    btVector3 groundVelocity_{0, 0, 0};  // of the ground under the contact
    float load_ = 0;                       // suspension force, N
    btVector3 gripImpulse_{0, 0, 0};
    btVector3 gripPoint_{0, 0, 0};
    float spinSpeed_ = 0;  // radians per second, positive rolling forwards
    float spinAngle_ = 0;  // radians
};
