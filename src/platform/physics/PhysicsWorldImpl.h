// What PhysicsWorld keeps behind its interface, shared by the files of its jobs:
// PhysicsWorld.cpp (the world and its step), PhysicsWorldBodies.cpp, PhysicsWorldColliders.cpp,
// PhysicsWorldContacts.cpp (triggers and contacts), PhysicsWorldWheels.cpp,
// PhysicsWorldCharacters.cpp and PhysicsWorldQueries.cpp. Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletShape.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/RaycastWheel.h"
#include "platform/physics/SlotMap.h"

namespace PhysicsWorldParts {

// What a Bullet collision object stands for: user index = kind, user index 2 = slot.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

constexpr float kPlaceholderRadius = 0.1f;

struct BodyRecord {
    BodyDesc desc;  // kept current: mass, centre of mass, kinematic flag, drag...
    std::unique_ptr<btRigidBody> bulletBody;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderId> colliders;  // attached ones, in the order they were added
    std::vector<ColliderId> children;   // compound child index -> collider
    std::vector<WheelId> wheels;
    btVector3 pendingForce{0, 0, 0};
    // Velocities at the start of the current sub-step, for the impact speed of new contacts.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};
};

struct ColliderRecord {
    ColliderDesc desc;
    std::unique_ptr<BulletShape> shape;
    BodyId body;            // none for static colliders and characters
    CharacterId character;  // set for a character's capsule
    Pose worldPose;         // static colliders
    // Static colliders, triggers and character capsules are objects of their own; a body's solid
    // colliders are children of the body's compound and have none.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
};

struct WheelRecord {
    BodyId body;
    RaycastWheel wheel;
};

struct CharacterRecord {
    CharacterDesc desc;
    ColliderId collider;
    bool grounded = false;
};

inline bool NonNegative(float f) { return std::isfinite(f) && f >= 0; }
inline bool Positive(float f) { return std::isfinite(f) && f > 0; }

inline bool ValidRotation(Quat q) {
    return IsFinite(q) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}
inline bool ValidPose(const Pose& p) { return IsFinite(p.position) && ValidRotation(p.rotation); }

inline btTransform LocalTransform(const ColliderDesc& desc) {
    return btTransform(ToBullet(desc.rotation.Normalized()), ToBullet(desc.center));
}

inline btTransform Translation(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

}  // namespace PhysicsWorldParts

struct PhysicsWorld::Impl {
    using BodyRecord = PhysicsWorldParts::BodyRecord;
    using ColliderRecord = PhysicsWorldParts::ColliderRecord;
    using WheelRecord = PhysicsWorldParts::WheelRecord;
    using CharacterRecord = PhysicsWorldParts::CharacterRecord;

    explicit Impl(const PhysicsSettings& s);
    ~Impl();

    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape placeholder{PhysicsWorldParts::kPlaceholderRadius};  // the shape of a body without solid colliders

    SlotMap<BodyRecord, BodyId> bodies;
    SlotMap<ColliderRecord, ColliderId> colliders;
    SlotMap<WheelRecord, WheelId> wheels;
    SlotMap<CharacterRecord, CharacterId> characters;
    ContactTracker tracker;

    // ---- Bodies (PhysicsWorldBodies.cpp) ----

    // Bullet places a body at its centre of mass; the engine places it at its origin.
    btTransform BodyFrame(const BodyRecord& b) const {
        return b.bulletBody->getWorldTransform() * PhysicsWorldParts::Translation(-ToBullet(b.desc.centerOfMass));
    }
    void PlaceBody(BodyRecord& b, const btTransform& frame);
    void AddToWorld(BodyRecord& b);
    void ApplyMass(BodyRecord& b);
    void RebuildBody(BodyRecord& b, const btTransform& frame);
    void Wake(BodyRecord& b);

    // ---- Colliders with objects of their own (PhysicsWorldColliders.cpp) ----

    btTransform OwnerFrame(const ColliderRecord& c) const {
        if (const BodyRecord* b = bodies.Get(c.body)) return BodyFrame(*b);
        return ToBullet(c.worldPose);
    }
    void PlaceObject(ColliderRecord& c) {
        c.object->setWorldTransform(OwnerFrame(c) * PhysicsWorldParts::LocalTransform(c.desc) * c.shape->Alignment());
    }
    void CreateObject(ColliderRecord& c, ColliderId id, int flags);
    void SetObjectInWorld(ColliderRecord& c, bool in);
    std::unique_ptr<BulletShape> MakeShape(const char* caller, const ColliderDesc& desc);

    // ---- Stepping (PhysicsWorld.cpp, PhysicsWorldWheels.cpp, PhysicsWorldContacts.cpp) ----

    void BeforeSubStep(float dt);
    void GatherGround(const BodyRecord& b, const btTransform& frame, RayCandidates& ground) const;
    void DriveWheels(BodyRecord& b, float dt);
    ColliderId Resolve(const btCollisionObject* object, int childIndex) const;
    const ColliderRecord* OwnObjectRecord(const btCollisionObject* object) const;
    btVector3 VelocityBefore(const btCollisionObject* object, const btVector3& point) const;
    void CollectContacts();
    void CollectOverlaps(const btPersistentManifold& manifold, bool triggerIsFirst);
    void CollectTouches(const btPersistentManifold& manifold);
};
