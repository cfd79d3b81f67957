#include "platform/render/gl/RenderList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/vehicle/CarController.h"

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
    Visit(engine.persistentScene());
    Visit(engine.activeScene());

    const Transform* sun = light_ ? &light_->sceneObject().transform() : nullptr;
    towardSun_ = -(sun ? sun->forward() : Quat::Euler(kDefaultSunAngles) * Vec3::Forward()).Normalized();
    Color c = light_ ? light_->color : Color::White();
    float intensity = light_ ? light_->intensity : 1.0f;
    sunColor_ = {c.r * intensity, c.g * intensity, c.b * intensity, 1};

    if (!camera_) return;
    const Transform& t = camera_->sceneObject().transform();
    eye_ = t.position();
    view_ = Mat4::View(eye_, t.rotation());
    float fieldOfView = std::clamp(camera_->fieldOfView, 1.0f, 179.0f);
    projection_ = Mat4::Perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, kNearPlane, kFarPlane);
    viewProjection_ = projection_ * view_;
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
                const Material* material = renderer->drawnMaterial();
                item.color = material ? material->color : Color::White();
            } else if (auto* camera = dynamic_cast<Camera*>(c)) {
                if (!camera_ || camera->depth > camera_->depth) camera_ = camera;
            } else if (auto* light = dynamic_cast<Light*>(c)) {
                if (!light_) light_ = light;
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
