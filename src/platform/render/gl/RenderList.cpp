/*
 * Turns the persistent and active scenes into one frame's draw data. Collect first has Visit
 * gather drawers, light pools, the camera and the sun, then works out sky colours and camera
 * matrices, and then turns each drawer into draw items, one per model part. The order matters:
 * choosing far forms needs the camera's position and field of view, culling needs the finished
 * items, and light pools are tested against the planes that culling sets. The lists are rebuilt on
 * each Collect, while model mesh numbers, names already warned about and the pose buffers carry
 * over.
 */
#include "platform/render/gl/RenderList.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/MapMarker.h"
#include "platform/render/MeshDrawer.h"

namespace {
const std::string kEmissionKeyword = "_EMISSION";

struct Sphere {
    Vec3 centre;
    float radius;
    float fromAbove;  // the radius seen from above
};
// Round a built-in mesh as drawn by `world`, whose largest axis scale is `scale`.
Sphere BoundsOf(PrimitiveMesh mesh, const Mat4& world, float scale) {
    float radius = scale * PrimitiveMeshRadius(mesh);
    return {world.TransformPoint({}), radius, radius};
}
// Round the form as drawn by `world`.
Sphere BoundsOf(const MeshChoice& form, const Mat4& world, float scale) {
    if (form.model) {
        auto axis = [&](int c) {
            return std::sqrt(world.at(0, c) * world.at(0, c) + world.at(1, c) * world.at(1, c) + world.at(2, c) * world.at(2, c));
        };
        // The largest scale keeps the sphere round the model under uneven scaling, while the
        // footprint ignores the model's own Y axis: scale (1, 5, 2) gives the radius times 5 and
        // the footprint times 2.
        return {world.TransformPoint(form.model->boundsCentre), scale * form.model->boundsRadius,
                std::max(axis(0), axis(2)) * form.model->footprintRadius};
    }
    // An unknown name is measured as a box here, for the far form test; AddForm then warns and
    // draws nothing.
    return BoundsOf(PrimitiveMeshNamed(form.name).value_or(PrimitiveMesh::Box), world, scale);
}
// Depends on order as well as on values; unsigned overflow simply wraps.
uint64_t Mixed(uint64_t key, uint64_t value) { return (key ^ value) * 1099511628211ull; }
// A MapMarker on the object or on any ancestor counts, so one marker covers its whole subtree.
bool IsMapMarker(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->sceneObject().FindComponent<MapMarker>()) return true;
    return false;
}
// The ancestor counts as inside itself; a null ancestor holds nothing.
bool IsInside(const SceneObject& object, const SceneObject* ancestor) {
    if (!ancestor) return false;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->sceneObject() == ancestor) return true;
    return false;
}
}  // namespace

// Multiplies matrices up to the root, each parent on the left. Uneven scale above a rotated child
// gives shear, which a single translation, rotation and scale could not hold.
Mat4 RenderList::WorldMatrix(const Transform& transform) {
    Mat4 world = Mat4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    for (const Transform* p = transform.parent(); p; p = p->parent())
        world = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * world;
    return world;
}

