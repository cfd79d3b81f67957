// Joins the physics world to the scene: creates bodies, colliders, wheels and characters for the
// components that ask, keeps body and object poses in step, and turns the world's events into
// trigger and collision callbacks. It is the engine's physics hook and the PhysicsSystem service.
//
// Each physics step (after OnPhysicsStep): new bodies, then new colliders and wheels, are created;
// poses of kinematic bodies, moved static colliders and teleported objects are pushed; wheel
// inputs are set; the world steps; dynamic bodies' poses are written to their objects; wheel
// states are read; trigger events (enter, stay, exit) then collision enters are delivered to the
// enabled components of both objects. A component destroyed or disabled meanwhile is skipped.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

class Collider;
class PhysicsBody;
class WheelCollider;
class CharacterController;

struct SceneRayHit {
    Collider* collider = nullptr;  // nullptr when a character was hit
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsSystem : public FrameHook {
public:
    explicit PhysicsSystem(Engine& engine, const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    std::optional<SceneRayHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance) const;

    void OnFixedStep(float step) override;

    // Called by the components as they are enabled and disabled.
    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(WheelCollider& wheel);
    void Remove(WheelCollider& wheel);
    void Add(CharacterController& character);
    void Remove(CharacterController& character);

    static uint64_t UserValueOf(const Object& object);
    static Object* ObjectOf(uint64_t userValue);

private:
    static bool PlacementChanged(Collider& collider);
    void CreatePending();
    void PushPoses();
    void ReadBack();
    void DeliverEvents();

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<PhysicsBody*> pendingBodies_;
    std::vector<Collider*> pendingColliders_;
    std::vector<WheelCollider*> pendingWheels_;
};
