// One physics step of a busy level: 200 dynamic bodies on a ground, 500 static triggers and
// 50 kinematic movers carrying triggers through them, with contact callbacks delivered.
//
// `bench_physics --callgrind-steps=N` skips the benchmarks and runs N steps, split into
// engineWork() (transform sync both ways, contact bookkeeping, delivery) and bulletWork()
// (Bullet's own step), for:
//   valgrind --tool=callgrind --toggle-collect='*engineWork*' bench_physics --callgrind-steps=N
//   valgrind --tool=callgrind --toggle-collect='*bulletWork*' bench_physics --callgrind-steps=N
//
// `--callgrind-vehicle-steps=N` does the same for the player's car driven on a level's ground
// among 200 dynamic bodies; one run gives both shares (callgrind_annotate --inclusive=yes):
//   valgrind --tool=callgrind bench_physics --callgrind-vehicle-steps=N

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/scenes/VehicleTemplates.h"
#include "platform/vehicle/CarController.h"

namespace {

using namespace engine;

// Every trigger and collision callback lands in this one counter, so delivering a contact costs a
// virtual call and an increment and nothing heavier is measured along with it.
struct ContactCounter : Behaviour {
    long count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
    void onTriggerExit(Collider&) override { ++count; }
    void onCollisionBegin(const Collision&) override { ++count; }
    void onCollisionEnd(const Collision&) override { ++count; }
};

// Builds its scene once, warms it up and then stays alive for a whole run. The engine is a member
// declared first, and world points at the current physics world after the objects are made, so the
// pointer must not be used past this object's life.
struct Level {
    Engine eng;
    PhysicsWorld* world = nullptr;
    std::vector<SceneObject*> movers;
    // Script time in seconds. It advances only in moveMovers(), so every run replays the same
    // mover path.
    float clock = 0.f;

    Level() {
        SceneObject* ground = eng.createObject("Terrain");
        ground->setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>(Vec3(400, 1, 400));
        // 25 columns by 20 rows, 8 m apart: i = 0 stands at (-100, 1, -80) and i = 499 at (92, 1,
        // 72), which covers the area the crates and movers use.
        for (int i = 0; i < 500; ++i) {
            SceneObject* t = eng.createObject("Zone");
            t->setPosition(Vec3(static_cast<float>(i % 25) * 8.f - 100.f, 1.f,
                                static_cast<float>(i / 25) * 8.f - 80.f));
            t->addComponent<BoxCollider>(Vec3(3.f))->setTrigger(true);
            t->addComponent<ContactCounter>();
        }
        // 20 columns by 10 rows over the same area, at seven start heights from 1 to 5.2, so the
        // crates do not all land in the same step.
        for (int i = 0; i < 200; ++i) {
            SceneObject* b = eng.createObject("Crate");
            b->setPosition(Vec3(static_cast<float>(i % 20) * 10.f - 100.f,
                                1.f + static_cast<float>(i % 7) * 0.7f,
                                static_cast<float>(i / 20) * 16.f - 80.f));
            // Odd crates are spheres and even ones boxes, so both shapes take part in the
            // contacts.
            if (i % 2)
                b->addComponent<SphereCollider>(0.5f);
            else
                b->addComponent<BoxCollider>(Vec3(1.f));
            // Each crate starts at 4 m/s along the ground in a direction set by its index, which
            // gives a spread of motion without a random generator and keeps runs repeatable.
            b->addComponent<RigidBody>(1.f)->setVelocity(Vec3(
                std::sin(static_cast<float>(i)) * 4.f, 0.f, std::cos(static_cast<float>(i)) * 4.f));
            b->addComponent<ContactCounter>();
        }
        // The body sits on the parent and the trigger on a child, so moving the parent must carry
        // the sensor along. The true argument marks the body as kinematic.
        for (int i = 0; i < 50; ++i) {
            SceneObject* m = eng.createObject("Mover");
            m->addComponent<RigidBody>(1.f, true);
            SceneObject* sensor = m->createChild("Sensor");
            sensor->addComponent<SphereCollider>(1.f)->setTrigger(true);
            sensor->addComponent<ContactCounter>();
            movers.push_back(m);
        }
        world = &PhysicsWorld::current();
        // Movers are created without a position, so they are spread out once before any step runs;
        // otherwise the warm-up would start with all 50 in one place.
        moveMovers();
        // Warm-up of 30 steps of 0.02 s, or 0.6 s, with the movers still. It goes through
        // fullStep() and not the split helpers, so callgrind toggles on their names leave it out.
        for (int i = 0; i < 30; ++i) fullStep();
    }

    // The level's own scripts move the movers; not part of the measured work.
    void moveMovers() {
        clock += 0.02f;
        // Each mover sweeps x between -90 and 90 at trigger height and sways 4 m in z around its
        // own lane. Lanes are 3.2 m apart, from -80 for mover 0 to 76.8 for mover 49, so they keep
        // entering and leaving zones.
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float f = static_cast<float>(i);
            movers[i]->setPosition(Vec3(std::sin(clock * 0.5f + f) * 90.f, 1.f,
                                        f * 3.2f - 80.f + std::cos(clock + f) * 4.f));
        }
    }

    // Contacts are delivered after the step that found them; the split helpers keep the same
    // order.
    void fullStep() {
        world->step(0.02f);
        world->deliverContacts();
    }
};

