// PhysicsWorld's triggers and contacts: after each sub-step Bullet's touching pairs become trigger
// overlaps and new contacts for the ContactTracker, which turns them into the step's events.
#include "platform/physics/PhysicsWorldImpl.h"

using namespace PhysicsWorldParts;

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->tracker.TriggerEvents(); }
std::span<const CollisionEvent> PhysicsWorld::CollisionEvents() const { return impl_->tracker.CollisionEvents(); }

// The collider a Bullet object (and, for a body, a compound child index) stands for.
ColliderId PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
    auto slot = static_cast<uint32_t>(object->getUserIndex2());
    // An object of its own is exactly one collider, so the child index is ignored here.
    if (object->getUserIndex() == kColliderObject) return colliders.IdAt(slot);
    const BodyRecord* b = bodies.Get(bodies.IdAt(slot));
    // With three children, index 2 names the last one, while 3 or -1 gives an empty id. Callers
    // must expect that: a body without children resolves to nothing.
    if (!b || childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) return {};
    return b->children[static_cast<size_t>(childIndex)];
}

// Returns null for bodies, so CollectContacts reads null as neither trigger nor character.
const ColliderRecord* PhysicsWorld::Impl::OwnObjectRecord(const btCollisionObject* object) const {
    if (object->getUserIndex() != kColliderObject) return nullptr;
    return colliders.Get(colliders.IdAt(static_cast<uint32_t>(object->getUserIndex2())));
}

// Uses the velocities saved before the sub-step, because by now the solver has already changed
// them in answer to the contact. Objects that are not bodies count as standing still.
btVector3 PhysicsWorld::Impl::VelocityBefore(const btCollisionObject* object, const btVector3& point) const {
    if (object->getUserIndex() != kBodyObject) return {0, 0, 0};
    const BodyRecord* b = bodies.Get(bodies.IdAt(static_cast<uint32_t>(object->getUserIndex2())));
    if (!b) return {0, 0, 0};
    // Spin adds speed away from the centre of mass: turning at (0, 0, 2), a point 3 along x gains
    // (0, 6, 0).
    return b->linearBefore + b->angularBefore.cross(point - b->bulletBody->getCenterOfMassPosition());
}

void PhysicsWorld::Impl::CollectContacts() {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes have no
        // contact point.
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const ColliderRecord* ownA = OwnObjectRecord(a);
        const ColliderRecord* ownB = OwnObjectRecord(b);
        bool triggerA = ownA && ownA->desc.isTrigger;
        bool triggerB = ownB && ownB->desc.isTrigger;
        // Two triggers never report each other.
        if (triggerA && triggerB) continue;
        if (triggerA || triggerB) {
            CollectOverlaps(*manifold, triggerA);
        } else if (!(ownA && ownA->character) && !(ownB && ownB->character)) {
            // Touches with a character's capsule make no contact event, though the branch above
            // still lets triggers notice the capsule.
            CollectTouches(*manifold);
        }
    }
}

// A trigger overlaps a collider where a contact point lies at or inside both shapes.
void PhysicsWorld::Impl::CollectOverlaps(const btPersistentManifold& manifold, bool triggerIsFirst) {
    const btCollisionObject* triggerObject = triggerIsFirst ? manifold.getBody0() : manifold.getBody1();
    const btCollisionObject* otherObject = triggerIsFirst ? manifold.getBody1() : manifold.getBody0();
    ColliderId trigger = Resolve(triggerObject, -1);
    ColliderId last;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        // Bullet also keeps points across a small gap: a distance of 0.01 is skipped, while 0 and
        // -0.02 count.
        if (point.getDistance() > 0) continue;
        // Each point stores one child index per side, so the index must come from the same side as
        // the other object.
        ColliderId other = Resolve(otherObject, triggerIsFirst ? point.m_index1 : point.m_index0);
        // Compares with the previous accepted point only: children A, A, B give two overlaps, but
        // A, B, A give three.
        if (!other || other == last) continue;
        last = other;
        tracker.AddTriggerOverlap({trigger, other, colliders.Get(trigger)->desc.userValue,
                                   colliders.Get(other)->desc.userValue});
    }
}

// Unlike CollectOverlaps this does not look at the distance, so points across a small gap are
// passed on too.
void PhysicsWorld::Impl::CollectTouches(const btPersistentManifold& manifold) {
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    ColliderId lastA, lastB;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        ColliderId first = Resolve(a, point.m_index0);
        ColliderId second = Resolve(b, point.m_index1);
        // A point is skipped when either side has no collider, or when it repeats the pair just
        // added.
        if (!first || !second || (first == lastA && second == lastB)) continue;
        lastA = first;
        lastB = second;
        // The whole relative velocity counts, sliding included, not just the part along the
        // normal. A body falling at 5 without spin onto a static collider gives (0, -5, 0), so a
        // speed of 5.
        btVector3 relative = VelocityBefore(a, point.getPositionWorldOnA()) - VelocityBefore(b, point.getPositionWorldOnB());
        tracker.AddContact({first, second, colliders.Get(first)->desc.userValue, colliders.Get(second)->desc.userValue,
                            FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB),
                            relative.length()});
    }
}
