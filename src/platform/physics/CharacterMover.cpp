/*
 * Moves a capsule by sweeping it through the collision world and turning the leftover motion along
 * each surface it hits. Move first pushes the capsule out of overlaps, then calls Slide for the
 * upward, sideways and downward parts, all working on the caller's position. The order matters:
 * the lift clears steps for the sideways part, and the downward part takes the lift back and finds
 * the ground. Hit flags gather in one CharacterMove, from which grounded is read at the end.
 */
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CollisionGroups.h"

namespace {
constexpr int kMaxSlides = 4;
constexpr int kMaxRecoveries = 4;
constexpr float kMinMotion = 1e-5f;
constexpr float kCeilingNormalY = -0.5f;

// The nearest solid surface the capsule would run into; surfaces it moves away from or only
// grazes are ignored, so a capsule resting against a wall can still leave it.
struct SlideSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    // The two points must differ, since their difference is normalized; Slide returns on tiny
    // motions before it gets here.
    SlideSweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {
        m_collisionFilterMask = CollisionGroup::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0 && proxy->m_clientObject != &self_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving along X on a flat floor gives normal (0, 1, 0) and a dot of 0, so the floor is
        // ignored. Skipping the base call keeps the closest hit found so far.
        if (normal.dot(direction_) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject& self_;
    btVector3 direction_;
};

// The deepest penetration of the capsule into anything solid, as the push that undoes it.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    explicit PenetrationCallback(const btCollisionObject& self) : self_(self) {
        m_collisionFilterMask = CollisionGroup::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0 && proxy->m_clientObject != &self_;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance, so separated points give a negative depth
        // and never beat the initial 0.
        float depth = -point.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // The normal points from the second object towards the first.
            float towardsSelf = first->getCollisionObject() == &self_ ? 1.0f : -1.0f;
            push = point.m_normalWorldOnB * (towardsSelf * depth);
        }
        return 0;
    }
    float deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject& self_;
};

}  // namespace

// A slope limit of 45 degrees gives about 0.707: a 30 degree slope (normal Y 0.866) is walkable, a
// 60 degree one (0.5) is not. The shape and description are held by reference and must outlive the
// mover.
CharacterMover::CharacterMover(btCollisionWorld& world, btCollisionObject& self, const btConvexShape& shape,
                               const CharacterDesc& desc)
    : world_(world), self_(self), shape_(shape), desc_(desc),
      minWalkableNormalY_(std::cos(desc.slopeLimit * kDegToRad)) {}

CharacterMove CharacterMover::Move(btVector3& position, const btVector3& delta, bool wasGrounded) {
    CharacterMove result;
    RecoverFromPenetration(position);

    btVector3 sideways(delta.x(), 0, delta.z());
    float rise = std::max(delta.y(), 0.0f);
    float fall = std::max(-delta.y(), 0.0f);
    // The lift needs ground and sideways motion, so a capsule cannot climb steps in mid-air or bob
    // while standing still.
    float lift = wasGrounded && sideways.length2() > kMinMotion * kMinMotion ? desc_.stepOffset : 0.0f;

    float startHeight = position.y();
    if (rise + lift > 0) Slide(position, btVector3(0, rise + lift, 0), Phase::Up, result);
    // A ceiling takes the step lift first, then the rise.
    float liftUsed = std::max(0.0f, position.y() - startHeight - rise);

    Slide(position, sideways, Phase::Side, result);

    // With rise 0.2 and lift 0.3, a climb stopped at 0.35 used 0.15 of the lift; only that is
    // taken back, and the rise is kept.
    float drop = liftUsed + fall;
    if (drop > 0) Slide(position, btVector3(0, -drop, 0), Phase::Down, result);

    result.grounded = (result.flags & kCollidedBelow) != 0;
    return result;
}

void CharacterMover::Slide(btVector3& position, btVector3 motion, Phase phase, CharacterMove& result) {
    const btVector3 intended = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        float length = motion.length();
        if (length < kMinMotion) return;
        btVector3 direction = motion / length;
        // Sweep a skin width further, so a surface within the skin counts as touched.
        btVector3 end = position + direction * (length + desc_.skinWidth);
        SlideSweepCallback sweep(position, end, self_);
        world_.convexSweepTest(&shape_, btTransform(btQuaternion::getIdentity(), position),
                               btTransform(btQuaternion::getIdentity(), end), sweep);
        if (!sweep.hasHit()) {
            position += motion;
            return;
        }
        // Stops one skin width short: for length 1 and skin 0.08, a hit fraction of 0.5 gives 0.5
        // * 1.08 - 0.08 = 0.46. The lower clamp keeps a capsule already within the skin from
        // moving backwards.
        float travel = std::clamp(sweep.m_closestHitFraction * (length + desc_.skinWidth) - desc_.skinWidth, 0.0f, length);
        position += direction * travel;

        btVector3 normal = sweep.m_hitNormalWorld.normalized();
        bool walkable = normal.y() >= minWalkableNormalY_;
        result.flags |= walkable ? kCollidedBelow : normal.y() < kCeilingNormalY ? kCollidedAbove : kCollidedSides;
        // Going on would make a standing capsule creep down a walkable slope.
        if (phase == Phase::Down && walkable) return;  // landed

        if (phase == Phase::Side && !walkable) {
            // Too steep to walk: slide along it as along an upright wall, never up it.
            normal.setY(0);
            // A nearly vertical normal, as under a flat overhang, leaves no wall direction to
            // slide along.
            if (normal.length2() < 1e-6f) return;
            normal.normalize();
        }
        btVector3 rest = direction * (length - travel);
        // Removes the part of the motion that points into the surface. On a 30 degree slope, (1,
        // 0, 0) becomes about (0.75, 0.43, 0), so walkable ground is climbed.
        motion = rest - normal * rest.dot(normal);
        if (motion.dot(intended) <= 0) return;  // turning back would jitter in corners
    }
}

void CharacterMover::RecoverFromPenetration(btVector3& position) {
    for (int i = 0; i < kMaxRecoveries; ++i) {
        // contactTest works from the object's own transform, so each round must first write the
        // pushed position there.
        self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        PenetrationCallback contacts(self_);
        world_.contactTest(&self_, contacts);
        if (contacts.deepest < 1e-4f) return;
        // Each round undoes only the deepest contact, because adding up the pushes of several
        // contacts with one wall would overshoot.
        position += contacts.push;
    }
}
