// The most a data file may cost: a scene file as large as the reader allows (DataFiles::
// kMaxFileBytes), of plain objects only, read and built. Reports the time, the peak of the heap
// (every operator new counted, less what was freed) and the peak resident memory while it loads,
// both above what was there before.
//
//   build/release/bench/data/bench_data
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/data/SceneReader.h"

namespace {
namespace fs = std::filesystem;

std::atomic<long long> g_liveBytes{0}, g_peakBytes{0};

// VmHWM or VmRSS of /proc/self/status, in kB.
long long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size()));
    return 0;
}
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A data folder whose one scene is `bytes` long at most: objects with a name, a tag and a position.
fs::path WriteLargestScene(std::size_t bytes) {
    const fs::path folder = fs::temp_directory_path() / ("sr_bench_data_" + std::to_string(::getpid()));
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "roster.json") << R"({"scenes": ["Empty", "Big"]})";
    std::ofstream(folder / "scenes" / "Empty.scene.json") << R"({"objects": []})";
    std::ofstream scene(folder / "scenes" / "Big.scene.json");
    std::string text = R"({"objects": [)";
    const std::string tail = "]}";
    for (int i = 0;; ++i) {
        std::string object = std::string(i ? ", " : "") + R"({"name": "Object )" + std::to_string(i) +
                             R"(", "tag": "Untagged", "position": [)" + std::to_string(i % 1000) + ", 0, " +
                             std::to_string(i / 1000) + "]}";
        if (text.size() + object.size() + tail.size() > bytes) break;
        text += object;
    }
    scene << text << tail;
    return folder;
}

void BM_LoadTheLargestSceneFile(benchmark::State& state) {
    const fs::path folder = WriteLargestScene(DataFiles::kMaxFileBytes);
    ComponentRegistry registry;
    Assets assets{std::make_shared<DesktopDataFiles>(folder.string())};
    SceneReader reader(registry, assets);
    Engine engine;
    engine.SetSceneSource(&reader);
    long long peakHeap = 0, peakResident = 0, objects = 0;
    for (auto _ : state) {
        engine.LoadSceneNow("Empty");
        malloc_trim(0);
        const long long heapBefore = g_liveBytes.load(), residentBefore = StatusKb("VmRSS:");
        g_peakBytes = heapBefore;
        ResetPeakResident();
        if (!engine.LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
        peakHeap = std::max(peakHeap, g_peakBytes.load() - heapBefore);
        peakResident = std::max(peakResident, StatusKb("VmHWM:") - residentBefore);
        objects = 0;
        engine.activeScene().ForEachObject([&](SceneObject&) { ++objects; });
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(folder / "scenes" / "Big.scene.json")) / (1 << 20);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["peak_heap_MiB"] = static_cast<double>(peakHeap) / (1 << 20);
    state.counters["peak_resident_MiB"] = static_cast<double>(peakResident) / 1024;
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadTheLargestSceneFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Counts the bytes each allocation holds, so the peak of the heap can be read.
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    long long live = g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                     static_cast<long long>(malloc_usable_size(p));
    for (long long peak = g_peakBytes.load(); live > peak && !g_peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
