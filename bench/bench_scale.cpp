// How the engine's costs grow with the number of items. Each case builds its world for N
// items and runs only the measured part inside measured():
//   open        opening a scene of N resting boxes (one body, one collider each) on a ground
//   close       closing that scene once the boxes rest (every box touches the ground)
//   resumes     a frame step resuming N routines that wait one frame each, 10 frames
//   conditions  N routines polling a condition that never holds, 10 frames
//   destroy     destroying N root objects in creation order
//   bodies      N resting boxes stepped for 10 frames
//   collision   Bullet's collision detection over N resting boxes, 10 passes
//   level       a warm load of "Level29" (its file parsed by an earlier load); N loads
//   levelcold   the same load with the parsed file forgotten first; N loads
//
// `bench_scale --callgrind=<case> N` runs one case for
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_scale --callgrind=open 1000
// and prints the divisor: instructions per item = collected total / units.
// `bench_scale --table` runs every case under callgrind at a small and a large size and prints
// the instructions per item side by side with their ratio (linear growth keeps it near 1).
// `bench_scale` alone runs the timed curves (Google Benchmark).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/scenes/LevelScene.h"

#include <btBulletDynamicsCommon.h>

namespace {

[[gnu::noinline]] void measured(const std::function<void()>& work) {
    work();
}

std::vector<engine::SceneObject*> roots(engine::Engine& eng, int count) {
    std::vector<engine::SceneObject*> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(eng.createObject("Item"));
    return out;
}

void destroyAll(engine::Engine& eng, const std::vector<engine::SceneObject*>& objects) {
    for (engine::SceneObject* o : objects) eng.destroy(o);
    eng.runFrame();
}

/// Boxes in rows of 200 over a ground, each one body with one collider at its origin (the
/// collider first, as scene files list them).
void placeBodies(engine::Scene& scene, int count) {
    engine::SceneObject* ground = scene.createObject("Ground");
    ground->setPosition(engine::Vec3(0, -0.5f, 0));
    ground->addComponent<engine::BoxCollider>(engine::Vec3(4000, 1, 4000));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = scene.createObject("Box");
        o->setPosition(engine::Vec3(static_cast<float>(i % 200) * 3.f - 300.f, 0.5f,
                                    static_cast<float>(i / 200) * 3.f - 300.f));
        o->addComponent<engine::BoxCollider>(engine::Vec3(1.f));
        o->addComponent<engine::RigidBody>(1.f);
    }
}

void bodyBuild(engine::Engine& eng, int count) {
    eng.scenes().setBuild(
        {{"Bodies", [count](engine::Scene& s) { placeBodies(s, count); }}, {"Empty", nullptr}});
}

/// The resting boxes in an open scene.
void bodies(engine::Engine& eng, int count) {
    bodyBuild(eng, count);
    eng.scenes().openNow("Bodies");
    eng.runFrames(30);  // settled
}

class Waiting : public engine::Behaviour {
public:
    engine::Routine EveryFrame() {
        for (;;) co_await engine::WaitFrame{};
    }
    engine::Routine Never() {
        co_await engine::WaitUntil{[] { return false; }};
    }
};

void addRoutines(engine::Engine& eng, int count, engine::Routine (Waiting::*make)()) {
    for (int i = 0; i < count; ++i) {
        auto* w = eng.createObject("w")->addComponent<Waiting>();
        w->startRoutine((w->*make)());
    }
    eng.runFrames(2);
}

void loadLevel(engine::Engine& eng) {
    engine::Scene scene("Level29", 29);
    LevelScene::Build(scene);
    (void)eng;
}

/// Makes the next scene file load parse its file again (another file takes the cache).
void forgetParsedLevel() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("bench_scale_" + std::to_string(::getpid()) + ".json");
    { std::ofstream(path) << R"({"objects": []})"; }
    engine::Scene scratch("Scratch", 0);
    engine::SceneFile::load(path.string(), scratch);
    std::filesystem::remove(path);
}

// ---- Google Benchmark ----

