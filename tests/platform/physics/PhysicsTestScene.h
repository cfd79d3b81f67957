// Small scenes for the physics tests: a world with a flat ground whose top is at y = 0, and
// helpers to add boxes and step for a while.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/physics/PhysicsWorld.h"

constexpr float kStep = 0.02f;
constexpr uint64_t kGroundUser = 1;

// A solid collider of the given shape, centred on its owner.
inline ColliderDesc Solid(ColliderShape shape) {
    ColliderDesc desc;
    desc.shape = std::move(shape);
    return desc;
}

struct PhysicsTestScene {
    explicit PhysicsTestScene(PhysicsSettings settings = {}) : world(settings) {
        ColliderDesc desc;
        desc.shape = ColliderShape::Box({100, 1, 100});
        desc.userValue = kGroundUser;
        ground = world.AddStaticCollider(desc, {{0, -1, 0}, {}});
    }

    BodyId AddBox(Vec3 position, Vec3 halfExtents, uint64_t userValue, float mass = 10) {
        BodyDesc body;
        body.pose.position = position;
        body.mass = mass;
        body.userValue = userValue;
        BodyId id = world.CreateBody(body);
        ColliderDesc collider;
        collider.shape = ColliderShape::Box(halfExtents);
        collider.userValue = userValue;
        world.AddCollider(id, collider);
        return id;
    }

    ColliderId AddStaticTrigger(Vec3 position, Vec3 halfExtents, uint64_t userValue) {
        ColliderDesc desc;
        desc.shape = ColliderShape::Box(halfExtents);
        desc.isTrigger = true;
        desc.userValue = userValue;
        return world.AddStaticCollider(desc, {position, {}});
    }

    // Steps `seconds` of fixed steps; `afterStep` sees the events of each one.
    void Run(float seconds, const std::function<void()>& afterStep = {}) {
        int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            world.Step(kStep);
            if (afterStep) afterStep();
        }
    }

    Vec3 Position(BodyId body) const { return world.BodyPose(body).value().position; }

    PhysicsWorld world;
    ColliderId ground;
};
