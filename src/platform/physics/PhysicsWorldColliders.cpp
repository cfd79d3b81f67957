// PhysicsWorld's colliders: a body's solid colliders and triggers, static colliders, enabling and
// disabling them, and the Bullet objects of those that stand on their own.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/CollisionGroups.h"

using namespace PhysicsWorldParts;

namespace {

// Returns the first reason the description is refused, or an empty string when it passes;
// MakeShape treats that emptiness as success. The rotation need not have unit length, because
// LocalTransform normalizes it: (0, 0, 0, 2) passes.
std::string ValidateCollider(const ColliderDesc& d) {
    if (!IsFinite(d.center) || !ValidRotation(d.rotation)) return "offset must be finite with a non-zero rotation";
    if (!NonNegative(d.friction) || !NonNegative(d.restitution)) return "friction and restitution must be zero or positive";
    return {};
}

}  // namespace

// Needs the record in its final slot, since the slot index is written into the object. The object
// keeps a raw pointer to the record's shape, so the shape must live as long as the object does.
// The object is not in the world yet; SetObjectInWorld does that.
void PhysicsWorld::Impl::CreateObject(ColliderRecord& c, ColliderId id, int flags) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(&c.shape->Shape());
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.desc.friction);
    c.object->setRestitution(c.desc.restitution);
    // Kind and slot are the way back from a Bullet object to its record: Resolve and
    // OwnObjectRecord read both.
    c.object->setUserIndex(kColliderObject);
    c.object->setUserIndex2(static_cast<int>(id.index));
    // Triggers and characters stay active so that sleeping or kinematic bodies are still
    // tested against them; the static world sleeps, which saves its pairs with sleepers.
    c.object->forceActivationState(c.desc.isTrigger || c.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The transform must be set before the object enters the world, because Bullet computes its
    // broadphase box from it on adding.
    PlaceObject(c);
}

// inWorld mirrors whether Bullet holds the object, so asking for the present state does nothing.
// RemoveCollider relies on this: a body's solid collider has no object and is never in the world,
// so the early return comes before the pointer is used.
void PhysicsWorld::Impl::SetObjectInWorld(ColliderRecord& c, bool in) {
    if (in == c.inWorld) return;
    c.inWorld = in;
    if (!in) {
        world.removeCollisionObject(c.object.get());
    } else if (c.character) {
        // The character test comes before the trigger test, so a capsule gets the character group
        // whatever its description says.
        world.addCollisionObject(c.object.get(), CollisionGroup::kCharacter, CollisionGroup::kCharacterMask);
    } else if (c.desc.isTrigger) {
        world.addCollisionObject(c.object.get(), CollisionGroup::kTrigger, CollisionGroup::kTriggerMask);
    } else {
        world.addCollisionObject(c.object.get(), CollisionGroup::kStatic, CollisionGroup::kStaticMask);
    }
}

// Returns null after logging on failure. The error text comes either from the validation or from
// BulletShape::Create, and `caller` names the public method in the log.
std::unique_ptr<BulletShape> PhysicsWorld::Impl::MakeShape(const char* caller, const ColliderDesc& desc) {
    std::string error = ValidateCollider(desc);
    std::unique_ptr<BulletShape> shape;
    if (error.empty()) shape = BulletShape::Create(desc.shape, error);
    if (!shape) Log::Error(std::string("PhysicsWorld::") + caller + ": " + error);
    return shape;
}

// A trigger gets a collision object of its own, while a solid collider becomes part of the body's
// compound through RebuildBody. An unknown body gives an empty id without a log entry; a bad
// description is logged.
ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    Impl& w = *impl_;
    if (!w.bodies.Get(body)) return {};
    std::unique_ptr<BulletShape> shape = w.MakeShape("AddCollider", desc);
    if (!shape) return {};
    // Refused before the insert, so a failed call leaves neither a record nor an entry in the
    // body's list. This holds for triggers too.
    if (shape->IsStaticOnly()) {
        Log::Error("PhysicsWorld::AddCollider: triangle meshes and height fields can only be static colliders");
        return {};
    }
    ColliderRecord record;
    record.desc = desc;
    record.shape = std::move(shape);
    record.body = body;
    ColliderId id = w.colliders.Insert(std::move(record));

    // The local record was moved from, so work continues on the stored one. The body was checked
    // at the top and nothing since has removed it.
    ColliderRecord& c = *w.colliders.Get(id);
    BodyRecord& b = *w.bodies.Get(body);
    b.colliders.push_back(id);
    if (desc.isTrigger) {
        w.CreateObject(c, id, btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setIgnoreCollisionCheck(b.bulletBody.get(), true);  // never inside its own body
        // A disabled trigger still gets its object, which waits outside the world until
        // SetColliderEnabled adds it.
        w.SetObjectInWorld(c, desc.enabled);
    } else if (desc.enabled) {
        // A disabled solid collider is only listed on the body; enabling it later does the
        // rebuild.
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
    // Normalized once here, so StaticColliderPose returns a unit rotation. `body` stays empty,
    // which makes OwnerFrame use this pose.
    record.worldPose = {worldPose.position, worldPose.rotation.Normalized()};
    ColliderId id = w.colliders.Insert(std::move(record));

    ColliderRecord& c = *w.colliders.Get(id);
    // With no contact response Bullet still finds a trigger's contact points but pushes nothing
    // away.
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
    // The world holds a raw pointer to the object, so it must let go before the record, which owns
    // the object, is removed below.
    w.SetObjectInWorld(*c, false);
    if (BodyRecord* b = w.bodies.Get(c->body)) {
        // Off the list before the rebuild, while the record itself stays until after it: the
        // compound in use may still point at this collider's shape.
        std::erase(b->colliders, id);
        // No object means a solid collider of the body. A disabled one is not part of the
        // compound, so its removal changes nothing there.
        if (!c->object && c->desc.enabled) w.RebuildBody(*b, w.BodyFrame(*b));
    }
    w.colliders.Remove(id);
    return true;
}

bool PhysicsWorld::Exists(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

// Returns false only for an unknown id; asking for the state it already has succeeds without
// touching Bullet.
bool PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderRecord* c = w.colliders.Get(id);
    if (!c) return false;
    if (c->desc.enabled == enabled) return true;
    c->desc.enabled = enabled;
    if (c->object) {
        // The owner may have moved while the object was out of the world, so it is placed anew
        // before Bullet computes its box.
        if (enabled) w.PlaceObject(*c);
        w.SetObjectInWorld(*c, enabled);
    } else {
        // Without an object the collider is a solid one on a body, so its body id is set and the
        // lookup is not checked.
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

// Refuses colliders on bodies and character capsules without a log entry, since worldPose does not
// decide where a body's collider sits.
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
    // Refreshes the broadphase box at once, after the transform it is computed from, so a ray cast
    // before the next step finds the collider in its new place. One outside the world gets its box
    // when it is added.
    if (c->inWorld) w.world.updateSingleAabb(c->object.get());
    return true;
}

std::optional<ColliderDesc> PhysicsWorld::ColliderSetup(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    if (!c) return std::nullopt;
    return c->desc;
}

std::optional<Pose> PhysicsWorld::StaticColliderPose(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    if (!c || c->body || c->character) return std::nullopt;
    return c->worldPose;
}

std::optional<uint64_t> PhysicsWorld::ColliderUserValue(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    if (!c) return std::nullopt;
    return c->desc.userValue;
}

// An empty id can mean an unknown collider, a static one or a character's capsule; Exists tells
// the first from the others.
BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderRecord* c = impl_->colliders.Get(id);
    return c ? c->body : BodyId{};
}
