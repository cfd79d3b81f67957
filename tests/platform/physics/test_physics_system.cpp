// The physics system keeps the static world where the scene puts it: a collider without a body
// follows its object however that object comes to move.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

// Whether a ray straight down at (x, z) meets the top of a collider at height 1.
bool BlockAt(const PhysicsSystem& physics, float x, float z) {
    auto hit = physics.CastRay({x, 5, z}, {0, -1, 0}, 10);
    return hit && std::abs(hit->distance - 4) < 1e-3f;
}

// A block of the static world, one metre high, in a group of a town with a second group beside.
struct BlockScene {
    BlockScene() {
        group.transform().SetLocalPosition({0, 0, -10});
        other.transform().SetLocalPosition({10, 0, -10});
        block.Attach<BoxVolume>().center = {0, 0.5f, 0};
    }
    ~BlockScene() { engine.UnloadAll(); }

    Engine engine;
    PhysicsSystem physics{engine};
    SceneObject& town = engine.CreateObject("Town");
    SceneObject& group = engine.CreateObject("Group", &town.transform());
    SceneObject& other = engine.CreateObject("Other", &town.transform());
    SceneObject& block = engine.CreateObject("Block", &group.transform());
};

TEST(PhysicsSystem, AStaticColliderFollowsItsObjectMovedItselfOrThroughAParent) {
    const std::pair<const char*, std::function<void(BlockScene&)>> moves[] = {
        {"the block moved",
         [](BlockScene& s) {
             s.block.transform().SetLocalPosition({10, 0, 0});
         }},
        {"its group moved",
         [](BlockScene& s) {
             s.group.transform().SetLocalPosition({10, 0, 0});
         }},
        {"the town turned",
         [](BlockScene& s) { s.town.transform().SetLocalRotation(Quat::AngleAxis(90, Vec3::Up())); }},
        {"moved to the other group", [](BlockScene& s) { s.block.transform().SetParent(&s.other.transform(), false); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        BlockScene scene;
        scene.engine.RunFrame(Time::kPhysicsStep);
        ASSERT_TRUE(BlockAt(scene.physics, 0, -10));

        move(scene);
        scene.engine.RunFrame(Time::kPhysicsStep);
        Vec3 now = scene.block.transform().position();
        EXPECT_FALSE(BlockAt(scene.physics, 0, -10));
        EXPECT_TRUE(BlockAt(scene.physics, now.x, now.z)) << now.x << ", " << now.z;
    }
}

}  // namespace
