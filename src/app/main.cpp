// shuttle-run: starts the game. Where there is a display it opens a window with real sound and
// keyboard input; with --headless, or without a display, it runs on a virtual clock of --fps
// frames per second with recorded sound and prints what happens. See README.md for every option.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/ScreenPilot.h"
#include "app/CommandLineInput.h"
#include "app/Game.h"
#include "app/Options.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/input/SdlInput.h"
#include "platform/os/DesktopOs.h"
#include "platform/os/HeadlessOs.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/render/gl/Window.h"
#include "state/Progress.h"

#ifndef SR_DEFAULT_DATA_DIR
#define SR_DEFAULT_DATA_DIR "data"
#endif

namespace {
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultAutopilotFrames = 60 * 60 * 5;  // five minutes of play at 60 fps
constexpr int kExitLost = 3;
constexpr int kExitUnsaved = 4;
constexpr auto kShortestFrame = std::chrono::microseconds(1000000 / 120);  // when vsync is not honoured

SimulatedDevice DeviceFrom(const Options& o) {
    SimulatedDevice device;
    device.network = *ParseNetworkReachability(o.network);
    device.apiLevel = o.apiLevel;
    device.deviceModel = o.deviceModel;
    device.systemMemoryMb = o.memoryMb;
    device.screenWidth = o.windowWidth;  // a headless run's screen has the window's shape too
    device.screenHeight = o.windowHeight;
    return device;
}

AdsSdkSettings AdsFrom(const Options& o) {
    AdsSdkSettings ads;
    ads.fillRate = o.adFill;
    ads.loadLatency = std::chrono::milliseconds(o.adLatencyMs);
    ads.loadLatencyJitter = std::chrono::milliseconds(o.adLatencyMs / 2);
    ads.seed = static_cast<uint64_t>(o.adSeed);
    ads.networkErrorRate = o.adNetworkErrors;
    ads.internalErrorRate = o.adInternalErrors;
    ads.showFailureRate = o.adShowFailures;
    ads.startup = o.adInit == "fail"      ? AdsSdkSettings::Startup::Fails
                  : o.adInit == "timeout" ? AdsSdkSettings::Startup::TimesOut
                                          : AdsSdkSettings::Startup::Ready;
    ads.throttleFailures = o.adThrottle;
    ads.bannerRefreshInterval = std::chrono::seconds(o.adBannerRefreshS);
    ads.networkCheckInterval = std::chrono::milliseconds(o.adNetworkCheckMs);
    ads.pausesAppWhileOpen = o.adPausesGame;
    ads.reportOffThreadCalls = o.adThreadCheck;
    return ads;
}

// --network-at: before run frame `frame` (0 the first), the device's network changes.
void ChangeNetwork(Game& game, const Options& o, int frame) {
    for (const Options::NetworkChange& change : o.networkChanges) {
        if (change.frame != frame) continue;
        static_cast<SimulatedOs&>(game.os()).SetNetworkReachability(*ParseNetworkReachability(change.network));
        Log::Info("Network: " + change.network + " from frame " + std::to_string(frame));
    }
}

// Frames while the window is open: until the player closes it, --frames ends or the autopilot's
// level is over. They follow the real clock, or with --fixed-step take 1/fps s each however long
// they take to draw, so a screenshot shows the same moment on any machine.
void RunWindowed(Game& game, Window& window, SdlInput& input, const Options& options, const ScreenPilot* autopilot) {
    auto& os = static_cast<DesktopOs&>(game.os());
    auto last = std::chrono::steady_clock::now();
    int lingering = 0;
    for (int frame = 0; !input.quitRequested() && !game.os().quitRequested() &&
                        (!options.frames || frame < *options.frames); ++frame) {
        if (autopilot && autopilot->outcome() != ScreenPilot::Outcome::Running && lingering++ >= options.linger) break;
        ChangeNetwork(game, options, frame);
        os.SetScreenSize(window.width(), window.height());
        if (options.fixedStep) {
            game.RunFrames(1, 1.0f / static_cast<float>(options.fps));
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (now - last < kShortestFrame) {
            std::this_thread::sleep_for(kShortestFrame - (now - last));
            now = std::chrono::steady_clock::now();
        }
        game.RunFrames(1, std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// Frames on the virtual clock: --frames of them, or with the autopilot until its level is over.
void RunHeadless(Game& game, const Options& options, const ScreenPilot* autopilot) {
    const float frameSeconds = 1.0f / static_cast<float>(options.fps);
    const int autopilotFrames = kDefaultAutopilotFrames * (options.chain ? Progress::kLevelCount * options.chainRounds : 1);
    const int frames = options.frames.value_or(autopilot ? autopilotFrames : kDefaultHeadlessFrames);
    for (int i = 0; i < frames; ++i) {
        if (autopilot && autopilot->outcome() != ScreenPilot::Outcome::Running) {
            game.RunFrames(options.linger, frameSeconds);  // so the result's screens can be seen
            return;
        }
        ChangeNetwork(game, options, i);
        if (game.os().quitRequested()) return;
        game.RunFrames(1, frameSeconds);
    }
    if (autopilot && autopilot->outcome() == ScreenPilot::Outcome::Running)
        Log::Info("Autopilot: the level was not finished in " + std::to_string(frames) + " frames");
}

// After a last try to save what waits in memory: true, and one line on stderr, when progress (an
// unlock, a best time, stars) set in this run is not in the store.
bool LostProgress(SqlitePreferences& store, bool won) {
    store.SaveWaiting();
    std::string lost;
    for (const std::string& key : store.UnsavedKeys())
        if (Progress::IsProgressKey(key)) lost += (lost.empty() ? "" : ", ") + key;
    if (lost.empty()) return false;
    std::cerr << "shuttle-run: " << (won ? "won, but " : "") << "progress could not be saved: " << lost << " "
              << (store.IsPersistent() ? "could not be written to " : "kept in memory only, no store opened at ")
              << store.Path() << "\n";
    return true;
}

int Run(const Options& options) {
    std::ofstream logFile;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::trunc);
        if (!logFile) {
            std::cerr << "shuttle-run: cannot write the log file '" << options.logFile << "'\n";
            return 2;
        }
    }
    Log::AddSink([&](LogLevel level, std::string_view text) {
        std::string line = std::string("[") + LogLevelName(level) + "] " + std::string(text) + "\n";
        if (level != LogLevel::Debug) std::fputs(line.c_str(), level == LogLevel::Info ? stdout : stderr);
        if (logFile) logFile << line << std::flush;
    });

    WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::unique_ptr<Window> window = options.headless ? nullptr : Window::Open(windowOptions);
    if (!options.headless && !window) std::cout << "No display: playing headless.\n";

    std::string dataDir = options.dataDir;
    if (dataDir.empty()) dataDir = std::getenv("SR_DATA") ? std::getenv("SR_DATA") : SR_DEFAULT_DATA_DIR;
    std::string prefsFile = options.prefsFile.empty() ? SqlitePreferences::DefaultPath() : options.prefsFile;

    std::unique_ptr<Game> game;
    SqlitePreferences* store = nullptr;  // the game's
    try {
        GameSetup setup;
        setup.dataDir = dataDir;
        auto prefs = std::make_unique<SqlitePreferences>(prefsFile);
        store = prefs.get();
        setup.prefs = std::move(prefs);
        if (window) {
            setup.audio = std::make_unique<MixerAudio>();
            setup.os = std::make_unique<DesktopOs>(DeviceFrom(options));
            setup.virtualClock = options.fixedStep;  // the SDKs keep the frames' time too
        } else {
            setup.audio = std::make_unique<RecordingAudio>();
            setup.os = std::make_unique<HeadlessOs>(DeviceFrom(options));
        }
        setup.ads = AdsFrom(options);
        setup.adsDeployment.testMode = options.adsTestMode;
        const bool scripted = options.autopilot || !options.presses.empty() || !options.taps.empty() || !options.keys.empty();
        setup.adsDeployment.askConsent = options.consent == "ask" || (options.consent.empty() && window && !scripted);
        if (options.consent == "personalised" || options.consent == "non-personalised")
            setup.adsDeployment.personalisedAds = options.consent == "personalised";
        game = std::make_unique<Game>(std::move(setup));
    } catch (const DataError& e) {
        std::cerr << "shuttle-run: " << e.what() << "\n";
        return 1;
    }
    if (options.level) LevelsGUI::levelNumber = *options.level;
    if (!game->LoadScene(options.scene)) return 1;

    // Declared after the game, so these frame hooks leave the engine before it goes.
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> uiRenderer;
    std::unique_ptr<SdlInput> sdlInput;
    if (window) {
        try {
            renderer = std::make_unique<Renderer>(game->engine(), *window);
            renderer->renderScale = static_cast<float>(options.renderScale);
            uiRenderer = std::make_unique<UiRenderer>(*window, FontAtlas::Load(game->files().Read("fonts/DejaVuSans-Bold.ttf")));
            // The minimap's line (the route) goes to the renderer only when it changed.
            uiRenderer->SetMapDrawer([&, shownLine = 0u](const Rect& screen, Vec3 centre, float metres,
                                                          const MapLine* line) mutable {
                if (unsigned version = line ? line->version : 0; version != shownLine) {
                    renderer->SetMapLine(line ? std::span<const Vec3>(line->points) : std::span<const Vec3>(),
                                         line ? line->color : Color::White(), line ? line->widthMetres : 0);
                    shownLine = version;
                }
                renderer->DrawMap(screen, centre, metres);
            });
            // Over the scene: the retained UI, then what the GUI pass drew, then the ads on top.
            renderer->SetUiDrawer([&] {
                uiRenderer->Draw(game->ui().drawList());
                uiRenderer->Draw(game->gui().drawList());
                uiRenderer->Draw(game->adOverlay().drawList());
            });
        } catch (const std::runtime_error& e) {
            std::cerr << "shuttle-run: cannot draw in the window: " << e.what() << "\n";
            return 1;
        }
        sdlInput = std::make_unique<SdlInput>(game->engine(), window->sdlWindow(),
                                              options.autopilot ? SdlInput::Role::WindowEventsOnly
                                                                : SdlInput::Role::PlayerInput);
    }
    // After the input backend, so the command line's touches and keys add to the frame's input.
    CommandLineInput commandLine(game->engine(), game->ui(), options);
    std::unique_ptr<ScreenPilot> autopilot;
    if (options.autopilot)
        autopilot = std::make_unique<ScreenPilot>(game->engine(), game->input(), game->ui(), options.level.value_or(1),
                                                  options.chain ? options.chainRounds : 0, [](const std::string& line) { Log::Info(line); });
    if (autopilot) autopilot->SetSlowdown(static_cast<float>(options.autopilotSlowdown));

    if (window) {
        RunWindowed(*game, *window, *sdlInput, options, autopilot.get());
        if (!options.screenshotFile.empty()) {  // one more frame, saved as it is drawn
            renderer->RequestScreenshot(options.screenshotFile);
            game->RunFrames(1, 1.0f / static_cast<float>(options.fixedStep ? options.fps : 60));
        }
    } else {
        RunHeadless(*game, options, autopilot.get());
        if (!options.screenshotFile.empty()) Log::Warning("No window: no screenshot taken");
    }

    const bool progressLost =
        LostProgress(*store, autopilot && autopilot->outcome() == ScreenPilot::Outcome::Won);

    if (!options.dumpFile.empty()) {
        nlohmann::json snapshot;
        try {
            snapshot = game->Snapshot();
        } catch (const NonFiniteValue& e) {
            std::cerr << "shuttle-run: no snapshot written: " << e.what() << "\n";
            return 1;
        }
        std::ofstream dump(options.dumpFile, std::ios::trunc);
        dump << snapshot.dump(2) << "\n";
        dump.close();  // a full device refuses the bytes only when they are flushed
        if (dump.fail()) {
            std::cerr << "shuttle-run: cannot write the snapshot '" << options.dumpFile << "'\n";
            return 1;
        }
    }
    if (logFile.is_open()) {
        logFile.close();
        if (logFile.fail()) {
            std::cerr << "shuttle-run: cannot write the log file '" << options.logFile << "'\n";
            return 1;
        }
    }
    if (game->engine().failedLoads() > 0) return 1;  // a scene the game asked for could not be loaded (logged)
    if (autopilot && autopilot->outcome() != ScreenPilot::Outcome::Won) return kExitLost;
    return progressLost ? kExitUnsaved : 0;
}
}  // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "shuttle-run: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    return Run(parsed.options);
}
