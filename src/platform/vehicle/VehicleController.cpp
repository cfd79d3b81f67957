/*
 * Drives a physics body on four wheels from pedal and steering input. The constructor sets the
 * body's mass and adds the wheels, and the destructor removes the wheels but leaves the body. Each
 * FixedStep reads the input into lastInput_, measures the body's motion, picks forward or reverse,
 * and then sets wheel torques and steering angles and adds air drag. The chosen direction and the
 * current steering angle persist between steps.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace {
constexpr float kSpeedReadingScale = 3.0f;
constexpr float kMinDragSpeed = 0.1f;  // m/s; below it air drag is nil, and pushing would keep a parked van from settling

float Pedal(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
float Axis(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f); }
bool IsFront(int wheel) { return wheel == kFrontLeft || wheel == kFrontRight; }
}  // namespace

VehicleController::VehicleController(PhysicsWorld& world, BodyId body, const VehicleSetup& setup)
    : world_(world), body_(body), setup_(setup), powertrain_(setup.powertrain) {
    if (!world_.Exists(body_)) {
        Log::Error("VehicleController: the vehicle body does not exist; the controller does nothing");
        return;
    }
    world_.SetMass(body_, setup_.mass);
    world_.SetCenterOfMass(body_, setup_.centerOfMass);
    for (int i = 0; i < 4; ++i) {
        WheelDesc wheel = setup_.wheel;
        wheel.center = setup_.wheelPositions[static_cast<size_t>(i)];
        wheels_[static_cast<size_t>(i)] = world_.AddWheel(body_, wheel);
    }
}

VehicleController::~VehicleController() {
    for (WheelId wheel : wheels_) world_.RemoveWheel(wheel);
}

// Makes a body with one box collider, both carrying the same user value. The wheels are not part
// of it; the constructor adds them when a controller takes the body over.
BodyId VehicleController::CreateBody(PhysicsWorld& world, const VehicleSetup& setup, const Pose& pose,
                                     uint64_t userValue) {
    BodyDesc desc;
    desc.pose = pose;
    desc.mass = setup.mass;
    desc.centerOfMass = setup.centerOfMass;
    desc.userValue = userValue;
    BodyId body = world.CreateBody(desc);
    ColliderDesc chassis;
    chassis.shape = ColliderShape::Box(setup.chassisHalfExtents);
    chassis.center = setup.chassisCenter;
    chassis.userValue = userValue;
    world.AddCollider(body, chassis);
    return body;
}

void VehicleController::FixedStep(float dt) {
    // Tilt steering replaces the on-screen wheel; both flags sleep without mobile controls.
    if (mobileControls && tiltSteering) steeringWheel = false;
    // Read before the body is queried, so lastInput_ stays current even when the step ends early.
    ReadInput();

    std::optional<Vec3> velocity = world_.LinearVelocity(body_);
    std::optional<Pose> pose = world_.BodyPose(body_);
    if (!velocity || !pose) {
        speed = 0;
        return;
    }
    float bodySpeed = velocity->Length();
    speed = bodySpeed * kSpeedReadingScale;
    // Signed, unlike bodySpeed: negative when rolling backwards, and near zero in a sideways
    // slide.
    float forwardSpeed = Dot(*velocity, pose->rotation * Vec3::Forward());

    // Must come before Drive, which assigns the pedals their roles by reversing_.
    ChooseDirection(forwardSpeed);
    Drive(forwardSpeed, dt);
    Steer(forwardSpeed, dt);
    // Multiplying the velocity by its own length makes the drag grow with the square of the speed:
    // twice as fast, four times the force.
    if (bodySpeed > kMinDragSpeed) world_.AddForce(body_, *velocity * (-setup_.airDrag * bodySpeed));
}

void VehicleController::ReadInput() {
    VehicleInput input;
    if (input_) input_->ReadVehicleInput(Flags(), input);
    // Pedals end up in 0..1 and steering in -1..1 with NaN as 0, so the code below relies on these
    // ranges. Without an input source everything is released.
    lastInput_ = {Pedal(input.throttle), Pedal(input.brake), Axis(input.steer), input.handbrake};
}

void VehicleController::ChooseDirection(float forwardSpeed) {
    const VehicleInput& in = lastInput_;
    // The brake pedal keeps braking until the van has slowed to standstillSpeed and only then
    // selects reverse. The other pedal must be fully released, so pressing both never changes
    // direction.
    if (!reversing_ && in.brake > 0 && in.throttle == 0 && forwardSpeed < setup_.standstillSpeed) {
        reversing_ = true;
    } else if (reversing_ && in.throttle > 0 && in.brake == 0 && forwardSpeed > -setup_.standstillSpeed) {
        reversing_ = false;
    }
}

void VehicleController::Drive(float forwardSpeed, float dt) {
    const VehicleInput& in = lastInput_;
    // In reverse the pedals swap roles: the brake pedal drives, the throttle brakes.
    float drive = reversing_ ? in.brake : in.throttle;
    float brake = reversing_ ? in.throttle : in.brake;

    float wheelRpm = 0;
    for (WheelPosition rear : {kRearLeft, kRearRight}) {
        // Half from each rear wheel gives their average, as a differential would.
        if (std::optional<WheelState> wheel = world_.Wheel(wheels_[rear])) wheelRpm += wheel->rpm * 0.5f;
    }
    float torque = powertrain_.Update(wheelRpm, drive, reversing_, dt);
    // The governor: no pull at the top speed, full pull a metre per second below it.
    float limit = reversing_ ? setup_.reverseTopSpeed : setup_.topSpeed;
    float along = reversing_ ? -forwardSpeed : forwardSpeed;
    // At 0.4 m/s under the limit 40% of the torque is left, and above the limit none. Rolling
    // against the chosen direction makes the difference large, which the clamp holds at full pull.
    torque *= std::clamp(limit - along, 0.0f, 1.0f);
    // Engine braking applies only with both pedals released.
    float engineBrake = drive == 0 && brake == 0 ? powertrain_.EngineBrakeTorque() : 0.0f;

    for (int i = 0; i < 4; ++i) {
        WheelId wheel = wheels_[static_cast<size_t>(i)];
        bool front = IsFront(i);
        float brakeTorque = brake * (front ? setup_.frontBrakeTorque : setup_.rearBrakeTorque);
        float motorTorque = 0;
        if (!front) {
            // Powertrain returns torque without a direction, so the sign is added here; each rear
            // wheel gets half.
            motorTorque = (reversing_ ? -torque : torque) * 0.5f;
            brakeTorque += engineBrake * 0.5f;
            // The stronger of the two brakes counts rather than their sum, so the handbrake never
            // weakens a harder pedal stop.
            if (in.handbrake) brakeTorque = std::max(brakeTorque, setup_.handbrakeTorque);
        }
        world_.SetWheelMotorTorque(wheel, motorTorque);
        world_.SetWheelBrakeTorque(wheel, brakeTorque);
    }
}

void VehicleController::Steer(float forwardSpeed, float dt) {
    // Narrows the steering range with speed: at half the top speed the largest angle lies midway
    // between maxSteerAngle and steerAngleAtTopSpeed. The forward top speed is used in reverse
    // too.
    float share = std::clamp(std::fabs(forwardSpeed) / setup_.topSpeed, 0.0f, 1.0f);
    float maxAngle = setup_.maxSteerAngle + (setup_.steerAngleAtTopSpeed - setup_.maxSteerAngle) * share;
    float target = lastInput_.steer * maxAngle;
    float step = setup_.steerSpeed * dt;
    // Moves towards the target by at most one step, so a sudden full input turns the wheels
    // gradually and they stop exactly on the target.
    steerAngle_ += std::clamp(target - steerAngle_, -step, step);
    world_.SetWheelSteerAngle(wheels_[kFrontLeft], steerAngle_);
    world_.SetWheelSteerAngle(wheels_[kFrontRight], steerAngle_);
}
