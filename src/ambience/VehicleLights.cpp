/*
 * Works out night, braking and reversing once per frame and then switches the four lamps to match.
 * Braking and reversing come from a CarController if the object has one, otherwise from an
 * AICarScript. With neither, both keep their last values, which start as false.
 */
#include "ambience/VehicleLights.h"

#include "ambience/AICarScript.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/vehicle/CarController.h"

namespace {
constexpr float kBrakeShown = 0.05f;  // brake pedal travel that lights the brake lights

// Switches a lamp only when its flag differs, so calling this every frame does not repeat
// SetActive.
void Show(const Ref<SceneObject>& lamp, bool lit) {
    if (lamp && lamp->activeFlag() != lit) lamp->SetActive(lit);
}
}  // namespace

void VehicleLights::Describe(TypeBuilder<VehicleLights>& type) {
    type.Field("nightMaterial", &VehicleLights::nightMaterial)
        .Field("head", &VehicleLights::head)
        .Field("tail", &VehicleLights::tail)
        .Field("brake", &VehicleLights::brake)
        .Field("reverse", &VehicleLights::reverse);
}

void VehicleLights::OnFrame() {
    night_ = nightMaterial && nightMaterial->IsKeywordEnabled("_EMISSION");
    if (const auto* van = FindComponent<CarController>()) {
        braking_ = van->brakeApplied() >= kBrakeShown || van->handbrakeOn();
        reversing_ = van->reversing();
    } else if (const auto* traffic = FindComponent<AICarScript>()) {
        braking_ = traffic->braking();
        reversing_ = false;
    }
    Show(head, night_);
    Show(tail, night_);
    Show(brake, braking_);
    Show(reverse, reversing_);
}
