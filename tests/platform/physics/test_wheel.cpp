// Ray-cast wheels on a body: suspension, motor, brake, rolling resistance, steering, trigger pads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsTestScene.h"

namespace {

// Puts a four-wheeled cart on flat ground, on a trigger pad or on blocks, runs the world and reads
// back the body's motion and each wheel's state. Cart builds the body and its wheels once; Drive
// then sets the inputs that the following steps act on. The tests first let the cart drop from y =
// 1 and settle, because grip and drive need wheels that touch the ground. Most checks are bounds
// on the outcome, not exact paths.
constexpr float kRadius = 0.35f;
// The order is relied on twice: it matches the corner positions in Cart, and Drive takes
// everything from kRearLeft on as a rear wheel.
enum Corner { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

// An 800 kg cart on four wheels, facing +z.
struct Cart {
    Cart(PhysicsWorld& w, Vec3 position) : world(w) {
        BodyDesc desc;
        desc.pose.position = position;
        desc.mass = 800;
        desc.centerOfMass = {0, -0.2f, 0};
        body = world.CreateBody(desc);
        world.AddCollider(body, Solid(ColliderShape::Box({0.9f, 0.3f, 2})));
        const Vec3 corners[] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            WheelDesc wheel;
            wheel.center = corners[i];
            wheel.radius = kRadius;
            wheel.suspensionDistance = 0.25f;
            wheel.spring = 30000;
            wheel.damper = 3000;
            wheels[i] = world.AddWheel(body, wheel);
        }
    }
    // Sets all three inputs on every wheel, so leaving out brake or steer resets them to 0 instead
    // of keeping the earlier value. Torque goes to the rear pair, steering to the front pair,
    // braking to all four.
    void Drive(float rearTorque, float brake = 0, float steer = 0) {
        for (int i = 0; i < 4; ++i) {
            world.SetWheelMotorTorque(wheels[i], i >= kRearLeft ? rearTorque : 0);
            world.SetWheelBrakeTorque(wheels[i], brake);
            world.SetWheelSteerAngle(wheels[i], i < kRearLeft ? steer : 0);
        }
    }
    // The result is dereferenced unchecked, so the body must still exist; the same holds for
    // Placement.
    Vec3 Velocity() const { return *world.LinearVelocity(body); }
    Pose Placement() const { return *world.BodyPose(body); }

