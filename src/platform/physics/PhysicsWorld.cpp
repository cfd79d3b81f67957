#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/RaycastWheel.h"
#include "platform/physics/SlotMap.h"

namespace {

// What a Bullet collision object stands for: user index = kind, user index 2 = slot.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

constexpr float kMaxRayDistance = 10000;
constexpr float kPlaceholderRadius = 0.1f;

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, 4.5 MB
// touched at start for a town whose touching pairs number in the tens; beyond the pools Bullet
// allocates on demand.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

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

bool NonNegative(float f) { return std::isfinite(f) && f >= 0; }
bool Positive(float f) { return std::isfinite(f) && f > 0; }

bool ValidRotation(Quat q) {
    return IsFinite(q) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}
bool ValidPose(const Pose& p) { return IsFinite(p.position) && ValidRotation(p.rotation); }

btTransform LocalTransform(const ColliderDesc& desc) {
    return btTransform(ToBullet(desc.rotation.Normalized()), ToBullet(desc.center));
}

btTransform Translation(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

float BulletDamping(float perSecond) { return std::clamp(1.0f - std::exp(-perSecond), 0.0f, 1.0f); }

std::string ValidateBody(const BodyDesc& d) {
    if (!ValidPose(d.pose)) return "pose must be finite with a non-zero rotation";
    if (!Positive(d.mass)) return "mass must be positive, got " + std::to_string(d.mass);
    if (!IsFinite(d.centerOfMass)) return "centre of mass must be finite";
    if (!NonNegative(d.drag) || !NonNegative(d.angularDrag)) return "drag must be zero or positive";
    if (!NonNegative(d.friction) || !NonNegative(d.restitution)) return "friction and restitution must be zero or positive";
    return {};
}

std::string ValidateCollider(const ColliderDesc& d) {
    if (!IsFinite(d.center) || !ValidRotation(d.rotation)) return "offset must be finite with a non-zero rotation";
    if (!NonNegative(d.friction) || !NonNegative(d.restitution)) return "friction and restitution must be zero or positive";
    return {};
}

std::string ValidateWheel(const WheelDesc& d) {
    if (!IsFinite(d.center)) return "centre must be finite";
    if (!Positive(d.radius)) return "radius must be positive";
    if (!NonNegative(d.suspensionDistance) || !NonNegative(d.spring) || !NonNegative(d.damper)) {
        return "suspension distance, spring and damper must be zero or positive";
    }
    if (!NonNegative(d.forwardFriction) || !NonNegative(d.sidewaysFriction) || !NonNegative(d.rollingResistance)) {
        return "friction and rolling resistance must be zero or positive";
    }
    if (!std::isfinite(d.forceAppPointDistance)) return "force application distance must be finite";
    if (!Positive(d.mass)) return "mass must be positive";
    return {};
}

std::string ValidateCharacter(const CharacterDesc& d) {
    if (!IsFinite(d.position)) return "position must be finite";
    if (!Positive(d.radius) || !Positive(d.height)) return "radius and height must be positive";
    if (!NonNegative(d.stepOffset) || !NonNegative(d.skinWidth)) return "step offset and skin width must be zero or positive";
    if (!(d.slopeLimit >= 0 && d.slopeLimit <= 90)) return "slope limit must be between 0 and 90 degrees";
    return {};
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s) : settings(s) {
        world.setGravity(ToBullet(settings.gravity));
        // Static objects sleep and only change through SetStaticColliderPose, which refreshes them.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Bullet's world would touch objects still listed in it while it is torn down.
        bodies.ForEach([&](BodyId, BodyRecord& b) { world.removeRigidBody(b.bulletBody.get()); });
        colliders.ForEach([&](ColliderId, ColliderRecord& c) {
            if (c.inWorld) world.removeCollisionObject(c.object.get());
        });
    }

    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape placeholder{kPlaceholderRadius};  // the shape of a body without solid colliders

    SlotMap<BodyRecord, BodyId> bodies;
    SlotMap<ColliderRecord, ColliderId> colliders;
    SlotMap<WheelRecord, WheelId> wheels;
    SlotMap<CharacterRecord, CharacterId> characters;
    ContactTracker tracker;

    // ---- Bodies ----

    // Bullet places a body at its centre of mass; the engine places it at its origin.
    btTransform BodyFrame(const BodyRecord& b) const {
        return b.bulletBody->getWorldTransform() * Translation(-ToBullet(b.desc.centerOfMass));
    }

    void PlaceBody(BodyRecord& b, const btTransform& frame) {
        btTransform centre = frame * Translation(ToBullet(b.desc.centerOfMass));
        b.bulletBody->setWorldTransform(centre);
        b.bulletBody->setInterpolationWorldTransform(centre);
    }

    void AddToWorld(BodyRecord& b) {
        int group = CollisionGroup::kDynamic, mask = CollisionGroup::kDynamicMask;
        if (b.children.empty()) {
            group = mask = CollisionGroup::kNone;  // nothing to touch: not even rays see it
        } else if (b.desc.kinematic) {
            group = CollisionGroup::kKinematic;
            mask = CollisionGroup::kKinematicMask;
        }
        world.addRigidBody(b.bulletBody.get(), group, mask);
    }

    void ApplyMass(BodyRecord& b) {
        btRigidBody& rb = *b.bulletBody;
        if (b.desc.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            // setMassProps marks a massless body static; it is kinematic.
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            rb.getCollisionShape()->calculateLocalInertia(b.desc.mass, inertia);
            rb.setMassProps(b.desc.mass, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        rb.setAngularFactor(b.desc.freezeRotation ? 0.0f : 1.0f);
        rb.updateInertiaTensor();
    }

    // Rebuilds the body's compound from its enabled solid colliders. Bullet caches per-child
    // collision state, so the body leaves the world while its shape changes.
    void RebuildBody(BodyRecord& b, const btTransform& frame) {
        btRigidBody& rb = *b.bulletBody;
        world.removeRigidBody(&rb);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        b.children.clear();
        btTransform toCentre = Translation(-ToBullet(b.desc.centerOfMass));
        for (ColliderId id : b.colliders) {
            ColliderRecord& c = *colliders.Get(id);
            if (!c.desc.enabled || c.desc.isTrigger) continue;
            compound->addChildShape(toCentre * LocalTransform(c.desc) * c.shape->Alignment(), &c.shape->Shape());
            b.children.push_back(id);
        }
        rb.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&placeholder) : compound.get());
        b.compound = std::move(compound);
        ApplyMass(b);
        PlaceBody(b, frame);
        AddToWorld(b);
        rb.activate(true);
    }

    void Wake(BodyRecord& b) {
        b.bulletBody->activate(true);
        world.updateSingleAabb(b.bulletBody.get());
    }

    // ---- Colliders with objects of their own ----

    btTransform OwnerFrame(const ColliderRecord& c) const {
        if (const BodyRecord* b = bodies.Get(c.body)) return BodyFrame(*b);
        return ToBullet(c.worldPose);
    }

    void PlaceObject(ColliderRecord& c) {
        c.object->setWorldTransform(OwnerFrame(c) * LocalTransform(c.desc) * c.shape->Alignment());
    }

    void CreateObject(ColliderRecord& c, ColliderId id, int flags) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(&c.shape->Shape());
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.desc.friction);
        c.object->setRestitution(c.desc.restitution);
        c.object->setUserIndex(kColliderObject);
        c.object->setUserIndex2(static_cast<int>(id.index));
        // Triggers and characters stay active so that sleeping or kinematic bodies are still
        // tested against them; the static world sleeps, which saves its pairs with sleepers.
        c.object->forceActivationState(c.desc.isTrigger || c.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        PlaceObject(c);
    }

