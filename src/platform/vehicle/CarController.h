// The vehicle package's controller component on the van: drives its Rigidbody on four wheels from
// the player's controls and publishes the speed reading. Steering modes: with mobile controls on,
// `steeringWheel` steers from the on-screen wheel, `tiltSteering` from the device's sideways tilt
// (and clears `steeringWheel` itself), neither from the on-screen left and right buttons.
#pragma once

#include <memory>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class CarController : public Component {
public:
    // The speed reading: body speed in m/s times 3.0, never negative, refreshed every physics step.
    float speed = 0;

    bool mobileControls = false;
    bool steeringWheel = false;
    bool tiltSteering = false;

    static void Describe(TypeBuilder<CarController>& type);
};
