// One physics step's driving input for the vehicle controller, whatever it came from: keys,
// scripted input, on-screen pedals and buttons, the on-screen steering wheel or device tilt.
#pragma once

struct VehicleInput {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; held at a standstill it drives backwards
    float steer = 0;     // -1 (full left) .. 1 (full right)
    bool handbrake = false;
};
