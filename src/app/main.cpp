// shuttle-run: starts the game. Headless runs use a virtual clock of --fps frames per second,
// recorded sound and print what happens; see README.md for every option.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "app/Options.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/os/HeadlessOs.h"
#include "platform/prefs/SqlitePreferences.h"

#ifndef SR_DEFAULT_DATA_DIR
#define SR_DEFAULT_DATA_DIR "data"
#endif

namespace {
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultAutopilotFrames = 60 * 60 * 5;  // five minutes of play at 60 fps
constexpr int kExitLost = 3;

SimulatedDevice DeviceFrom(const Options& o) {
    SimulatedDevice device;
    device.network = *ParseNetworkReachability(o.network);
    device.apiLevel = o.apiLevel;
    device.deviceModel = o.deviceModel;
    device.systemMemoryMb = o.memoryMb;
    return device;
}

AdsSdkSettings AdsFrom(const Options& o) {
    AdsSdkSettings ads;
    ads.fillRate = o.adFill;
    ads.loadLatency = std::chrono::milliseconds(o.adLatencyMs);
    ads.loadLatencyJitter = std::chrono::milliseconds(o.adLatencyMs / 2);
    ads.seed = static_cast<uint64_t>(o.adSeed);
    return ads;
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
        std::fputs(line.c_str(), level == LogLevel::Info ? stdout : stderr);
        if (logFile) logFile << line << std::flush;
    });

    if (!options.headless) {
        std::cout << "No desktop window in this build yet: playing headless.\n";
    }

    std::string dataDir = options.dataDir;
    if (dataDir.empty()) dataDir = std::getenv("SR_DATA") ? std::getenv("SR_DATA") : SR_DEFAULT_DATA_DIR;
    std::string prefsFile = options.prefsFile.empty() ? SqlitePreferences::DefaultPath() : options.prefsFile;

    std::unique_ptr<Game> game;
    try {
        GameSetup setup;
        setup.dataDir = dataDir;
        setup.prefs = std::make_unique<SqlitePreferences>(prefsFile);
        setup.audio = std::make_unique<RecordingAudio>();
        setup.os = std::make_unique<HeadlessOs>(DeviceFrom(options));
        setup.ads = AdsFrom(options);
        game = std::make_unique<Game>(std::move(setup));
    } catch (const DataError& e) {
        std::cerr << "shuttle-run: " << e.what() << "\n";
        return 1;
    }
    if (options.level) LevelsGUI::levelNumber = *options.level;
    if (!game->LoadScene(options.scene)) return 1;

    const float frameSeconds = 1.0f / static_cast<float>(options.fps);
    int exitCode = 0;
    if (options.autopilot) {
        Autopilot autopilot(game->engine(), game->input(), [](const std::string& line) { Log::Info(line); });
        const int frames = options.frames.value_or(kDefaultAutopilotFrames);
        for (int i = 0; i < frames && autopilot.outcome() == Autopilot::Outcome::Running; ++i)
            game->RunFrames(1, frameSeconds);
        if (autopilot.outcome() == Autopilot::Outcome::Running)
            Log::Info("Autopilot: the level was not finished in " + std::to_string(frames) + " frames");
        if (autopilot.outcome() != Autopilot::Outcome::Won) exitCode = kExitLost;
    } else {
        game->RunFrames(options.frames.value_or(kDefaultHeadlessFrames), frameSeconds);
    }

    if (!options.dumpFile.empty()) {
        std::ofstream dump(options.dumpFile, std::ios::trunc);
        dump << game->Snapshot().dump(2) << "\n";
        if (!dump) {
            std::cerr << "shuttle-run: cannot write the snapshot '" << options.dumpFile << "'\n";
            return 1;
        }
    }
    return exitCode;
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