void RenderList::Collect(Engine& engine, float aspect) {
    camera_ = nullptr;
    light_ = nullptr;
    items_.clear();
    drawers_.clear();
    visibleCount_ = 0;
    sceneryKey_ = 0;
    castersKey_ = 0;
    allLightPools_.clear();
    lightPools_.clear();
    // The persistent scene goes first, so it wins ties in camera depth and supplies the sun if
    // both scenes have a directional light.
    Visit(engine.persistentScene());
    Visit(engine.activeScene());

    const Transform* sun = light_ ? &light_->sceneObject().transform() : nullptr;
    towardSun_ = -(sun ? sun->forward() : Quat::Euler(kDefaultSunAngles) * Vec3::Forward()).Normalized();
    Color c = light_ ? light_->color : Color::White();
    float intensity = light_ ? light_->intensity : 1.0f;
    sunColor_ = {c.r * intensity, c.g * intensity, c.b * intensity, 1};
    // Must follow towardSun_ and sunColor_: it reads the first and may black out the second.
    LightTheSky();

    if (camera_) {
        const Transform& t = camera_->sceneObject().transform();
        eye_ = t.position();
        view_ = Mat4::View(eye_, t.rotation());
        // At 0 degrees the tangent would be 0 and ScreenShare would divide by it; at 180 it would
        // blow up.
        float fieldOfView = std::clamp(camera_->fieldOfView, 1.0f, 179.0f);
        tanHalfFieldOfView_ = std::tan(fieldOfView * 0.5f * kDegToRad);
        projection_ = Mat4::Perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, kNearPlane, kFarPlane);
        viewProjection_ = projection_ * view_;
    }
    // Far forms need the camera, which may come later in the tree than what it sees.
    for (const MeshDrawer* drawer : drawers_) AddItems(*drawer);
    // Without a camera the items stay listed in their near forms, but visibleCount_ is 0 and there
    // are no light pools.
    if (!camera_) return;
    CullToView();
    AddLightPools();
}

// The sphere's share of the screen's height, seen from the camera.
float RenderList::ScreenShare(Vec3 centre, float radius) const {
    float distance = Distance(centre, eye_);
    // Radius 1 at distance 10 with a 90 degree field of view (half tangent 1) gives 0.1. A camera
    // at the very centre gets a huge share, so the form counts as near and large.
    return distance > 0 ? radius / (distance * tanHalfFieldOfView_) : 1e9f;
}

void RenderList::CullToView() {
    // The six planes of the view volume from the rows of the projection.
    const Mat4& m = viewProjection_;
    // A point is inside when each clip coordinate lies between -w and w, so each plane is row 3
    // plus or minus row i. For i = 1 the two land in slots 2 and 3. Dividing by the normal's
    // length makes the plane's value a distance, which InView compares with a radius.
    for (int i = 0; i < 3; ++i)
        for (int sign : {-1, 1}) {
            auto& p = viewPlanes_[static_cast<size_t>(i * 2 + (sign > 0))];
            for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m.at(3, c) + static_cast<float>(sign) * m.at(i, c);
            float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p) v /= length > 0 ? length : 1;
        }
    auto visible = [&](const DrawItem& item) {
        return !item.mapOnly && InView(item.centre, item.radius) && ScreenShare(item.centre, item.radius) >= kSmallestShare;
    };
    // Visible items move to the front, [0, visibleCount_); the rest stay behind them in items_.
    // Partition does not keep the order within either group.
    visibleCount_ = static_cast<size_t>(std::partition(items_.begin(), items_.end(), visible) - items_.begin());
}

