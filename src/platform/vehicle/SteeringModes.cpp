/*
 * Picks the one active steering mode from the flags and converts only that mode's reading to a
 * steer value.
 */
#include "platform/vehicle/SteeringModes.h"

#include <algorithm>
#include <cmath>

namespace {
// std::clamp would let a NaN through, so it becomes straight ahead here.
float Clamped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f); }
}  // namespace

SteeringMode ActiveSteeringMode(const SteeringFlags& flags) {
    if (!flags.mobileControls) return SteeringMode::Keys;
    if (flags.tiltSteering) return SteeringMode::Tilt;
    return flags.steeringWheel ? SteeringMode::Wheel : SteeringMode::Buttons;
}

float SteerFromReadings(const SteeringFlags& flags, const SteeringReadings& readings) {
    switch (ActiveSteeringMode(flags)) {
    case SteeringMode::Keys:
        return Clamped(readings.keyAxis);
    case SteeringMode::Buttons:
        return (readings.rightButton ? 1.0f : 0.0f) - (readings.leftButton ? 1.0f : 0.0f);
    case SteeringMode::Wheel:
        return Clamped(readings.wheelAngle / kSteeringWheelFullLock);
    case SteeringMode::Tilt: {
        // The dead zone is subtracted, not just cut off, so steering grows from zero at its edge:
        // 0.275 g gives 0.225 / 0.45 = 0.5.
        float beyond = std::max(std::fabs(readings.tilt) - kTiltDeadZone, 0.0f);
        return Clamped(std::copysign(beyond / (kTiltFullLock - kTiltDeadZone), readings.tilt));
    }
    }
    return 0;
}