void BM_DestroyInCreationOrder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine eng;
        auto objects = roots(eng, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        destroyAll(eng, objects);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyInCreationOrder)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_BodiesStep(benchmark::State& state) {
    engine::Engine eng;
    bodies(eng, static_cast<int>(state.range(0)));
    for (auto _ : state) eng.runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BodiesStep)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_OpenBodies(benchmark::State& state) {
    engine::Engine eng;
    bodyBuild(eng, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        eng.scenes().openNow("Bodies");
        state.PauseTiming();
        eng.scenes().openNow("Empty");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenBodies)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CloseBodies(benchmark::State& state) {
    engine::Engine eng;
    bodyBuild(eng, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        eng.scenes().openNow("Bodies");
        eng.runFrames(3);  // in contact with the ground
        state.ResumeTiming();
        eng.scenes().openNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CloseBodies)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ResumedRoutines(benchmark::State& state) {
    engine::Engine eng;
    addRoutines(eng, static_cast<int>(state.range(0)), &Waiting::EveryFrame);
    for (auto _ : state) eng.runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumedRoutines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WarmLevelLoad(benchmark::State& state) {
    engine::Engine eng;
    loadLevel(eng);
    for (auto _ : state) loadLevel(eng);
}
BENCHMARK(BM_WarmLevelLoad)->Unit(benchmark::kMillisecond);

// ---- callgrind driver ----

constexpr int kFrames = 10;

/// Sets the case up for `count` items, runs its measured part, and returns the number of
/// units the collected instructions are divided by (0 for an unknown case).
long callgrind(std::string_view which, int count) {
    engine::Engine eng;
    if (which == "destroy") {
        auto objects = roots(eng, count);
        eng.runFrame();
        measured([&] { destroyAll(eng, objects); });
        return count;
    }
    if (which == "open") {
        bodyBuild(eng, count);
        eng.runFrame();
        measured([&] { eng.scenes().openNow("Bodies"); });
        return count;
    }
    if (which == "close") {
        bodies(eng, count);
        measured([&] { eng.scenes().openNow("Empty"); });
        return count;
    }
    if (which == "bodies") {
        bodies(eng, count);
        measured([&] { eng.runFrames(kFrames); });
        return static_cast<long>(count) * kFrames;
    }
    if (which == "collision") {
        bodies(eng, count);
        btDiscreteDynamicsWorld& world = engine::PhysicsWorld::current().bullet();
        measured([&] {
            for (int i = 0; i < kFrames; ++i) world.performDiscreteCollisionDetection();
        });
        return static_cast<long>(count) * kFrames;
    }
    if (which == "resumes" || which == "conditions") {
        addRoutines(eng, count, which == "resumes" ? &Waiting::EveryFrame : &Waiting::Never);
        measured([&] { eng.runFrames(kFrames); });
        return static_cast<long>(count) * kFrames;
    }
    if (which == "level" || which == "levelcold") {
        loadLevel(eng);
        const bool cold = which == "levelcold";
        measured([&] {
            for (int i = 0; i < count; ++i) {
                if (cold) forgetParsedLevel();
                loadLevel(eng);
            }
        });
        return count;
    }
    return 0;
}

/// One case under callgrind: instructions collected inside measured() per unit, or -1.
double perItem(const std::string& self, const std::string& which, int count) {
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("bench_scale_" + std::to_string(::getpid()) + ".callgrind"))
                                .string();
    const std::string command =
        "valgrind --tool=callgrind --toggle-collect='*measured*' "
        "--callgrind-out-file='" +
        out + "' '" + self + "' --callgrind=" + which + " " + std::to_string(count) +
        " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    long units = 0;
    if (std::fscanf(pipe, "units=%ld", &units) != 1) units = 0;
    ::pclose(pipe);
    std::ifstream in(out);
    std::string line;
    double total = -1;
    while (std::getline(in, line))
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            total = std::atof(line.c_str() + line.find(':') + 1);
    std::filesystem::remove(out);
    return units > 0 && total >= 0 ? total / static_cast<double>(units) : -1;
}

int table(const std::string& self) {
    struct Row {
        const char* what;
        const char* which;
        int middle;  // 0: none
        int large;
    };
    const Row rows[] = {
        {"open a scene, per body", "open", 5000, 20000},
        {"close a scene, per body", "close", 5000, 20000},
        {"routine resume, per resume", "resumes", 0, 100000},
        {"condition wait, per routine-frame", "conditions", 0, 100000},
        {"destroy roots in creation order, per root", "destroy", 0, 100000},
        {"resting bodies, per body-frame", "bodies", 0, 20000},
        {"collision detection, per body-pass", "collision", 0, 20000},
    };
    std::printf("instructions per item (callgrind)            %10s %10s %10s %7s\n", "1k", "middle",
                "large", "ratio");
    for (const Row& r : rows) {
        const double small = perItem(self, r.which, 1000);
        const double middle = r.middle ? perItem(self, r.which, r.middle) : 0;
        const double large = perItem(self, r.which, r.large);
        char mid[32] = "-";
        if (r.middle) std::snprintf(mid, sizeof mid, "%.1f", middle);
        std::printf("%-44s %10.1f %10s %10.1f %7.2f   (middle %dk, large %dk)\n", r.what, small,
                    mid, large, small > 0 ? large / small : 0, r.middle / 1000, r.large / 1000);
        std::fflush(stdout);
    }
    const double cold = perItem(self, "levelcold", 3);
    const double warm = perItem(self, "level", 3);
    std::printf("%-44s %10.0f %10s %10.0f %7.2f   (parsed, cached; ratio cached / parsed)\n",
                "load Level29, per load", cold, "-", warm, cold > 0 ? warm / cold : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind=";
    if (argc > 2 && std::string_view(argv[1]).substr(0, flag.size()) == flag) {
        const std::string_view which = std::string_view(argv[1]).substr(flag.size());
        const long units = callgrind(which, std::atoi(argv[2]));
        if (units == 0) {
            std::fprintf(stderr, "unknown case %.*s\n", static_cast<int>(which.size()),
                         which.data());
            return 2;
        }
        std::printf("units=%ld\n", units);
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--table")
        return table(std::filesystem::read_symlink("/proc/self/exe").string());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
