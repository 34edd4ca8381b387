#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/SceneFile.h"

using namespace engine;

namespace {

TEST(SceneFileCache, AnEditedFileIsReadAgainAndAnUnchangedOneGivesTheSameScene) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "scene_file_cache";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "map.json").string();
    auto write = [&](const char* text) { std::ofstream(path, std::ios::binary) << text; };
    Engine eng;
    write(R"({"objects":[{"name":"A"}]})");
    SceneFile::load(path, eng.scenes().activeScene());
    SceneFile::load(path, eng.scenes().activeScene());
    write(R"({"objects":[{"name":"B"},{"name":"C"}]})");
    SceneFile::load(path, eng.scenes().activeScene());
    std::vector<std::string> names;
    for (const auto& r : eng.scenes().activeScene().roots()) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A", "B", "C"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
