// Preference reads (polled every frame) and batched saves.
//
// `bench_preferences --callgrind-reads=N` skips the benchmarks and only runs N reads inside
// readMany(), for: valgrind --tool=callgrind --toggle-collect='*readMany*' ...
// Instructions per read = the collected total / N.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

// Initialised at compile time, so allocations made by static constructors before main can already
// count. It is atomic because other threads may allocate too.
std::atomic<long> gAllocations{0};

}  // namespace

// Counts every allocation so the benchmarks can show that a read makes none.
// GCC 12 mistakes the malloc/free pair of a replaced operator new for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, but operator new must return a real pointer, so a
    // request for 0 asks for 1. Plain array new is counted as well, since its default form calls
    // this one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form must also end in free, because the memory came from malloc; the size is not
// needed.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// Keys the game uses plus filler, about the size of a real store.
std::vector<std::string> storeKeys() {
    std::vector<std::string> keys = {"levelscleared", "LevelClear",  "UnlockedLevels",
                                     "UnlockedCars",  "Car",         "MissionSelected",
                                     "GunSelected",   "LevelSelect", "Sound",
                                     "vol",           "PlayPanel",   "Cash"};
    // Stops on the size of the list, not on i: the 12 named keys are followed by setting0 to
    // setting17, which makes 30.
    for (int i = 0; keys.size() < 30; ++i) keys.push_back("setting" + std::to_string(i));
    return keys;
}

struct TempStore {
    fs::path dir;
    fs::path file;
    TempStore() {
        // mkdtemp writes the final name over the X characters, so it needs a string of its own
        // that can be changed.
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        file = dir / "prefs.sqlite";
    }
    ~TempStore() { fs::remove_all(dir); }
};

void fill(engine::Preferences& prefs) {
    // Values follow key order from 1, so no key holds 0: MissionSelected gets 6 and Sound gets 9.
    int n = 1;
    for (const auto& key : storeKeys()) prefs.setInt(key, n++);
}

// The two keys polled every frame, as string_views the way callers pass literals.
constexpr std::string_view kPolled[] = {"Sound", "MissionSelected"};

// Kept out of line so that callgrind can toggle on its name. Returning the sum keeps the reads
// from being optimised away; with the filled store, 4 reads give 9 + 6 + 9 + 6 = 30.
[[gnu::noinline]] long readMany(const engine::Preferences& prefs, long count) {
    long sum = 0;
    for (long i = 0; i < count; ++i) sum += prefs.getInt(kPolled[i & 1]);
    return sum;
}

void BM_ReadByKey(benchmark::State& state) {
    engine::Preferences prefs;
    fill(prefs);
    long allocations = 0;
    long reads = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The counter is read right around the lookup, so allocations by the benchmark library
        // between iterations are not blamed on the read.
        long before = gAllocations.load(std::memory_order_relaxed);
        int v = prefs.getInt(kPolled[i++ & 1]);
        benchmark::DoNotOptimize(v);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++reads;
    }
    state.counters["allocs_per_read"] =
        static_cast<double>(allocations) / static_cast<double>(reads);
    // One allocation in the whole run is enough to fail the benchmark, even where the average
    // would round to nothing.
    if (allocations != 0) state.SkipWithError("a read allocated");
}
BENCHMARK(BM_ReadByKey);

void BM_ReadMissingKey(benchmark::State& state) {
    engine::Preferences prefs;
    fill(prefs);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt("NeverStored"));
}
BENCHMARK(BM_ReadMissingKey);

void BM_Save20DirtyKeys(benchmark::State& state) {
    engine::LogCapture quiet;
    // Declared before prefs so that it is destroyed after it; the directory goes only once the
    // store's owner is gone.
    TempStore store;
    engine::Preferences prefs;
    if (!prefs.open(store.file)) {
        state.SkipWithError("cannot open store");
        return;
    }
    fill(prefs);
    // The first save of all 30 keys happens before timing, so the timed saves update keys that are
    // already stored.
    prefs.save();
    std::vector<std::string> keys = storeKeys();
    keys.resize(20);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new number each round, so every key differs from what the previous round saved.
        ++round;
        for (const auto& key : keys) prefs.setInt(key, round);
        state.ResumeTiming();
        if (!prefs.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save20DirtyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind-reads=";
    if (argc > 1 && std::string_view(argv[1]).substr(0, flag.size()) == flag) {
        long count = std::atol(argv[1] + flag.size());
        engine::Preferences prefs;
        fill(prefs);
        // Taken after fill(), whose allocations must not count against the reads.
        long before = gAllocations.load();
        long sum = readMany(prefs, count);
        long allocations = gAllocations.load() - before;
        std::printf("reads=%ld sum=%ld allocations=%ld\n", count, sum, allocations);
        // The exit code carries the result, so a script can fail on a read that allocates.
        return allocations == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
