// The built-in meshes: sizes, normals and triangle winding, which face culling relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/gl/PrimitiveMesh.h"

namespace {

// One row for each built-in mesh: the name it is looked up by, its enum value, the box its
// vertices must fill, and a stretch of the Y axis standing for its inside. Both parameterised
// tests build the mesh afresh from its row.
struct MeshCase {
    const char* name;
    PrimitiveMesh kind;
    Vec3 min, max;
    // Outward is away from the nearest point of this stretch of the Y axis.
    float coreLow, coreHigh;
};

// The cylinder's core stops at 0.99 so that a cap vertex at y = 1 with an upward normal still lies
// 0.01 above it; with 1 the dot product would be 0 and fail. The capsule's core ends where its
// round ends are centred, 1 - 0.5 = 0.5.
const MeshCase kMeshes[] = {
    {"box", PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0, 0},
    {"sphere", PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0, 0},
    {"cylinder", PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, -0.99f, 0.99f},
    {"capsule", PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, -0.5f, 0.5f},
    {"plane", PrimitiveMesh::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, -1, -1},  // faces up
};

class PrimitiveMeshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshes, FillTheirDocumentedBounds) {
    const MeshCase& c = GetParam();
    ASSERT_EQ(PrimitiveMeshNamed(c.name), c.kind);
    MeshData mesh = BuildPrimitiveMesh(c.kind);
    ASSERT_FALSE(mesh.vertices.empty());
    Vec3 lo = mesh.vertices[0].position, hi = lo;
    for (const MeshVertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    for (auto [got, want] : {std::pair{lo.x, c.min.x}, {lo.y, c.min.y}, {lo.z, c.min.z}, {hi.x, c.max.x},
                             {hi.y, c.max.y}, {hi.z, c.max.z}})
        EXPECT_NEAR(got, want, 1e-4f) << c.name;
}

// Two checks that need each other: index order against the vertex normals, then the normals
// against the core. The first alone would pass a mesh turned inside out as a whole.
TEST_P(PrimitiveMeshes, EveryTriangleWindsAboutItsOutwardNormal) {
    const MeshCase& c = GetParam();
    MeshData mesh = BuildPrimitiveMesh(c.kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_GE(mesh.indices.size(), 6u);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Must come first and must stop the test: the lines below read vertices through these
        // indices.
        for (size_t k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size()) << c.name;
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
        Vec3 face = Cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(face.Length(), 1e-6f) << c.name << " triangle " << i / 3 << " has no area";
        Vec3 normals = a.normal + b.normal + d.normal;
        EXPECT_GT(Dot(face, normals), 0) << c.name << " triangle " << i / 3 << " faces inward";
    }
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1, 1e-4f) << c.name;
        Vec3 core{0, std::clamp(v.position.y, c.coreLow, c.coreHigh), 0};
        EXPECT_GT(Dot(v.normal, v.position - core), 0) << c.name << " normal points inward";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFive, PrimitiveMeshes, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

// The lookup is case-sensitive: "box" is a mesh, "Box" is not.
TEST(PrimitiveMeshNames, UnknownNamesAreNoMesh) {
    for (const char* name : {"", "Box", "cube", "quad"}) EXPECT_FALSE(PrimitiveMeshNamed(name)) << name;
}

}  // namespace
