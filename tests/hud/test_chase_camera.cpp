// The chase camera catches up with the van smoothly and is pulled in front of a wall behind it.
#include "DrivingScene.h"

#include "platform/physics/Collider.h"

namespace {

using ChaseCameraTest = DrivingScene;

TEST_F(ChaseCameraTest, ItRidesBehindTheVanAndIsPulledInFrontOfAWall) {
    SceneObject* van = Find("Van");
    SceneObject* camera = Find("Van/ChaseCamera");
    Frames(30);
    const Vec3 behind = van->transform().TransformPoint({0, 4.5f, -11});
    EXPECT_LT(Distance(camera->transform().position(), behind), 0.3f);

    // A wall across the road 6 m behind the van.
    SceneObject& wall = game->engine().CreateObject("Wall");
    wall.transform().SetPosition(van->transform().TransformPoint({0, 2, -6}));
    wall.transform().SetRotation(van->transform().rotation());
    wall.Attach<BoxVolume>().size = {30, 10, 1};
    Frames(3);
    Vec3 local = van->transform().WorldToLocalDirection(camera->transform().position() - van->transform().position());
    EXPECT_GT(local.z, -6.0f);  // on the van's side of the wall
    EXPECT_LT(local.z, -3.0f);
}

TEST_F(ChaseCameraTest, ItCatchesUpWithTheVanRatherThanJumping) {
    SceneObject* van = Find("Van");
    SceneObject* camera = Find("Van/ChaseCamera");
    Frames(30);
    game->input().SetAxis("Vertical", 1);
    Frames(120);
    const Vec3 wanted = van->transform().TransformPoint({0, 4.5f, -11});
    const float lag = Distance(camera->transform().position(), wanted);
    EXPECT_GT(lag, 0.2f);  // trailing behind a van that speeds up
    EXPECT_LT(lag, 6.0f);
    game->input().SetAxis("Vertical", 0);
    game->input().SetButton("Handbrake", true);
    Frames(400);
    EXPECT_LT(Distance(camera->transform().position(), van->transform().TransformPoint({0, 4.5f, -11})), 0.3f);
}

}  // namespace
