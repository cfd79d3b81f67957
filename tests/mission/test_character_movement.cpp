// The walking character on real ground: a physics world with a floor whose top is at y = 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "mission/CharacterMovement.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

// The physics world and the input are built on the engine, so it has to be declared first and is
// destroyed last.
struct WalkerOnGround : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    PhysicsSystem physics{engine};
    ScriptedInput input{engine};
    SceneObject* walker = nullptr;
    CharacterController* controller = nullptr;
    CharacterMovement* movement = nullptr;
    float restingHeight = 0;

    WalkerOnGround() {
        SceneObject& ground = engine.CreateObject("Ground");
        // A box 1 m high centred at -0.5 has its top at -0.5 + 0.5 = 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.Attach<BoxVolume>().size = {200, 1, 200};
        walker = &engine.CreateObject("Walker");
        walker->transform().SetPosition({0, 1.3f, 0});  // the capsule's centre: feet 1 below
        controller = &walker->Attach<CharacterController>();
        movement = &walker->Attach<CharacterMovement>();
        // The walker starts about 0.3 m above its resting height. Under a gravity of 20 that fall
        // takes some 0.17 s, so half a second is ample, and the height read next is a settled one.
        Frames(30);  // lands
        restingHeight = Position().y;
    }
    // The objects go while the physics world they are in still exists.
    ~WalkerOnGround() override { engine.UnloadAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    Vec3 Position() const { return walker->transform().position(); }
};

TEST_F(WalkerOnGround, StandsOnTheGroundAndWalksAtItsSpeedStraightAndDiagonally) {
    ASSERT_TRUE(controller->isGrounded());
    EXPECT_NEAR(restingHeight, 1.0f, 0.05f);
    const struct {
        const char* name;
        float horizontal, vertical;
    } walks[] = {{"forward", 0, 1}, {"diagonally", 1, 1}, {"back and left", -1, -1}};
    // Each walk sets both axes anew and measures from where the last one ended, so the order does
    // not matter.
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        const Vec3 start = Position();
        input.SetAxis("Horizontal", walk.horizontal);
        input.SetAxis("Vertical", walk.vertical);
        // The axes are not scaled down together: pushing both moves 6 m along x and 6 m along z,
        // about 8.5 m in all, so the diagonal is faster.
        Frames(60);  // one second, at 6 m/s along each axis pushed
        const Vec3 moved = Position() - start;
        EXPECT_NEAR(moved.x, 6 * walk.horizontal, 0.3f);
        EXPECT_NEAR(moved.z, 6 * walk.vertical, 0.3f);
        EXPECT_NEAR(Position().y, restingHeight, 0.02f) << "it walks on the ground";
        EXPECT_TRUE(controller->isGrounded());
    }
}

TEST_F(WalkerOnGround, JumpsAsHighAsItsJumpSpeedAllowsAndLandsAgain) {
    input.SetButton("Jump", true);
    Frames(1);
    input.SetButton("Jump", false);
    float highest = Position().y;
    // The flight lasts 2 * 8 / 20 = 0.8 s, 48 frames, so 90 cover the jump and the landing. The
    // peak falls somewhere in between and has to be sampled every frame.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, Position().y);
    }
    // v² / 2g with a jump speed of 8 and a gravity of 20: 1.6 m.
    EXPECT_NEAR(highest - restingHeight, 1.6f, 0.15f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Position().y, restingHeight, 0.02f);
}

TEST_F(WalkerOnGround, StandsStillAtTimeScaleZero) {
    engine.SetTimeScale(0);
    input.SetAxis("Vertical", 1);
    input.SetButton("Jump", true);
    const Vec3 before = Position();
    Frames(10);
    // The comparison is exact: at time scale 0 not even gravity may shift the walker.
    EXPECT_EQ(Position(), before);
}

}  // namespace
