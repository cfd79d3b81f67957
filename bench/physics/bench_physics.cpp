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

}  // namespace

BENCHMARK_MAIN();
