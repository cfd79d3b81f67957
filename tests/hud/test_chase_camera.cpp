// The chase camera catches up with the van smoothly, is pulled in front of a wall behind it and
// rises over another vehicle rather than being pulled in by it or sitting in it.
#include "DrivingScene.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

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

// A lorry 4 m tall standing right behind the van, across the ray to the camera and under it.
TEST_F(ChaseCameraTest, ItRisesOverAVehicleBehindTheVanInsteadOfBeingPulledIn) {
    SceneObject* van = Find("Van");
    SceneObject* camera = Find("Van/ChaseCamera");
    Frames(30);
    SceneObject& lorry = game->engine().CreateObject("Lorry");
    lorry.transform().SetPosition(van->transform().TransformPoint({0, 0, -9}));
    lorry.transform().SetRotation(van->transform().rotation());
    lorry.Attach<PhysicsBody>().SetKinematic(true);
    BoxVolume& box = lorry.Attach<BoxVolume>();
    box.size = {2.5f, 4, 7};
    box.center = {0, 2, 0};
    Frames(2);
    Vec3 local = van->transform().WorldToLocalPoint(camera->transform().position());
    EXPECT_LT(local.z, -10.0f) << "not pulled in by a vehicle";
    Frames(60);
    const float roof = lorry.transform().position().y + 4;
    EXPECT_GT(camera->transform().position().y, roof + 1.4f) << "eased up over its roof";
    game->engine().Destroy(lorry);
    Frames(90);
    EXPECT_LT(Distance(camera->transform().position(), van->transform().TransformPoint({0, 4.5f, -11})), 0.3f)
        << "down again once it is gone";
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
