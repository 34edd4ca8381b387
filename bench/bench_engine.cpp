// Per-frame cost of the engine loop and the cost of building a scene.
//
// `bench_engine --callgrind=<case> [frames]` skips the benchmarks, sets the case up, and runs
// only the measured part inside measured(), for:
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_engine --callgrind=updates 100
// Cases: updates, quiet, empty (frames with 10,000 behaviours with / without a frame update,
// and with none at all), routines, invokes (frames with 10,000 waits that are not due),
// resumes (10,000 routines resumed every frame), conditions (10,000 routines polling a
// condition that never holds),
// scene (building and activating a scene of 10,000 objects, then its first frame), unload
// (closing that scene). `--callgrind=disk [frames]` is the check that a frame never touches
// the preference file (see diskCheck).
// Instructions per item and frame = collected total / (frames * 10,000).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr int kItems = 10000;

class Ticking : public engine::Behaviour {
public:
    void onUpdate() override {}
};

class Quiet : public engine::Behaviour {};

class Waiting : public engine::Behaviour {
public:
    void Later() {}
    engine::Routine Wait() { co_await engine::WaitSeconds{1e6f}; }
    // Resumed in every frame's routine step.
    engine::Routine EveryFrame() {
        for (;;) co_await engine::WaitFrame{};
    }
    // Polled in every frame's routine step, never due.
    engine::Routine Never() {
        co_await engine::WaitUntil{[] { return false; }};
    }
};

void addRoutines(engine::Engine& eng, engine::Routine (Waiting::*make)()) {
    for (int i = 0; i < kItems; ++i) {
        auto* w = eng.createObject("w")->addComponent<Waiting>();
        w->startRoutine((w->*make)());
    }
}

template <typename T>
void addBehaviours(engine::Engine& eng, int count) {
    for (int i = 0; i < count; ++i) eng.createObject("b")->addComponent<T>();
}

void addWaits(engine::Engine& eng, bool routines) {
    for (int i = 0; i < kItems; ++i) {
        auto* w = eng.createObject("w")->addComponent<Waiting>();
        if (routines)
            w->startRoutine(w->Wait());
        else
            w->invoke(&Waiting::Later, 1e6f);
    }
}

engine::SceneDefinition bigScene() {
    return {"Big", [](engine::Scene& s) {
                for (int i = 0; i < kItems; ++i) s.createObject("o")->addComponent<Ticking>();
            }};
}

// ---- Google Benchmark ----

void frames(benchmark::State& state, const std::function<void(engine::Engine&)>& setup) {
    engine::Engine eng;
    setup(eng);
    eng.runFrames(2);  // starts done
    for (auto _ : state) eng.runFrame();
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_FrameUpdates(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addBehaviours<Ticking>(e, kItems); });
}
void BM_FrameQuietBehaviours(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addBehaviours<Quiet>(e, kItems); });
}
void BM_FrameWaitingRoutines(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addWaits(e, true); });
}
void BM_FrameWaitingInvokes(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addWaits(e, false); });
}

void BM_FrameResumedRoutines(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addRoutines(e, &Waiting::EveryFrame); });
}
void BM_FrameConditionWaits(benchmark::State& s) {
    frames(s, [](engine::Engine& e) { addRoutines(e, &Waiting::Never); });
}

void BM_SceneCreate(benchmark::State& state) {
    engine::Engine eng;
    eng.scenes().setBuild({bigScene(), {"Empty", nullptr}});
    for (auto _ : state) {
        eng.scenes().openNow("Big");
        eng.runFrame();
        state.PauseTiming();
        eng.scenes().openNow("Empty");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_SceneUnload(benchmark::State& state) {
    engine::Engine eng;
    eng.scenes().setBuild({bigScene(), {"Empty", nullptr}});
    for (auto _ : state) {
        state.PauseTiming();
        eng.scenes().openNow("Big");
        state.ResumeTiming();
        eng.scenes().openNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_FrameUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameQuietBehaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWaitingRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWaitingInvokes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameResumedRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameConditionWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneCreate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnload)->Unit(benchmark::kMillisecond);

// ---- callgrind driver ----

// Frames that write preferences leave them pending; only a scene change saves. Under
// `strace -e trace=%file,%desc` nothing but the two markers may appear between them.
class Scorer : public engine::Behaviour {
public:
    void onUpdate() override {
        engine::prefs().setInt("score", engine::prefs().getInt("score") + 1);
    }
};

int diskCheck(int frameCount) {
    const auto path = std::filesystem::temp_directory_path() / "bench_engine_prefs.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    engine::EngineSettings settings;
    settings.preferencesPath = path;
    engine::Engine eng(settings);
    eng.scenes().setBuild(
        {{"S", [](engine::Scene& s) { s.createObject("scorer")->addComponent<Scorer>(); }}});
    eng.scenes().openNow("S");
    eng.runFrame();
    std::fputs("frames-begin\n", stderr);
    eng.runFrames(frameCount);
    std::fputs("frames-end\n", stderr);
    const std::size_t pendingAfterFrames = eng.preferences().pendingWrites();
    eng.scenes().loadScene("S");
    eng.runFrame();
    const std::size_t pendingAfterLoad = eng.preferences().pendingWrites();
    std::printf("pending after %d frames: %zu, after a scene change: %zu\n", frameCount,
                pendingAfterFrames, pendingAfterLoad);
    return pendingAfterFrames == 1 && pendingAfterLoad == 0 ? 0 : 1;
}

[[gnu::noinline]] void measured(const std::function<void()>& work) {
    work();
}

int callgrind(std::string_view which, int frameCount) {
    engine::Engine eng;
    std::function<void()> work = [&] { eng.runFrames(frameCount); };
    if (which == "updates") {
        addBehaviours<Ticking>(eng, kItems);
    } else if (which == "quiet") {
        addBehaviours<Quiet>(eng, kItems);
    } else if (which == "empty") {
    } else if (which == "routines" || which == "invokes") {
        addWaits(eng, which == "routines");
    } else if (which == "resumes") {
        addRoutines(eng, &Waiting::EveryFrame);
    } else if (which == "conditions") {
        addRoutines(eng, &Waiting::Never);
    } else if (which == "scene") {
        eng.scenes().setBuild({bigScene()});
        work = [&] {
            eng.scenes().openNow("Big");
            eng.runFrame();
        };
        frameCount = 1;
    } else if (which == "disk") {
        return diskCheck(frameCount);
    } else if (which == "unload") {
        eng.scenes().setBuild({bigScene(), {"Empty", nullptr}});
        eng.scenes().openNow("Big");
        work = [&] { eng.scenes().openNow("Empty"); };
        frameCount = 1;
    } else {
        std::fprintf(stderr, "unknown case %.*s\n", static_cast<int>(which.size()), which.data());
        return 2;
    }
    eng.runFrames(2);
    measured(work);
    std::printf("case=%.*s frames=%d items=%d\n", static_cast<int>(which.size()), which.data(),
                frameCount, kItems);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind=";
    if (argc > 1 && std::string_view(argv[1]).substr(0, flag.size()) == flag) {
        int frameCount = argc > 2 ? std::atoi(argv[2]) : 100;
        return callgrind(std::string_view(argv[1]).substr(flag.size()), frameCount);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
