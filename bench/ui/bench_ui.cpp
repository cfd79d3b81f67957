// The UI's CPU cost per frame for the driving HUD at 1280 x 800 (goal: under 0.3 ms, nothing
// allocated): the retained UI's layout, touch routing (a thumb held on the throttle, the other
// finger on the wheel's steer button) and draw list, the ads overlay, and the text laid out from
// the TrueType atlas as the GL backend does before it uploads the vertices.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/ui/FontAtlas.h"

namespace {

struct DrivingHud {
    DrivingHud() {
        ResetProcessState();
        LevelsGUI::levelNumber = 1;
        if (!game.LoadScene("1")) return;
        loaded = true;
        game.RunFrames(120, 1.0f / 60.0f);
    }
    ~DrivingHud() { ResetProcessState(); }
    // Fingers on the throttle and on the right steer button, as while driving.
    void Hold(TouchPhase phase) {
        for (auto [finger, path] : {std::pair{1, "GUI/HUD/GamePlayButtons/DrivoPanel/Throttle"},
                                    {2, "GUI/HUD/GamePlayButtons/DrivoPanel/SteerButtons/Right"}}) {
            SceneObject* object = game.engine().activeScene().FindPath(path);
            std::optional<Rect> r = object ? game.ui().RectOf(*object) : std::nullopt;
            if (!r) continue;
            Touch t;
            t.finger = finger;
            t.position = {r->x + r->width / 2, 800 - (r->y + r->height / 2), 0};
            t.phase = phase;
            game.input().AddTouch(t);
        }
    }

    Game game{GameSetup::InMemory(SR_SOURCE_DIR "/data")};
    bool loaded = false;
};

void BM_DrivingHudUi(benchmark::State& state) {
    DrivingHud hud;
    if (!hud.loaded) return state.SkipWithError("the driving scene did not load");
    hud.Hold(TouchPhase::Down);
    hud.game.RunFrames(1, 1.0f / 60.0f);
    hud.Hold(TouchPhase::Hold);
    hud.game.RunFrames(1, 1.0f / 60.0f);
    FontAtlas font = FontAtlas::Load(hud.game.files().Read("fonts/DejaVuSans-Bold.ttf"));
    long before = AllocationCount();
    size_t glyphs = 0;
    for (auto _ : state) {
        hud.game.ui().OnGuiBegin();
        hud.game.adOverlay().OnRender();
        for (const UiDrawList* list : {&hud.game.ui().drawList(), &hud.game.adOverlay().drawList()})
            for (const UiDraw& d : list->draws())
                if (d.kind == UiDraw::Kind::Text)
                    font.Layout(list->TextOf(d), d.fontSize, d.rect, d.align, [&](const FontAtlas::Glyph&) { ++glyphs; });
    }
    benchmark::DoNotOptimize(glyphs);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(hud.game.ui().drawList().draws().size());
}
BENCHMARK(BM_DrivingHudUi)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
