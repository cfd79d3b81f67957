// The van's drawn wheels in the driving scene, on the real data: they roll with the physics
// wheels (forwards, and backwards in reverse, by the distance over the radius), the front ones
// turn with the steering while the rear ones stay straight, they ride on the suspension, and the
// wheel model's own rest rotation is kept under the spin and the steering.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "../../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/CarController.h"

namespace {

constexpr std::array<const char*, 4> kWheels{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kWheelRadius = 0.36f;

class VanWheelsTest : public GameFixture {
protected:
    void SetUp() override {
        LevelsGUI::levelNumber = 1;
        ASSERT_TRUE(game.LoadScene("1"));
        van = game.engine().FindByTag("Player");
        ASSERT_TRUE(van);
        for (size_t i = 0; i < kWheels.size(); ++i) {
            wheels[i] = van->transform().Find(kWheels[i]);
            ASSERT_TRUE(wheels[i]) << kWheels[i];
            rest[i] = wheels[i]->localRotation();  // as the prefab puts it, before any frame
        }
        Frames(60);  // settle on the suspension
    }

    // The wheel's turn away from its rest rotation, in the van's space.
    Quat Turn(size_t wheel) const { return wheels[wheel]->localRotation() * rest[wheel].Inverse(); }
    // Degrees the wheel's steering turns it to the right, read from its axle (which rolling leaves be).
    float Yaw(size_t wheel) const {
        Vec3 axle = Turn(wheel) * Vec3::Right();
        return std::atan2(-axle.z, axle.x) * kRadToDeg;
    }
    // Degrees of roll about the axle, positive when the top of the wheel goes forwards.
    float Roll(size_t wheel) const {
        Quat unsteered = Quat::AngleAxis(-Yaw(wheel), Vec3::Up()) * Turn(wheel);
        Vec3 up = unsteered * Vec3::Up();
        return std::atan2(up.z, up.y) * kRadToDeg;
    }

    // Drives for `frames` frames with the given pedal and steering axes; returns each wheel's roll
    // in radians, counted through the turns, and the distance the van moved along its own forward.
    struct Drive {
        std::array<float, 4> roll{};
        float along = 0;
    };
    Drive DriveFor(float pedal, float steer, int frames) {
        game.input().SetAxis("Vertical", pedal);
        game.input().SetAxis("Horizontal", steer);
        Drive drive;
        std::array<float, 4> last{};
        for (size_t i = 0; i < 4; ++i) last[i] = Roll(i);
        for (int f = 0; f < frames; ++f) {
            Vec3 from = van->transform().position();
            Vec3 forward = van->transform().forward();
            Frames(1);
            drive.along += Dot(van->transform().position() - from, forward);
            for (size_t i = 0; i < 4; ++i) {
                float now = Roll(i);
                drive.roll[i] += std::remainder(now - last[i], 360.0f) * kDegToRad;
                last[i] = now;
            }
        }
        game.input().SetAxis("Vertical", 0);
        game.input().SetAxis("Horizontal", 0);
        return drive;
    }

    SceneObject* van = nullptr;
    std::array<Transform*, 4> wheels{};
    std::array<Quat, 4> rest{};
};

TEST_F(VanWheelsTest, WheelsRollForwardsDrivingForwardsAndBackwardsInReverse) {
    Drive forwards = DriveFor(1, 0, 90);
    ASSERT_GT(forwards.along, 3);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(forwards.roll[i], forwards.along / kWheelRadius, 0.15f * forwards.along / kWheelRadius)
            << kWheels[i];
        EXPECT_NEAR(Yaw(i), 0, 1) << kWheels[i];
    }

    DriveFor(-1, 0, 120);  // brakes to a stop, then the brake pedal selects reverse
    Drive backwards = DriveFor(-1, 0, 90);
    ASSERT_LT(backwards.along, -1);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(backwards.roll[i], backwards.along / kWheelRadius, 0.2f * -backwards.along / kWheelRadius)
            << kWheels[i];
}

TEST_F(VanWheelsTest, FrontWheelsTurnWithTheSteeringAndRearWheelsStayStraight) {
    for (float steer : {1.0f, -1.0f}) {
        DriveFor(0.3f, steer, 40);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_GT(Yaw(i) * steer, 15) << kWheels[i] << " steering " << steer;
            EXPECT_LT(Yaw(i) * steer, 40) << kWheels[i];
        }
        for (size_t i = 2; i < 4; ++i) EXPECT_NEAR(Yaw(i), 0, 0.5f) << kWheels[i];
    }
    DriveFor(0, 0, 60);
    EXPECT_NEAR(Yaw(0), 0, 1);
}

TEST_F(VanWheelsTest, WheelsKeepTheirAxleAlongTheVanAndRideOnTheSuspension) {
    DriveFor(1, 0.5f, 60);
    for (size_t i = 0; i < 4; ++i) {
        // The model's axis, turned only by the steering: the rest rotation is composed, not replaced.
        Vec3 axle = wheels[i]->localRotation() * (rest[i].Inverse() * Vec3::Right());
        Vec3 steered = Quat::AngleAxis(Yaw(i), Vec3::Up()) * Vec3::Right();
        EXPECT_NEAR(std::fabs(Dot(axle, steered)), 1, 1e-3f) << kWheels[i];
        // On the ground: the wheel's centre a radius above the road (its lowest point, the road at y = 0).
        EXPECT_NEAR(wheels[i]->position().y, kWheelRadius, 0.08f) << kWheels[i];
    }
}

}  // namespace
