// How the engine's costs grow with the number of items: destroying many root objects in
// creation order, and stepping many single-part bodies (no compound shape around them).
//
// `bench_scale --callgrind=<destroy|bodies> N` builds the case for N items and runs only the
// measured part inside measured(), for:
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_scale --callgrind=destroy 1000
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_scale --callgrind=destroy 100000
// and divide each total by N: linear growth keeps the per-item figure flat.
// `bench_scale` alone runs the timed curves (Google Benchmark) for the same cases.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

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

/// Resting boxes spread over a ground, each one body with one collider at its origin.
void bodies(engine::Engine& eng, int count) {
    engine::SceneObject* ground = eng.createObject("Ground");
    ground->setPosition(engine::Vec3(0, -0.5f, 0));
    ground->addComponent<engine::BoxCollider>(engine::Vec3(4000, 1, 4000));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = eng.createObject("Box");
        o->setPosition(engine::Vec3(static_cast<float>(i % 200) * 3.f - 300.f, 0.5f,
                                    static_cast<float>(i / 200) * 3.f - 300.f));
        o->addComponent<engine::BoxCollider>(engine::Vec3(1.f));
        o->addComponent<engine::RigidBody>(1.f);
    }
    eng.runFrames(30);  // settled
}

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

int callgrind(std::string_view which, int count) {
    engine::Engine eng;
    if (which == "destroy") {
        auto objects = roots(eng, count);
        eng.runFrame();
        measured([&] { destroyAll(eng, objects); });
    } else if (which == "bodies") {
        bodies(eng, count);
        measured([&] { eng.runFrames(10); });
    } else {
        std::fprintf(stderr, "unknown case %.*s\n", static_cast<int>(which.size()), which.data());
        return 2;
    }
    std::printf("case=%.*s items=%d\n", static_cast<int>(which.size()), which.data(), count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind=";
    if (argc > 2 && std::string_view(argv[1]).substr(0, flag.size()) == flag)
        return callgrind(std::string_view(argv[1]).substr(flag.size()), std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
