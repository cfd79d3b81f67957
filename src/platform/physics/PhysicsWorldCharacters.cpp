// PhysicsWorld's characters: a capsule moved by CharacterMover, which slides it along what it meets,
// climbs steps and keeps it on the ground.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"

using namespace PhysicsWorldParts;

namespace {

std::string ValidateCharacter(const CharacterDesc& d) {
    if (!IsFinite(d.position)) return "position must be finite";
    if (!Positive(d.radius) || !Positive(d.height)) return "radius and height must be positive";
    if (!NonNegative(d.stepOffset) || !NonNegative(d.skinWidth)) return "step offset and skin width must be zero or positive";
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(d.slopeLimit >= 0 && d.slopeLimit <= 90)) return "slope limit must be between 0 and 90 degrees";
    return {};
}

}  // namespace

// A character is two records that name each other: the character holds the description and
// grounded flag, its collider the capsule, Bullet object and current position. The shape is built
// first, so a refusal leaves neither behind.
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

    // The collider needs the character's id and the reverse, so the character goes in with an
    // empty collider id that is filled in once the collider exists.
    CharacterId id = w.characters.Insert(CharacterRecord{desc, {}, false});
    ColliderRecord record;
    record.desc = capsule;
    record.shape = std::move(shape);
    record.character = id;
    record.worldPose.position = desc.position;
    ColliderId colliderId = w.colliders.Insert(std::move(record));
    w.characters.Get(id)->collider = colliderId;

    ColliderRecord& c = *w.colliders.Get(colliderId);
    // Kinematic, so the solver lets dynamic bodies run into the capsule without moving it; only
    // MoveCharacter and SetCharacterPosition do that.
    w.CreateObject(c, colliderId, btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    w.SetObjectInWorld(c, true);
    return id;
}

bool PhysicsWorld::DestroyCharacter(CharacterId id) {
    Impl& w = *impl_;
    CharacterRecord* ch = w.characters.Get(id);
    if (!ch) return false;
    // Pairs are forgotten while the collider id still names something, and the object leaves the
    // world before the record that owns it is removed.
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
    // The mover is built afresh for each move. It changes `position` in place and takes the
    // grounded flag of the previous move, so the result must be stored below for the next call.
    CharacterMove move = mover.Move(position, ToBullet(delta), ch->grounded);
    c.worldPose.position = FromBullet(position);
    w.PlaceObject(c);
    // Characters move between steps, so the bounds are refreshed at once; ray casts and other
    // characters' moves would otherwise find the capsule at its old place.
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
    // The collider's pose is the current position; the one in the character's description is where
    // it was created.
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
    // A teleport sweeps nothing, so whatever ground was under the old position no longer counts.
    // The flag stays false until the next MoveCharacter finds ground.
    ch->grounded = false;
    return true;
}

ColliderId PhysicsWorld::CharacterCollider(CharacterId id) const {
    const CharacterRecord* ch = impl_->characters.Get(id);
    return ch ? ch->collider : ColliderId{};
}
