// Cost of the preference calls the game makes: reads happen every frame, writes at level ends and
// button presses, each one a durable transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/prefs/SqlitePreferences.h"

namespace {

// A store holding every key the game uses, in a folder of its own that is removed afterwards.
class GameStore {
public:
    GameStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sr-bench-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        folder_ = pattern;
        store_.emplace(folder_ + "/prefs.sqlite");
        for (int level = 1; level <= 15; ++level) store_->SetInt("Level" + std::to_string(level), level);
        for (const char* key : {"isAdsPlay", "MON", "SON"}) store_->SetInt(key, 1);
    }
    ~GameStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SqlitePreferences& Store() { return *store_; }

private:
    std::string folder_;
    std::optional<SqlitePreferences> store_;
};

void BM_GetIntFromMemory(benchmark::State& state) {
    GameStore game;
    for (auto _ : state) benchmark::DoNotOptimize(game.Store().GetInt("Level7"));
}
BENCHMARK(BM_GetIntFromMemory);

void BM_SetIntDurableWrite(benchmark::State& state) {
    GameStore game;
    int value = 0;
    // The value changes every time: an unchanged value is skipped without touching the file.
    for (auto _ : state) game.Store().SetInt("MON", value ^= 1);
}
BENCHMARK(BM_SetIntDurableWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
