// A van on a wide flat ground (top at y = 0) with scripted input, for the vehicle tests.
#pragma once

#include <cmath>
#include <functional>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"

constexpr float kStep = 0.02f;

// Hands the controller whatever the test put in `next`, and remembers the flags it was given.
struct ScriptedInput : VehicleInputSource {
    void ReadVehicleInput(const SteeringFlags& flags, VehicleInput& input) override {
        seenFlags = flags;
        input = next;
    }
    VehicleInput next;
    SteeringFlags seenFlags;
};

struct VanScene {
    VanScene() {
        ColliderDesc ground;
        ground.shape = ColliderShape::Box({2000, 1, 2000});
        world.AddStaticCollider(ground, {{0, -1, 0}, {}});
        van.SetInputSource(&input);
        Run(1);  // settle on the suspension
    }

    // Physics steps as the engine runs them: controller, then world. `afterStep` runs after each.
    void Run(float seconds, const std::function<void()>& afterStep = {}) {
        int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            van.FixedStep(kStep);
            world.Step(kStep);
            if (afterStep) afterStep();
        }
    }
    void Drive(VehicleInput next, float seconds, const std::function<void()>& afterStep = {}) {
        input.next = next;
        Run(seconds, afterStep);
    }

    Pose Placement() const { return *world.BodyPose(body); }
    Vec3 Velocity() const { return *world.LinearVelocity(body); }
    float ForwardSpeed() const { return Dot(Velocity(), Placement().rotation * Vec3::Forward()); }

    PhysicsWorld world;
    VehicleSetup setup;
    BodyId body = VehicleController::CreateBody(world, setup, {{0, 0.1f, 0}, {}}, 7);
    VehicleController van{world, body, setup};
    ScriptedInput input;
};

inline VehicleInput Throttle(float amount, float steer = 0) { return {amount, 0, steer, false}; }
inline VehicleInput Brake(float amount) { return {0, amount, 0, false}; }
