/*
 * Finds the van's controller by tag, keeps the reference while it holds, and each frame shows or
 * hides the two steering groups to suit its steering mode.
 */
#include "platform/vehicle/DrivingControls.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/vehicle/CarController.h"

void DrivingControls::Describe(TypeBuilder<DrivingControls>& type) {
    type.Field("steerButtons", &DrivingControls::steerButtons).Field("steeringWheel", &DrivingControls::steeringWheel);
}

void DrivingControls::OnFrame() {
    if (!car_)
        if (SceneObject* van = engine().FindByTag("Player")) car_ = Ref<CarController>(van->FindComponent<CarController>());
    // Until a car is found the mode counts as Keys, which hides both groups.
    SteeringMode mode = car_ ? ActiveSteeringMode({car_->mobileControls, car_->steeringWheel, car_->tiltSteering})
                             : SteeringMode::Keys;
    auto show = [](const Ref<SceneObject>& object, bool shown) {
        if (object && object->activeFlag() != shown) object->SetActive(shown);
    };
    show(steerButtons, mode == SteeringMode::Buttons);
    show(steeringWheel, mode == SteeringMode::Wheel);
}
