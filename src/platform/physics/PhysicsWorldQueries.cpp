// PhysicsWorld's queries: ray casts against the solid world, and the count of Bullet's objects.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/RayCaster.h"

using namespace PhysicsWorldParts;

namespace {

// Keeps the segment's end finite, since RayCast accepts an infinite distance.
constexpr float kMaxRayDistance = 10000;

}  // namespace

int PhysicsWorld::CollisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Impl& w = *impl_;
    if (!IsFinite(origin) || !IsFinite(direction) || direction.SqrLength() < 1e-12f || std::isnan(maxDistance)) {
        Log::Error("PhysicsWorld::RayCast: origin and direction must be finite, the direction non-zero");
        return std::nullopt;
    }
    // Zero or a negative distance is a quiet miss, not an error.
    if (maxDistance <= 0) return std::nullopt;
    float length = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = ToBullet(origin);
    btVector3 to = from + ToBullet(direction.Normalized()) * length;
    RayCaster ray(from, to, CollisionGroup::kSolid, nullptr);
    ray.Cast(w.world);
    if (!ray.HasHit()) return std::nullopt;
    ColliderId collider = w.Resolve(ray.object, ray.childIndex);
    const ColliderRecord* c = w.colliders.Get(collider);
    // A body hit outside its compound's children resolves to no collider, so it is reported as a
    // miss.
    if (!c) return std::nullopt;
    RayHit hit;
    hit.point = FromBullet(ray.point);
    hit.normal = FromBullet(ray.normal);
    // The direction was normalized, so the fraction scales straight to distance: 0.25 of a 50 long
    // ray is 12.5. The length is the capped one, matching the segment that was cast.
    hit.distance = ray.fraction * length;
    hit.collider = collider;
    hit.body = c->body;
    hit.userValue = c->desc.userValue;
    return hit;
}
