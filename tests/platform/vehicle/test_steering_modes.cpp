// Steering-mode selection from the controller's flags, the steer value of each mode, and the
// controller's own flag rule.
#include <gtest/gtest.h>

#include "VanScene.h"
#include "platform/vehicle/SteeringModes.h"

namespace {

TEST(SteeringModes, FlagsPickTheModeOnlyWithMobileControls) {
    struct Case {
        SteeringFlags flags;
        SteeringMode mode;
    };
    const Case cases[] = {
        {{false, false, false}, SteeringMode::Keys},
        {{false, true, true}, SteeringMode::Keys},  // flags ignored without mobile controls
        {{true, false, false}, SteeringMode::Buttons},
        {{true, true, false}, SteeringMode::Wheel},
        {{true, false, true}, SteeringMode::Tilt},
        {{true, true, true}, SteeringMode::Tilt},   // tilt wins over the wheel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActiveSteeringMode(c.flags), c.mode)
            << c.flags.mobileControls << c.flags.steeringWheel << c.flags.tiltSteering;
    }
}

TEST(SteeringModes, EachModeReadsOnlyItsOwnControl) {
    // Every reading points a different way, so the result shows which one was used.
    SteeringReadings readings;
    readings.keyAxis = -0.3f;
    readings.wheelAngle = 90;  // half of full lock
    readings.leftButton = true;
    readings.tilt = 0.05f + 0.45f * 0.5f;  // half way from the dead zone to full lock

    EXPECT_FLOAT_EQ(SteerFromReadings({false, true, true}, readings), -0.3f);
    EXPECT_FLOAT_EQ(SteerFromReadings({true, false, false}, readings), -1);
    EXPECT_FLOAT_EQ(SteerFromReadings({true, true, false}, readings), 0.5f);
    EXPECT_FLOAT_EQ(SteerFromReadings({true, false, true}, readings), 0.5f);

    readings.leftButton = readings.rightButton = true;
    EXPECT_EQ(SteerFromReadings({true, false, false}, readings), 0);
    readings.wheelAngle = -500;
    EXPECT_EQ(SteerFromReadings({true, true, false}, readings), -1);
    readings.tilt = -0.04f;  // inside the dead zone
    EXPECT_EQ(SteerFromReadings({true, false, true}, readings), 0);
    readings.keyAxis = std::nanf("");
    EXPECT_EQ(SteerFromReadings({false, false, false}, readings), 0);
}

TEST(SteeringModes, ControllerClearsTheWheelFlagForTiltOnlyWithMobileControls) {
    VanScene scene;
    scene.van.steeringWheel = true;
    scene.van.tiltSteering = true;
    scene.Run(kStep);
    EXPECT_TRUE(scene.van.steeringWheel);  // mobile controls off: the flags are left alone
    EXPECT_TRUE(scene.input.seenFlags.steeringWheel);

    scene.van.mobileControls = true;
    scene.Run(kStep);
    EXPECT_FALSE(scene.van.steeringWheel);
    EXPECT_TRUE(scene.van.tiltSteering);
    EXPECT_FALSE(scene.input.seenFlags.steeringWheel);  // the input side sees the cleared flag
    EXPECT_EQ(ActiveSteeringMode(scene.input.seenFlags), SteeringMode::Tilt);
}

}  // namespace
