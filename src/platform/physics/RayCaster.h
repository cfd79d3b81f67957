// Closest solid hit along a segment, for ray casts and wheels. Bullet's broadphase finds the
// candidates; boxes get an exact slab test, because Bullet's ray-versus-convex tests now and then
// miss a large box outright (a ground box a few hundred metres wide drops a wheel every hundred
// rays or so) and its default test lands up to a centimetre off. Other shapes use Bullet's own
// tests. Remembers which compound child was hit, so a body's collider can be named.
// Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

class RayCaster : public btBroadphaseRayCallback {
public:
    // Objects whose broadphase group is outside `groupMask`, and `ignored`, are not hit.
    RayCaster(const btVector3& from, const btVector3& to, int groupMask, const btCollisionObject* ignored);

    void Cast(const btCollisionWorld& world);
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
