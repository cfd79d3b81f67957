// PhysicsWorld's rigid bodies: creation and destruction, pose, velocities, forces, mass, centre of
// mass, drag, kinematic flag; each body's solid colliders are one compound shape.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/CollisionGroups.h"

using namespace PhysicsWorldParts;

namespace {

// Bullet scales velocity by (1 - damping)^dt, so a damping of 1 - exp(-drag) gives a decay of
// exp(-drag * t) whatever the sub-step length. A drag of 0.05 becomes about 0.0488; a drag of 0
// stays 0.
float BulletDamping(float perSecond) { return std::clamp(1.0f - std::exp(-perSecond), 0.0f, 1.0f); }

// Returns an empty string when the description is acceptable, otherwise the reason for the log.
// Mass must be positive even for a kinematic body, because it comes into force when the body turns
// dynamic.
std::string ValidateBody(const BodyDesc& d) {
    if (!ValidPose(d.pose)) return "pose must be finite with a non-zero rotation";
    if (!Positive(d.mass)) return "mass must be positive, got " + std::to_string(d.mass);
    if (!IsFinite(d.centerOfMass)) return "centre of mass must be finite";
    if (!NonNegative(d.drag) || !NonNegative(d.angularDrag)) return "drag must be zero or positive";
    if (!NonNegative(d.friction) || !NonNegative(d.restitution)) return "friction and restitution must be zero or positive";
    return {};
}

}  // namespace

// ---- Bodies ----

void PhysicsWorld::Impl::PlaceBody(BodyRecord& b, const btTransform& frame) {
    // Bullet places a body by its centre of mass, while a Pose places its origin. Multiplying on
    // the right applies the offset in the body's own axes: an unrotated body at y = 2 with its
    // centre at -0.5 sits at y = 1.5 in Bullet.
    btTransform centre = frame * Translation(ToBullet(b.desc.centerOfMass));
    b.bulletBody->setWorldTransform(centre);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms, so both are set to make the move a jump without speed.
    b.bulletBody->setInterpolationWorldTransform(centre);
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    int group = CollisionGroup::kDynamic, mask = CollisionGroup::kDynamicMask;
    if (b.children.empty()) {
        group = mask = CollisionGroup::kNone;  // nothing to touch: not even rays see it
    } else if (b.desc.kinematic) {
        group = CollisionGroup::kKinematic;
        mask = CollisionGroup::kKinematicMask;
    }
    // Bullet fixes group and mask when a body is added, so a change of kinematic flag or of the
    // first or last solid child needs a removal and a new call here. Adding also hands gravity to
    // dynamic bodies, so ApplyMass must have set the flags first.
    world.addRigidBody(b.bulletBody.get(), group, mask);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& b) {
    btRigidBody& rb = *b.bulletBody;
    if (b.desc.kinematic) {
        // Zero mass means infinite mass to the solver, so contacts cannot push the body. desc.mass
        // keeps the real value for the other branch.
        rb.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; it is kinematic.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // Inertia comes from the shape the body has now, so a new shape must be set before this
        // runs.
        rb.getCollisionShape()->calculateLocalInertia(b.desc.mass, inertia);
        rb.setMassProps(b.desc.mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.setAngularFactor(b.desc.freezeRotation ? 0.0f : 1.0f);
    // setMassProps changes only the local inertia; the world-space tensor the solver uses has to
    // be refreshed from it.
    rb.updateInertiaTensor();
}

// Rebuilds the body's compound from its enabled solid colliders. Bullet caches per-child
// collision state, so the body leaves the world while its shape changes.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b, const btTransform& frame) {
    // `frame` is the pose of the body's origin, not of its centre of mass. The btRigidBody itself
    // is kept, so its velocities survive the rebuild.
    btRigidBody& rb = *b.bulletBody;
    world.removeRigidBody(&rb);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    b.children.clear();
    // The compound's origin has to be the centre of mass, so children shift the opposite way: with
    // the centre at (0, -0.5, 0), a collider at the body's origin becomes a child at (0, 0.5, 0).
    btTransform toCentre = Translation(-ToBullet(b.desc.centerOfMass));
    for (ColliderId id : b.colliders) {
        ColliderRecord& c = *colliders.Get(id);
        if (!c.desc.enabled || c.desc.isTrigger) continue;
        compound->addChildShape(toCentre * LocalTransform(c.desc) * c.shape->Alignment(), &c.shape->Shape());
        // Pushed in step with addChildShape, so children[i] names the collider behind child shape
        // i of the compound.
        b.children.push_back(id);
    }
    // The body is switched to its new shape before the old compound is released below, so it never
    // points at a freed one. Mass follows because it reads the shape, then the placing, so that
    // the body enters the world with bounds at the right spot.
    rb.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&placeholder) : compound.get());
    b.compound = std::move(compound);
    ApplyMass(b);
    PlaceBody(b, frame);
    AddToWorld(b);
    rb.activate(true);
}

