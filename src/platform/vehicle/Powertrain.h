// The van's engine and automatic gearbox: a torque curve over engine rpm, forward gears that
// shift up and down by rpm (with a short torque cut while shifting), a reverse gear, a rev
// limiter and engine braking. Pure arithmetic; the vehicle controller feeds it the driven
// wheels' rpm and turns its output into wheel torques.
#pragma once

#include <vector>

struct TorquePoint {
    float rpm;
    float torque;  // N·m at the crankshaft
};

struct PowertrainSetup {
    std::vector<TorquePoint> torqueCurve{{800, 140}, {1500, 230}, {2500, 260}, {3500, 240}, {4500, 190}};
    float idleRpm = 800;
    float redlineRpm = 4500;
    std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.1f, 0.85f};
    float reverseRatio = 3.4f;
    float finalDrive = 5.5f;
    float efficiency = 0.9f;
    float upshiftRpm = 3900;
    float downshiftRpm = 1700;
    float shiftTime = 0.25f;     // seconds without drive while a gear changes
    float engineBraking = 25;    // N·m at the crankshaft with the throttle closed
};

class Powertrain {
public:
    // A setup without gears or torque gets one gear of ratio 1 and a flat 100 N·m, with an error.
    explicit Powertrain(PowertrainSetup setup);

    // Advances `dt` with the driven wheels turning at `wheelRpm` (either way round) and the pedal
    // at `throttle` (0..1), in reverse or forwards. Returns the drive torque at the wheels, N·m,
    // never negative: the caller applies it in the direction of travel chosen.
    float Update(float wheelRpm, float throttle, bool reverse, float dt);
    // Torque at the wheels that holds the van back with the throttle closed, in this gear.
    float EngineBrakeTorque() const;

    int Gear() const { return gear_; }  // -1 reverse, 1 .. number of gears forwards
    float EngineRpm() const { return engineRpm_; }

private:
    float TotalRatio() const;
    float CurveTorque(float rpm) const;

    PowertrainSetup setup_;
    int gear_ = 1;
    float engineRpm_ = 0;
    float shiftTimer_ = 0;
};
