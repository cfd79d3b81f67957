// render_gl_shots: plays level 1 of the driving scene in a real window, assembled as the desktop
// game is (window, renderer, SDL events, SDL2_mixer sound), with the autopilot at the wheel, and
// saves a screenshot at the start, every four seconds of play and at every stage of the mission,
// so a person can look at what the game shows.
//
//   render_gl_shots [OUT_DIR [DATA_DIR]]   (defaults: /tmp/shots and the source tree's data)
#include <cstdio>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "/tmp/shots";
    const std::string data = argc > 2 ? argv[2] : SR_SOURCE_DIR "/data";
    Log::AddSink([](LogLevel level, std::string_view text) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    });
    std::unique_ptr<Window> window = Window::Open();
    if (!window) return 2;

    GameSetup setup = GameSetup::InMemory(data);
    setup.audio = std::make_unique<MixerAudio>();
    Game game(std::move(setup));
    Renderer renderer(game.engine(), *window);
    SdlInput events(game.engine(), window->sdlWindow(), SdlInput::Role::WindowEventsOnly);
    LevelsGUI::levelNumber = 1;
    if (!game.LoadScene("1")) return 1;

    int stage = 0;
    Autopilot autopilot(game.engine(), game.input(), [&](const std::string& line) {
        Log::Info("Autopilot: " + line);
        renderer.RequestScreenshot(out + "/stage" + std::to_string(++stage) + ".png");
    });
    constexpr int kFps = 60, kShotEvery = 4 * kFps, kFrameLimit = 90 * kFps;
    for (int frame = 0; frame < kFrameLimit && !events.quitRequested(); ++frame) {
        if (frame % kShotEvery == 0) renderer.RequestScreenshot(out + "/t" + std::to_string(frame / kFps) + "s.png");
        game.RunFrames(1, 1.0f / kFps);
        if (autopilot.outcome() != Autopilot::Outcome::Running) {
            renderer.RequestScreenshot(out + "/end.png");
            game.RunFrames(1, 1.0f / kFps);
            break;
        }
    }
    return autopilot.outcome() == Autopilot::Outcome::Won ? 0 : 3;
}