// For changes made between steps: Bullet does not integrate a sleeping body, and its bounds would
// otherwise stay where they were until the next refresh. The forced activation also covers
// kinematic bodies, which a plain activate() skips.
void PhysicsWorld::Impl::Wake(BodyRecord& b) {
    b.bulletBody->activate(true);
    world.updateSingleAabb(b.bulletBody.get());
}

// A new body has no colliders, so it enters the world on the placeholder shape and touches nothing
// until its compound is rebuilt with a solid child.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    if (std::string error = ValidateBody(desc); !error.empty()) {
        Log::Error("PhysicsWorld::CreateBody: " + error);
        return {};
    }
    BodyRecord record;
    record.desc = desc;
    record.desc.pose.rotation = desc.pose.rotation.Normalized();
    // There is no motion state: poses are written by PlaceBody and read straight from the Bullet
    // body.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, &w.placeholder);
    info.m_linearDamping = BulletDamping(desc.drag);
    info.m_angularDamping = BulletDamping(desc.angularDrag);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    record.bulletBody = std::make_unique<btRigidBody>(info);
    BodyId id = w.bodies.Insert(std::move(record));

    // The record was moved into the table, so work continues on the stored one. Its Bullet object
    // carries its kind and the id's index, which lead from a Bullet object back to the record.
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
    // The body leaves the world before its colliders go, because its compound points at shapes
    // their records own. The body's own record goes last, since both loops walk its lists.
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
    // Read from the Bullet body, which steps move, and turned back from centre of mass to origin.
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
    // Setting a velocity does not wake a sleeping body by itself.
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
    // Forces add up until the next Step, which applies the sum in every sub-step and then clears
    // it. Two calls of 10 N before Step(0.05f) push with 20 N through three sub-steps, 1 N·s in
    // all. BeforeSubStep wakes the body, so no Wake is needed here.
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
    // While the body is kinematic this leaves the simulated mass at zero; only the stored value
    // changes.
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
    // The frame must be taken before the new centre is stored, because it is worked out from the
    // old one. RebuildBody then shifts the children and places the body so that its origin has not
    // moved.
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
    // A zero angular factor only blocks new turning, so spin the body already has is cleared by
    // hand. Unfreezing does not bring it back.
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
    // Setting the same state again is a success that leaves velocities and sleep state alone.
    if (b->desc.kinematic == kinematic) return true;
    // Out of the world, change mass and flags, stop, back in: Bullet keeps stale state otherwise.
    btRigidBody& rb = *b->bulletBody;
    w.world.removeRigidBody(&rb);
    b->desc.kinematic = kinematic;
    w.ApplyMass(*b);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    // The forced call sets the state whatever it was, and the zeroed timer gives the body a full
    // wait before it may fall asleep.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    w.AddToWorld(*b);
    return true;
}

std::optional<bool> PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    // A body that merely wants to sleep still counts as awake; Bullet puts it to sleep together
    // with its island.
    return b->bulletBody->getActivationState() == ISLAND_SLEEPING;
}

std::optional<uint64_t> PhysicsWorld::BodyUserValue(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    return b->desc.userValue;
}
