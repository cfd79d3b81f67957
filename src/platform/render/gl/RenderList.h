// What one frame shows, gathered from the scenes without touching OpenGL: the camera (the enabled
// Camera with the highest depth; the first in tree order on a tie), its view and projection, the
// sun (the first enabled directional Light, or a default one) and the sky and ambient light its
// height gives, the light pools in view (LightPool), every enabled MeshDrawer on an active object
// with its world matrix, drawn colour and glow (a model: one item per part, posed from the
// object's Animator; far away its far form).
// Camera and light pointers are valid until the end of the frame they were collected in.
// Collect keeps its storage, so a steady frame allocates nothing (a model seen for the first time
// joins the mesh table once).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"
#include "platform/render/Model.h"
#include "platform/render/gl/PrimitiveMesh.h"

class Camera;
class Engine;
class Light;
class LightPool;
class MeshDrawer;
struct MeshChoice;
class Scene;
class Transform;

struct DrawItem {
    uint32_t mesh = 0;  // in the mesh table: a PrimitiveMesh, or a part of a model (RenderList::models())
    Mat4 model;
    std::array<float, 9> normalMatrix{};
    Color color;
    Color emission = Color::Black();  // the material's glow while its "_EMISSION" keyword is on
    bool mirrored = false;  // a negative scale turns the triangles' winding around
    bool mapOnly = false;   // drawn only in the minimap
    // Over the minimap each frame (its object or a parent has a MapMarker), not in its picture; what
    // moves has one (the van, the traffic, the walkers, the parked cars), so its shadow is drawn
    // each frame and the rest's is kept.
    bool mapMarker = false;
    bool overScene = false;  // drawn last over the view, after its depth is cleared
    bool interior = false;   // what is seen only through the view's camera (its cockpit): in front of the rest
    bool castsShadow = true;
    Vec3 centre;            // of a sphere round the drawn mesh (a model's parts: round the model), for culling
    float radius = 0;
    float mapRadius = 0;    // seen from above (a model standing upright: its footprint), for the minimap
};

struct LightPoolItem {
    Mat4 model;   // the unit square of the plane mesh to the pool's place and size
    Color color;  // colour times intensity
};

class RenderList {
public:
    static constexpr Color kDaySkyColor{0.58f, 0.76f, 0.93f, 1};
    static constexpr float kNearPlane = 0.3f;
    static constexpr float kFarPlane = 1000.0f;
    // High in the sky, from behind the player's left shoulder on a level that faces +Z.
    static constexpr Vec3 kDefaultSunAngles{50, -30, 0};

    // `aspect` is the screen's width over its height.
    void Collect(Engine& engine, float aspect);

    const Camera* camera() const { return camera_; }  // nullptr: nothing to draw but the sky
    const Mat4& view() const { return view_; }
    const Mat4& projection() const { return projection_; }
    const Mat4& viewProjection() const { return viewProjection_; }
    Vec3 eye() const { return eye_; }
    Vec3 towardSun() const { return towardSun_; }  // unit vector from the ground to the light
    Color sunColor() const { return sunColor_; }   // the light's colour times its intensity
    // Clear sky by day, orange toward dusk, deep blue at night, from the sun's height.
    Color skyColor() const { return skyColor_; }
    Vec3 skyAmbient() const { return skyAmbient_; }
    Vec3 groundAmbient() const { return groundAmbient_; }
    // The light pools of active objects that the camera sees.
    const std::vector<LightPoolItem>& lightPools() const { return lightPools_; }
    // Everything drawn this frame, the visible items first: in the camera's view and not too small
    // to make out (a far object under a few pixels is left out), minimap-only ones never. The rest
    // may still cast shadows or show in the minimap.
    const std::vector<DrawItem>& items() const { return items_; }
    size_t visibleCount() const { return visibleCount_; }
    // An object's share of the screen's height under which it is not drawn.
    static constexpr float kSmallestShare = 0.004f;
    // Changes when the set of drawers that the minimap's picture of the town shows (those that are
    // not map markers) changes: an object switched on or off, one added or removed.
    uint64_t sceneryKey() const { return sceneryKey_; }
    // Changes when the scenery's shadow casters (the drawers that are not map markers and cast
    // shadows) change: one added, removed, switched on or off, or moved.
    uint64_t castersKey() const { return castersKey_; }

    // The mesh table: the built-in meshes (numbered as PrimitiveMesh), then the parts of every model
    // drawn so far, model after model in the order they were first seen. Never shrinks.
    struct ModelMeshes {
        std::shared_ptr<Model> model;
        uint32_t firstMesh;  // its part i is mesh firstMesh + i
    };
    const std::vector<ModelMeshes>& models() const { return models_; }
    uint32_t meshCount() const { return meshCount_; }

    // The object's local-to-world matrix through all its parents, scale included.
    static Mat4 WorldMatrix(const Transform& transform);

private:
    void Visit(const Scene& scene);
    void AddItems(const MeshDrawer& drawer);
    // Items for the drawer's object drawn in `form`.
    void AddForm(const MeshDrawer& drawer, const MeshChoice& form, const Mat4& world, float scale, bool marker,
                 bool interior);
    uint32_t FirstMeshOf(const std::shared_ptr<Model>& model);
    float ScreenShare(Vec3 centre, float radius) const;
    void WarnUnknownMesh(const std::string& name);
    void LightTheSky();
    void CullToView();
    void AddLightPools();
    bool InView(Vec3 centre, float radius) const;

    const Camera* camera_ = nullptr;
    const Light* light_ = nullptr;
    Mat4 view_, projection_, viewProjection_;
    Vec3 eye_;
    Vec3 towardSun_;
    Color sunColor_;
    Color skyColor_;
    Vec3 skyAmbient_, groundAmbient_;
    std::array<std::array<float, 4>, 6> viewPlanes_{};  // ax + by + cz + d >= 0 inside the view
    std::vector<const LightPool*> allLightPools_;
    std::vector<LightPoolItem> lightPools_;
    std::vector<const MeshDrawer*> drawers_;
    std::vector<DrawItem> items_;
    size_t visibleCount_ = 0;
    uint64_t sceneryKey_ = 0, castersKey_ = 0;
    float tanHalfFieldOfView_ = 0;
    std::vector<ModelMeshes> models_;
    std::unordered_map<const Model*, uint32_t> firstMesh_;
    uint32_t meshCount_ = kPrimitiveMeshCount;
    std::vector<NodePose> pose_;  // scratch for posing a model
    std::vector<Mat4> nodeMatrices_;
    std::vector<std::string> unknownMeshes_;  // each warned about once
};
