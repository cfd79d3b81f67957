// Bodies, static shapes, ray casts, ids and determinism of the physics world.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"

namespace {

TEST(PhysicsWorld, BoxFallsAndComesToRestOnTheGround) {
    PhysicsTestScene scene;
    BodyId box = scene.AddBox({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2);

    scene.Run(0.5f);
    float midAir = scene.Position(box).y;
    // With t = 0.5 s the drop is 0.5 * 9.81 * 0.25 = 1.23 m, so with 0.1 m of slack the box must
    // be below about 1.87. That is well above its rest height of 0.5, so the ground has not
    // interfered yet.
    EXPECT_LT(midAir, 3 - 0.5f * 9.81f * 0.25f + 0.1f);  // free fall for half a second
    scene.Run(3);

    EXPECT_NEAR(scene.Position(box).y, 0.5f, 0.02f);
    EXPECT_LT(scene.world.LinearVelocity(box)->Length(), 0.05f);
    EXPECT_TRUE(scene.world.IsSleeping(box).value());
}

TEST(PhysicsWorld, KinematicRoundTripKeepsPoseAndStopsMotion) {
    PhysicsTestScene scene;
    BodyId box = scene.AddBox({0, 5, 0}, {0.5f, 0.5f, 0.5f}, 2, 40);
    // This speed is there to be lost: if it survived the kinematic spell, the last half second
    // would carry the box about 4 * 0.5 = 2 m along x.
    scene.world.SetLinearVelocity(box, {4, 0, 0});
    scene.Run(0.2f);

    ASSERT_TRUE(scene.world.SetKinematic(box, true));
    Pose held = *scene.world.BodyPose(box);
    EXPECT_EQ(scene.world.LinearVelocity(box)->Length(), 0);
    EXPECT_FALSE(scene.world.SetLinearVelocity(box, {1, 0, 0}));  // kinematic bodies are moved by pose
    scene.Run(1);
    EXPECT_EQ(scene.world.BodyPose(box)->position, held.position);
    EXPECT_EQ(scene.world.Mass(box), 40);

    ASSERT_TRUE(scene.world.SetKinematic(box, false));
    EXPECT_EQ(scene.world.BodyPose(box)->position, held.position);
    EXPECT_EQ(scene.world.LinearVelocity(box)->Length(), 0);
    scene.Run(0.5f);
    Vec3 after = scene.Position(box);
    EXPECT_LT(after.y, held.position.y - 0.5f);      // falls again, with its mass back
    EXPECT_NEAR(after.x, held.position.x, 1e-3f);    // but the old sideways speed is gone
}

TEST(PhysicsWorld, CentreOfMassDecidesWhetherABalancedPlankTips) {
    // The post under the plank spans x from -0.25 to 0.25 and its top is at y = 1, level with the
    // plank's underside (1.1 - 0.1). A centre of mass at 0 lies over the post, so the plank stays
    // level; at 1.5 it lies outside the post but still within the plank's half length of 2, so the
    // plank tips.
    for (float offset : {0.0f, 1.5f}) {
        SCOPED_TRACE(offset);
        PhysicsTestScene scene;
        scene.world.AddStaticCollider(Solid(ColliderShape::Box({0.25f, 0.5f, 0.5f})), {{0, 0.5f, 0}, {}});
        BodyId plank = scene.AddBox({0, 1.1f, 0}, {2, 0.1f, 0.5f}, 2);

        ASSERT_TRUE(scene.world.SetCenterOfMass(plank, {offset, 0, 0}));
        EXPECT_LT(Distance(scene.world.BodyPose(plank)->position, {0, 1.1f, 0}), 1e-5f);  // the body stays put
        EXPECT_EQ(scene.world.CenterOfMass(plank), Vec3(offset, 0, 0));
        scene.Run(2);

        float tilt = Angle(scene.world.BodyPose(plank)->rotation, Quat::Identity());
        if (offset == 0) {
            EXPECT_LT(tilt, 1);
        } else {
            EXPECT_GT(tilt, 20);
        }
    }
}

struct StaticShapeCase {
    const char* name;
    ColliderShape shape;
    Pose pose;
    Vec3 rayOrigin;
    float expectedHeight;
};

std::shared_ptr<HeightFieldData> Ramp() {
    // 3 x 3 samples, 2 m apart, rising by 1 m per column: height = x / 2.
    auto field = std::make_shared<HeightFieldData>();
    field->columns = 3;
    field->rows = 3;
    field->cellSizeX = field->cellSizeZ = 2;
    // Stored row by row with x running fastest; the three rows are equal, so the height depends on
    // x alone.
    field->heights = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    return field;
}

std::shared_ptr<TriangleMeshData> Floor() {
    auto mesh = std::make_shared<TriangleMeshData>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their right-hand normal points up, towards the rays cast
    // down on them, and they share the diagonal from vertex 0 to vertex 2.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

TEST(PhysicsWorld, RaysFindEveryStaticShapeWhereItWasPlaced) {
    // The capsule's height of 3 includes its caps, so its top is at 2 + 1.5 = 3.5. Lying down it
    // reaches 2 + 0.5 = 2.5, and the ray 0.8 from its centre still meets the straight part, which
    // extends 1 either way. The mesh ray lands on the diagonal shared by both triangles. The
    // height field is placed by its corner, not its centre: 3 m along x gives 1 + 3 / 2 = 2.5.
    const StaticShapeCase cases[] = {
        {"box", ColliderShape::Box({1, 1, 1}), {{20, 1, 0}, {}}, {20, 10, 0}, 2},
        {"sphere", ColliderShape::Sphere(1.5f), {{30, 2, 0}, {}}, {30, 10, 0}, 3.5f},
        {"capsule", ColliderShape::Capsule(0.5f, 3), {{40, 2, 0}, {}}, {40, 10, 0}, 3.5f},
        {"lying capsule", ColliderShape::Capsule(0.5f, 3), {{50, 2, 0}, Quat::Euler({0, 0, 90})}, {50.8f, 10, 0}, 2.5f},
        {"mesh", ColliderShape::Mesh(Floor()), {{60, 3, 0}, {}}, {61, 10, 1}, 3},
        {"height field", ColliderShape::HeightField(Ramp()), {{70, 1, 0}, {}}, {73, 10, 2}, 2.5f},
    };
    for (const StaticShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene scene;
        ColliderDesc desc;
        desc.shape = c.shape;
        desc.userValue = 77;
        ColliderId id = scene.world.AddStaticCollider(desc, c.pose);
        ASSERT_TRUE(id);

        std::optional<RayHit> hit = scene.world.RayCast(c.rayOrigin, {0, -1, 0}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, id);
        EXPECT_EQ(hit->userValue, 77u);
        EXPECT_NEAR(hit->point.y, c.expectedHeight, 1e-3f);
        EXPECT_NEAR(hit->distance, c.rayOrigin.y - c.expectedHeight, 1e-3f);
    }
}

TEST(PhysicsWorld, RayCastStopsAtItsLengthAndPassesThroughTriggers) {
    PhysicsTestScene scene;
    scene.AddStaticTrigger({0, 2, 0}, {1, 0.5f, 1}, 50);

    EXPECT_FALSE(scene.world.RayCast({0, 5, 0}, {0, -1, 0}, 4.9f));
    // The direction has length 2, yet the hit is expected at 5 and not 2.5, so lengths and
    // distances are in metres whatever the direction's length. The ground at 5 is just beyond the
    // first cast's 4.9 and within this one's 5.1.
    std::optional<RayHit> hit = scene.world.RayCast({0, 5, 0}, {0, -2, 0}, 5.1f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userValue, kGroundUser);
    EXPECT_NEAR(hit->distance, 5, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    EXPECT_FALSE(hit->body);
}

TEST(PhysicsWorld, RayCastNamesTheColliderOfABodyThatWasHit) {
    PhysicsTestScene scene;
    BodyId body = scene.AddBox({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 10);
    ColliderDesc second;
    second.shape = ColliderShape::Sphere(0.5f);
    // Puts the sphere at world (3, 3, 0), clear of the box, which ends at x = 0.5, with its top at
    // 3.5. Its own user value shows that a hit reports the collider's value and not the 10 given
    // to the body.
    second.center = {3, 0, 0};
    second.userValue = 11;
    ColliderId sphere = scene.world.AddCollider(body, second);

    std::optional<RayHit> hit = scene.world.RayCast({3, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, sphere);
    EXPECT_EQ(hit->body, body);
    EXPECT_EQ(hit->userValue, 11u);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
}

TEST(PhysicsWorld, StaleIdsNameNothing) {
    PhysicsTestScene scene;
    BodyId old = scene.AddBox({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2);
    // AddBox returns only the body, so the collider's id is taken from a ray that hits it.
    ColliderId oldCollider = scene.world.RayCast({0, 10, 0}, {0, -1, 0}, 20)->collider;
    ASSERT_TRUE(scene.world.DestroyBody(old));
    BodyId reused = scene.AddBox({5, 3, 0}, {0.5f, 0.5f, 0.5f}, 3);  // takes the freed slot
    // The checks below prove something only when the slot is shared: the indices are equal, so the
    // old id must be told apart by something else it carries.
    ASSERT_EQ(reused.index, old.index);

    EXPECT_FALSE(scene.world.Exists(old));
    EXPECT_FALSE(scene.world.BodyPose(old));
    EXPECT_FALSE(scene.world.SetBodyPose(old, {}));
    EXPECT_FALSE(scene.world.SetKinematic(old, true));
    EXPECT_FALSE(scene.world.AddCollider(old, {}));
    EXPECT_FALSE(scene.world.AddWheel(old, {}));
    EXPECT_FALSE(scene.world.DestroyBody(old));
    EXPECT_FALSE(scene.world.Exists(oldCollider));
    EXPECT_FALSE(scene.world.SetColliderEnabled(oldCollider, false));
    EXPECT_FALSE(scene.world.RayCast({0, 10, 0}, {0, -1, 0}, 20)->body);  // only the ground is left there
    EXPECT_EQ(scene.world.BodyPose(reused)->position, Vec3(5, 3, 0));
}

TEST(PhysicsWorld, BadDescriptionsAreRefusedWithAnError) {
    PhysicsTestScene scene;
    BodyId body = scene.AddBox({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2);
    auto mismatched = Ramp();
    // Leaves 8 heights for a 3 x 3 field, which needs 9.
    mismatched->heights.pop_back();
    auto badIndex = Floor();
    // The floor has four vertices, so valid indices run from 0 to 3.
    badIndex->indices[1] = 9;

    BodyDesc massless;
    massless.mass = 0;
    BodyDesc nanPose;
    nanPose.pose.position.y = std::nanf("");
    WheelDesc flatWheel;
    flatWheel.radius = 0;

    struct Case {
        const char* expected;
        std::function<bool()> create;  // true when something was made
    };
    const Case cases[] = {
        {"mass must be positive", [&] { return bool(scene.world.CreateBody(massless)); }},
        {"pose must be finite", [&] { return bool(scene.world.CreateBody(nanPose)); }},
        {"half extents must be positive",
         [&] { return bool(scene.world.AddCollider(body, Solid(ColliderShape::Box({1, 0, 1})))); }},
        {"can only be static colliders",
         [&] { return bool(scene.world.AddCollider(body, Solid(ColliderShape::Mesh(Floor())))); }},
        {"expected columns * rows",
         [&] { return bool(scene.world.AddStaticCollider(Solid(ColliderShape::HeightField(mismatched)), {})); }},
        {"past the last vertex",
         [&] { return bool(scene.world.AddStaticCollider(Solid(ColliderShape::Mesh(badIndex)), {})); }},
        {"radius must be positive", [&] { return bool(scene.world.AddWheel(body, flatWheel)); }},
        {"time step must be positive", [&] { scene.world.Step(-1); return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each create runs after its own LogCapture starts, so a message from one case cannot
        // satisfy another.
        LogCapture log;
        // The time step case returns false by itself, so for it only the log check below proves
        // the refusal.
        EXPECT_FALSE(c.create());
        EXPECT_TRUE(log.Contains(c.expected, LogLevel::Error));
    }
}

// A bit of everything: a stack, a trigger, a driven cart and a character.
std::vector<Pose> RunBusyScene() {
    PhysicsTestScene scene;
    std::vector<BodyId> bodies;
    for (int i = 0; i < 6; ++i) {
        // The boxes are 1 m high and spaced 1.1 m apart, so each starts with a 0.1 m gap below it,
        // and the sideways shift of 0.1 m makes it land off-centre.
        bodies.push_back(scene.AddBox({0.1f * i, 0.6f + 1.1f * i, 0}, {0.5f, 0.5f, 0.5f}, 10 + i));
    }
    scene.AddStaticTrigger({0, 1, 0}, {2, 1, 2}, 99);
    BodyId cart = scene.AddBox({5, 1, 0}, {0.8f, 0.3f, 1.5f}, 20, 300);
    bodies.push_back(cart);
    for (Vec3 corner : {Vec3{-0.8f, 0, 1.2f}, Vec3{0.8f, 0, 1.2f}, Vec3{-0.8f, 0, -1.2f}, Vec3{0.8f, 0, -1.2f}}) {
        WheelDesc wheel;
        wheel.center = corner;
        wheel.radius = 0.4f;
        WheelId id = scene.world.AddWheel(cart, wheel);
        scene.world.SetWheelMotorTorque(id, 150);
        // Only the pair at positive z steers, while the motor torque goes to all four wheels.
        scene.world.SetWheelSteerAngle(id, corner.z > 0 ? 10.0f : 0.0f);
    }
    CharacterDesc walker;
    walker.position = {-5, 1.1f, 0};
    CharacterId character = scene.world.CreateCharacter(walker);
    // Runs 200 steps of 0.02 s. The character moves after each step, and that order of calls is
    // part of the input that must repeat.
    scene.Run(4, [&] { scene.world.MoveCharacter(character, {0.05f, -0.02f, 0.03f}); });

    std::vector<Pose> poses;
    for (BodyId id : bodies) poses.push_back(*scene.world.BodyPose(id));
    poses.push_back({*scene.world.CharacterPosition(character), {}});
    return poses;
}

TEST(PhysicsWorld, SameInputsGiveTheSamePoses) {
    std::vector<Pose> first = RunBusyScene();
    std::vector<Pose> second = RunBusyScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared exactly, because a tolerance would hide small differences that can grow over a
        // longer run. Each call of RunBusyScene builds its own world, so no simulation state
        // carries over from the first run.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].rotation.x, second[i].rotation.x);
        EXPECT_EQ(first[i].rotation.y, second[i].rotation.y);
        EXPECT_EQ(first[i].rotation.z, second[i].rotation.z);
        EXPECT_EQ(first[i].rotation.w, second[i].rotation.w);
    }
}

}  // namespace