    void SetObjectInWorld(ColliderRecord& c, bool in) {
        if (in == c.inWorld) return;
        c.inWorld = in;
        if (!in) {
            world.removeCollisionObject(c.object.get());
        } else if (c.character) {
            world.addCollisionObject(c.object.get(), CollisionGroup::kCharacter, CollisionGroup::kCharacterMask);
        } else if (c.desc.isTrigger) {
            world.addCollisionObject(c.object.get(), CollisionGroup::kTrigger, CollisionGroup::kTriggerMask);
        } else {
            world.addCollisionObject(c.object.get(), CollisionGroup::kStatic, CollisionGroup::kStaticMask);
        }
    }

    std::unique_ptr<BulletShape> MakeShape(const char* caller, const ColliderDesc& desc) {
        std::string error = ValidateCollider(desc);
        std::unique_ptr<BulletShape> shape;
        if (error.empty()) shape = BulletShape::Create(desc.shape, error);
        if (!shape) Log::Error(std::string("PhysicsWorld::") + caller + ": " + error);
        return shape;
    }

    // ---- Stepping ----

    // The collider a Bullet object (and, for a body, a compound child index) stands for.
    ColliderId Resolve(const btCollisionObject* object, int childIndex) const {
        auto slot = static_cast<uint32_t>(object->getUserIndex2());
        if (object->getUserIndex() == kColliderObject) return colliders.IdAt(slot);
        const BodyRecord* b = bodies.Get(bodies.IdAt(slot));
        if (!b || childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) return {};
        return b->children[static_cast<size_t>(childIndex)];
    }

