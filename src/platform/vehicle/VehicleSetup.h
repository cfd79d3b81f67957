// Everything that makes a vehicle drive the way it does; the defaults are the game's passenger
// van: 1600 kg, rear-wheel drive, about 90 km/h flat out. Body space: the origin is on the ground
// midway between the axles, +z forward, +y up.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicle/Powertrain.h"

enum WheelPosition { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

inline WheelDesc VanWheel() {
    WheelDesc wheel;
    wheel.radius = 0.36f;
    wheel.suspensionDistance = 0.25f;
    wheel.spring = 40000;
    wheel.damper = 4000;
    wheel.forwardFriction = 1.1f;
    wheel.sidewaysFriction = 1.0f;
    wheel.forceAppPointDistance = 0.25f;
    return wheel;
}

struct VehicleSetup {
    float mass = 1600;
    Vec3 centerOfMass{0, 0.55f, 0.15f};
    // The chassis box that CreateBody gives the body.
    Vec3 chassisHalfExtents{0.95f, 0.85f, 2.45f};
    Vec3 chassisCenter{0, 1.25f, 0};

    WheelDesc wheel = VanWheel();  // for all four; each wheel's centre comes from wheelPositions
    std::array<Vec3, 4> wheelPositions{Vec3{-0.85f, 0.51f, 1.5f}, Vec3{0.85f, 0.51f, 1.5f},
                                       Vec3{-0.85f, 0.51f, -1.5f}, Vec3{0.85f, 0.51f, -1.5f}};
    PowertrainSetup powertrain;  // drives the rear wheels

    float topSpeed = 25;         // m/s; the engine stops pulling over the last metre per second
    float reverseTopSpeed = 6;   // m/s
    float frontBrakeTorque = 1500;  // N·m per wheel at full pedal
    float rearBrakeTorque = 1000;
    float handbrakeTorque = 4000;   // N·m on each rear wheel
    float maxSteerAngle = 35;       // degrees at a standstill
    float steerAngleAtTopSpeed = 10;
    float steerSpeed = 120;         // degrees per second the front wheels turn
    float airDrag = 0.9f;           // N per (m/s)²
    float standstillSpeed = 0.5f;   // m/s under which the brake pedal selects reverse and back
};
