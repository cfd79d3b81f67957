/*
 * Turns the start of a contact into one impact sound and a fading camera shake. The contact
 * handler works out an impulse from the closing speed and the masses, FeelOf maps it to a clip,
 * volume, pitch and shake, and the result is kept with its time. shake() derives the fading from
 * that pair on each call, so nothing needs updating per frame.
 */
#include "platform/vehicle/CollisionFeel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"

namespace {
// The body that moves `object`: its own or an ancestor's; none for the static world.
const PhysicsBody* BodyOf(const SceneObject* object) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (auto* body = t->sceneObject().FindComponent<PhysicsBody>()) return body;
    return nullptr;
}
}  // namespace

void CollisionFeel::Describe(TypeBuilder<CollisionFeel>& type) {
    type.Field("light", &CollisionFeel::light)
        .Field("medium", &CollisionFeel::medium)
        .Field("heavy", &CollisionFeel::heavy)
        .Field("scrapeImpulse", &CollisionFeel::scrapeImpulse)
        .Field("hardImpulse", &CollisionFeel::hardImpulse)
        .Field("largestShake", &CollisionFeel::largestShake);
}

CollisionFeel::Impact CollisionFeel::FeelOf(float impulse) const {
    // Negated so that a NaN impulse also counts as not felt.
    if (!(impulse >= scrapeImpulse)) return {};
    // With the default limits an impulse of 9,000 gives t = 7,000 / 14,000 = 0.5: the medium clip,
    // volume 0.65, pitch 1.0. The floor of 1 prevents a division by zero when both limits are
    // equal.
    const float t = std::clamp((impulse - scrapeImpulse) / std::max(hardImpulse - scrapeImpulse, 1.0f), 0.0f, 1.0f);
    Impact impact;
    impact.variant = t < 0.25f ? 0 : (t < 0.6f ? 1 : 2);
    impact.volume = 0.3f + 0.7f * t;
    impact.pitch = 1.2f - 0.4f * t;
    impact.shake = largestShake * (0.15f + 0.85f * t);
    return impact;
}

CollisionFeel::Shake CollisionFeel::shake() const {
    const auto age = static_cast<float>(Time::time() - lastTime_);
    if (last_.variant < 0 || age < 0 || age >= kShakeSeconds) return {};
    const float fading = 1 - age / kShakeSeconds;
    // Squared, so halfway through the shake a quarter of its strength is left.
    return {last_.shake * fading * fading, age};
}

void CollisionFeel::OnContactBegin(Collision& collision) {
    const PhysicsBody* own = FindComponent<PhysicsBody>();
    if (!own) return;
    const PhysicsBody* other = BodyOf(collision.sceneObject);
    // A wall, or a kinematic body, does not give way: the van's own mass meets it whole.
    const float mass = other && !other->kinematic() ? own->mass * other->mass / (own->mass + other->mass) : own->mass;
    const Impact impact = FeelOf(mass * collision.relativeSpeed);
    if (impact.variant < 0) return;
    // Volume rises with the impulse, so it serves as the measure of strength; a dropped hit leaves
    // lastTime_ alone and does not prolong the gap.
    if (Time::time() - lastTime_ < kImpactGap && impact.volume <= last_.volume) return;
    lastTime_ = Time::time();
    last_ = impact;
    const std::array<const std::shared_ptr<AudioClip>*, 3> clips{&light, &medium, &heavy};
    const std::shared_ptr<AudioClip>& clip = *clips[static_cast<size_t>(impact.variant)];
    if (auto* source = FindComponent<AudioSource>(); source && clip) source->PlayOnce(clip, impact.volume, impact.pitch);
}
