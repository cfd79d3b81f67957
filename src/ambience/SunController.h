// The day-and-night clock: game hours advance at `speed` per second of game time and turn the sun
// (rising at 6, overhead at 12, setting at 18). From hour 18 to hour 5.5 it is night: the sun dims
// to half, `toChange` glows (its "_EMISSION" keyword) and the night lights are on.
// The sun's intensity is `sunIntensity` times a day factor that moves toward 1 by day and 0.5 by
// night, so a sun brighter or dimmer than 1 keeps its own strength instead of compounding.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

template <class T>
class TypeBuilder;

class SunController : public Component {
public:
    static constexpr float kNightFrom = 18.0f;
    static constexpr float kNightUntil = 5.5f;

    Ref<Light> sun;
    std::shared_ptr<Material> toChange;
    float speed = 5;  // game hours per second
    float time = 0;   // the hour, kept in [0, 24)
    std::vector<Ref<SceneObject>> nightlights;
    float awakeY = 0;
    float sunX = 0;
    float sunIntensity = 1;

    static void Describe(TypeBuilder<SunController>& type);
    static bool IsNight(float hour) { return hour >= kNightFrom || hour <= kNightUntil; }

    void SetLight(bool isOn);
    float dayFactor() const { return dayFactor_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    float dayFactor_ = 1;
};
