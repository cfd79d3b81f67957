// The vehicle package's controller component on the van: drives its PhysicsBody on four wheels from
// the player's controls and publishes the speed reading. Steering modes: with mobile controls on,
// `steeringWheel` steers from the on-screen wheel, `tiltSteering` from the device's sideways tilt
// (and clears `steeringWheel` itself), neither from the on-screen left and right buttons.
// Controls: axis "Vertical" (throttle forward, brake back), "Horizontal" (keys), buttons
// "Throttle", "Brake" (the on-screen pedals), "Handbrake", "SteerLeft", "SteerRight", the device
// tilt and `onScreenWheelAngle`.
// Visual wheels: `wheelFL` ... `wheelRR` name the drawn wheel objects (children of the van). Each
// frame they roll with their physics wheel's spin, the front ones turn by its steering angle, and
// each rides at its wheel's suspension height; their rest rotation (the model's axis) is kept.
#pragma once

#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputSource.h"

template <class T>
class TypeBuilder;

class CarController : public Component, private VehicleInputSource {
public:
    // The speed reading: body speed in m/s times 3.0, never negative, refreshed every physics step.
    float speed = 0;

    bool mobileControls = false;
    bool steeringWheel = false;
    bool tiltSteering = false;
    float topSpeed = 25;            // m/s
    float onScreenWheelAngle = 0;   // degrees, set by the on-screen steering wheel
    Ref<SceneObject> wheelFL, wheelFR, wheelRL, wheelRR;  // the drawn wheels; none is required
    // The cockpit's steering wheel, turned about its column (its local Z) by the steering input,
    // up to `cabWheelLock` degrees either way (clockwise as the driver sees it for a right turn).
    Ref<SceneObject> cabWheel;
    float cabWheelLock = 120;

    static void Describe(TypeBuilder<CarController>& type);

    CarController();
    ~CarController() override;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDisabled() override;
    int gear() const { return vehicle_ ? vehicle_->Gear() : 0; }
    float engineRpm() const { return vehicle_ ? vehicle_->EngineRpm() : 0; }
    float brakeApplied() const { return vehicle_ ? vehicle_->BrakeApplied() : 0; }  // 0..1
    bool handbrakeOn() const { return vehicle_ && vehicle_->LastInput().handbrake; }
    bool reversing() const { return vehicle_ && vehicle_->IsReversing(); }

private:
    void ReadVehicleInput(const SteeringFlags& flags, VehicleInput& input) override;
    std::unique_ptr<VehicleController> vehicle_;
    std::array<Quat, 4> wheelRestRotations_{};  // in the order of WheelPosition
    Quat cabWheelRest_;
};
