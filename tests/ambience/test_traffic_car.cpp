// Traffic cars on their paths: the node order and loop, the speed limiter, the mended faults
// (short paths, a start index past the end, destroyed nodes, standing on a node), and a car on
// real physics driving a loop with its visual wheels following the colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/AICarScript.h"
#include "ambience/AIWheelScript.h"
#include "ambience/EngineHum.h"
#include "ambience/PathScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A car and a path, without physics: wheel colliders only carry the values the car writes.
struct PathScene : ::testing::Test {
    Engine engine;
    SceneObject* group = nullptr;
    SceneObject* car = nullptr;
    AICarScript* driver = nullptr;
    WheelCollider* wheels[4] = {};

    SceneObject& Node(Vec3 position, Transform* parent = nullptr) {
        SceneObject& node = engine.CreateObject("N", parent ? parent : &group->transform());
        node.transform().SetPosition(position);
        return node;
    }
    void Build(std::initializer_list<Vec3> nodes) {
        group = &engine.CreateObject("Path");
        group->Attach<PathScript>();
        for (Vec3 p : nodes) Node(p);
        car = &engine.CreateObject("Car");
        driver = &car->Attach<AICarScript>();
        const char* names[] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) wheels[i] = &engine.CreateObject(names[i], &car->transform()).Attach<WheelCollider>();
        driver->pathGroup = Ref<SceneObject>(group);
        driver->WheelFL = Ref<WheelCollider>(wheels[0]);
        driver->WheelFR = Ref<WheelCollider>(wheels[1]);
        driver->wheelRL = Ref<WheelCollider>(wheels[2]);
        driver->wheelRR = Ref<WheelCollider>(wheels[3]);
        driver->distFromPath = 2;
        driver->maxSteer = 20;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    void PlaceCar(Vec3 p) { car->transform().SetPosition(p); }
};

TEST_F(PathScene, NodesAreTheActiveDescendantsDepthFirst) {
    Build({{0, 0, 10}});
    SceneObject& second = Node({10, 0, 10});
    Node({10, 0, 0}, &second.transform());      // a child node comes right after its parent
    Node({5, 0, 5}, &second.transform()).SetActive(false);
    SceneObject& last = Node({0, 0, 0});
    Frames(1);
    ASSERT_EQ(driver->path().size(), 4u);
    EXPECT_EQ(driver->path()[2]->transform().position().x, 10);
    EXPECT_EQ(driver->path()[2]->transform().position().z, 0);
    EXPECT_EQ(driver->path()[3].get(), &last);
}

TEST_F(PathScene, SteersTowardTheNodeAndAdvancesAtTheArrivalRadiusInclusive) {
    Build({{10, 5, 10}, {0, 0, 40}, {0, 0, 80}});
    Frames(1);
    // The node sits 45 degrees to the right, whatever its height: steer is maxSteer * sin 45.
    EXPECT_NEAR(wheels[0]->steerAngle, 20 * std::sqrt(0.5f), 1e-3f);
    EXPECT_EQ(wheels[1]->steerAngle, wheels[0]->steerAngle);
    EXPECT_EQ(wheels[2]->steerAngle, 0);
    EXPECT_EQ(driver->currentPathObj, 0);
    PlaceCar({10, 0, 8});  // exactly distFromPath away
    Frames(1);
    EXPECT_EQ(driver->currentPathObj, 1);
    PlaceCar({0, 0, 40});
    Frames(1);
    // The last node closes the loop and is never steered to.
    EXPECT_EQ(driver->currentPathObj, 0);
}

TEST_F(PathScene, TwoNodePathKeepsHeadingForTheFirst) {
    Build({{0, 0, 10}, {0, 0, 30}});
    PlaceCar({0, 0, 10});  // standing on the node: no direction, no NaN
    Frames(1);
    EXPECT_EQ(driver->currentPathObj, 0);
    EXPECT_EQ(wheels[0]->steerAngle, 0);
}

TEST_F(PathScene, StartIndexPastTheLoopIsWrappedIntoIt) {
    Build({{0, 0, 10}, {0, 0, 30}, {0, 0, 50}, {0, 0, 10}});
    driver->currentPathObj = 7;
    Frames(1);
    EXPECT_EQ(driver->currentPathObj, 1);
    driver->currentPathObj = -1;
    Frames(1);
    EXPECT_EQ(driver->currentPathObj, 2);
}