    const ColliderRecord* OwnObjectRecord(const btCollisionObject* object) const {
        if (object->getUserIndex() != kColliderObject) return nullptr;
        return colliders.Get(colliders.IdAt(static_cast<uint32_t>(object->getUserIndex2())));
    }

    btVector3 VelocityBefore(const btCollisionObject* object, const btVector3& point) const {
        if (object->getUserIndex() != kBodyObject) return {0, 0, 0};
        const BodyRecord* b = bodies.Get(bodies.IdAt(static_cast<uint32_t>(object->getUserIndex2())));
        if (!b) return {0, 0, 0};
        return b->linearBefore + b->angularBefore.cross(point - b->bulletBody->getCenterOfMassPosition());
    }

    void DriveWheels(BodyRecord& b, float dt) {
        btRigidBody& rb = *b.bulletBody;
        btTransform frame = BodyFrame(b);
        if (b.desc.kinematic) {  // still sensed, so drawn wheels sit on the ground
            for (WheelId id : b.wheels) {
                RaycastWheel& wheel = wheels.Get(id)->wheel;
                wheel.Sense(world, rb, frame);
                wheel.Halt();
            }
            return;
        }
        if (!rb.isActive()) return;  // asleep: nothing moves
        int grounded = 0;
        for (WheelId id : b.wheels) {
            RaycastWheel& wheel = wheels.Get(id)->wheel;
            wheel.Sense(world, rb, frame);
            grounded += wheel.Grounded() ? 1 : 0;
        }
        for (WheelId id : b.wheels) wheels.Get(id)->wheel.Support(rb, dt);
        for (WheelId id : b.wheels) wheels.Get(id)->wheel.PlanGrip(rb, frame, grounded, dt);
        for (WheelId id : b.wheels) wheels.Get(id)->wheel.ApplyGrip(rb);
    }

    void BeforeSubStep(float dt) {
        bodies.ForEach([&](BodyId, BodyRecord& b) {
            btRigidBody& rb = *b.bulletBody;
            if (!b.pendingForce.isZero()) {
                rb.activate();
                rb.applyCentralForce(b.pendingForce);  // Bullet clears forces after every sub-step
            }
            if (!b.wheels.empty()) DriveWheels(b, dt);
            b.linearBefore = rb.getLinearVelocity();
            b.angularBefore = rb.getAngularVelocity();
            for (ColliderId id : b.colliders) {  // triggers ride along with their body
                ColliderRecord& c = *colliders.Get(id);
                if (c.inWorld) PlaceObject(c);
            }
        });
    }