// Rejects a sphere only when it lies wholly behind one plane, so one just outside a corner of the
// view may still pass.
bool RenderList::InView(Vec3 centre, float radius) const {
    for (const auto& p : viewPlanes_)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

void RenderList::AddLightPools() {
    for (const LightPool* pool : allLightPools_) {
        // The size is applied first, in the object's own space, so width runs along its X and
        // length along its Z however it is turned.
        Mat4 world = WorldMatrix(pool->sceneObject().transform()) * Mat4::TRS({}, Quat::Identity(), {pool->width, 1, pool->length});
        float radius = 0.5f * std::sqrt(pool->width * pool->width + pool->length * pool->length);
        if (!InView(world.TransformPoint({}), radius)) continue;
        Color c = pool->color;
        float k = pool->intensity;
        lightPools_.push_back({world, {c.r * k, c.g * k, c.b * k, 1}});
    }
}

namespace {
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec3 kDaySky{RenderList::kDaySkyColor.r, RenderList::kDaySkyColor.g, RenderList::kDaySkyColor.b}, kDuskSky{0.93f, 0.62f, 0.42f}, kNightSky{0.04f, 0.06f, 0.14f};
constexpr Vec3 kDaySkyAmbient{0.42f, 0.46f, 0.52f}, kNightSkyAmbient{0.10f, 0.12f, 0.20f};
constexpr Vec3 kDayGroundAmbient{0.26f, 0.24f, 0.22f}, kNightGroundAmbient{0.06f, 0.06f, 0.08f};
}  // namespace

void RenderList::LightTheSky() {
    float height = towardSun_.y;  // 1 at noon, 0 on the horizon, negative at night
    // Full day from height 0.175 up, full night from -0.075 down, and 0.3 on the horizon.
    float day = std::clamp(height * 4 + 0.3f, 0.0f, 1.0f);
    // Strongest (0.7) on the horizon and gone at height 0.2 either way. It is weighted by day
    // below, so at height 0 the dusk colour's share is 0.7 * 0.3 = 0.21.
    float dusk = std::clamp(1 - std::abs(height) * 5, 0.0f, 1.0f) * 0.7f;
    Vec3 sky = Mix(Mix(kNightSky, kDaySky, day), kDuskSky, dusk * day);
    skyColor_ = {sky.x, sky.y, sky.z, 1};
    skyAmbient_ = Mix(kNightSkyAmbient, kDaySkyAmbient, day);
    groundAmbient_ = Mix(kNightGroundAmbient, kDayGroundAmbient, day);
    if (height < 0) sunColor_ = {0, 0, 0, 1};  // below the horizon the sun lights nothing
}

void RenderList::Visit(const Scene& scene) {
    scene.ForEachObject([&](SceneObject& object) {
        if (!object.activeInTree()) return;
        for (const auto& component : object.components()) {
            if (!component->enabled()) continue;
            Component* c = component.get();
            if (auto* renderer = dynamic_cast<MeshDrawer*>(c)) {
                drawers_.push_back(renderer);
            } else if (auto* camera = dynamic_cast<Camera*>(c)) {
                // Strictly greater, so among equal depths the first camera visited stays.
                if (!camera_ || camera->depth > camera_->depth) camera_ = camera;
            } else if (auto* light = dynamic_cast<Light*>(c)) {
                if (light->kind() == Light::Kind::Directional && !light_) light_ = light;
            } else if (auto* pool = dynamic_cast<LightPool*>(c)) {
                allLightPools_.push_back(pool);
            }
        }
    });
}

void RenderList::AddItems(const MeshDrawer& drawer) {
    bool marker = IsMapMarker(drawer.sceneObject());
    Mat4 world = WorldMatrix(drawer.sceneObject().transform());
    if (!marker && !drawer.mapOnly && !drawer.overScene) {
        // sceneryKey_ follows which drawers there are and their order; castersKey_ also takes in
        // the exact bits of each caster's matrix, so it changes when a caster moves. Both are
        // mixed before the far form is chosen, so a switch of form leaves them alone.
        sceneryKey_ = Mixed(sceneryKey_, reinterpret_cast<uintptr_t>(&drawer) + 1);
        if (drawer.castsShadow) {
            castersKey_ = Mixed(castersKey_, reinterpret_cast<uintptr_t>(&drawer) + 1);
            for (float v : world.m) castersKey_ = Mixed(castersKey_, std::bit_cast<uint32_t>(v));
        }
    }
    float scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(world.at(0, c) * world.at(0, c) + world.at(1, c) * world.at(1, c) +
                                          world.at(2, c) * world.at(2, c)));
    const MeshChoice* form = &drawer.mesh;
    if (camera_ && !drawer.farMesh.name.empty()) {
        Sphere near = BoundsOf(drawer.mesh, world, scale);
        // The near mesh is measured whichever form is drawn, so the choice does not hang on the
        // far mesh's size. The name "none" drops the drawer altogether at that distance.
        if (ScreenShare(near.centre, near.radius) < drawer.farShare) {
            if (drawer.farMesh.name == "none") return;
            form = &drawer.farMesh;
        }
    }
    AddForm(drawer, *form, world, scale, marker, camera_ && IsInside(drawer.sceneObject(), camera_->interior.get()));
}

