// Closest ray hit among the broadphase groups in a mask, optionally skipping one object (a wheel's
// own chassis). Remembers which child of a compound was hit, so a body's collider can be named.
// Uses Bullet's exact ray-versus-convex test: its default one misses surfaces by up to a centimetre,
// which makes suspensions jitter. Internal to the physics layer.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const btVector3& from, const btVector3& to, int groupMask, const btCollisionObject* ignored)
        : ClosestRayResultCallback(from, to), ignored_(ignored) {
        m_collisionFilterMask = groupMask;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0 && proxy->m_clientObject != ignored_;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For compounds Bullet passes the child index as the "triangle index".
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;

private:
    const btCollisionObject* ignored_;
};
