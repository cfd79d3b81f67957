#include "hud/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsSystem.h"

void ChaseCamera::Describe(TypeBuilder<ChaseCamera>& type) {
    type.Field("offset", &ChaseCamera::offset)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("rayHeight", &ChaseCamera::rayHeight)
        .Field("followRate", &ChaseCamera::followRate)
        .Field("wallMargin", &ChaseCamera::wallMargin);
}

void ChaseCamera::OnLateFrame() {
    Transform* van = transform().parent();
    if (!van) return;
    const Vec3 wanted = van->TransformPoint(offset);
    if (!placed_) {
        position_ = wanted;
        placed_ = true;
    } else {
        const float catchUp = 1 - std::exp(-followRate * Time::deltaTime());
        position_ = position_ + (wanted - position_) * catchUp;
    }
    Vec3 place = position_;
    if (auto* physics = engine().service<PhysicsSystem>()) {
        const Vec3 from = van->position() + van->up() * rayHeight;
        const Vec3 toCamera = position_ - from;
        const float distance = toCamera.Length();
        if (distance > 1e-3f) {
            const Vec3 direction = toCamera * (1 / distance);
            if (auto hit = physics->CastRay(from, direction, distance + wallMargin))
                place = from + direction * std::max(0.0f, hit->distance - wallMargin);
        }
    }
    transform().SetPosition(place);
    transform().LookAt(van->position() + van->up() * lookHeight);
}
