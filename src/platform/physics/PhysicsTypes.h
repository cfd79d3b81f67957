// Plain values of the physics layer: poses, descriptions of what to create, and what steps and
// queries report. No Bullet types appear here, so engine code can include it cheaply.
// Units: metres, kilograms, seconds, newtons; angles in degrees unless a name says radians.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsId.h"

struct Pose {
    Vec3 position;
    Quat rotation;
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    // Step(seconds) runs ceil(seconds / maxSubStep) equal sub-steps, at most maxSubSteps of them;
    // time beyond maxSubSteps * maxSubStep is dropped so a long hitch cannot stall the game.
    float maxSubStep = 0.02f;
    int maxSubSteps = 8;
};

// ---- Shapes -------------------------------------------------------------------------------------

enum class ShapeType { Box, Sphere, Capsule, TriangleMesh, HeightField };

struct TriangleMeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

// A grid of heights: columns along local X, rows along local Z, heights[row * columns + column].
// Sample (0, 0) sits at the collider's origin; heights are local Y values.
struct HeightFieldData {
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    float cellSizeX = 1;
    float cellSizeZ = 1;
};

struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float height = 2;                    // capsule: total height along local Y, caps included
    // Meshes and height fields are static-world shapes; their data is shared, not copied.
    std::shared_ptr<const TriangleMeshData> mesh;
    std::shared_ptr<const HeightFieldData> heightField;

    static ColliderShape Box(Vec3 halfExtents) {
        ColliderShape s;
        s.halfExtents = halfExtents;
        return s;
    }
    static ColliderShape Sphere(float radius) {
        ColliderShape s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        return s;
    }
    static ColliderShape Capsule(float radius, float height) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    static ColliderShape Mesh(std::shared_ptr<const TriangleMeshData> data) {
        ColliderShape s;
        s.type = ShapeType::TriangleMesh;
        s.mesh = std::move(data);
        return s;
    }
    static ColliderShape HeightField(std::shared_ptr<const HeightFieldData> data) {
        ColliderShape s;
        s.type = ShapeType::HeightField;
        s.heightField = std::move(data);
        return s;
    }
};

// ---- Descriptions -------------------------------------------------------------------------------

struct ColliderDesc {
    ColliderShape shape;
    Vec3 center;    // offset from the owner's origin, in the owner's space
    Quat rotation;  // relative to the owner
    bool isTrigger = false;
    bool enabled = true;
    // Surface of a static collider. A body's colliders share the body's friction and restitution.
    float friction = 0.6f;
    float restitution = 0;
    uint64_t userValue = 0;
};

struct BodyDesc {
    Pose pose;                // of the body's origin; colliders and wheels are placed relative to it
    float mass = 1;           // kept while kinematic, in force again when the body turns dynamic
    Vec3 centerOfMass;        // in the body's space
    bool kinematic = false;
    float drag = 0;           // per second: speed decays as exp(-drag * t)
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    float friction = 0.6f;
    float restitution = 0;
    uint64_t userValue = 0;
};

// A ray-cast wheel on a body. The suspension hangs down the body's local Y axis from `center`:
// the wheel's centre is at `center` when fully compressed and suspensionDistance below it when
// fully extended.
struct WheelDesc {
    Vec3 center;
    float radius = 0.35f;
    float suspensionDistance = 0.2f;
    float spring = 35000;            // N/m
    float damper = 4500;             // N per m/s
    float forwardFriction = 1;       // tyre grip along the wheel, times the wheel's load
    float sidewaysFriction = 1;      // tyre grip across the wheel, times the wheel's load
    float rollingResistance = 0.015f;  // force resisting rolling, times the wheel's load
    float forceAppPointDistance = 0;   // tyre forces act this far above the contact (less body roll)
    float mass = 20;                   // sets the wheel's spin inertia while it is in the air
};

struct WheelState {
    float steerAngle = 0;   // degrees, positive turns right
    float motorTorque = 0;  // N·m, positive drives forwards
    float brakeTorque = 0;  // N·m; any brake torque releases the motor
    float rpm = 0;          // positive while rolling forwards
    bool grounded = false;
    Pose pose;              // the wheel's centre and rotation (steer and spin), for drawing
    Vec3 contactPoint;      // valid while grounded
    Vec3 contactNormal;
};

// An upright capsule moved by collide-and-slide. `position` is the capsule's centre.
struct CharacterDesc {
    Vec3 position;
    float radius = 0.5f;
    float height = 2;          // total, caps included
    float stepOffset = 0.3f;   // ledges up to this high are climbed
    float slopeLimit = 45;     // degrees; steeper ground is a wall
    float skinWidth = 0.02f;   // gap kept to surfaces
    uint64_t userValue = 0;
};

// What a character move touched; bits of CharacterMove::flags.
enum CharacterCollision : uint8_t { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

struct CharacterMove {
    uint8_t flags = kCollidedNone;
    bool grounded = false;  // touched walkable ground during the move
};

// ---- Results ------------------------------------------------------------------------------------

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    ColliderId collider;
    BodyId body;  // none for static colliders and characters
    uint64_t userValue = 0;
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase;
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUser;
    uint64_t otherUser;
};

// One event per new touching pair of physical colliders; the engine tells both sides.
struct CollisionEvent {
    ColliderId first;
    ColliderId second;
    uint64_t firstUser;
    uint64_t secondUser;
    Vec3 point;
    Vec3 normal;          // on `second`, pointing towards `first`
    float relativeSpeed;  // of the two surfaces at the contact point, just before they touched
};
