// The character capsule: grounded test and collide-and-slide against the world.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

namespace {

CharacterId AddWalker(PhysicsWorld& world, Vec3 position) {
    CharacterDesc desc;
    desc.position = position;  // radius 0.5, height 2: feet 1 below the centre
    return world.CreateCharacter(desc);
}

TEST(Character, StandsOnTheGroundAndSlidesAlongAWall) {
    PhysicsTestScene scene;
    scene.world.AddStaticCollider(Solid(ColliderShape::Box({0.5f, 2, 20})), {{3, 2, 0}, {}});  // face at x = 2.5
    CharacterId walker = AddWalker(scene.world, {0, 1.3f, 0});

    std::optional<CharacterMove> landing = scene.world.MoveCharacter(walker, {0, -0.5f, 0});
    ASSERT_TRUE(landing);
    EXPECT_TRUE(landing->grounded);
    EXPECT_NEAR(scene.world.CharacterPosition(walker)->y, 1.02f, 0.01f);  // resting a skin width above
    // A frame's worth of gravity keeps it grounded; nothing else changes.
    EXPECT_TRUE(scene.world.MoveCharacter(walker, {0, -0.005f, 0})->grounded);
    EXPECT_TRUE(scene.world.IsCharacterGrounded(walker).value());

    uint8_t touched = 0;
    for (int i = 0; i < 50; ++i) {
        CharacterMove move = *scene.world.MoveCharacter(walker, {0.2f, -0.01f, 0.2f});
        EXPECT_TRUE(move.grounded);
        touched |= move.flags;
    }
    Vec3 at = *scene.world.CharacterPosition(walker);
    EXPECT_TRUE(touched & kCollidedSides);
    EXPECT_NEAR(at.x, 2.0f - 0.02f, 0.02f);  // against the wall, a skin width off
    EXPECT_NEAR(at.z, 10, 0.1f);             // the push along the wall is kept in full
    EXPECT_NEAR(at.y, 1.02f, 0.01f);
}

struct ObstacleCase {
    const char* name;
    ColliderShape shape;
    Pose pose;
    bool passable;
};

// A ramp whose top face meets the ground at x = 2 and rises towards +x at `degrees`.
ObstacleCase Ramp(const char* name, float degrees, bool passable) {
    float a = degrees * kDegToRad;
    Vec3 centre{2 + 5 * std::cos(a) + 0.5f * std::sin(a), 5 * std::sin(a) - 0.5f * std::cos(a), 0};
    return {name, ColliderShape::Box({5, 0.5f, 3}), {centre, Quat::Euler({0, 0, degrees})}, passable};
}

TEST(Character, ClimbsLowStepsAndGentleSlopesOnly) {
    const ObstacleCase cases[] = {
        {"low step", ColliderShape::Box({2, 0.1f, 3}), {{4, 0.1f, 0}, {}}, true},
        {"high step", ColliderShape::Box({2, 0.3f, 3}), {{4, 0.3f, 0}, {}}, false},
        Ramp("gentle slope", 30, true),
        Ramp("steep slope", 60, false),
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene scene;
        scene.world.AddStaticCollider(Solid(c.shape), c.pose);
        CharacterId walker = AddWalker(scene.world, {0, 1.02f, 0});
        scene.world.MoveCharacter(walker, {0, -0.01f, 0});
        for (int i = 0; i < 60; ++i) scene.world.MoveCharacter(walker, {0.1f, -0.05f, 0});

        float x = scene.world.CharacterPosition(walker)->x;
        if (c.passable) {
            EXPECT_GT(x, 4);
        } else {
            EXPECT_LT(x, 2.5f);
        }
    }
}

TEST(Character, BlocksBodiesAndIsSeenByTriggers) {
    PhysicsTestScene scene;
    CharacterDesc desc;
    desc.position = {0, 1.02f, 0};
    desc.userValue = 42;
    CharacterId walker = scene.world.CreateCharacter(desc);
    scene.AddStaticTrigger({3, 1, 0}, {0.5f, 1, 1}, 100);
    BodyId box = scene.AddBox({0, 2.6f, 0}, {0.3f, 0.3f, 0.3f}, 5);  // drops onto its head

    scene.Run(0.5f, [&] { scene.world.MoveCharacter(walker, {0, -0.01f, 0}); });
    EXPECT_NEAR(scene.world.BodyPose(box)->position.y, 2.02f + 0.3f, 0.03f);  // resting on its head

    bool entered = false;
    scene.Run(1, [&] {
        scene.world.MoveCharacter(walker, {0.1f, -0.01f, 0});
        for (const TriggerEvent& e : scene.world.TriggerEvents()) {
            if (e.phase == TriggerPhase::Enter && e.otherUser == 42) entered = true;
            EXPECT_EQ(e.other, scene.world.CharacterCollider(walker));
        }
    });
    EXPECT_TRUE(entered);
}

}  // namespace
