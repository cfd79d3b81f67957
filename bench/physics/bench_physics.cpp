// One fixed physics step of a level-sized scene: the van driving in circles under full control,
// twenty loose bodies (boxes and spheres, some stacked, some in the van's way), two trigger
// volumes and a ray cast per step, as the game's traffic and passengers would add.
#include <benchmark/benchmark.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr float kStep = 0.02f;

struct SteadyInput : VehicleInputSource {
    void ReadVehicleInput(const SteeringFlags&, VehicleInput& input) override { input = {0.6f, 0, 0.4f, false}; }
};

struct LevelScene {
    LevelScene() {
        ColliderDesc ground;
        ground.shape = ColliderShape::Box({300, 1, 300});
        world.AddStaticCollider(ground, {{0, -1, 0}, {}});
        for (int i = 0; i < 8; ++i) {  // kerbs and walls
            ColliderDesc wall;
            wall.shape = ColliderShape::Box({0.5f, 1, 10});
            world.AddStaticCollider(wall, {{-30.0f + 8 * i, 1, 40}, {}});
        }
        ColliderDesc trigger;
        trigger.isTrigger = true;
        trigger.shape = ColliderShape::Box({3, 2, 3});
        world.AddStaticCollider(trigger, {{0, 2, 12}, {}});
        world.AddStaticCollider(trigger, {{12, 2, 0}, {}});

        for (int i = 0; i < 20; ++i) {
            BodyDesc body;
            body.pose.position = {-8.0f + 2.5f * static_cast<float>(i % 8), 0.5f + 1.1f * static_cast<float>(i / 8), 8};
            body.mass = 20;
            BodyId id = world.CreateBody(body);
            ColliderDesc shape;
            shape.shape = i % 3 == 0 ? ColliderShape::Sphere(0.5f) : ColliderShape::Box({0.5f, 0.5f, 0.5f});
            world.AddCollider(id, shape);
        }

        van.SetInputSource(&input);
        for (int i = 0; i < 150; ++i) Step();  // settled, and the van under way
    }

    void Step() {
        van.FixedStep(kStep);
        world.Step(kStep);
        benchmark::DoNotOptimize(world.RayCast({0, 5, 0}, {0, -1, 0}, 10));
    }

    PhysicsWorld world;
    VehicleSetup setup;
    BodyId vanBody = VehicleController::CreateBody(world, setup, {{0, 0.1f, 0}, {}}, 1);
    VehicleController van{world, vanBody, setup};
    SteadyInput input;
};

void BM_PhysicsStepWithVanAndTwentyBodies(benchmark::State& state) {
    LevelScene scene;
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.van.speed);
}
BENCHMARK(BM_PhysicsStepWithVanAndTwentyBodies)->Unit(benchmark::kMicrosecond);

// The driving scene's traffic: the van and thirty cars of 1100 kg on four wheels each, driving
// circles spaced across a ground with a town's worth of static boxes (buildings, lamps, trees).
struct TrafficScene {
    TrafficScene() {
        ColliderDesc ground;
        ground.shape = ColliderShape::Box({400, 1, 400});
        world.AddStaticCollider(ground, {{0, -1, 0}, {}});
        for (int i = 0; i < 300; ++i) {
            ColliderDesc block;
            block.shape = i % 3 == 0 ? ColliderShape::Box({8, 6, 8}) : ColliderShape::Box({0.2f, 2.5f, 0.2f});
            world.AddStaticCollider(block, {{-180.0f + 24.0f * static_cast<float>(i % 15), 2.5f,
                                             -180.0f + 24.0f * static_cast<float>(i / 15) + 12}, {}});
        }
        for (int i = 0; i < 30; ++i) {
            BodyDesc body;
            body.pose.position = {-150.0f + 24.0f * static_cast<float>(i % 6), 0.3f, -150.0f + 48.0f * static_cast<float>(i / 6)};
            body.mass = 1100;
            body.centerOfMass = {0, 0.35f, 0};
            BodyId id = world.CreateBody(body);
            ColliderDesc shape;
            shape.shape = ColliderShape::Box({0.9f, 0.55f, 2.1f});
            shape.center = {0, 0.95f, 0};
            world.AddCollider(id, shape);
            for (int w = 0; w < 4; ++w) {
                WheelDesc wheel;
                wheel.center = {w % 2 ? 0.8f : -0.8f, 0.55f, w < 2 ? 1.3f : -1.3f};
                wheel.radius = 0.34f;
                wheel.suspensionDistance = 0.2f;
                wheel.spring = 30000;
                wheel.damper = 3000;
                WheelId wheelId = world.AddWheel(id, wheel);
                if (w < 2) world.SetWheelSteerAngle(wheelId, 20);
                else world.SetWheelMotorTorque(wheelId, 120);
            }
        }
        van.SetInputSource(&input);
        for (int i = 0; i < 150; ++i) Step();
    }

    void Step() {
        van.FixedStep(kStep);
        world.Step(kStep);
    }

    PhysicsWorld world;
    VehicleSetup setup;
    BodyId vanBody = VehicleController::CreateBody(world, setup, {{0, 0.1f, 0}, {}}, 1);
    VehicleController van{world, vanBody, setup};
    SteadyInput input;
};

void BM_PhysicsStepWithVanAndThirtyTrafficCars(benchmark::State& state) {
    TrafficScene scene;
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.van.speed);
}
BENCHMARK(BM_PhysicsStepWithVanAndThirtyTrafficCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
