// The driving scene's busiest view drawn at 1280 x 800: the town from a street with traffic,
// shadows on. "OurSide" times what the game does on the CPU for a frame (gathering and culling the
// scene, batching, uploading the instances and issuing the draw calls); "WholeFrame" adds the
// driver's work and the swap, waited for. Counters: draw calls and objects drawn. Needs a display
// (run under xvfb-run); skipped without one.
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

void BM_OurSide(benchmark::State& state) {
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
BENCHMARK(BM_OurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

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
