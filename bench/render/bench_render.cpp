// The driving scene's busiest view drawn at 1280 x 800: the town from a street with traffic,
// shadows on. "Gather" times our side alone (gathering the scene, culling, choosing lights; no
// OpenGL); "RenderPass" adds batching, the instance upload and the draw calls, with the software
// driver's vertex work that runs inside them; "WholeFrame" adds rasterising and the swap, waited
// for. Counters: draw calls and objects drawn. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

namespace {

struct BusiestView {
    BusiestView() {
        ResetProcessState();
        WindowOptions options;
        options.width = 1280;
        options.height = 800;
        options.vsync = false;
        window = Window::Open(options);
        if (!window) return;
        renderer = std::make_unique<Renderer>(game.engine(), *window);
        LevelsGUI::levelNumber = 2;  // the street past the car park, with traffic ahead
        game.LoadScene("1");
        game.RunFrames(120, 1.0f / 60);
    }
    void Finish() {
        uint8_t pixel[4];
        window->gl().ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame
    }

    Game game{GameSetup::InMemory(SR_SOURCE_DIR "/data")};
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

void Report(benchmark::State& state, const Renderer& renderer) {
    state.counters["drawCalls"] = renderer.lastDrawCalls();
    state.counters["objectsDrawn"] = static_cast<double>(renderer.lastFrame().visibleCount());
    state.counters["objects"] = static_cast<double>(renderer.lastFrame().items().size());
}

void BM_Gather(benchmark::State& state) {
    BusiestView view;
    if (!view.renderer) {
        state.SkipWithError("no display");
        return;
    }
    RenderList list;
    for (auto _ : state) list.Collect(view.game.engine(), 1280.0f / 800.0f);
    state.counters["objectsDrawn"] = static_cast<double>(list.visibleCount());
    state.counters["objects"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMillisecond);

void BM_RenderPass(benchmark::State& state) {
    BusiestView view;
    if (!view.renderer) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        view.renderer->OnRender();
        state.PauseTiming();
        view.Finish();
        state.ResumeTiming();
    }
    Report(state, *view.renderer);
}
BENCHMARK(BM_RenderPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeFrame(benchmark::State& state) {
    BusiestView view;
    if (!view.renderer) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        view.renderer->OnRender();
        view.renderer->OnGuiEnd();
        view.Finish();
    }
    Report(state, *view.renderer);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
