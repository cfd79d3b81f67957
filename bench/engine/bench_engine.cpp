// The cost of one frame over a large scene, with heap allocations counted, and of loading the
// driving scene from the data folder.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Engine.h"

namespace {

// A component with the usual per-frame work: read the clock, move its object a little.
class Spinner : public Component {
public:
    void OnFrame() override { transform().SetLocalPosition(transform().localPosition() + Vec3{Time::deltaTime(), 0, 0}); }
    void OnPhysicsStep() override { ++steps; }
    int steps = 0;
};

// Only the engine's own cost: a per-frame and a physics-step callback that count.
class Counter : public Component {
public:
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    int frames = 0, steps = 0;
};

// 3,000 components on 1,000 objects in groups of ten, three components each.
template <class C>
void FrameOver3000(benchmark::State& state) {
    Engine engine;
    for (int g = 0; g < 100; ++g) {
        SceneObject& group = engine.CreateObject("group" + std::to_string(g));
        for (int i = 0; i < 10; ++i) {
            SceneObject& object = engine.CreateObject("o" + std::to_string(i), &group.transform());
            for (int c = 0; c < 3; ++c) object.Attach<C>();
        }
    }
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60.0f);  // past the first frames
    long before = AllocationCount();
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_FrameOver3000Components(benchmark::State& state) { FrameOver3000<Spinner>(state); }
BENCHMARK(BM_FrameOver3000Components)->Unit(benchmark::kMicrosecond);

void BM_FrameOver3000CountingComponents(benchmark::State& state) { FrameOver3000<Counter>(state); }
BENCHMARK(BM_FrameOver3000CountingComponents)->Unit(benchmark::kMicrosecond);

void BM_LoadDrivingScene(benchmark::State& state) {
    ResetProcessState();
    LevelsGUI::levelNumber = 4;
    Game game(GameSetup::InMemory(SR_SOURCE_DIR "/data"));
    for (auto _ : state) {
        if (!game.LoadScene("1")) state.SkipWithError("the driving scene did not load");
        game.engine().RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LoadDrivingScene)->Unit(benchmark::kMillisecond);

// A frame of the driving scene at level 1 with the van driving: physics, the vehicle, the mission,
// the ads controller and the GUI pass, all backends headless.
void BM_DrivingSceneFrame(benchmark::State& state) {
    ResetProcessState();
    LevelsGUI::levelNumber = 1;
    Game game(GameSetup::InMemory(SR_SOURCE_DIR "/data"));
    if (!game.LoadScene("1")) state.SkipWithError("the driving scene did not load");
    game.input().SetAxis("Vertical", 0.3f);
    game.RunFrames(600, 1.0f / 60.0f);  // ads loaded, van rolling
    long before = AllocationCount();
    for (auto _ : state) game.engine().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    ResetProcessState();
}
BENCHMARK(BM_DrivingSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
