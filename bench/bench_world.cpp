// The whole headless frame of the heaviest shipped map ("Mountains": 1024 terrain tiles in
// three copies, 200 walkers, 105 crowd members) beside an empty scene in the same build.
//
// `bench_world --callgrind=<mountains|empty> [frames]` skips the benchmarks, opens the scene
// through the garage build, lets it settle for 60 frames and runs `frames` (default 60) more
// inside measured(), for:
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_world --callgrind=mountains
//   callgrind_annotate --inclusive=yes callgrind.out.<pid>
// Per frame: the total of measured(), Bullet's part is engine::PhysicsWorld::stepBullet
// (its step with the walkers' controllers), the game's part the game components' hooks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/AIScript.h"
#include "game/actors/CrowdController.h"
#include "game/actors/TerrainLOD.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"

namespace {

struct World {
    explicit World(const std::string& scene) {
        engine::Log::setConsoleEnabled(false);
        InstallGameServices(eng);
        std::vector<engine::SceneDefinition> build = GarageBuild();
        build.push_back({"Empty", nullptr});
        eng.scenes().setBuild(std::move(build));
        eng.preferences().setInt(PrefKeys::Car, 1);
        eng.scenes().openNow(scene);
        eng.runFrames(60);
    }
    engine::Engine eng;
};

[[gnu::noinline]] void measured(const std::function<void()>& work) {
    work();
}

void BM_Frame(benchmark::State& state, const char* scene) {
    World w(scene);
    for (auto _ : state) w.eng.runFrame();
    state.counters["tiles"] = static_cast<double>(w.eng.findAll<TerrainLOD>().size());
    state.counters["walkers"] = static_cast<double>(w.eng.findAll<AIScript>().size());
    state.counters["crowd"] = static_cast<double>(w.eng.findAll<CrowdController>().size());
}
BENCHMARK_CAPTURE(BM_Frame, mountains, "Mountains")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, empty, "Empty")->Unit(benchmark::kMicrosecond);

int callgrind(std::string_view which, int frames) {
    const std::string scene = which == "mountains" ? "Mountains" : which == "empty" ? "Empty" : "";
    if (scene.empty()) {
        std::fprintf(stderr, "unknown case %.*s\n", static_cast<int>(which.size()), which.data());
        return 2;
    }
    World w(scene);
    measured([&] { w.eng.runFrames(frames); });
    std::printf("case=%s frames=%d tiles=%zu walkers=%zu crowd=%zu\n", scene.c_str(), frames,
                w.eng.findAll<TerrainLOD>().size(), w.eng.findAll<AIScript>().size(),
                w.eng.findAll<CrowdController>().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind=";
    if (argc > 1 && std::string_view(argv[1]).substr(0, flag.size()) == flag) {
        const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
        return callgrind(std::string_view(argv[1]).substr(flag.size()), frames);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
