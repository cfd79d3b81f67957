// The van's steering modes and the rule that picks one from the controller's flags. Pure
// functions, so the engine's input side turns raw control readings into a steer value the same
// way the controller expects it.
//
//   mobile controls off                  -> keys (the desktop axis); both flags are ignored
//   mobile controls on, tilt set         -> device tilt (the controller then clears the wheel flag)
//   mobile controls on, wheel set        -> on-screen steering wheel
//   mobile controls on, neither set      -> on-screen left and right buttons
#pragma once

struct SteeringFlags {
    bool mobileControls = false;
    bool steeringWheel = false;
    bool tiltSteering = false;
};

enum class SteeringMode { Keys, Buttons, Wheel, Tilt };

struct SteeringReadings {
    float keyAxis = 0;     // -1..1
    float wheelAngle = 0;  // on-screen steering wheel, degrees, clockwise positive
    bool leftButton = false;
    bool rightButton = false;
    float tilt = 0;        // sideways acceleration of the device in g, right positive
};

constexpr float kSteeringWheelFullLock = 180;  // on-screen wheel degrees for full steer
constexpr float kTiltFullLock = 0.5f;          // g of tilt for full steer
constexpr float kTiltDeadZone = 0.05f;         // g of tilt ignored, so a phone held level drives straight

SteeringMode ActiveSteeringMode(const SteeringFlags& flags);
// -1 .. 1 for the active mode; readings of the other modes are ignored.
float SteerFromReadings(const SteeringFlags& flags, const SteeringReadings& readings);
