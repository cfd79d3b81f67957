/*
 * Finds the nearest hit along a segment by narrowing down from bounding boxes to exact shapes.
 * Proxies come either from the broadphase's own walk or from a list gathered beforehand, and both
 * ways end in RayCaster::process, which filters them and takes compounds apart. Each shape is then
 * tested against the shared `fraction`, which starts at 1 and shrinks with every recorded hit, so
 * order hardly matters. Nothing resets that state, so a RayCaster serves one segment. A candidate
 * list must be gathered around the whole segment before it is cast against.
 */
#include "platform/physics/RayCaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <utility>

// The two ends must differ, because the direction is found by dividing by the distance between
// them.
RayCaster::RayCaster(const btVector3& from, const btVector3& to, int groupMask, const btCollisionObject* ignored)
    : from_(from), to_(to), groupMask_(groupMask), ignored_(ignored) {
    // The broadphase walks its tree with these, as Bullet's own ray test sets them up.
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge number in place of a division by zero. Straight down, (0,
        // -1, 0), gives the inverse (huge, -1, huge) and signs 0, 1, 0; the sign tells the box
        // test which bound is met first.
        m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    // With a unit direction this is the segment's length, so the box test measures in distance,
    // while `fraction` runs from 0 to 1.
    m_lambda_max = direction.dot(to - from);
}

void RayCaster::Cast(const btCollisionWorld& world) {
    // Bullet's own const rayTest does the same through its broadphase pointer.
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from_, to_, *this);
}

void RayCandidates::Gather(const btCollisionWorld& world, const btVector3& boxMin, const btVector3& boxMax) {
    // Cleared first, so the same object can gather again.
    count_ = 0;
    complete_ = true;
    const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(boxMin, boxMax, *this);
}

bool RayCandidates::process(const btBroadphaseProxy* proxy) {
    if (proxy->m_clientObject == ignored_ || (proxy->m_collisionFilterGroup & groupMask_) == 0) return true;
    // Sixteen matches still make a complete list; the seventeenth marks it incomplete. Later ones
    // end up here too, so the array is never overrun.
    if (count_ == static_cast<int>(proxies_.size())) {
        complete_ = false;
        return false;
    }
    proxies_[static_cast<size_t>(count_++)] = proxy;
    return true;
}

void RayCaster::Cast(const btCollisionWorld& world, const RayCandidates& candidates) {
    if (!candidates.Complete()) {
        Cast(world);
        return;
    }
    for (const btBroadphaseProxy* proxy : candidates) {
        // The box test of the broadphase's own walk, so only what the ray passes gets the exact test.
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 1;
        // Goes through the same process as the broadphase walk, so filtering and the choice of the
        // nearest hit are identical.
        if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0, m_lambda_max)) process(proxy);
    }
}

// Returns true on every path, so the walk goes on after a hit; a nearer object may still come.
bool RayCaster::process(const btBroadphaseProxy* proxy) {
    const auto* candidate = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (candidate == ignored_ || (proxy->m_collisionFilterGroup & groupMask_) == 0) return true;
    const btCollisionShape& shape = *candidate->getCollisionShape();
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            // A child's transform is relative to its compound, so the object's own comes first.
            // The index is passed along because Resolve needs it to name the collider.
            TestShape(candidate, *compound.getChildShape(i), candidate->getWorldTransform() * compound.getChildTransform(i), i);
        }
    } else {
        TestShape(candidate, shape, candidate->getWorldTransform(), -1);
    }
    return true;
}

void RayCaster::TestShape(const btCollisionObject* candidate, const btCollisionShape& shape, const btTransform& frame,
                          int child) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        TestBox(candidate, static_cast<const btBoxShape&>(shape), frame, child);
        return;
    }
    btCollisionWorld::ClosestRayResultCallback bullet(from_, to_);
    bullet.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the exact one
    // Starting from the best hit so far lets Bullet drop farther ones: after a hit at 0.4, one at
    // 0.7 is ignored.
    bullet.m_closestHitFraction = fraction;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                    btTransform(btQuaternion::getIdentity(), to_),
                                    const_cast<btCollisionObject*>(candidate), &shape, frame, bullet);
    if (bullet.hasHit() && bullet.m_closestHitFraction < fraction) {
        Record(candidate, child, bullet.m_closestHitFraction, bullet.m_hitNormalWorld.normalized());
    }
}

void RayCaster::TestBox(const btCollisionObject* candidate, const btBoxShape& box, const btTransform& frame, int child) {
    // Slab test in the box's own space. A segment that starts inside the box does not hit it.
    btTransform toLocal = frame.inverse();
    // Moving and turning the segment keeps its proportions, so fractions found in box space
    // compare directly with `fraction`.
    btVector3 start = toLocal * from_;
    btVector3 delta = toLocal * to_ - start;
    btVector3 half = box.getHalfExtentsWithMargin();
    float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The segment runs along this slab, so dividing would blow up. It either lies outside and
        // misses the box, or this axis sets no limit.
        if (std::fabs(delta[axis]) < 1e-9f) {
            if (start[axis] < -half[axis] || start[axis] > half[axis]) return;
            continue;
        }
        // With a half size of 1, a start at 3 and a delta of -4, the bounds are met at 1 and 0.5;
        // swapped, the segment is within this slab from 0.5 to 1.
        float near = (-half[axis] - start[axis]) / delta[axis];
        float far = (half[axis] - start[axis]) / delta[axis];
        if (near > far) std::swap(near, far);
        // The box is entered only once the last slab is, so the largest entry wins and its axis
        // names the face hit.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
    }
    // Turned down are a segment too short to cross a slab, one that leaves a slab before entering
    // another, one that starts inside or past the box, and a hit no nearer than the best so far.
    if (enterAxis < 0 || enter > leave || enter < 0 || enter >= fraction) return;
    btVector3 localNormal(0, 0, 0);
    // The normal faces against the travel: moving down the y axis hits the top face, +1.
    localNormal[enterAxis] = delta[enterAxis] > 0 ? -1 : 1;
    Record(candidate, child, enter, frame.getBasis() * localNormal);
}

// Overwrites the previous hit without comparing, so callers must first check that `at` is below
// `fraction`.
void RayCaster::Record(const btCollisionObject* candidate, int child, float at, const btVector3& hitNormal) {
    object = candidate;
    childIndex = child;
    fraction = at;
    point = from_ + (to_ - from_) * at;
    normal = hitNormal;
}