    void CollectContacts() {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0) continue;
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            const ColliderRecord* ownA = OwnObjectRecord(a);
            const ColliderRecord* ownB = OwnObjectRecord(b);
            bool triggerA = ownA && ownA->desc.isTrigger;
            bool triggerB = ownB && ownB->desc.isTrigger;
            if (triggerA && triggerB) continue;
            if (triggerA || triggerB) {
                CollectOverlaps(*manifold, triggerA);
            } else if (!(ownA && ownA->character) && !(ownB && ownB->character)) {
                CollectTouches(*manifold);
            }
        }
    }

    // A trigger overlaps a collider where a contact point lies at or inside both shapes.
    void CollectOverlaps(const btPersistentManifold& manifold, bool triggerIsFirst) {
        const btCollisionObject* triggerObject = triggerIsFirst ? manifold.getBody0() : manifold.getBody1();
        const btCollisionObject* otherObject = triggerIsFirst ? manifold.getBody1() : manifold.getBody0();
        ColliderId trigger = Resolve(triggerObject, -1);
        ColliderId last;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() > 0) continue;
            ColliderId other = Resolve(otherObject, triggerIsFirst ? point.m_index1 : point.m_index0);
            if (!other || other == last) continue;
            last = other;
            tracker.AddTriggerOverlap({trigger, other, colliders.Get(trigger)->desc.userValue,
                                       colliders.Get(other)->desc.userValue});
        }
    }

    void CollectTouches(const btPersistentManifold& manifold) {
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        ColliderId lastA, lastB;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            ColliderId first = Resolve(a, point.m_index0);
            ColliderId second = Resolve(b, point.m_index1);
            if (!first || !second || (first == lastA && second == lastB)) continue;
            lastA = first;
            lastB = second;
            btVector3 relative = VelocityBefore(a, point.getPositionWorldOnA()) - VelocityBefore(b, point.getPositionWorldOnB());
            tracker.AddContact({first, second, colliders.Get(first)->desc.userValue, colliders.Get(second)->desc.userValue,
                                FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB),
                                relative.length()});
        }
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) {
    PhysicsSettings checked = settings;
    if (!IsFinite(checked.gravity)) {
        Log::Error("PhysicsWorld: gravity must be finite; using -9.81 down");
        checked.gravity = PhysicsSettings{}.gravity;
    }
    if (!Positive(checked.maxSubStep) || checked.maxSubSteps < 1) {
        Log::Error("PhysicsWorld: sub-step length and count must be positive; using 0.02 s, 8");
        checked.maxSubStep = PhysicsSettings{}.maxSubStep;
        checked.maxSubSteps = PhysicsSettings{}.maxSubSteps;
    }
    impl_ = std::make_unique<Impl>(checked);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) {
    Impl& w = *impl_;
    w.tracker.BeginStep();
    if (!Positive(seconds)) {
        Log::Error("PhysicsWorld::Step: time step must be positive, got " + std::to_string(seconds));
        return;
    }
    // The tolerance keeps 0.02 s from becoming two sub-steps through rounding.
    int count = std::clamp(static_cast<int>(std::ceil(seconds / w.settings.maxSubStep - 1e-4f)), 1, w.settings.maxSubSteps);
    float dt = std::min(seconds / static_cast<float>(count), w.settings.maxSubStep);
    for (int i = 0; i < count; ++i) {
        w.BeforeSubStep(dt);
        w.world.stepSimulation(dt, 0);
        w.CollectContacts();
    }
    w.bodies.ForEach([](BodyId, BodyRecord& b) { b.pendingForce.setZero(); });
    w.world.updateAabbs();  // so queries between steps see bodies where they now are
    w.tracker.EndStep();
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->tracker.TriggerEvents(); }
std::span<const CollisionEvent> PhysicsWorld::CollisionEvents() const { return impl_->tracker.CollisionEvents(); }

// ---- Bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    if (std::string error = ValidateBody(desc); !error.empty()) {
        Log::Error("PhysicsWorld::CreateBody: " + error);
        return {};
    }
    BodyRecord record;
    record.desc = desc;
    record.desc.pose.rotation = desc.pose.rotation.Normalized();
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, &w.placeholder);
    info.m_linearDamping = BulletDamping(desc.drag);
    info.m_angularDamping = BulletDamping(desc.angularDrag);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    record.bulletBody = std::make_unique<btRigidBody>(info);
    BodyId id = w.bodies.Insert(std::move(record));

    BodyRecord& b = *w.bodies.Get(id);
    b.bulletBody->setUserIndex(kBodyObject);
    b.bulletBody->setUserIndex2(static_cast<int>(id.index));
    w.ApplyMass(b);
    w.PlaceBody(b, ToBullet(b.desc.pose));
    w.AddToWorld(b);
    return id;
}

