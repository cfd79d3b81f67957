// Unloading a scene: the cost per object must stay flat from a thousand objects to a hundred
// thousand (whole trees go at once, no object is looked for among its siblings or the roots).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

// Every object's destruction callback runs, as in a real scene.
class Marker : public Component {};

// N objects: roots of ten, each root with nine children.
class GeneratedScenes : public SceneSource {
public:
    int BuildIndexOf(std::string_view name) const override { return name == "Empty" ? 0 : 1; }
    std::string NameAtBuildIndex(int index) const override { return index == 0 ? "Empty" : "Big"; }
    void BuildScene(std::string_view name, Scene& staging) override {
        if (name == "Empty") return;
        for (int i = 0; i < objects; i += 10) {
            SceneObject& root = staging.CreateObject("Group");
            root.Attach<Marker>();
            for (int c = 1; c < 10 && i + c < objects; ++c) staging.CreateObject("Item", &root.transform()).Attach<Marker>();
        }
    }
    SceneObject& BuildResource(std::string_view, Scene& staging) override { return staging.CreateObject("Unused"); }
    int objects = 0;
};

void BM_UnloadScene(benchmark::State& state) {
    GeneratedScenes scenes;
    scenes.objects = static_cast<int>(state.range(0));
    Engine engine;
    engine.SetSceneSource(&scenes);
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow("Big");
        state.ResumeTiming();
        engine.LoadSceneNow("Empty");  // unloads the big one
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(scenes.objects), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
