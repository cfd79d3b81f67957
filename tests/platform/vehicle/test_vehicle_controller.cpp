// The van on flat ground: speed reading, acceleration, top speed, brakes, reverse, steering,
// coasting and determinism.
#include <gtest/gtest.h>

#include <vector>

#include "VanScene.h"

namespace {

float Heading(const Pose& pose) {
    Vec3 forward = pose.rotation * Vec3::Forward();
    return std::atan2(forward.x, forward.z) * kRadToDeg;  // degrees, right positive
}

TEST(VehicleController, SpeedReadingIsThreeTimesBodySpeedForwardsAndBackwards) {
    VanScene scene;
    int checked = 0;
    Vec3 atStepStart = scene.Velocity();  // what the controller saw when the step began
    auto check = [&] {
        EXPECT_FLOAT_EQ(scene.van.speed, atStepStart.Length() * 3.0f);
        EXPECT_GE(scene.van.speed, 0);
        atStepStart = scene.Velocity();
        ++checked;
    };
    scene.Drive(Throttle(1), 3, check);
    scene.Drive(Brake(1), 8, check);  // stops, then reverses
    EXPECT_LT(scene.ForwardSpeed(), -2);
    EXPECT_EQ(checked, 550);
}

TEST(VehicleController, AcceleratesThroughTheGearsToAboutNinetyKmH) {
    VanScene scene;
    scene.Drive(Throttle(1), 4);
    EXPECT_GT(scene.ForwardSpeed(), 8);  // a loaded van, not a sports car: 0-30 km/h well under 4 s
    EXPECT_LT(scene.ForwardSpeed(), 20);
    EXPECT_GE(scene.van.Gear(), 2);

    scene.Drive(Throttle(1), 40);
    EXPECT_NEAR(scene.van.speed, 75, 3);  // 25 m/s
    EXPECT_GE(scene.van.Gear(), 4);
    EXPECT_NEAR(scene.Placement().position.x, 0, 0.5f);  // straight on, no pull to a side
}

TEST(VehicleController, BrakesToAStopWithinASensibleDistance) {
    VanScene scene;
    scene.Drive(Throttle(1), 6);
    float from = scene.ForwardSpeed();
    ASSERT_GT(from, 15);
    float start = scene.Placement().position.z;
    // Held only until the van stops: held longer, the brake pedal would start reversing.
    for (float seconds = 0; scene.ForwardSpeed() > 0.05f && seconds < 10; seconds += kStep) {
        scene.Drive(Brake(1), kStep);
    }

    float distance = scene.Placement().position.z - start;
    // Tyre grip allows about 1 g; real vans need 6 to 8 m/s².
    EXPECT_GT(distance, from * from / (2 * 10.0f));
    EXPECT_LT(distance, from * from / (2 * 6.0f));
}

TEST(VehicleController, HoldingTheBrakeAtAStandstillReversesAndTheThrottleBrakesThat) {
    VanScene scene;
    scene.Drive(Brake(1), 5);
    EXPECT_TRUE(scene.van.IsReversing());
    EXPECT_EQ(scene.van.Gear(), -1);
    EXPECT_LT(scene.ForwardSpeed(), -scene.setup.reverseTopSpeed + 0.5f);
    EXPECT_GT(scene.ForwardSpeed(), -scene.setup.reverseTopSpeed - 0.3f);  // governed
    EXPECT_GT(scene.van.speed, 0);

    scene.Drive(Throttle(1), 1.5f);  // brakes the backward roll first
    EXPECT_GT(scene.ForwardSpeed(), -0.5f);
    scene.Drive(Throttle(1), 2);
    EXPECT_FALSE(scene.van.IsReversing());
    EXPECT_GT(scene.ForwardSpeed(), 2);
}

TEST(VehicleController, SteeringTurnsTheHeadingLessAtSpeed) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        VanScene scene;
        scene.Drive(Throttle(0, steer), 1);
        EXPECT_NEAR(scene.world.Wheel(scene.van.Wheel(kFrontLeft))->steerAngle, 35 * steer, 0.01f);

        scene.Drive(Throttle(0.6f), 4);
        float before = Heading(scene.Placement());
        scene.Drive(Throttle(0.3f, steer), 3);
        float turned = Heading(scene.Placement()) - before;
        EXPECT_GT(turned * steer, 60);  // the right way round, and a good way
        EXPECT_LT(std::fabs(scene.world.Wheel(scene.van.Wheel(kFrontRight))->steerAngle), 33);
        EXPECT_EQ(scene.world.Wheel(scene.van.Wheel(kRearLeft))->steerAngle, 0);
    }
}

TEST(VehicleController, CoastsToAStopWithoutInput) {
    VanScene scene;
    scene.Drive(Throttle(1), 5);
    ASSERT_GT(scene.ForwardSpeed(), 12);
    float slowest = 100;
    scene.Drive({}, 60, [&] { slowest = std::min(slowest, scene.ForwardSpeed()); });
    EXPECT_LT(scene.van.speed, 0.1f);
    EXPECT_GT(slowest, -0.05f);  // does not roll back or start reversing
    EXPECT_FALSE(scene.van.IsReversing());
}

TEST(VehicleController, HandbrakeLocksTheRearWheelsOnly) {
    VanScene scene;
    scene.Drive(Throttle(1), 4);
    scene.Drive({0, 0, 0, true}, 5);  // rear grip alone: about half the stopping power
    EXPECT_LT(scene.van.speed, 0.3f);
    EXPECT_EQ(scene.world.Wheel(scene.van.Wheel(kRearRight))->brakeTorque, scene.setup.handbrakeTorque);
    EXPECT_EQ(scene.world.Wheel(scene.van.Wheel(kFrontRight))->brakeTorque, 0);
}

std::vector<Pose> ScriptedDrive() {
    VanScene scene;
    std::vector<Pose> poses;
    const VehicleInput script[] = {Throttle(1), Throttle(0.7f, 0.5f), Brake(0.8f), Throttle(0.4f, -1), Brake(1)};
    for (const VehicleInput& input : script) {
        scene.Drive(input, 2);
        poses.push_back(scene.Placement());
    }
    return poses;
}

TEST(VehicleController, SameInputsDriveTheSameWay) {
    std::vector<Pose> first = ScriptedDrive();
    std::vector<Pose> second = ScriptedDrive();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].rotation.y, second[i].rotation.y);
        EXPECT_EQ(first[i].rotation.w, second[i].rotation.w);
    }
}

}  // namespace
