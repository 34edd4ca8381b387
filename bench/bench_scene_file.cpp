// Cost of building a scene from its file: the parse, the objects and components, the
// reference pass. Level 29 is the largest level; "desert" a 1 km map with a 65 x 65 grid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneFile.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/LevelScene.h"
#include "game/util/AssetPath.h"

namespace {

std::string ReadAsset(const std::string& relative) {
    std::ifstream in(AssetPath(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LoadLevel29(benchmark::State& state) {
    const std::string text = ReadAsset("levels/level29.json");
    for (auto _ : state) {
        engine::Engine eng;
        engine::Scene scene("Level29", 29);
        LevelLoadResult r = LevelScene::Load(scene, text, "level29.json");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadLevel29)->Unit(benchmark::kMillisecond);

void BM_LoadDesertMap(benchmark::State& state) {
    RegisterGameComponents();
    const std::string text = ReadAsset("levels/desert.json");
    for (auto _ : state) {
        engine::Engine eng;
        engine::Scene scene("Desert", 33);
        engine::SceneFileResult r = engine::SceneFile::loadFromString(text, "desert.json", scene);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadDesertMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
