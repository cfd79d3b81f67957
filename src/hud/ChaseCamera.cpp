/*
 * Each late frame eases position_ towards the offset point behind the van, then derives the final
 * place from it: the wall ray may shorten it, and the vehicle lift and the shake are added last.
 * Only position_ and lift_ carry over between frames. The wall pull and the shake never flow back
 * into position_, so the smooth follow goes on undisturbed beneath them.
 */
#include "hud/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/CollisionFeel.h"

void ChaseCamera::Describe(TypeBuilder<ChaseCamera>& type) {
    type.Field("offset", &ChaseCamera::offset)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("rayHeight", &ChaseCamera::rayHeight)
        .Field("followRate", &ChaseCamera::followRate)
        .Field("wallMargin", &ChaseCamera::wallMargin)
        .Field("vehicleClearance", &ChaseCamera::vehicleClearance);
}

namespace {
// Another vehicle: a collider whose object, or an object above it, has a body, other than the van.
bool IsOtherVehicle(const Collider* collider, const Transform& van) {
    if (!collider) return false;
    for (const Transform* t = &collider->sceneObject().transform(); t; t = t->parent()) {
        // The identity test comes before the body test; the other way round, a van with a body of
        // its own would count as another vehicle.
        if (t == &van) return false;
        if (t->sceneObject().FindComponent<PhysicsBody>()) return true;
    }
    return false;
}

constexpr int kMaxVehiclesPassed = 4;  // vehicles the wall ray passes through before it gives up
}  // namespace

void ChaseCamera::OnLateFrame() {
    Transform* van = transform().parent();
    if (!van) return;
    const Vec3 wanted = van->TransformPoint(offset);
    // The exponential makes the easing independent of the frame rate: at rate 5 a 1/60 s frame
    // covers about 8% of the gap, and two of them cover the same 15% as one 1/30 s frame.
    const float catchUp = 1 - std::exp(-followRate * Time::deltaTime());
    // The first frame after enabling jumps straight to the wanted place, as position_ holds
    // nothing worth easing from.
    if (!placed_) {
        position_ = wanted;
        placed_ = true;
    } else {
        position_ = position_ + (wanted - position_) * catchUp;
    }
    const Vec3 place = PulledInFrontOfWalls(*van);
    lift_ += (LiftOverVehicles(*van, place) - lift_) * catchUp;
    transform().SetPosition(place + Vec3{0, lift_, 0} + Shaken(*van));
    transform().LookAt(van->position() + van->up() * lookHeight);
}

// The van's last hard hit shakes the camera sideways and up and down, fading within a moment.
Vec3 ChaseCamera::Shaken(const Transform& van) const {
    const auto* feel = van.sceneObject().FindComponent<CollisionFeel>();
    const CollisionFeel::Shake shake = feel ? feel->shake() : CollisionFeel::Shake{};
    if (shake.strength <= 0) return {};
    constexpr float kTwoPi = 6.2831853f;
    // The two axes swing at different rates and phases, so the motion does not run along one fixed
    // line: at age 0 the sideways part is 0 while the vertical one is already about half the
    // strength.
    return transform().right() * (shake.strength * std::sin(kTwoPi * 17 * shake.age)) +
           Vec3{0, 0.6f * shake.strength * std::sin(kTwoPi * 23 * shake.age + 1), 0};
}

Vec3 ChaseCamera::PulledInFrontOfWalls(const Transform& van) const {
    auto* physics = engine().service<PhysicsSystem>();
    const Vec3 from = van.position() + van.up() * rayHeight;
    const Vec3 toCamera = position_ - from;
    const float distance = toCamera.Length();
    if (!physics || distance <= 1e-3f) return position_;
    const Vec3 direction = toCamera * (1 / distance);
    float along = 0;
    for (int i = 0; i <= kMaxVehiclesPassed; ++i) {
        // The ray reaches wallMargin past the camera, so a wall just behind it counts too: with
        // the camera 11 m out and a wall at 11.3 m, the camera moves in to 10.8 m.
        auto hit = physics->CastRay(from + direction * along, direction, distance + wallMargin - along);
        if (!hit) break;
        if (!IsOtherVehicle(hit->collider, van))
            return from + direction * std::max(0.0f, along + hit->distance - wallMargin);
        // The next cast starts just beyond the surface struck, so that it does not report the same
        // one again.
        along += hit->distance + 0.05f;
    }
    return position_;
}

// Works from the place without the current lift, so the target does not chase its own result. With
// the camera at 2.5 m and a roof at 1.5 m the lift is 0.5 m; at 4.5 m it would be negative and
// becomes 0.
float ChaseCamera::LiftOverVehicles(const Transform& van, Vec3 place) const {
    auto* physics = engine().service<PhysicsSystem>();
    if (!physics) return 0;
    constexpr float kProbe = 4;  // metres down from the camera: a car's roof stands lower
    auto hit = physics->CastRay(place, {0, -1, 0}, kProbe);
    if (!hit || !IsOtherVehicle(hit->collider, van)) return 0;
    return std::max(0.0f, hit->point.y + vehicleClearance - place.y);
}
