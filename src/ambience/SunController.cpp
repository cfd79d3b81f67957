/*
 * Advances an hour value each frame and derives the rest from it: the sun's angle and strength,
 * the material's glow and the night lights. OnCreate has to run first, since it records the sun's
 * heading and its own intensity. OnFrame multiplies that stored intensity and never reads the
 * light's current one back.
 */
#include "ambience/SunController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace {
constexpr const char* kEmission = "_EMISSION";

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}
}  // namespace

void SunController::Describe(TypeBuilder<SunController>& type) {
    type.Field("sun", &SunController::sun)
        .Field("toChange", &SunController::toChange)
        .Field("speed", &SunController::speed)
        .Field("time", &SunController::time)
        .Field("nightlights", &SunController::nightlights);
}

void SunController::SetLight(bool isOn) {
    for (const Ref<SceneObject>& light : nightlights)
        if (light) light->SetActive(isOn);
}

void SunController::OnCreate() {
    if (toChange) toChange->DisableKeyword(kEmission);
    // Wraps the starting hour into one day: 30 becomes 6 and -2 becomes 22. A value that is not
    // finite becomes 0.
    time = std::isfinite(time) ? time - 24.0f * std::floor(time / 24.0f) : 0.0f;
    if (!sun) return;
    Vec3 angles = sun->transform().eulerAngles();
    awakeY = angles.y;
    sunX = angles.x;
    sunIntensity = sun->intensity;
}

void SunController::OnFrame() {
    float step = Time::deltaTime() * speed;
    // A true modulo: a clock run backwards wraps from 0 to 24 as well as forwards past 24.
    time += step;
    if (time >= 24.0f || time < 0.0f) time -= 24.0f * std::floor(time / 24.0f);
    if (time >= 24.0f) time = 0.0f;  // a remainder rounded up to 24 by float steps

    bool night = IsNight(time);
    // The factor moves by 10 per game hour, so the change between 1 and 0.5 takes 0.05 hours. The
    // absolute value keeps the step positive when the clock runs backwards.
    dayFactor_ = MoveTowards(dayFactor_, night ? 0.5f : 1.0f, std::abs(step) * 10);
    // 15 degrees per hour make a full turn in 24 hours: hour 6 gives -180 and hour 12 gives -270.
    sunX = -(time * 15 + 90);
    if (sun) {
        sun->transform().SetEulerAngles({sunX, awakeY, 0});
        sun->intensity = dayFactor_ * sunIntensity;
    }
    if (toChange) {
        if (night) toChange->EnableKeyword(kEmission);
        else toChange->DisableKeyword(kEmission);
    }
    if (nightlights.empty() || !nightlights.front()) return;
    // The first light's flag stands for the whole list, so SetLight runs only when that flag
    // disagrees with the hour.
    bool lit = nightlights.front()->activeFlag();
    if (night && !lit) SetLight(true);
    if (!night && lit) SetLight(false);
}
