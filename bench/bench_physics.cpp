// One physics step of a busy level: 200 dynamic bodies on a ground, 500 static triggers and
// 50 kinematic movers carrying triggers through them, with contact callbacks delivered.
//
// `bench_physics --callgrind-steps=N` skips the benchmarks and runs N steps, split into
// engineWork() (transform sync both ways, contact bookkeeping, delivery) and bulletWork()
// (Bullet's own step), for:
//   valgrind --tool=callgrind --toggle-collect='*engineWork*' bench_physics --callgrind-steps=N
//   valgrind --tool=callgrind --toggle-collect='*bulletWork*' bench_physics --callgrind-steps=N

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

struct ContactCounter : Behaviour {
    long count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
    void onTriggerExit(Collider&) override { ++count; }
    void onCollisionBegin(const Collision&) override { ++count; }
    void onCollisionEnd(const Collision&) override { ++count; }
};

struct Level {
    Engine eng;
    PhysicsWorld* world = nullptr;
    std::vector<SceneObject*> movers;
    float clock = 0.f;

    Level() {
        SceneObject* ground = eng.createObject("Terrain");
        ground->setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>(Vec3(400, 1, 400));
        for (int i = 0; i < 500; ++i) {
            SceneObject* t = eng.createObject("Zone");
            t->setPosition(Vec3(static_cast<float>(i % 25) * 8.f - 100.f, 1.f,
                                static_cast<float>(i / 25) * 8.f - 80.f));
            t->addComponent<BoxCollider>(Vec3(3.f))->setTrigger(true);
            t->addComponent<ContactCounter>();
        }
        for (int i = 0; i < 200; ++i) {
            SceneObject* b = eng.createObject("Crate");
            b->setPosition(Vec3(static_cast<float>(i % 20) * 10.f - 100.f,
                                1.f + static_cast<float>(i % 7) * 0.7f,
                                static_cast<float>(i / 20) * 16.f - 80.f));
            if (i % 2)
                b->addComponent<SphereCollider>(0.5f);
            else
                b->addComponent<BoxCollider>(Vec3(1.f));
            b->addComponent<RigidBody>(1.f)->setVelocity(Vec3(
                std::sin(static_cast<float>(i)) * 4.f, 0.f, std::cos(static_cast<float>(i)) * 4.f));
            b->addComponent<ContactCounter>();
        }
        for (int i = 0; i < 50; ++i) {
            SceneObject* m = eng.createObject("Mover");
            m->addComponent<RigidBody>(1.f, true);
            SceneObject* sensor = m->createChild("Sensor");
            sensor->addComponent<SphereCollider>(1.f)->setTrigger(true);
            sensor->addComponent<ContactCounter>();
            movers.push_back(m);
        }
        world = &PhysicsWorld::current();
        moveMovers();
        for (int i = 0; i < 30; ++i) fullStep();
    }

    // The level's own scripts move the movers; not part of the measured work.
    void moveMovers() {
        clock += 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float f = static_cast<float>(i);
            movers[i]->setPosition(Vec3(std::sin(clock * 0.5f + f) * 90.f, 1.f,
                                        f * 3.2f - 80.f + std::cos(clock + f) * 4.f));
        }
    }

    void fullStep() {
        world->step(0.02f);
        world->deliverContacts();
    }
};

__attribute__((noinline)) void engineWorkBefore(PhysicsWorld& w) {
    w.syncToBullet();
}
__attribute__((noinline)) void bulletWork(PhysicsWorld& w) {
    w.stepBullet(0.02f);
}
__attribute__((noinline)) void engineWorkAfter(PhysicsWorld& w) {
    w.syncFromBullet();
    w.collectContacts();
    w.deliverContacts();
}

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        state.PauseTiming();
        level.moveMovers();
        state.ResumeTiming();
        level.fullStep();
    }
    state.counters["contacts"] = static_cast<double>(level.world->contactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BulletOnly(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        state.PauseTiming();
        level.moveMovers();
        engineWorkBefore(*level.world);
        state.ResumeTiming();
        bulletWork(*level.world);
        state.PauseTiming();
        engineWorkAfter(*level.world);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletOnly)->Unit(benchmark::kMicrosecond);

void BM_EngineOnly(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        state.PauseTiming();
        level.moveMovers();
        state.ResumeTiming();
        engineWorkBefore(*level.world);
        state.PauseTiming();
        bulletWork(*level.world);
        state.ResumeTiming();
        engineWorkAfter(*level.world);
    }
}
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--callgrind-steps=";
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) continue;
        const long steps = std::atol(argv[i] + flag.size());
        Level level;
        for (long s = 0; s < steps; ++s) {
            level.moveMovers();
            engineWorkBefore(*level.world);
            bulletWork(*level.world);
            engineWorkAfter(*level.world);
        }
        std::printf("contacts at the end: %zu\n", level.world->contactCount());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