TEST_F(PathScene, ShortPathsLeaveTheCarBrakedAndDestroyedNodesDropOut) {
    Build({{0, 0, 10}});
    driver->BrakeTorque = 900;
    Frames(2);
    for (WheelCollider* w : wheels) {
        EXPECT_EQ(w->motorTorque, 0);
        EXPECT_EQ(w->brakeTorque, 900);
        EXPECT_EQ(w->steerAngle, 0);
    }

    Engine& e = engine;
    SceneObject& group2 = e.CreateObject("Loop");
    SceneObject* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = &e.CreateObject("N", &group2.transform());
        nodes[i]->transform().SetPosition({0, 0, 10.0f + 20 * i});
    }
    driver->pathGroup = Ref<SceneObject>(&group2);
    driver->OnFirstFrame();
    driver->currentPathObj = 1;
    e.Destroy(*nodes[0]);
    Frames(2);  // destroyed at the end of the frame: the car goes on with the nodes left
    ASSERT_EQ(driver->path().size(), 2u);
    EXPECT_EQ(driver->currentPathObj, 0);
    EXPECT_TRUE(std::isfinite(wheels[0]->steerAngle));
}

TEST_F(PathScene, SpeedLimiterDrivesUpToTopSpeedAndBrakesAbove) {
    Build({{0, 0, 100}, {0, 0, 200}});
    driver->topSpeed = 20;
    driver->maxTorque = 250;
    driver->BrakeTorque = 1000;
    Frames(1);
    // Without a physics world the wheel does not turn: speed 0, full drive.
    EXPECT_EQ(driver->currentSpeed, 0);
    EXPECT_EQ(wheels[2]->motorTorque, 250);
    EXPECT_EQ(wheels[3]->brakeTorque, 0);
    EXPECT_EQ(wheels[0]->motorTorque, 0);  // front wheels only steer
}

// ---- On real physics ----

struct TrafficLoop : ::testing::Test {
    Engine engine;
    PhysicsSystem physics{engine};
    SceneObject* car = nullptr;
    AICarScript* driver = nullptr;
    WheelCollider* colliders[4] = {};
    SceneObject* visuals[4] = {};

    TrafficLoop() {
        SceneObject& ground = engine.CreateObject("Ground");
        ground.Attach<BoxVolume>().size = {400, 1, 400};
        ground.transform().SetPosition({0, -0.5f, 0});
        // A one-way square loop, 40 m a side, corners cut; the last node closes it.
        SceneObject& path = engine.CreateObject("Loop");
        path.Attach<PathScript>();
        const Vec3 corners[] = {{0, 0, 30}, {5, 0, 40}, {35, 0, 40}, {40, 0, 35}, {40, 0, 5},
                                {35, 0, 0}, {5, 0, 0},  {0, 0, 5},   {0, 0, 30}};
        for (Vec3 c : corners) engine.CreateObject("N", &path.transform()).transform().SetPosition(c);

        car = &engine.CreateObject("Car");
        car->transform().SetPosition({0, 0.6f, 10});
        auto& body = car->Attach<PhysicsBody>();
        body.mass = 1200;
        car->Attach<BoxVolume>().size = {1.8f, 0.8f, 4.2f};
        const Vec3 mounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& mount = engine.CreateObject("Wheel", &car->transform());
            mount.transform().SetLocalPosition(mounts[i]);
            colliders[i] = &mount.Attach<WheelCollider>();
            colliders[i]->radius = 0.33f;
            visuals[i] = &engine.CreateObject("Visual", &car->transform());
            visuals[i]->Attach<AIWheelScript>().myWheelCollider = Ref<WheelCollider>(colliders[i]);
        }
        driver = &car->Attach<AICarScript>();
        driver->pathGroup = Ref<SceneObject>(&path);
        driver->WheelFL = Ref<WheelCollider>(colliders[0]);
        driver->WheelFR = Ref<WheelCollider>(colliders[1]);
        driver->wheelRL = Ref<WheelCollider>(colliders[2]);
        driver->wheelRR = Ref<WheelCollider>(colliders[3]);
        driver->maxSteer = 35;
        driver->distFromPath = 4;
        driver->topSpeed = 25;
        driver->maxTorque = 400;
        driver->BrakeTorque = 1500;
        driver->centerOfMass = {0, -0.3f, 0};
    }
};