bool PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.bodies.Get(id);
    if (!b) return false;
    w.world.removeRigidBody(b->bulletBody.get());
    for (WheelId wheel : b->wheels) w.wheels.Remove(wheel);
    for (ColliderId collider : b->colliders) {
        w.tracker.Forget(collider);
        ColliderRecord& c = *w.colliders.Get(collider);
        if (c.inWorld) w.world.removeCollisionObject(c.object.get());
        w.colliders.Remove(collider);
    }
    w.bodies.Remove(id);
    return true;
}

bool PhysicsWorld::Exists(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }

std::optional<Pose> PhysicsWorld::BodyPose(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return FromBullet(impl_->BodyFrame(*b));
}

bool PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    if (!ValidPose(pose)) {
        Log::Error("PhysicsWorld::SetBodyPose: pose must be finite with a non-zero rotation");
        return false;
    }
    impl_->PlaceBody(*b, ToBullet(Pose{pose.position, pose.rotation.Normalized()}));
    impl_->Wake(*b);
    return true;
}

std::optional<Vec3> PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return FromBullet(b->bulletBody->getLinearVelocity());
}

bool PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->desc.kinematic) return false;
    if (!IsFinite(velocity)) {
        Log::Error("PhysicsWorld::SetLinearVelocity: velocity must be finite");
        return false;
    }
    b->bulletBody->setLinearVelocity(ToBullet(velocity));
    impl_->Wake(*b);
    return true;
}

std::optional<Vec3> PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return FromBullet(b->bulletBody->getAngularVelocity());
}

bool PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 radiansPerSecond) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->desc.kinematic) return false;
    if (!IsFinite(radiansPerSecond)) {
        Log::Error("PhysicsWorld::SetAngularVelocity: velocity must be finite");
        return false;
    }
    b->bulletBody->setAngularVelocity(ToBullet(radiansPerSecond));
    impl_->Wake(*b);
    return true;
}

bool PhysicsWorld::AddForce(BodyId id, Vec3 force) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    if (!IsFinite(force)) {
        Log::Error("PhysicsWorld::AddForce: force must be finite");
        return false;
    }
    b->pendingForce += ToBullet(force);
    return true;
}

std::optional<float> PhysicsWorld::Mass(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->desc.mass;
}

bool PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    if (!Positive(mass)) {
        Log::Error("PhysicsWorld::SetMass: mass must be positive, got " + std::to_string(mass));
        return false;
    }
    b->desc.mass = mass;
    impl_->ApplyMass(*b);
    return true;
}

std::optional<Vec3> PhysicsWorld::CenterOfMass(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->desc.centerOfMass;
}

bool PhysicsWorld::SetCenterOfMass(BodyId id, Vec3 local) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    if (!IsFinite(local)) {
        Log::Error("PhysicsWorld::SetCenterOfMass: centre of mass must be finite");
        return false;
    }
    btTransform frame = impl_->BodyFrame(*b);
    b->desc.centerOfMass = local;
    impl_->RebuildBody(*b, frame);
    return true;
}

bool PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    if (!NonNegative(drag) || !NonNegative(angularDrag)) {
        Log::Error("PhysicsWorld::SetDrag: drag must be zero or positive");
        return false;
    }
    b->desc.drag = drag;
    b->desc.angularDrag = angularDrag;
    b->bulletBody->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
    return true;
}

bool PhysicsWorld::SetFreezeRotation(BodyId id, bool frozen) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return false;
    b->desc.freezeRotation = frozen;
    b->bulletBody->setAngularFactor(frozen ? 0.0f : 1.0f);
    if (frozen) b->bulletBody->setAngularVelocity(btVector3(0, 0, 0));
    return true;
}

