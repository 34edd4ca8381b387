/*
 * Rewrites real files in a scratch folder and checks that SceneFile notices the change, both when
 * loading into a scene and when handing out the parsed document. Each test writes, reads, writes
 * again to the same path and reads again, so the order of the steps is what is being tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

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
    // The stream is a temporary, so it is closed and flushed at the end of the statement, before
    // the next load reads the file.
    auto write = [&](const char* text) { std::ofstream(path, std::ios::binary) << text; };
    Engine eng;
    write(R"({"objects":[{"name":"A"}]})");
    SceneFile::load(path, eng.scenes().activeScene());
    SceneFile::load(path, eng.scenes().activeScene());
    write(R"({"objects":[{"name":"B"},{"name":"C"}]})");
    SceneFile::load(path, eng.scenes().activeScene());
    std::vector<std::string> names;
    for (const auto& r : eng.scenes().activeScene().roots()) names.push_back(r->name());
    // Loading adds to the scene and replaces nothing: two loads of the first text give A twice,
    // and the edited text then adds B and C.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A", "B", "C"}));
}

TEST(SceneFileCache, ADocumentIsSharedWhileItsFileIsUnchanged) {
    testsupport::ScratchFolder scratch{"scene-file-document"};
    const std::string path = (scratch.path / "level.json").string();
    auto write = [&](const char* text) { std::ofstream(path, std::ios::binary) << text; };
    write(R"({"objects":[]})");
    // Starts as true so that the check below proves the call cleared it.
    bool unreadable = true;
    auto first = SceneFile::document(path, &unreadable);
    ASSERT_TRUE(first);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(SceneFile::document(path), first);  // parsed once
    write(R"({"objects":[], "level":{}})");
    auto edited = SceneFile::document(path);
    ASSERT_TRUE(edited);
    EXPECT_NE(edited, first);
    EXPECT_TRUE(edited->contains("level"));
    // Text that isn't JSON gives no document but leaves the flag false, as the file itself could
    // be read. Only the missing file below sets it.
    write("{ not json");
    EXPECT_FALSE(SceneFile::document(path, &unreadable));
    EXPECT_FALSE(unreadable);
    EXPECT_FALSE(SceneFile::document((scratch.path / "missing.json").string(), &unreadable));
    EXPECT_TRUE(unreadable);
}

}  // namespace
