// Conversions between the engine's math types and Bullet's. Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/PhysicsTypes.h"

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
// btTransform takes the rotation first, then the origin.
inline btTransform ToBullet(const Pose& p) { return btTransform(ToBullet(p.rotation), ToBullet(p.position)); }

inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Bullet stores the rotation as a matrix, so the quaternion is recomputed here and may come back
// with all signs flipped, which is the same rotation.
inline Pose FromBullet(const btTransform& t) { return {FromBullet(t.getOrigin()), FromBullet(t.getRotation())}; }

inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Rejects NaN and infinity only; an all-zero quaternion passes although it describes no rotation.
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
