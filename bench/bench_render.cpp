// Cost of drawing: the CPU work of submitting a frame of the heaviest shipped level, and the
// frame time of that level at 1280x720 beside a bare scene of 2,000 lit boxes, both on the
// same GL context in the same run (offscreen when there is no display).
//
// Read the frame times as the ratio level / boxes (the machines are shared and noisy).
// `bench_render --callgrind=submit [frames] [level]` opens the heaviest level (or the one
// named) and only gathers its draw lists inside measured(), for
//   valgrind --tool=callgrind --toggle-collect='*measured*' bench_render --callgrind=submit 100
//   Level23
// Instructions per drawn object = collected total / (frames * objects); it prints objects
// and, after one drawn frame, the draw calls. `--callgrind=mountains [frames]` measures the
// heaviest scene, the free-roam map "Mountains". With "-playing" after either case
// (`--callgrind=mountains-playing`) the world runs a frame between the gatherings, so
// what moves is gathered afresh; a still world gathers from what it kept.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/Display.h"
#include "game/scenes/GameServices.h"
#include "game/state/SceneNames.h"

namespace {

constexpr engine::Vec2 kFrame{1280.f, 720.f};

struct Context {
    engine::Engine eng;
    engine::Display display{eng};
    engine::Renderer* renderer = nullptr;
    bool ok = false;