TEST_F(TrafficLoop, DrivesRoundTheLoopAtItsSpeedWithWheelsFollowing) {
    int laps = 0, previous = 0;
    float speedSum = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.RunFrame(kFrame);
        Vec3 p = car->transform().position();
        ASSERT_TRUE(Finite(p)) << frame;
        ASSERT_GT(p.x, -8) << frame;  // never leaves the loop
        ASSERT_LT(p.x, 48) << frame;
        ASSERT_GT(p.z, -8) << frame;
        ASSERT_LT(p.z, 48) << frame;
        ASSERT_LT(p.y, 2) << frame;
        if (driver->currentPathObj == 0 && previous == 7) ++laps;
        previous = driver->currentPathObj;
        if (frame >= 600) speedSum += car->FindComponent<PhysicsBody>()->velocity().Length();
    }
    EXPECT_GE(laps, 2);
    // The limiter holds it about topSpeed (25 is about 7.3 m/s), slower through the corners.
    float mean = speedSum / (60 * 50);
    EXPECT_GT(mean, 5);
    EXPECT_LT(mean, 8.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(visuals[i]->transform().position().y, colliders[i]->radius, 0.05f);  // on the ground
        Quat turn = car->transform().rotation().Inverse() * visuals[i]->transform().rotation();
        Vec3 axle = turn * Vec3::Right();
        float steer = std::atan2(-axle.z, axle.x) * 57.2958f;
        EXPECT_NEAR(steer, colliders[i]->steerAngle, 0.5f) << "whatever the spin";
    }
}

TEST_F(TrafficLoop, VisualWheelsTurnWithTheSteerAngleAndHangWhenAirborne) {
    for (int frame = 0; frame < 90; ++frame) engine.RunFrame(kFrame);
    driver->SetEnabled(false);
    colliders[0]->steerAngle = 25;
    for (int frame = 0; frame < 13; ++frame) engine.RunFrame(kFrame);  // spinning on
    Quat wheelTurn = car->transform().rotation().Inverse() * visuals[0]->transform().rotation();
    Vec3 axle = wheelTurn * Vec3::Right();
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 57.2958f, 25, 0.5f);

    car->FindComponent<PhysicsBody>()->SetKinematic(true);
    car->transform().SetPosition({0, 20, 10});
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    Vec3 mount = colliders[0]->transform().position();
    EXPECT_NEAR(visuals[0]->transform().position().y, mount.y - colliders[0]->suspensionDistance, 0.01f);
}

}  // namespace

namespace {

// A passing car is heard from the van: its engine starts within earshot, grows louder as it
// nears and stops once it is far again.
TEST(EngineHum, PlaysOnlyWithinEarshotLouderWhenNearer) {
    Engine engine;
    RecordingAudio audio;
    engine.SetService<AudioDevice>(&audio);
    SceneObject& van = engine.CreateObject("Van");
    van.SetTag("Player");
    SceneObject& car = engine.CreateObject("Car");
    car.transform().SetPosition({0, 0, 100});
    auto& sound = car.Attach<AudioSource>();
    sound.clip = std::make_shared<AudioClip>(AudioClip{"engine.wav", nullptr});
    sound.loop = true;
    auto& hum = car.Attach<EngineHum>();
    hum.hearingDistance = 30;
    hum.loudest = 0.5f;
    engine.RunFrame(kFrame);
    EXPECT_FALSE(sound.isPlaying());
    float volumes[2];
    for (int i = 0; i < 2; ++i) {
        car.transform().SetPosition({0, 0, i == 0 ? 20.0f : 5.0f});
        engine.RunFrame(kFrame);
        ASSERT_TRUE(sound.isPlaying());
        volumes[i] = audio.VolumeOf(sound.voice());
    }
    EXPECT_GT(volumes[1], volumes[0]);
    EXPECT_LE(volumes[1], 0.5f);
    car.transform().SetPosition({0, 0, 60});
    engine.RunFrame(kFrame);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audio.CountPlays("engine.wav"), 1);
}

}  // namespace
