// Closest solid hit along a segment, for ray casts and wheels. Bullet's broadphase finds the
// candidates; boxes get an exact slab test, because Bullet's ray-versus-convex tests now and then
// miss a large box outright (a ground box a few hundred metres wide drops a wheel every hundred
// rays or so) and its default test lands up to a centimetre off. Other shapes use Bullet's own
// tests. Remembers which compound child was hit, so a body's collider can be named.
// Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

// What the broadphase holds inside a box, gathered once for several short rays in it (a chassis'
// wheels), so each ray tests these rather than walking the broadphase again. They come in the
// order a ray's own walk would meet them, so the rays hit what they would hit alone. Holds a
// handful; past that it is incomplete and each ray walks the broadphase itself.
class RayCandidates : public btBroadphaseAabbCallback {
public:
    // Objects whose broadphase group is outside `groupMask`, and `ignored`, are left out.
    RayCandidates(int groupMask, const btCollisionObject* ignored) : groupMask_(groupMask), ignored_(ignored) {}

    void Gather(const btCollisionWorld& world, const btVector3& boxMin, const btVector3& boxMax);
    bool Complete() const { return complete_; }
    const btBroadphaseProxy* const* begin() const { return proxies_.data(); }
    const btBroadphaseProxy* const* end() const { return proxies_.data() + count_; }

    bool process(const btBroadphaseProxy* proxy) override;

private:
    std::array<const btBroadphaseProxy*, 16> proxies_{};
    int count_ = 0;
    bool complete_ = true;
    int groupMask_;
    const btCollisionObject* ignored_;
};

class RayCaster : public btBroadphaseRayCallback {
public:
    // Objects whose broadphase group is outside `groupMask`, and `ignored`, are not hit.
    RayCaster(const btVector3& from, const btVector3& to, int groupMask, const btCollisionObject* ignored);

    void Cast(const btCollisionWorld& world);
    // The same, testing only `candidates` (gathered in a box around the whole ray) when complete.
    void Cast(const btCollisionWorld& world, const RayCandidates& candidates);
    bool HasHit() const { return object != nullptr; }

    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // the compound child hit, or -1
    float fraction = 1;   // of the way from `from` to `to`
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};

    bool process(const btBroadphaseProxy* proxy) override;

private:
    void TestShape(const btCollisionObject* candidate, const btCollisionShape& shape, const btTransform& frame, int child);
    void TestBox(const btCollisionObject* candidate, const btBoxShape& box, const btTransform& frame, int child);
    void Record(const btCollisionObject* candidate, int child, float at, const btVector3& hitNormal);

    btVector3 from_;
    btVector3 to_;
    int groupMask_;
    const btCollisionObject* ignored_;
};
