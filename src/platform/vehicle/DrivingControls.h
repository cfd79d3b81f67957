// The vehicle package's on-screen driving controls (the driving scene's "DrivoPanel"): throttle
// and brake pedals, the handbrake (hold buttons) and the steering controls of the van's steering
// mode. Every frame it shows only the controls of the mode the van's CarController (the object
// tagged "Player") is in:
//
//   mobile controls off          keys steer: neither the steer buttons nor the wheel
//   on, neither flag             the left and right steer buttons
//   on, steering-wheel flag      the on-screen steering wheel
//   on, tilt-steering flag       the device's tilt: neither
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class CarController;

class DrivingControls : public Component {
public:
    Ref<SceneObject> steerButtons;   // the group holding the left and right steer buttons
    Ref<SceneObject> steeringWheel;  // the object carrying the SteeringWheel

    static void Describe(TypeBuilder<DrivingControls>& type);

    void OnFrame() override;

private:
    Ref<CarController> car_;
};