uint32_t RenderList::FirstMeshOf(const std::shared_ptr<Model>& model) {
    // Each model gets a run of consecutive numbers, one per part: with meshCount_ at 5, a model of
    // three parts takes 5 to 7 and the next starts at 8. A known model keeps its first number.
    auto [it, added] = firstMesh_.try_emplace(model.get(), meshCount_);
    if (added) {
        models_.push_back({model, meshCount_});
        meshCount_ += static_cast<uint32_t>(model->parts.size());
    }
    return it->second;
}

void RenderList::AddForm(const MeshDrawer& drawer, const MeshChoice& form, const Mat4& world, float scale, bool marker,
                         bool interior) {
    const Material* material = drawer.drawnMaterial();
    auto add = [&](uint32_t mesh, const Mat4& matrix, Sphere bounds) {
        DrawItem& item = items_.emplace_back();
        item.mesh = mesh;
        item.model = matrix;
        item.normalMatrix = matrix.NormalMatrix();
        // An odd number of negative axis scales turns the winding round: (-1, 1, 1) is mirrored,
        // (-1, -1, 1) is not.
        item.mirrored = matrix.Determinant3() < 0;
        item.mapOnly = drawer.mapOnly;
        item.mapMarker = marker;
        item.overScene = drawer.overScene;
        item.interior = interior;
        item.castsShadow = drawer.castsShadow;
        item.centre = bounds.centre;
        item.radius = bounds.radius;
        item.mapRadius = bounds.fromAbove;
        item.color = material ? material->color : Color::White();
        if (material && material->IsKeywordEnabled(kEmissionKeyword)) item.emission = material->emission;
    };
    if (!form.model) {
        auto mesh = PrimitiveMeshNamed(form.name);
        if (!mesh) {
            WarnUnknownMesh(form.name);
            return;
        }
        // The enum value is the mesh number, Box 0 to Plane 4, so the order of PrimitiveMesh
        // matters.
        add(static_cast<uint32_t>(*mesh), world, BoundsOf(*mesh, world, scale));
        return;
    }
    const Model& model = *form.model;
    uint32_t first = FirstMeshOf(form.model);
    Sphere bounds = BoundsOf(form, world, scale);  // the whole model's: its parts are culled together
    bool posed = std::any_of(model.parts.begin(), model.parts.end(), [](const ModelPart& p) { return p.node >= 0; });
    if (posed) {
        // The buffers only grow and are shared by all models; the spans cut them to this model's
        // node count.
        if (pose_.size() < model.nodes.size()) pose_.resize(model.nodes.size());
        if (nodeMatrices_.size() < model.nodes.size()) nodeMatrices_.resize(model.nodes.size());
        std::span<NodePose> pose(pose_.data(), model.nodes.size());
        const auto* animator = drawer.sceneObject().FindComponent<Animator>();
        int clip = animator && animator->enabled() ? animator->ClipFor(model) : -1;
        // The clip runs from the last flag change. With no Animator, a disabled one or no matching
        // clip, the model takes its rest pose.
        if (clip >= 0) model.Pose(model.clips[static_cast<size_t>(clip)], animator->sinceFlagsChanged(), pose);
        else model.RestPose(pose);
        model.NodeMatrices(pose, std::span<Mat4>(nodeMatrices_.data(), model.nodes.size()));
    }
    for (size_t i = 0; i < model.parts.size(); ++i) {
        int node = model.parts[i].node;
        // Node matrices are relative to the model, so the object's matrix goes on the left; a part
        // without a node uses it alone.
        add(first + static_cast<uint32_t>(i), node >= 0 ? world * nodeMatrices_[static_cast<size_t>(node)] : world, bounds);
    }
}

void RenderList::WarnUnknownMesh(const std::string& name) {
    // Warns once per name, as the same drawer comes round again on each Collect.
    if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), name) != unknownMeshes_.end()) return;
    unknownMeshes_.push_back(name);
    Log::Warning("MeshDrawer: no mesh named '" + name + "' (box, sphere, cylinder, capsule or plane); not drawn");
}
