// Per-frame cost of the radar with one target, on the layout a mission level uses: the map
// in a mask, the arrow and the helper icon on the map, the target icon in the window.
#include <benchmark/benchmark.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "game/minimap/MiniMapGTA.h"

namespace {

engine::UiRect* uiChild(engine::SceneObject* parent, const char* name, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Vec2 position) {
    auto* r = parent->createChild(name)->addComponent<engine::UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return r;
}

engine::Image* icon(engine::SceneObject* parent, const char* name) {
    auto* r = uiChild(parent, name, {0.5f, 0.5f}, {16, 16}, {});
    return r->object()->addComponent<engine::Image>();
}

void BM_RadarUpdateOneTarget(benchmark::State& state) {
    engine::Engine eng;
    auto* camera = eng.createObject("Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->setEulerAngles({20, 35, 0});
    auto* car = eng.createObject("Car");
    car->setPosition({120, 2, -40});
    car->setEulerAngles({0, 35, 0});
    auto* destination = eng.createObject("Destination");
    destination->setPosition({600, 0, 900});

    auto* canvas = eng.createObject("Canvas");
    canvas->addComponent<engine::Canvas>()->screenSize = {1920, 1080};
    auto* window = uiChild(canvas, "Window", {1, 1}, {300, 300}, {-150, -150});
    window->object()->addComponent<engine::Mask>();
    auto* mask = uiChild(window->object(), "Mask", {0.5f, 0.5f}, {300, 300}, {});
    mask->object()->addComponent<engine::Mask>();
    auto* map = uiChild(mask->object(), "Map", {0.5f, 0.5f}, {2048, 2048}, {});
    auto* radar = map->object()->addComponent<MiniMapGTA>();
    radar->playerIcon = icon(map->object(), "Arrow");
    radar->dummyIcon = icon(map->object(), "Dummy");
    radar->player = car;
    radar->viewArea = window;
    radar->maskRect = mask;
    radar->targets = {{destination, icon(window->object(), "TargetIcon")}};
    radar->terrainScale = {4000, 4000};
    radar->invertX_Axis = radar->invertY_Axis = true;
    eng.runFrame();  // start

    float x = 0.f;
    for (auto _ : state) {
        // The car creeps forward so that every frame does real work.
        x += 0.01f;
        car->setPosition({120 + x, 2, -40});
        radar->onUpdate();
        benchmark::DoNotOptimize(map->anchoredPosition);
    }
}
BENCHMARK(BM_RadarUpdateOneTarget);

}  // namespace

BENCHMARK_MAIN();
