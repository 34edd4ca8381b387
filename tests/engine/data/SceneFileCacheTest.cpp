#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/SceneFile.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

TEST(SceneFileCache, AnEditedFileIsReadAgainAndAnUnchangedOneGivesTheSameScene) {
    testsupport::ScratchFolder scratch{
        "scene-file-cache"};  // its own folder: tests run in parallel
    const auto& dir = scratch.path;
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
}

}  // namespace
