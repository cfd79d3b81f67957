#include "platform/render/gl/PrimitiveMesh.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr int kSegments = 24;         // around the Y axis
constexpr int kRingsPerHalfSphere = 8;

class MeshBuilder {
public:
    uint16_t Vertex(Vec3 position, Vec3 normal) {
        mesh_.vertices.push_back({position, normal});
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }
    // Skips triangles without area (where a ring closes to a pole).
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& v = mesh_.vertices;
        if (Cross(v[b].position - v[a].position, v[c].position - v[a].position).SqrLength() < 1e-12f) return;
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A square face of side 1 centred at `normal` * `offset`; cross(u, v) must equal `normal`.
    void Face(Vec3 normal, Vec3 u, Vec3 v, float offset) {
        Vec3 centre = normal * offset;
        uint16_t a = Vertex(centre - u * 0.5f - v * 0.5f, normal);
        uint16_t b = Vertex(centre + u * 0.5f - v * 0.5f, normal);
        uint16_t c = Vertex(centre + u * 0.5f + v * 0.5f, normal);
        uint16_t d = Vertex(centre - u * 0.5f + v * 0.5f, normal);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A surface of revolution about Y through rings given bottom to top as (radius, height) with
    // their normals' (horizontal, vertical) parts.
    struct Ring {
        float radius, height, normalOut, normalUp;
    };
    void Revolve(const std::vector<Ring>& rings) {
        auto first = static_cast<uint16_t>(mesh_.vertices.size());
        for (const Ring& ring : rings)
            for (int j = 0; j <= kSegments; ++j) {
                float angle = 2 * kPi * static_cast<float>(j) / kSegments;
                float c = std::cos(angle), s = std::sin(angle);
                Vertex({ring.radius * c, ring.height, ring.radius * s}, Vec3{ring.normalOut * c, ring.normalUp, ring.normalOut * s});
            }
        auto at = [&](size_t ring, int j) { return static_cast<uint16_t>(first + ring * (kSegments + 1) + j); };
        for (size_t i = 0; i + 1 < rings.size(); ++i)
            for (int j = 0; j < kSegments; ++j) {
                Triangle(at(i, j), at(i + 1, j), at(i, j + 1));
                Triangle(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
            }
    }
    // A flat disc closing a cylinder end, facing up or down.
    void Cap(float radius, float height, bool up) {
        Vec3 normal{0, up ? 1.0f : -1.0f, 0};
        uint16_t centre = Vertex({0, height, 0}, normal);
        auto first = static_cast<uint16_t>(mesh_.vertices.size());
        for (int j = 0; j <= kSegments; ++j) {
            float angle = 2 * kPi * static_cast<float>(j) / kSegments;
            Vertex({radius * std::cos(angle), height, radius * std::sin(angle)}, normal);
        }
        for (int j = 0; j < kSegments; ++j) {
            auto rim = static_cast<uint16_t>(first + j), next = static_cast<uint16_t>(first + j + 1);
            if (up) Triangle(centre, next, rim);
            else Triangle(centre, rim, next);
        }
    }
    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

// Rings of a half sphere of radius 0.5 around `centreHeight`, from `fromAngle` to `toAngle` of
// latitude (radians, -pi/2 at the bottom pole).
void AddHemisphereRings(std::vector<MeshBuilder::Ring>& rings, float centreHeight, float fromAngle, float toAngle) {
    for (int i = 0; i <= kRingsPerHalfSphere; ++i) {
        float latitude = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / kRingsPerHalfSphere;
        float c = std::cos(latitude), s = std::sin(latitude);
        rings.push_back({0.5f * c, centreHeight + 0.5f * s, c, s});
    }
}
}  // namespace

std::optional<PrimitiveMesh> PrimitiveMeshNamed(std::string_view name) {
    if (name == "box") return PrimitiveMesh::Box;
    if (name == "sphere") return PrimitiveMesh::Sphere;
    if (name == "cylinder") return PrimitiveMesh::Cylinder;
    if (name == "capsule") return PrimitiveMesh::Capsule;
    if (name == "plane") return PrimitiveMesh::Plane;
    return std::nullopt;
}

MeshData BuildPrimitiveMesh(PrimitiveMesh kind) {
    MeshBuilder mesh;
    const Vec3 x = Vec3::Right(), y = Vec3::Up(), z = Vec3::Forward();
    std::vector<MeshBuilder::Ring> rings;
    switch (kind) {
        case PrimitiveMesh::Box:
            mesh.Face(x, y, z, 0.5f);
            mesh.Face(-x, z, y, 0.5f);
            mesh.Face(y, z, x, 0.5f);
            mesh.Face(-y, x, z, 0.5f);
            mesh.Face(z, x, y, 0.5f);
            mesh.Face(-z, y, x, 0.5f);
            break;
        case PrimitiveMesh::Plane:
            mesh.Face(y, z, x, 0);
            break;
        case PrimitiveMesh::Sphere:
            AddHemisphereRings(rings, 0, -kPi / 2, 0);
            rings.pop_back();  // the equator starts the upper half
            AddHemisphereRings(rings, 0, 0, kPi / 2);
            mesh.Revolve(rings);
            break;
        case PrimitiveMesh::Capsule:
            // The equators of the two half spheres bound the straight middle.
            AddHemisphereRings(rings, -0.5f, -kPi / 2, 0);
            AddHemisphereRings(rings, 0.5f, 0, kPi / 2);
            mesh.Revolve(rings);
            break;
        case PrimitiveMesh::Cylinder:
            mesh.Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
            mesh.Cap(0.5f, 1, true);
            mesh.Cap(0.5f, -1, false);
            break;
    }
    return mesh.Take();
}
