// Drives a vehicle body of a PhysicsWorld on four ray-cast wheels: engine and automatic gears,
// throttle, brake, handbrake, speed-sensitive steering, and reverse when the brake is held at a
// standstill (the throttle then brakes, and held at a standstill drives forwards again).
//
// The engine calls FixedStep(dt) once per physics step, before PhysicsWorld::Step. It reads the
// input source, refreshes `speed` and sets the wheel torques and steering.
//
// `speed` is the speed reading the game uses: the body's speed in m/s times 3.0, never negative.
// The steering-mode flags (see SteeringModes.h) take effect only while `mobileControls` is on;
// then setting `tiltSteering` makes the controller clear `steeringWheel` itself.
#pragma once

#include <array>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Powertrain.h"
#include "platform/vehicle/SteeringModes.h"
#include "platform/vehicle/VehicleInputSource.h"
#include "platform/vehicle/VehicleSetup.h"

class VehicleController {
public:
    // Sets the body's mass and centre of mass and adds the four wheels; they go with the controller.
    VehicleController(PhysicsWorld& world, BodyId body, const VehicleSetup& setup = {});
    ~VehicleController();
    VehicleController(const VehicleController&) = delete;
    VehicleController& operator=(const VehicleController&) = delete;

    // A body with the setup's chassis box, for vehicles not built from scene data.
    static BodyId CreateBody(PhysicsWorld& world, const VehicleSetup& setup, const Pose& pose, uint64_t userValue);

    void SetInputSource(VehicleInputSource* source) { input_ = source; }  // not owned; null: no input
    void FixedStep(float dt);

    float speed = 0;
    bool mobileControls = false;
    bool steeringWheel = false;
    bool tiltSteering = false;

    SteeringFlags Flags() const { return {mobileControls, steeringWheel, tiltSteering}; }
    const VehicleInput& LastInput() const { return lastInput_; }
    int Gear() const { return powertrain_.Gear(); }
    float EngineRpm() const { return powertrain_.EngineRpm(); }
    bool IsReversing() const { return reversing_; }
    // How hard the brakes are on (0..1): the brake pedal, or in reverse the throttle.
    float BrakeApplied() const { return reversing_ ? lastInput_.throttle : lastInput_.brake; }
    BodyId Body() const { return body_; }
    WheelId Wheel(WheelPosition position) const { return wheels_[position]; }
    std::optional<WheelState> WheelStateOf(WheelPosition position) const { return world_.Wheel(wheels_[position]); }

private:
    void ReadInput();
    void ChooseDirection(float forwardSpeed);
    void Drive(float forwardSpeed, float dt);
    void Steer(float forwardSpeed, float dt);

    PhysicsWorld& world_;
    BodyId body_;
    VehicleSetup setup_;
    Powertrain powertrain_;
    std::array<WheelId, 4> wheels_{};
    VehicleInputSource* input_ = nullptr;
    VehicleInput lastInput_;
    bool reversing_ = false;
    float steerAngle_ = 0;
};
