// Per-frame cost of the orbit camera as the free-roam maps set it up: the five default
// bindings, a ray-cast bumper, a vehicle moving under it so the camera never settles, and a
// rock the ray passes by. The same frame without a bumper, and the ray cast alone, split the
// camera's own work from the physics query.
//
// Instructions per frame: valgrind --tool=callgrind
//   --toggle-collect='SmoothCameraAdvanced::onUpdate()' bench_camera
//   --benchmark_filter=BM_OrbitCameraFrame/NoBumper
// and divide the collected total by the calls of onUpdate (in the output file).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "platform/camera/ObstacleBumper.h"

namespace {

struct OrbitRig {
    engine::Engine eng;
    engine::SceneObject* car = nullptr;
    engine::SceneObject* camera = nullptr;
    SmoothCameraAdvanced* orbit = nullptr;
    platform::ObstacleBumper* bumper = nullptr;

    explicit OrbitRig(platform::ObstacleBumper::Mode mode) {
        camera = eng.createObject("OrbitCamera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        bumper = camera->addComponent<platform::ObstacleBumper>();
        bumper->mode = mode;
        orbit = camera->addComponent<SmoothCameraAdvanced>();
        orbit->bumper = bumper;
        orbit->AppendDefaultControls();
        car = eng.createObject("Car");
        car->createChild("Hull")->addComponent<engine::BoxCollider>(engine::Vec3(1.9f, 1.3f, 4.6f));
        engine::SceneObject* rock = eng.createObject("Rock");
        rock->setPosition({6.f, 0.f, -4.f});
        rock->addComponent<engine::BoxCollider>(engine::Vec3(3.f));
        eng.runFrame();
        SmoothCameraAdvanced::FocusOn(car);
        // Riding on the car it would settle and skip its work (the 1e-5 early return); held
        // apart, it chases the swaying car every frame.
        camera->setParent(nullptr);
        // A wheel reading and a held arrow: every binding has work each frame.
        eng.input().setAxis("Mouse ScrollWheel", 0.01f);
        eng.input().setKey(engine::key::Right, true);
        eng.runFrame();
    }

    // The vehicle sways so the wanted place changes every frame.
    void sway(int frame) {
        car->setPosition({std::sin(static_cast<float>(frame) * 0.05f), 0.f, 0.f});
    }
};

void BM_OrbitCameraFrame(benchmark::State& state, platform::ObstacleBumper::Mode mode) {
    OrbitRig rig(mode);
    int frame = 0;
    for (auto _ : state) {
        rig.sway(++frame);
        rig.orbit->onUpdate();
        benchmark::DoNotOptimize(rig.camera->position());
    }
}
BENCHMARK_CAPTURE(BM_OrbitCameraFrame, RayCastBumper, platform::ObstacleBumper::Mode::RayCast);
BENCHMARK_CAPTURE(BM_OrbitCameraFrame, NoBumper, platform::ObstacleBumper::Mode::None);

void BM_BumperRayCastAlone(benchmark::State& state) {
    OrbitRig rig(platform::ObstacleBumper::Mode::RayCast);
    const engine::Vec3 wanted{0.f, 2.5f, -6.f};
    int frame = 0;
    for (auto _ : state) {
        rig.sway(++frame);
        benchmark::DoNotOptimize(rig.bumper->UpdatePosition(rig.car, rig.camera, wanted, 0.08f));
    }
}
BENCHMARK(BM_BumperRayCastAlone);

}  // namespace

BENCHMARK_MAIN();