    PhysicsWorld& world;
    BodyId body;
    std::array<WheelId, 4> wheels;
};

TEST(Wheels, MotorDrivesForwardsAndBrakeStopsEvenWithTheMotorOn) {
    PhysicsTestScene scene;
    Cart cart(scene.world, {0, 1, 0});
    scene.Run(1);
    for (WheelId id : cart.wheels) {
        WheelState wheel = *scene.world.Wheel(id);
        EXPECT_TRUE(wheel.grounded);
        EXPECT_NEAR(wheel.contactPoint.y, 0, 1e-3f);
        EXPECT_NEAR(wheel.pose.position.y, kRadius, 0.01f);
    }

    cart.Drive(200);
    scene.Run(3);
    Vec3 velocity = cart.Velocity();
    EXPECT_GT(velocity.z, 3);
    EXPECT_LT(std::abs(velocity.x), 0.05f);
    // Speed over circumference, times 60: at 3 m/s the 2.2 m circumference gives about 82 rpm. The
    // wheel compared is a front one, which has no motor torque and turns only by rolling.
    float rollingRpm = velocity.z / (2 * 3.14159265f * kRadius) * 60;
    EXPECT_NEAR(scene.world.Wheel(cart.wheels[kFrontLeft])->rpm, rollingRpm, 0.05f * rollingRpm);

    cart.Drive(200, 1000);  // the motor keeps pulling, the brake wins
    scene.Run(2);
    EXPECT_LT(cart.Velocity().Length(), 0.02f);
    Vec3 stopped = cart.Placement().position;
    scene.Run(2);
    EXPECT_LT(Distance(cart.Placement().position, stopped), 0.01f);
}

TEST(Wheels, CoastToAStopWithoutMotorOrBrake) {
    PhysicsTestScene scene;
    Cart cart(scene.world, {0, 1, 0});
    scene.Run(1);
    scene.world.SetLinearVelocity(cart.body, {0, 0, 4});

    float slowest = 4;
    // The lowest speed of the whole run is kept, since a short roll backwards would not show in
    // the final velocity.
    scene.Run(40, [&] { slowest = std::min(slowest, cart.Velocity().z); });
    EXPECT_LT(cart.Velocity().Length(), 0.01f);
    EXPECT_GT(slowest, -0.01f);  // stops without rolling back
    EXPECT_GT(cart.Placement().position.z, 20);  // but it did roll a good way first
}

TEST(Wheels, SteeredWheelsTurnTheCartRight) {
    PhysicsTestScene scene;
    Cart cart(scene.world, {0, 1, 0});
    scene.Run(1);
    cart.Drive(300, 0, 20);
    scene.Run(4);

    Vec3 heading = cart.Placement().rotation * Vec3::Forward();
    EXPECT_GT(cart.Placement().position.x, 1);
    // 0.3 is the sine of about 17 degrees, so the cart must have turned clearly towards +x, its
    // right when facing +z.
    EXPECT_GT(heading.x, 0.3f);
    EXPECT_EQ(scene.world.Wheel(cart.wheels[kFrontRight])->steerAngle, 20);
}

TEST(Wheels, ATriggerPadOnTheRoadDoesNotLiftTheWheels) {
    PhysicsTestScene plain;
    PhysicsTestScene padded;
    padded.AddStaticTrigger({0, 0.02f, 0}, {3, 0.02f, 3}, 100);
    // Both carts start alike in worlds that differ only by the pad, so a difference in ride height
    // can only come from the pad.
    Cart reference(plain.world, {0, 1, 0});
    Cart cart(padded.world, {0, 1, 0});

    plain.Run(2);
    padded.Run(2);
    EXPECT_NEAR(cart.Placement().position.y, reference.Placement().position.y, 1e-4f);
    for (WheelId id : cart.wheels) {
        EXPECT_TRUE(padded.world.Wheel(id)->grounded);
        EXPECT_NEAR(padded.world.Wheel(id)->contactPoint.y, 0, 1e-3f);  // not on the pad at 0.04
    }
}

// Blocks of differing heights under the wheels, one under each wheel or a whole field of them
// (more than the wheels' shared search around the chassis keeps): each wheel stands on its own.
TEST(Wheels, EachWheelStandsOnTheBlockUnderItAmongFewOrMany) {
    // Gives each corner its own height: rear left 0.1, rear right 0.15, front left 0.2, front
    // right 0.25. A wheel resting on a neighbour's block would show the wrong one.
    auto top = [](float x, float z) { return 0.1f + (x > 0 ? 0.05f : 0.0f) + (z > 0 ? 0.1f : 0.0f); };
    for (bool field : {false, true}) {
        SCOPED_TRACE(field ? "a field of blocks" : "a block under each wheel");
        PhysicsTestScene scene;
        // Seven columns by ten rows make 70 blocks. The limits lie a little past the last centres,
        // 1.2 and 1.8, so that summed rounding drops none.
        for (float x = -1.2f; x < 1.3f; x += 0.4f)
            for (float z = -1.8f; z < 1.9f; z += 0.4f) {
                // Compared with a tolerance because the coordinates come from repeated float
                // additions. Exactly four blocks qualify.
                bool underAWheel = std::abs(std::abs(x) - 0.8f) < 0.01f && std::abs(std::abs(z) - 1.4f) < 0.01f;
                if (!field && !underAWheel) continue;
                float h = top(x, z);
                // Half extents of 0.15 at a spacing of 0.4 leave gaps of 0.1 between blocks, and a
                // centre at h / 2 sets each on the ground.
                scene.world.AddStaticCollider(Solid(ColliderShape::Box({0.15f, h / 2, 0.15f})), {{x, h / 2, z}, {}});
            }
        Cart cart(scene.world, {0, 1, 0});
        scene.Run(1);
        for (WheelId id : cart.wheels) {
            WheelState wheel = *scene.world.Wheel(id);
            EXPECT_TRUE(wheel.grounded);
            EXPECT_NEAR(wheel.contactPoint.y, top(wheel.contactPoint.x, wheel.contactPoint.z), 1e-3f);
        }
    }
}

}  // namespace
