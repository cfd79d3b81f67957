// shuttle-run: starts the game. Headless runs use a virtual clock of --fps frames per second,
// recorded sound and print what happens; see README.md for every option.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Game.h"
#include "app/Options.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/prefs/SqlitePreferences.h"

#ifndef SR_DEFAULT_DATA_DIR
#define SR_DEFAULT_DATA_DIR "data"
#endif

namespace {
constexpr int kDefaultHeadlessFrames = 600;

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
        game = std::make_unique<Game>(GameSetup{dataDir, std::make_unique<SqlitePreferences>(prefsFile),
                                                std::make_unique<RecordingAudio>()});
    } catch (const DataError& e) {
        std::cerr << "shuttle-run: " << e.what() << "\n";
        return 1;
    }
    if (options.level) LevelsGUI::levelNumber = *options.level;
    if (!game->LoadScene(options.scene)) return 1;

    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    game->RunFrames(frames, 1.0f / static_cast<float>(options.fps));

    if (!options.dumpFile.empty()) {
        std::ofstream dump(options.dumpFile, std::ios::trunc);
        dump << game->Snapshot().dump(2) << "\n";
        if (!dump) {
            std::cerr << "shuttle-run: cannot write the snapshot '" << options.dumpFile << "'\n";
            return 1;
        }
    }
    return 0;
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
