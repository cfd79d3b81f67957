// The physics world on Bullet: rigid bodies with colliders, static colliders, trigger volumes,
// ray-cast wheels, character capsules and ray casts. It knows nothing of scene objects; every body
// and collider carries a 64-bit user value (the engine's object handle) that events report.
//
// A fixed step, as the engine drives it:
//   1. push poses of static colliders and kinematic bodies that moved (SetStaticColliderPose,
//      SetBodyPose), set wheel torques and forces;
//   2. Step(0.02f);
//   3. read back dynamic body poses (BodyPose) and wheel poses (Wheel);
//   4. deliver TriggerEvents() then CollisionEvents(); they stay valid until the next Step.
// The same calls in the same order give the same results on the same binary.
//
// Events: a trigger reports Enter on the first step a collider overlaps it, Stay on every step of
// the overlap (the first included, and also while the other body is kinematic or asleep), Exit
// on the first step without it. Overlaps and contacts are found where things stood when a step
// began, as Bullet does. Disabling a collider (a trigger or one it overlaps) gives Exit events at
// the next step; removing a collider or destroying a body or character drops its pairs silently,
// with no Exit, since the object is gone. Triggers see bodies and characters, never static
// colliders or other triggers. CollisionEvents() holds one event per new touching pair of
// physical colliders, at least one of them on a dynamic or kinematic body; characters make none.
//
// Ids are generational: after an object is removed its id names nothing, queries with it return
// empty or false, and nothing else happens. Bad values (negative mass, NaN poses, shapes that
// cannot be built) are logged as errors and refused.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/physics/PhysicsTypes.h"

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances by `seconds` (see PhysicsSettings for sub-steps) and rebuilds the event lists.
    void Step(float seconds);
    std::span<const TriggerEvent> TriggerEvents() const;
    std::span<const CollisionEvent> CollisionEvents() const;

    // ---- Bodies ----
    BodyId CreateBody(const BodyDesc& desc);
    bool DestroyBody(BodyId body);  // with its colliders and wheels
    bool Exists(BodyId body) const;
    std::optional<Pose> BodyPose(BodyId body) const;
    bool SetBodyPose(BodyId body, const Pose& pose);  // a teleport; velocities are kept
    std::optional<Vec3> LinearVelocity(BodyId body) const;
    bool SetLinearVelocity(BodyId body, Vec3 velocity);  // refused while kinematic
    std::optional<Vec3> AngularVelocity(BodyId body) const;  // radians per second
    bool SetAngularVelocity(BodyId body, Vec3 radiansPerSecond);
    bool AddForce(BodyId body, Vec3 force);  // world space, through the centre of mass, for the next Step
    std::optional<float> Mass(BodyId body) const;
    bool SetMass(BodyId body, float mass);
    std::optional<Vec3> CenterOfMass(BodyId body) const;  // body space
    bool SetCenterOfMass(BodyId body, Vec3 local);       // the body's pose stays put
    bool SetDrag(BodyId body, float drag, float angularDrag);
    bool SetFreezeRotation(BodyId body, bool frozen);
    std::optional<bool> KinematicOf(BodyId body) const;
    // A kinematic body is moved only by SetBodyPose; it stops at once and keeps no mass in the
    // simulation. Turning dynamic again starts it from rest.
    bool SetKinematic(BodyId body, bool kinematic);
    std::optional<bool> IsSleeping(BodyId body) const;
    std::optional<uint64_t> BodyUserValue(BodyId body) const;

    // ---- Colliders ----
    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);  // boxes, spheres, capsules
    ColliderId AddStaticCollider(const ColliderDesc& desc, const Pose& worldPose);
    bool RemoveCollider(ColliderId collider);
    bool Exists(ColliderId collider) const;
    bool SetColliderEnabled(ColliderId collider, bool enabled);
    std::optional<bool> IsColliderEnabled(ColliderId collider) const;
    bool SetStaticColliderPose(ColliderId collider, const Pose& worldPose);
    std::optional<ColliderDesc> ColliderSetup(ColliderId collider) const;  // as added; enabled kept current
    std::optional<Pose> StaticColliderPose(ColliderId collider) const;     // none for a body's colliders
    std::optional<uint64_t> ColliderUserValue(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;  // none for static colliders

    // ---- Wheels ----
    WheelId AddWheel(BodyId body, const WheelDesc& desc);
    bool RemoveWheel(WheelId wheel);
    bool SetWheelSteerAngle(WheelId wheel, float degrees);
    bool SetWheelMotorTorque(WheelId wheel, float torque);
    bool SetWheelBrakeTorque(WheelId wheel, float torque);  // negative values count as 0
    std::optional<WheelDesc> WheelSetup(WheelId wheel) const;
    std::optional<WheelState> Wheel(WheelId wheel) const;

    // ---- Characters ----
    CharacterId CreateCharacter(const CharacterDesc& desc);
    bool DestroyCharacter(CharacterId character);
    std::optional<CharacterMove> MoveCharacter(CharacterId character, Vec3 delta);
    std::optional<bool> IsCharacterGrounded(CharacterId character) const;  // after the last move
    std::optional<Vec3> CharacterPosition(CharacterId character) const;
    bool SetCharacterPosition(CharacterId character, Vec3 position);  // a teleport
    ColliderId CharacterCollider(CharacterId character) const;  // what triggers and rays report

    // ---- Queries ----
    // The closest solid hit within maxDistance along `direction`; triggers are never hit.
    std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance) const;
    // Objects in the Bullet world (bodies, static colliders, triggers, characters), for leak checks.
    int CollisionObjectCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
