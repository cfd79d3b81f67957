/*
 * Turns a collider description into a Bullet shape, refusing bad input with a message before
 * Bullet sees it. Create picks a case by shape type, checks its values and fills a BulletShape,
 * which is dropped if a check fails. Mesh and height data are not copied: Bullet gets pointers
 * into them, so the result shares ownership of the data.
 */
#include "platform/physics/BulletShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <climits>

#include "platform/physics/BulletConvert.h"

namespace {

// Infinity would pass f > 0 alone, so the finite test is needed too.
bool Positive(float f) { return std::isfinite(f) && f > 0; }

std::string CheckMesh(const TriangleMeshData* mesh) {
    if (!mesh) return "triangle mesh has no data";
    if (mesh->vertices.empty() || mesh->indices.empty()) return "triangle mesh is empty";
    if (mesh->indices.size() % 3 != 0) return "triangle mesh index count is not a multiple of 3";
    // Create casts these counts to int, so larger ones must stop here.
    if (mesh->vertices.size() > INT_MAX || mesh->indices.size() / 3 > INT_MAX) return "triangle mesh is too large";
    for (Vec3 v : mesh->vertices) {
        if (!IsFinite(v)) return "triangle mesh has a vertex that is not a finite number";
    }
    for (uint32_t i : mesh->indices) {
        // Together with the vertex limit above, this keeps each index within the range of int, the
        // type Bullet reads them as.
        if (i >= mesh->vertices.size()) return "triangle mesh index " + std::to_string(i) + " is past the last vertex";
    }
    return {};
}

std::string CheckHeightField(const HeightFieldData* field) {
    if (!field) return "height field has no data";
    // Must come before the size comparison, where a negative count cast to size_t would turn into
    // a huge number.
    if (field->columns < 2 || field->rows < 2) return "height field needs at least 2 columns and 2 rows";
    if (field->heights.size() != static_cast<size_t>(field->columns) * static_cast<size_t>(field->rows)) {
        return "height field has " + std::to_string(field->heights.size()) + " heights, expected columns * rows = " +
               std::to_string(static_cast<size_t>(field->columns) * static_cast<size_t>(field->rows));
    }
    if (!Positive(field->cellSizeX) || !Positive(field->cellSizeZ)) return "height field cell sizes must be positive";
    for (float h : field->heights) {
        if (!std::isfinite(h)) return "height field has a height that is not a finite number";
    }
    return {};
}

}  // namespace

std::unique_ptr<BulletShape> BulletShape::Create(const ColliderShape& desc, std::string& error) {
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet as they are");
    static_assert(sizeof(uint32_t) == sizeof(int), "mesh indices are handed to Bullet as they are");

    std::unique_ptr<BulletShape> result(new BulletShape());
    switch (desc.type) {
    case ShapeType::Box:
        if (!IsFinite(desc.halfExtents) || desc.halfExtents.x <= 0 || desc.halfExtents.y <= 0 ||
            desc.halfExtents.z <= 0) {
            error = "box half extents must be positive";
            return nullptr;
        }
        result->shape_ = std::make_unique<btBoxShape>(ToBullet(desc.halfExtents));
        break;
    case ShapeType::Sphere:
        if (!Positive(desc.radius)) {
            error = "sphere radius must be positive";
            return nullptr;
        }
        result->shape_ = std::make_unique<btSphereShape>(desc.radius);
        break;
    case ShapeType::Capsule:
        // The described height includes the caps: height 2 and radius 0.5 leave 1 between the cap
        // centres. Height 0.8 would give -0.2, which is clamped to 0 and makes a sphere 1 high.
        if (!Positive(desc.radius) || !Positive(desc.height)) {
            error = "capsule radius and height must be positive";
            return nullptr;
        }
        // Bullet's capsule height is the distance between the cap centres.
        result->shape_ = std::make_unique<btCapsuleShape>(desc.radius, std::max(desc.height - 2 * desc.radius, 0.0f));
        break;
    case ShapeType::TriangleMesh: {
        // Success clears error here, while the box, sphere and capsule cases leave it untouched,
        // so callers should judge by the returned pointer.
        error = CheckMesh(desc.mesh.get());
        if (!error.empty()) return nullptr;
        const TriangleMeshData& mesh = *desc.mesh;
        result->mesh_ = desc.mesh;
        result->meshArrays_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.indices.data())),
            static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh.vertices.size()),
            reinterpret_cast<btScalar*>(const_cast<Vec3*>(mesh.vertices.data())), static_cast<int>(sizeof(Vec3)));
        // The shape borrows the array object, hence the meshArrays_ member; true asks for
        // quantized bounding boxes in the tree.
        result->shape_ = std::make_unique<btBvhTriangleMeshShape>(result->meshArrays_.get(), true);
        result->staticOnly_ = true;
        break;
    }
    case ShapeType::HeightField: {
        error = CheckHeightField(desc.heightField.get());
        if (!error.empty()) return nullptr;
        const HeightFieldData& field = *desc.heightField;
        auto [lowest, highest] = std::minmax_element(field.heights.begin(), field.heights.end());
        result->heightField_ = desc.heightField;
        // The 1 makes Y the up axis. Bullet spaces samples one unit apart, so the scaling below
        // supplies the cell sizes and leaves the heights unchanged.
        auto shape = std::make_unique<btHeightfieldTerrainShape>(field.columns, field.rows, field.heights.data(),
                                                                 *lowest, *highest, 1, false);
        shape->setLocalScaling(btVector3(field.cellSizeX, 1, field.cellSizeZ));
        // Undoes Bullet's centring: 5 columns spaced 2 apart span 8, so X shifts by 4 and sample
        // (0, 0) lands on the origin. Heights from 1 to 3 are centred on 2, which is added back to
        // keep their values.
        result->alignment_.setOrigin(btVector3((field.columns - 1) * field.cellSizeX * 0.5f,
                                               (*lowest + *highest) * 0.5f,
                                               (field.rows - 1) * field.cellSizeZ * 0.5f));
        result->shape_ = std::move(shape);
        result->staticOnly_ = true;
        break;
    }
    default:
        error = "unknown shape type";
        return nullptr;
    }
    return result;
}