std::optional<bool> PhysicsWorld::KinematicOf(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->desc.kinematic;
}

bool PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    Impl& w = *impl_;
    BodyRecord* b = w.bodies.Get(id);
    if (!b) return false;
    if (b->desc.kinematic == kinematic) return true;
    // Out of the world, change mass and flags, stop, back in: Bullet keeps stale state otherwise.
    btRigidBody& rb = *b->bulletBody;
    w.world.removeRigidBody(&rb);
    b->desc.kinematic = kinematic;
    w.ApplyMass(*b);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    w.AddToWorld(*b);
    return true;
}

std::optional<bool> PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->bulletBody->getActivationState() == ISLAND_SLEEPING;
}

std::optional<uint64_t> PhysicsWorld::BodyUserValue(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->desc.userValue;
}

// ---- Colliders ----

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    Impl& w = *impl_;
    if (!w.bodies.Get(body)) return {};
    std::unique_ptr<BulletShape> shape = w.MakeShape("AddCollider", desc);
    if (!shape) return {};
    if (shape->IsStaticOnly()) {
        Log::Error("PhysicsWorld::AddCollider: triangle meshes and height fields can only be static colliders");
        return {};
    }
    ColliderRecord record;
    record.desc = desc;
    record.shape = std::move(shape);
    record.body = body;
    ColliderId id = w.colliders.Insert(std::move(record));

    ColliderRecord& c = *w.colliders.Get(id);
    BodyRecord& b = *w.bodies.Get(body);
    b.colliders.push_back(id);
    if (desc.isTrigger) {
        w.CreateObject(c, id, btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setIgnoreCollisionCheck(b.bulletBody.get(), true);  // never inside its own body
        w.SetObjectInWorld(c, desc.enabled);
    } else if (desc.enabled) {
        w.RebuildBody(b, w.BodyFrame(b));
    }
    return id;
}

ColliderId PhysicsWorld::AddStaticCollider(const ColliderDesc& desc, const Pose& worldPose) {
    Impl& w = *impl_;
    if (!ValidPose(worldPose)) {
        Log::Error("PhysicsWorld::AddStaticCollider: pose must be finite with a non-zero rotation");
        return {};
    }
    std::unique_ptr<BulletShape> shape = w.MakeShape("AddStaticCollider", desc);
    if (!shape) return {};
    ColliderRecord record;
    record.desc = desc;
    record.shape = std::move(shape);
    record.worldPose = {worldPose.position, worldPose.rotation.Normalized()};
    ColliderId id = w.colliders.Insert(std::move(record));

    ColliderRecord& c = *w.colliders.Get(id);
    int flags = btCollisionObject::CF_STATIC_OBJECT | (desc.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    w.CreateObject(c, id, flags);
    w.SetObjectInWorld(c, desc.enabled);
    return id;
}

bool PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderRecord* c = w.colliders.Get(id);
    if (!c) return false;
    if (c->character) {
        Log::Error("PhysicsWorld::RemoveCollider: a character's capsule goes with DestroyCharacter");
        return false;
    }
    w.tracker.Forget(id);
    w.SetObjectInWorld(*c, false);
    if (BodyRecord* b = w.bodies.Get(c->body)) {
        std::erase(b->colliders, id);
        if (!c->object && c->desc.enabled) w.RebuildBody(*b, w.BodyFrame(*b));
    }
    w.colliders.Remove(id);
    return true;
}

bool PhysicsWorld::Exists(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

bool PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderRecord* c = w.colliders.Get(id);
    if (!c) return false;
    if (c->desc.enabled == enabled) return true;
    c->desc.enabled = enabled;
    if (c->object) {
        if (enabled) w.PlaceObject(*c);
        w.SetObjectInWorld(*c, enabled);
    } else {
        BodyRecord& b = *w.bodies.Get(c->body);
        w.RebuildBody(b, w.BodyFrame(b));
    }
    return true;
}

std::optional<bool> PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    if (!c) return std::nullopt;
    return c->desc.enabled;
}

