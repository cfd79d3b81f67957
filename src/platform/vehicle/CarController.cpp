#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsBody.h"

void CarController::Describe(TypeBuilder<CarController>& type) {
    type.Field("mobileControls", &CarController::mobileControls)
        .Field("steeringWheel", &CarController::steeringWheel)
        .Field("tiltSteering", &CarController::tiltSteering)
        .Field("topSpeed", &CarController::topSpeed)
        .Field("wheelFL", &CarController::wheelFL)
        .Field("wheelFR", &CarController::wheelFR)
        .Field("wheelRL", &CarController::wheelRL)
        .Field("wheelRR", &CarController::wheelRR)
        .Field("cabWheel", &CarController::cabWheel)
        .Field("cabWheelLock", &CarController::cabWheelLock);
}

CarController::CarController() = default;
CarController::~CarController() = default;

namespace {
// The visual wheels in the order of WheelPosition.
std::array<SceneObject*, 4> VisualWheels(const CarController& car) {
    return {car.wheelFL.get(), car.wheelFR.get(), car.wheelRL.get(), car.wheelRR.get()};
}
}  // namespace

void CarController::OnFirstFrame() {
    std::array<SceneObject*, 4> wheels = VisualWheels(*this);
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) wheelRestRotations_[i] = wheels[i]->transform().localRotation();
    if (cabWheel) cabWheelRest_ = cabWheel->transform().localRotation();
}

void CarController::OnDisabled() {
    vehicle_.reset();
    speed = 0;
}

void CarController::ReadVehicleInput(const SteeringFlags& flags, VehicleInput& input) {
    // The keys' axis, or the on-screen pedals.
    float pedal = Input::Axis("Vertical");
    input.throttle = Input::Held("Throttle") ? 1.0f : std::max(pedal, 0.0f);
    input.brake = Input::Held("Brake") ? 1.0f : std::max(-pedal, 0.0f);
    input.handbrake = Input::Held("Handbrake");
    SteeringReadings readings;
    readings.keyAxis = Input::Axis("Horizontal");
    readings.wheelAngle = onScreenWheelAngle;
    readings.leftButton = Input::Held("SteerLeft");
    readings.rightButton = Input::Held("SteerRight");
    readings.tilt = Input::acceleration().x;
    input.steer = SteerFromReadings(flags, readings);
    // The keys (and a game controller's stick) steer in every mode, so a desktop player and the
    // autopilot can drive whichever on-screen controls are shown.
    if (std::fabs(readings.keyAxis) > std::fabs(input.steer) && !std::isnan(readings.keyAxis))
        input.steer = std::clamp(readings.keyAxis, -1.0f, 1.0f);
}

void CarController::OnPhysicsStep() {
    auto* system = engine().service<PhysicsSystem>();
    auto* body = FindComponent<PhysicsBody>();
    if (!system || !body || !body->body()) return;  // the body is made at the first physics step
    if (!vehicle_ || vehicle_->Body() != body->body()) {
        VehicleSetup setup;
        setup.topSpeed = topSpeed;
        vehicle_ = std::make_unique<VehicleController>(system->world(), body->body(), setup);
        vehicle_->SetInputSource(this);
    }
    vehicle_->mobileControls = mobileControls;
    vehicle_->steeringWheel = steeringWheel;
    vehicle_->tiltSteering = tiltSteering;
    vehicle_->FixedStep(Time::physicsStep());
    steeringWheel = vehicle_->steeringWheel;  // tilt steering clears it
    speed = vehicle_->speed;
}

// The physics wheel's pose holds the body's rotation, then the steering, then the spin about the
// axle; taken into the visual wheel's parent space it goes before the model's rest rotation.
void CarController::OnFrame() {
    if (!vehicle_) return;
    if (cabWheel) {
        float turn = -std::clamp(vehicle_->LastInput().steer, -1.0f, 1.0f) * cabWheelLock;
        cabWheel->transform().SetLocalRotation(cabWheelRest_ * Quat::AngleAxis(turn, Vec3::Forward()));
    }
    std::array<SceneObject*, 4> wheels = VisualWheels(*this);
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i]) continue;
        std::optional<WheelState> state = vehicle_->WheelStateOf(static_cast<WheelPosition>(i));
        if (!state) continue;
        Transform& t = wheels[i]->transform();
        const Transform* parent = t.parent();
        Quat turn = parent ? parent->rotation().Inverse() * state->pose.rotation : state->pose.rotation;
        t.SetLocalRotation(turn * wheelRestRotations_[i]);
        Vec3 centre = parent ? parent->WorldToLocalPoint(state->pose.position) : state->pose.position;
        Vec3 at = t.localPosition();
        at.y = centre.y;  // the suspension moves the wheel up and down; it stays on its axle
        t.SetLocalPosition(at);
    }
}
