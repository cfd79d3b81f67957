// Where the vehicle controller gets its input each physics step. The engine implements it from
// keys, scripted input, on-screen pedals and buttons, the on-screen steering wheel or device tilt;
// it gets the controller's steering-mode flags so it can call SteerFromReadings.
#pragma once

#include "platform/vehicle/SteeringModes.h"
#include "platform/vehicle/VehicleInput.h"

class VehicleInputSource {
public:
    virtual ~VehicleInputSource() = default;
    // `input` starts at rest (no pedals, straight ahead) every step.
    virtual void ReadVehicleInput(const SteeringFlags& flags, VehicleInput& input) = 0;
};
