#include "platform/render/gl/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/vehicle/CarController.h"

namespace {
const std::string kEmissionKeyword = "_EMISSION";
}  // namespace

Mat4 RenderList::WorldMatrix(const Transform& transform) {
    Mat4 world = Mat4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    for (const Transform* p = transform.parent(); p; p = p->parent())
        world = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * world;
    return world;
}

void RenderList::Collect(Engine& engine, float aspect) {
    camera_ = nullptr;
    light_ = nullptr;
    vehicle_ = nullptr;
    items_.clear();
    visibleCount_ = 0;
    allPointLights_.clear();
    pointLights_.clear();
    Visit(engine.persistentScene());
    Visit(engine.activeScene());

    const Transform* sun = light_ ? &light_->sceneObject().transform() : nullptr;
    towardSun_ = -(sun ? sun->forward() : Quat::Euler(kDefaultSunAngles) * Vec3::Forward()).Normalized();
    Color c = light_ ? light_->color : Color::White();
    float intensity = light_ ? light_->intensity : 1.0f;
    sunColor_ = {c.r * intensity, c.g * intensity, c.b * intensity, 1};
    LightTheSky();

    if (!camera_) return;
    const Transform& t = camera_->sceneObject().transform();
    eye_ = t.position();
    view_ = Mat4::View(eye_, t.rotation());
    float fieldOfView = std::clamp(camera_->fieldOfView, 1.0f, 179.0f);
    projection_ = Mat4::Perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, kNearPlane, kFarPlane);
    viewProjection_ = projection_ * view_;
    KeepNearestPointLights();
    CullToView();
}

void RenderList::CullToView() {
    // The six planes of the view volume from the rows of the projection (ax + by + cz + d >= 0 inside).
    const Mat4& m = viewProjection_;
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 3; ++i)
        for (int sign : {-1, 1}) {
            auto& p = planes[static_cast<size_t>(i * 2 + (sign > 0))];
            for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m.at(3, c) + static_cast<float>(sign) * m.at(i, c);
            float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p) v /= length > 0 ? length : 1;
        }
    float tanHalf = std::tan(std::clamp(camera_->fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180);
    auto visible = [&](const DrawItem& item) {
        if (item.mapOnly) return false;
        for (const auto& p : planes)
            if (p[0] * item.centre.x + p[1] * item.centre.y + p[2] * item.centre.z + p[3] < -item.radius) return false;
        float distance = Distance(item.centre, eye_);
        return item.radius >= distance * tanHalf * kSmallestShare;
    };
    visibleCount_ = static_cast<size_t>(std::partition(items_.begin(), items_.end(), visible) - items_.begin());
}

namespace {
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec3 kDaySky{RenderList::kDaySkyColor.r, RenderList::kDaySkyColor.g, RenderList::kDaySkyColor.b}, kDuskSky{0.93f, 0.62f, 0.42f}, kNightSky{0.04f, 0.06f, 0.14f};
constexpr Vec3 kDaySkyAmbient{0.42f, 0.46f, 0.52f}, kNightSkyAmbient{0.10f, 0.12f, 0.20f};
constexpr Vec3 kDayGroundAmbient{0.26f, 0.24f, 0.22f}, kNightGroundAmbient{0.06f, 0.06f, 0.08f};
}  // namespace

void RenderList::LightTheSky() {
    float height = towardSun_.y;  // 1 at noon, 0 on the horizon, negative at night
    float day = std::clamp(height * 4 + 0.3f, 0.0f, 1.0f);
    float dusk = std::clamp(1 - std::abs(height) * 5, 0.0f, 1.0f) * 0.7f;
    Vec3 sky = Mix(Mix(kNightSky, kDaySky, day), kDuskSky, dusk * day);
    skyColor_ = {sky.x, sky.y, sky.z, 1};
    skyAmbient_ = Mix(kNightSkyAmbient, kDaySkyAmbient, day);
    groundAmbient_ = Mix(kNightGroundAmbient, kDayGroundAmbient, day);
    if (height < 0) sunColor_ = {0, 0, 0, 1};  // below the horizon the sun lights nothing
}

void RenderList::KeepNearestPointLights() {
    auto nearer = [&](const Light* a, const Light* b) {
        return Distance(a->sceneObject().transform().position(), eye_) <
               Distance(b->sceneObject().transform().position(), eye_);
    };
    size_t kept = std::min<size_t>(allPointLights_.size(), kMaxPointLights);
    std::partial_sort(allPointLights_.begin(), allPointLights_.begin() + static_cast<long>(kept), allPointLights_.end(),
                      nearer);
    for (size_t i = 0; i < kept; ++i) {
        const Light& l = *allPointLights_[i];
        pointLights_.push_back({l.sceneObject().transform().position(),
                                {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1},
                                l.range});
    }
}

void RenderList::Visit(const Scene& scene) {
    scene.ForEachObject([&](SceneObject& object) {
        if (!object.activeInTree()) return;
        for (const auto& component : object.components()) {
            if (!component->enabled()) continue;
            Component* c = component.get();
            if (auto* renderer = dynamic_cast<MeshDrawer*>(c)) {
                auto mesh = PrimitiveMeshNamed(renderer->mesh);
                if (!mesh) {
                    WarnUnknownMesh(renderer->mesh);
                    continue;
                }
                DrawItem& item = items_.emplace_back();
                item.mesh = *mesh;
                item.model = WorldMatrix(object.transform());
                item.normalMatrix = item.model.NormalMatrix();
                item.mirrored = item.model.Determinant3() < 0;
                item.mapOnly = renderer->mapOnly;
                item.centre = item.model.TransformPoint({0, 0, 0});
                float scale = 0;
                for (int c = 0; c < 3; ++c)
                    scale = std::max(scale, std::sqrt(item.model.at(0, c) * item.model.at(0, c) +
                                                      item.model.at(1, c) * item.model.at(1, c) +
                                                      item.model.at(2, c) * item.model.at(2, c)));
                item.radius = scale * PrimitiveMeshRadius(*mesh);
                const Material* material = renderer->drawnMaterial();
                item.color = material ? material->color : Color::White();
                if (material && material->IsKeywordEnabled(kEmissionKeyword)) item.emission = material->emission;
            } else if (auto* camera = dynamic_cast<Camera*>(c)) {
                if (!camera_ || camera->depth > camera_->depth) camera_ = camera;
            } else if (auto* light = dynamic_cast<Light*>(c)) {
                if (light->kind() == Light::Kind::Point) allPointLights_.push_back(light);
                else if (!light_) light_ = light;
            } else if (auto* car = dynamic_cast<CarController*>(c)) {
                if (!vehicle_) vehicle_ = car;
            }
        }
    });
}

void RenderList::WarnUnknownMesh(const std::string& name) {
    if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), name) != unknownMeshes_.end()) return;
    unknownMeshes_.push_back(name);
    Log::Warning("MeshDrawer: no mesh named '" + name + "' (box, sphere, cylinder, capsule or plane); not drawn");
}