// The three helpers stay out of line so that callgrind can find them by name. They must run in the
// order before, bullet, after, with the same world, to make up one step.
__attribute__((noinline)) void engineWorkBefore(PhysicsWorld& w) {
    w.syncToBullet();
}
__attribute__((noinline)) void bulletWork(PhysicsWorld& w) {
    w.stepBullet(0.02f);
}
// Copies Bullet's results back first, then gathers the contacts, then runs the callbacks, so
// callbacks see objects where this step left them.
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
    // A sample taken after the last step, not a sum over the run. It shows that the scene still
    // had contacts to work on.
    state.counters["contacts"] = static_cast<double>(level.world->contactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Runs the same full step as BM_EngineOnly but with the clock on only around Bullet. The engine's
// share must still run each time, or Bullet would step stale transforms.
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

// The reverse split: the clock stops around Bullet's step, so the time is the sum of the sync
// before it and the bookkeeping after it.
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

// The player's car driving circles on a level's height-field ground among
// 200 dynamic crates.
struct VehicleLevel {
    Engine eng;
    PhysicsWorld* world = nullptr;
    platform::CarController* car = nullptr;

    VehicleLevel() {
        // A level's ground: 33 x 33 heights 8 m apart, gentle hills of a few metres.
        SceneObject* ground = eng.createObject("Terrain");
        ground->setTag("Terrain");
        ground->setPosition(Vec3(-128.f, -1.f, -128.f));
        std::vector<float> heights(33 * 33);
        // Row by row, 33 values to a row. The product of sine and cosine lies within -1 and 1, so
        // heights run from 0 to 3 before the ground's own offset of -1.
        for (int r = 0; r < 33; ++r)
            for (int c = 0; c < 33; ++c)
                heights[static_cast<std::size_t>(r * 33 + c)] =
                    1.5f + std::sin(static_cast<float>(c) * 0.4f) *
                               std::cos(static_cast<float>(r) * 0.3f) * 1.5f;
        ground->addComponent<HeightFieldCollider>(33, 33, heights, Vec2(8.f));
        // Crates start 4 to 8.4 m up, above the hills, in a block from x -60 to 54 and z 30 to 84,
        // clear of the car's start at the origin.
        for (int i = 0; i < 200; ++i) {
            SceneObject* b = eng.createObject("Crate");
            b->setPosition(Vec3(static_cast<float>(i % 20) * 6.f - 60.f,
                                4.f + static_cast<float>(i % 5) * 1.1f,
                                static_cast<float>(i / 20) * 6.f + 30.f));
            if (i % 2)
                b->addComponent<SphereCollider>(0.5f);
            else
                b->addComponent<BoxCollider>(Vec3(1.f));
            b->addComponent<RigidBody>(1.f);
        }
        SceneObject* player =
            eng.instantiate(GarageVehicleTemplates()[0], Vec3(0, 3.5f, 0), math::identity());
        car = player->getComponent<platform::CarController>();
        world = &PhysicsWorld::current();
        eng.input().setAxis("Vertical", 0.6f);
        // Steering is set once here; drive() changes only the throttle, so the car goes on
        // turning.
        eng.input().setAxis("Horizontal", 0.4f);
        // Two simulated seconds of ordinary engine frames let the car and crates drop and get
        // moving before measurement starts.
        eng.runSeconds(2.0);
    }
};

// The driver, not measured: holds about 40 km/h so the car keeps circling among the crates.
void drive(VehicleLevel& level) {
    // An on-off throttle: at 39.9 km/h it gives 0.6, at 40 it gives 0 and the car coasts until it
    // is slower again.
    level.eng.input().setAxis("Vertical", level.car->speed() < 40.f ? 0.6f : 0.f);
    level.eng.input().beginFrame();
}

// The engine's side of a vehicle step: the controller's inputs and forces, then the sync.
__attribute__((noinline)) void vehicleEngineWorkBefore(VehicleLevel& level) {
    // Called by hand because the measured loops step the world directly and run no engine frame.
    // It comes before the sync so that Bullet's step can use this step's forces.
    level.car->onFixedUpdate();
    level.world->syncToBullet();
}

void BM_VehicleStep(benchmark::State& state) {
    VehicleLevel level;
    for (auto _ : state) {
        state.PauseTiming();
        drive(level);
        state.ResumeTiming();
        vehicleEngineWorkBefore(level);
        bulletWork(*level.world);
        engineWorkAfter(*level.world);
    }
    state.counters["km/h"] = level.car->speed();
}
BENCHMARK(BM_VehicleStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Looks through all arguments and acts on the first match. This loop runs first, so with both
    // flags given the vehicle case wins.
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--callgrind-vehicle-steps=";
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) continue;
        // The number starts right after the equals sign. Text that is not a number gives 0, which
        // builds the level, runs no steps and still prints the result.
        const long steps = std::atol(argv[i] + flag.size());
        VehicleLevel level;
        for (long s = 0; s < steps; ++s) {
            drive(level);
            vehicleEngineWorkBefore(level);
            bulletWork(*level.world);
            engineWorkAfter(*level.world);
        }
        // The closing line lets a reader check that the car really drove: an up value near 1 means
        // it is still on its wheels.
        const Vec3 p = level.car->object()->position();
        std::printf("car at %.1f km/h at (%.1f, %.1f, %.1f), up %.2f, contacts %zu\n",
                    level.car->speed(), p.x, p.y, p.z, level.car->object()->up().y,
                    level.world->contactCount());
        return 0;
    }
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