    Context() {
        engine::Log::setConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
        ok = display.open({"bench", static_cast<int>(kFrame.x), static_cast<int>(kFrame.y)},
                          {DM_ASSETS_DIR});
        renderer = display.renderer();
        InstallGameServices(eng, AdPlayback::SelfClosing);
        eng.preferences().setInt("Car", 1);
    }
};

// Made on first use and destroyed before main returns: the engine must go while the
// object registry it releases into (a function-local static made after it) still exists.
std::unique_ptr<Context> gContext;

Context& context() {
    if (!gContext) gContext = std::make_unique<Context>();
    return *gContext;
}

// The level whose frame gathers the most objects.
std::string openHeaviestLevel(Context& c) {
    std::string heaviest;
    int most = -1;
    for (int k = 1; k <= SceneNames::kLevelCount; ++k) {
        c.eng.scenes().openNow(SceneNames::Level(k));
        c.eng.runFrames(3);
        c.renderer->collect(c.eng, kFrame.x / kFrame.y);
        if (c.renderer->stats().objects > most) {
            most = c.renderer->stats().objects;
            heaviest = SceneNames::Level(k);
        }
    }
    c.eng.scenes().openNow(heaviest);
    c.eng.runFrames(30);
    return heaviest;
}

void openBoxes(Context& c) {
    c.eng.scenes().openNow(SceneNames::MainMenu);
    c.eng.runFrames(1);
    // A scene of its own: 2,000 lit boxes in rows before the camera, nothing else.
    engine::Scene& scene = c.eng.scenes().activeScene();
    for (const auto& root : scene.roots()) root->setActive(false);
    engine::SceneObject* camera = c.eng.createObject("BoxCamera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->setPosition({0.f, 12.f, -20.f});
    camera->setEulerAngles({20.f, 0.f, 0.f});
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject* box = c.eng.createObject("Box");
        box->setPosition(
            {static_cast<float>(i % 50) * 2.f - 50.f, 0.f, static_cast<float>(i / 50) * 2.f});
        box->addComponent<engine::MeshRenderer>()->mesh = engine::meshes::box();
    }
    c.eng.runFrames(2);
}

void drawOnce(Context& c) {
    c.renderer->render(c.eng, kFrame);
    glFinish();
}

void BM_SubmitHeaviestLevel(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    std::string level = openHeaviestLevel(c);
    drawOnce(c);
    for (auto _ : state) c.renderer->collect(c.eng, kFrame.x / kFrame.y);
    state.SetLabel(level);
    state.counters["objects"] = c.renderer->stats().objects;
    drawOnce(c);
    state.counters["drawCalls"] = c.renderer->stats().sceneDrawCalls;
    state.counters["shadowCalls"] = c.renderer->stats().shadowDrawCalls;
    state.counters["uiCalls"] = c.renderer->stats().uiDrawCalls;
}
BENCHMARK(BM_SubmitHeaviestLevel)->Unit(benchmark::kMicrosecond);

void BM_FrameHeaviestLevel(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    state.SetLabel(openHeaviestLevel(c));
    drawOnce(c);
    for (auto _ : state) drawOnce(c);
    state.counters["drawCalls"] = c.renderer->stats().sceneDrawCalls;
}
BENCHMARK(BM_FrameHeaviestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The shipped scene with the most drawn objects: 1,024 terrain tiles (one of three copies
// each), walkers and a crowd.
void BM_FrameMountains(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    c.eng.scenes().openNow(SceneNames::Mountains);
    c.eng.runFrames(30);
    drawOnce(c);
    for (auto _ : state) drawOnce(c);
    state.SetLabel(SceneNames::Mountains);
    state.counters["objects"] = c.renderer->stats().objects;
    state.counters["drawCalls"] = c.renderer->stats().sceneDrawCalls;
    state.counters["shadowCalls"] = c.renderer->stats().shadowDrawCalls;
}
BENCHMARK(BM_FrameMountains)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Frame2000Boxes(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    openBoxes(c);
    drawOnce(c);
    for (auto _ : state) drawOnce(c);
    state.counters["objects"] = c.renderer->stats().objects;
    state.counters["drawCalls"] = c.renderer->stats().sceneDrawCalls;
}
BENCHMARK(BM_Frame2000Boxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

[[gnu::noinline]] void measured(const std::function<void()>& work) {
    work();
}

int callgrind(std::string_view which, int frames, const char* level) {
    Context& c = context();
    const bool playing = which.ends_with("-playing");
    if (playing) which.remove_suffix(std::string_view("-playing").size());
    if (!c.ok || (which != "submit" && which != "mountains")) {
        std::fprintf(stderr, "bench_render: %s\n",
                     c.ok ? "the cases are submit and mountains" : "no GL context");
        return 2;
    }
    if (which == "mountains") level = SceneNames::Mountains;
    // Searching every level under valgrind takes long: a named level skips the search.
    std::string name = level ? std::string(level) : openHeaviestLevel(c);
    if (level) {
        c.eng.scenes().openNow(name);
        c.eng.runFrames(30);
    }
    const float aspect = kFrame.x / kFrame.y;
    c.renderer->collect(c.eng, aspect);  // loads the textures outside the measurement
    if (playing) {
        // The world moves between frames (people walk, the crowd dances): only the
        // gathering is measured, so the window does not draw the frames the world runs.
        c.display.setDrawing(false);
        for (int i = 0; i < frames; ++i) {
            c.eng.runFrames(1);
            measured([&] { c.renderer->collect(c.eng, aspect); });
        }
        c.display.setDrawing(true);
    } else {
        measured([&] {
            for (int i = 0; i < frames; ++i) c.renderer->collect(c.eng, aspect);
        });
    }

    const int objects = c.renderer->stats().objects;
    const int gathered = c.renderer->stats().gathered;
    drawOnce(c);
    std::printf(
        "%s: %d objects drawn of %d gathered, %d frames, %d draw calls, %d shadow draw "
        "calls\n",
        name.c_str(), objects, gathered, frames, c.renderer->stats().sceneDrawCalls,
        c.renderer->stats().shadowDrawCalls);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view flag = "--callgrind=";
    if (argc > 1 && std::string_view(argv[1]).substr(0, flag.size()) == flag) {
        int frames = argc > 2 ? std::atoi(argv[2]) : 100;
        int code = callgrind(std::string_view(argv[1]).substr(flag.size()), frames,
                             argc > 3 ? argv[3] : nullptr);
        gContext.reset();
        return code;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gContext.reset();
    return 0;
}