bool PhysicsWorld::SetStaticColliderPose(ColliderId id, const Pose& worldPose) {
    Impl& w = *impl_;
    ColliderRecord* c = w.colliders.Get(id);
    if (!c || c->body || c->character) return false;
    if (!ValidPose(worldPose)) {
        Log::Error("PhysicsWorld::SetStaticColliderPose: pose must be finite with a non-zero rotation");
        return false;
    }
    c->worldPose = {worldPose.position, worldPose.rotation.Normalized()};
    w.PlaceObject(*c);
    if (c->inWorld) w.world.updateSingleAabb(c->object.get());
    return true;
}

std::optional<uint64_t> PhysicsWorld::ColliderUserValue(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    if (!c) return std::nullopt;
    return c->desc.userValue;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    return c ? c->body : BodyId{};
}

// ---- Wheels ----

WheelId PhysicsWorld::AddWheel(BodyId body, const WheelDesc& desc) {
    Impl& w = *impl_;
    BodyRecord* b = w.bodies.Get(body);
    if (!b) return {};
    if (std::string error = ValidateWheel(desc); !error.empty()) {
        Log::Error("PhysicsWorld::AddWheel: " + error);
        return {};
    }
    WheelId id = w.wheels.Insert(WheelRecord{body, RaycastWheel(desc)});
    b->wheels.push_back(id);
    return id;
}

bool PhysicsWorld::RemoveWheel(WheelId id) {
    Impl& w = *impl_;
    WheelRecord* wheel = w.wheels.Get(id);
    if (!wheel) return false;
    std::erase(w.bodies.Get(wheel->body)->wheels, id);
    w.wheels.Remove(id);
    return true;
}

bool PhysicsWorld::SetWheelSteerAngle(WheelId id, float degrees) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    if (!std::isfinite(degrees)) {
        Log::Error("PhysicsWorld::SetWheelSteerAngle: angle must be finite");
        return false;
    }
    wheel->wheel.steerAngle = degrees;
    return true;
}

bool PhysicsWorld::SetWheelMotorTorque(WheelId id, float torque) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    if (!std::isfinite(torque)) {
        Log::Error("PhysicsWorld::SetWheelMotorTorque: torque must be finite");
        return false;
    }
    wheel->wheel.motorTorque = torque;
    if (torque != 0) impl_->bodies.Get(wheel->body)->bulletBody->activate(true);
    return true;
}

bool PhysicsWorld::SetWheelBrakeTorque(WheelId id, float torque) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    if (std::isnan(torque)) {
        Log::Error("PhysicsWorld::SetWheelBrakeTorque: torque must be a number");
        return false;
    }
    wheel->wheel.brakeTorque = std::max(torque, 0.0f);
    return true;
}

std::optional<WheelDesc> PhysicsWorld::WheelSetup(WheelId id) const {
    const WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return std::nullopt;
    return wheel->wheel.Desc();
}

std::optional<WheelState> PhysicsWorld::Wheel(WheelId id) const {
    const WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return std::nullopt;
    return wheel->wheel.State(impl_->BodyFrame(*impl_->bodies.Get(wheel->body)));
}

// ---- Characters ----

