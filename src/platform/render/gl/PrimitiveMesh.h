// The built-in meshes a MeshDrawer names, generated in code once: "box" (a 1 m cube),
// "sphere" (1 m across), "cylinder" and "capsule" (1 m across, 2 m tall, along Y), "plane"
// (1 m square in X and Z, facing up, one-sided). All are centred on the object's origin; scale
// sizes them. Triangles wind counter-clockwise about their outward normal (right-hand rule on
// the raw coordinates); the renderer's face culling accounts for the left-handed world.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane };
constexpr int kPrimitiveMeshCount = 5;

// The radius of a sphere round the unscaled mesh, about its origin.
constexpr float PrimitiveMeshRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return 0.8661f;       // half the cube's diagonal
        case PrimitiveMesh::Sphere: return 0.5f;
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Capsule: return 1.1181f;   // rim at one unit up
        case PrimitiveMesh::Plane: return 0.7072f;
    }
    return 1;
}

// nullopt for a name that is none of the five.
std::optional<PrimitiveMesh> PrimitiveMeshNamed(std::string_view name);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

MeshData BuildPrimitiveMesh(PrimitiveMesh kind);
