// The cost of the vehicle file: spawning a garage car from the parsed document (every field
// read and every path resolved again, the creation and start callbacks included), set against
// one frame of that car driving, and the showroom model built from the same data.
//
// `bench_vehicles --callgrind-spawns=N` skips the benchmarks, spawns N cars, then drives one
// of them N frames, for:
//   valgrind --tool=callgrind --toggle-collect='*spawnWork*' bench_vehicles --callgrind-spawns=N
//   valgrind --tool=callgrind --toggle-collect='*frameWork*' bench_vehicles --callgrind-spawns=N

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenes/VehicleTemplates.h"

namespace {

using namespace engine;

struct Ground {
    Ground() {
        Log::setConsoleEnabled(false);
        SceneObject* floor = eng.createObject("Terrain");
        floor->setTag("Terrain");
        floor->addComponent<BoxCollider>(Vec3(400.f, 1.f, 400.f));
        eng.input().setAxis("Vertical", 1.f);
        // The file is read and checked once per process, before anything is measured.
        (void)GarageVehicleTemplates();
    }
    Engine eng;
};

__attribute__((noinline)) SceneObject* spawnWork(Ground& g) {
    return g.eng.instantiate(VehicleTemplates::Shipped().Garage()[0], Vec3(0.f, 1.5f, 0.f),
                             math::identity());
}

__attribute__((noinline)) void frameWork(Ground& g) {
    g.eng.runFrames(1);
}

void BM_SpawnGarageCar(benchmark::State& state) {
    Ground g;
    for (auto _ : state) {
        SceneObject* car = spawnWork(g);
        state.PauseTiming();
        g.eng.destroy(car);
        g.eng.runFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnGarageCar)->Unit(benchmark::kMicrosecond);

void BM_DriveOneFrame(benchmark::State& state) {
    Ground g;
    spawnWork(g);
    g.eng.runFrames(2);
    for (auto _ : state) frameWork(g);
}
BENCHMARK(BM_DriveOneFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowroomModel(benchmark::State& state) {
    Ground g;
    for (auto _ : state) {
        SceneObject* stand = g.eng.createObject("Stand");
        BuildGarageDisplayModel(*stand, 1);
        state.PauseTiming();
        g.eng.destroy(stand);
        g.eng.runFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowroomModel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--callgrind-spawns=";
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) continue;
        const long spawns = std::atol(argv[i] + flag.size());
        Ground g;
        for (long s = 0; s < spawns; ++s) {
            SceneObject* car = spawnWork(g);
            g.eng.runFrames(1);
            g.eng.destroy(car);
            g.eng.runFrames(1);
        }
        // Then as many frames of one car driving, past its first frames.
        spawnWork(g);
        g.eng.runFrames(2);
        for (long s = 0; s < spawns; ++s) frameWork(g);
        std::printf("spawned %ld cars, drove %ld frames\n", spawns, spawns);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