CharacterId PhysicsWorld::CreateCharacter(const CharacterDesc& desc) {
    Impl& w = *impl_;
    if (std::string error = ValidateCharacter(desc); !error.empty()) {
        Log::Error("PhysicsWorld::CreateCharacter: " + error);
        return {};
    }
    ColliderDesc capsule;
    capsule.shape = ColliderShape::Capsule(desc.radius, desc.height);
    capsule.userValue = desc.userValue;
    std::unique_ptr<BulletShape> shape = w.MakeShape("CreateCharacter", capsule);
    if (!shape) return {};

    CharacterId id = w.characters.Insert(CharacterRecord{desc, {}, false});
    ColliderRecord record;
    record.desc = capsule;
    record.shape = std::move(shape);
    record.character = id;
    record.worldPose.position = desc.position;
    ColliderId colliderId = w.colliders.Insert(std::move(record));
    w.characters.Get(id)->collider = colliderId;

    ColliderRecord& c = *w.colliders.Get(colliderId);
    w.CreateObject(c, colliderId, btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    w.SetObjectInWorld(c, true);
    return id;
}

bool PhysicsWorld::DestroyCharacter(CharacterId id) {
    Impl& w = *impl_;
    CharacterRecord* ch = w.characters.Get(id);
    if (!ch) return false;
    w.tracker.Forget(ch->collider);
    w.SetObjectInWorld(*w.colliders.Get(ch->collider), false);
    w.colliders.Remove(ch->collider);
    w.characters.Remove(id);
    return true;
}

std::optional<CharacterMove> PhysicsWorld::MoveCharacter(CharacterId id, Vec3 delta) {
    Impl& w = *impl_;
    CharacterRecord* ch = w.characters.Get(id);
    if (!ch) return std::nullopt;
    if (!IsFinite(delta)) {
        Log::Error("PhysicsWorld::MoveCharacter: movement must be finite");
        return std::nullopt;
    }
    ColliderRecord& c = *w.colliders.Get(ch->collider);
    btVector3 position = ToBullet(c.worldPose.position);
    CharacterMover mover(w.world, *c.object, static_cast<const btConvexShape&>(c.shape->Shape()), ch->desc);
    CharacterMove move = mover.Move(position, ToBullet(delta), ch->grounded);
    c.worldPose.position = FromBullet(position);
    w.PlaceObject(c);
    if (c.inWorld) w.world.updateSingleAabb(c.object.get());
    ch->grounded = move.grounded;
    return move;
}

std::optional<bool> PhysicsWorld::IsCharacterGrounded(CharacterId id) const {
    const CharacterRecord* ch = impl_->characters.Get(id);
    if (!ch) return std::nullopt;
    return ch->grounded;
}

std::optional<Vec3> PhysicsWorld::CharacterPosition(CharacterId id) const {
    const CharacterRecord* ch = impl_->characters.Get(id);
    if (!ch) return std::nullopt;
    return impl_->colliders.Get(ch->collider)->worldPose.position;
}

bool PhysicsWorld::SetCharacterPosition(CharacterId id, Vec3 position) {
    Impl& w = *impl_;
    CharacterRecord* ch = w.characters.Get(id);
    if (!ch) return false;
    if (!IsFinite(position)) {
        Log::Error("PhysicsWorld::SetCharacterPosition: position must be finite");
        return false;
    }
    ColliderRecord& c = *w.colliders.Get(ch->collider);
    c.worldPose.position = position;
    w.PlaceObject(c);
    if (c.inWorld) w.world.updateSingleAabb(c.object.get());
    ch->grounded = false;
    return true;
}

ColliderId PhysicsWorld::CharacterCollider(CharacterId id) const {
    const CharacterRecord* ch = impl_->characters.Get(id);
    return ch ? ch->collider : ColliderId{};
}

// ---- Queries ----

int PhysicsWorld::CollisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Impl& w = *impl_;
    if (!IsFinite(origin) || !IsFinite(direction) || direction.SqrLength() < 1e-12f || std::isnan(maxDistance)) {
        Log::Error("PhysicsWorld::RayCast: origin and direction must be finite, the direction non-zero");
        return std::nullopt;
    }
    if (maxDistance <= 0) return std::nullopt;
    float length = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = ToBullet(origin);
    btVector3 to = from + ToBullet(direction.Normalized()) * length;
    RayCaster ray(from, to, CollisionGroup::kSolid, nullptr);
    ray.Cast(w.world);
    if (!ray.HasHit()) return std::nullopt;
    ColliderId collider = w.Resolve(ray.object, ray.childIndex);
    const ColliderRecord* c = w.colliders.Get(collider);
    if (!c) return std::nullopt;
    RayHit hit;
    hit.point = FromBullet(ray.point);
    hit.normal = FromBullet(ray.normal);
    hit.distance = ray.fraction * length;
    hit.collider = collider;
    hit.body = c->body;
    hit.userValue = c->desc.userValue;
    return hit;
}
