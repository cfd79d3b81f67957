// Builds the Bullet collision shape for a ColliderShape, after checking the description, and keeps
// what Bullet borrows (mesh arrays, height samples) alive as long as the shape. Internal.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "platform/physics/PhysicsTypes.h"

class BulletShape {
public:
    // Null, with `error` saying why, when the description cannot make a sound shape.
    static std::unique_ptr<BulletShape> Create(const ColliderShape& shape, std::string& error);

    btCollisionShape& Shape() { return *shape_; }
    // Where Bullet's shape sits in the collider's space: Bullet centres height fields on their
    // bounds, the collider wants sample (0, 0) at its origin.
    const btTransform& Alignment() const { return alignment_; }
    // Meshes and height fields belong to the static world.
    bool IsStaticOnly() const { return staticOnly_; }

private:
    BulletShape() = default;

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays_;
    std::shared_ptr<const TriangleMeshData> mesh_;
    std::shared_ptr<const HeightFieldData> heightField_;
    btTransform alignment_ = btTransform::getIdentity();
    bool staticOnly_ = false;
};
