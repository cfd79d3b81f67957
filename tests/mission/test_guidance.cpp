/*
 * Checks what guides the player and what a level starts from: the points a holder shows, the
 * marker that follows the van, the values reset as a level begins, and the walking character's
 * movement. The tests build objects in MissionScene's world, step it with Frames and read
 * transforms and flags back. PickAll, detected and the level flags are static, so a test sets them
 * directly.
 */
#include "MissionScene.h"
#include "mission/Arrow.h"
#include "mission/CharacterMovement.h"
#include "mission/PickUpCompleted.h"
#include "mission/PointsActive.h"
#include "mission/VanDetection.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CharacterController.h"

namespace {

struct Guidance : MissionScene {
    // Creates the children before attaching PointsActive, so the component finds the full set
    // however early it counts them.
    PointsActive& Holder(int children) {
        SceneObject& holder = engine.CreateObject("Points");
        for (int i = 0; i < children; ++i) engine.CreateObject("Point" + std::to_string(i), &holder.transform());
        return holder.Attach<PointsActive>();
    }
    bool Active(PointsActive& holder, int child) { return holder.transform().GetChild(child)->sceneObject().activeFlag(); }
};

TEST_F(Guidance, ThePickUpPointShowsFirstAndTheDropPointOnceAllAreAboard) {
    auto& holder = Holder(3);
    Frames(1);
    EXPECT_EQ(holder.count, 3);
    EXPECT_TRUE(Active(holder, 0));
    EXPECT_FALSE(Active(holder, 1));
    holder.transform().GetChild(0)->sceneObject().SetActive(false);  // the zone removing itself
    PickUpCompleted::PickAll = true;
    Frames(1);
    EXPECT_TRUE(Active(holder, 0));  // shown again on the next frame
    EXPECT_TRUE(Active(holder, 1));
    EXPECT_FALSE(Active(holder, 2));
}

TEST_F(Guidance, AHolderWithOneChildOrNoneShowsNoSecondPoint) {
    auto& single = Holder(1);
    auto& empty = Holder(0);
    // With everyone aboard a holder turns to its second child, which neither of these has; the
    // frames must pass without it.
    PickUpCompleted::PickAll = true;
    Frames(3);
    EXPECT_TRUE(Active(single, 0));
    EXPECT_EQ(empty.count, 0);
}

TEST_F(Guidance, TheVanMarkerFollowsTheVanAtItsOwnHeight) {
    van->transform().SetEulerAngles({5, 30, 2});
    SceneObject& marker = engine.CreateObject("Marker");
    marker.transform().SetPosition({0, 8, 0});
    marker.Attach<Arrow>();
    Frames(1);
    // Only x, z and yaw follow the van. With the marker's own height of 8, (10, -3, 20) gives (10,
    // 8, 20); pitch 5 and roll 2 remain from the first frame instead of becoming 20 and 10.
    van->transform().SetPosition({10, -3, 20});
    van->transform().SetEulerAngles({20, 120, 10});
    Frames(1);
    EXPECT_EQ(marker.transform().position(), (Vec3{10, 8, 20}));
    Vec3 e = marker.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 5, 1e-3);
    EXPECT_NEAR(e.y, 120, 1e-3);
    EXPECT_NEAR(e.z, 2, 1e-3);
}

TEST_F(MissionScene, EveryLevelStartsAtFullSpeedFullVolumeMusicOnAndNoFlagsLeftOver) {
    // These values are the opposite of a fresh start, so the checks below fail unless the level
    // resets them.
    engine.SetTimeScale(0);
    engine.SetMasterVolume(0);
    GUICOntroller::LevelComplete = GUICOntroller::GameOver = true;
    VanDetection::detected = true;  // left over from a level quit during boarding
    engine.CreateObject("Zone").Attach<VanDetection>();
    EXPECT_FALSE(VanDetection::detected);  // cleared as the zone is created, before any frame
    Frames(1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(engine.masterVolume(), 1.0f);
    EXPECT_EQ(prefs.GetInt("MON"), 1);
    EXPECT_FALSE(GUICOntroller::LevelComplete);
    EXPECT_FALSE(GUICOntroller::GameOver);
}

TEST_F(MissionScene, TheWalkingCharacterMovesFromTheAxesAndFallsWithGravity) {
    ScriptedInput input(engine);
    SceneObject& walker = engine.CreateObject("Walker");
    walker.Attach<CharacterController>();
    auto& movement = walker.Attach<CharacterMovement>();
    input.SetAxis("Vertical", 1);
    input.SetAxis("Horizontal", 1);
    Frames(1);
    // Without a physics world it is never grounded: it only falls.
    EXPECT_NEAR(movement.moveDirection.y, -20.0f / 60.0f, 1e-4);
    // Both axes are held at 1, yet nothing moves sideways: they count only on the ground.
    EXPECT_EQ(movement.moveDirection.x, 0);
    // At time scale 0 even the fall must stop.
    engine.SetTimeScale(0);
    Vec3 before = walker.transform().position();
    Frames(5);
    EXPECT_EQ(walker.transform().position(), before);
}

}  // namespace
