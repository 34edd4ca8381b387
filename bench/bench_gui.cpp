// Cost of the immediate-mode GUI: one pass of the minimap (a group and two icons) recorded
// into the frame's command list, against a frame whose GUI pass draws nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/minimap/MiniMapScript.h"

namespace {

void BM_FrameWithoutGui(benchmark::State& state) {
    engine::Engine eng;
    eng.createObject("Player");
    eng.runFrame();
    for (auto _ : state) {
        eng.runFrame();
        benchmark::DoNotOptimize(eng.gui().commands().data());
    }
}
BENCHMARK(BM_FrameWithoutGui);

void BM_FrameWithMiniMapScript(benchmark::State& state) {
    engine::Engine eng;
    auto* player = eng.createObject("Player");
    auto* enemy = eng.createObject("Enemy");
    auto* map = player->addComponent<MiniMapScript>();
    map->enemy = enemy;
    map->miniMap.image = engine::makeSprite("box");
    map->playerIcon.image = engine::makeSprite("player");
    map->enemyIcon.image = engine::makeSprite("enemy");
    eng.runFrame();
    float x = 0.f;
    for (auto _ : state) {
        // The player creeps along so that every pass places its icon anew.
        x += 0.01f;
        player->setPosition({x, 0.f, 300.f});
        eng.runFrame();
        benchmark::DoNotOptimize(eng.gui().commands().data());
    }
}
BENCHMARK(BM_FrameWithMiniMapScript);

}  // namespace

BENCHMARK_MAIN();
