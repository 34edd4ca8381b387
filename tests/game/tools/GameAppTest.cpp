/*
 * Starts the real game as a child process on a store whose lock this test already holds, and
 * checks that it gives up with status 1 and a message naming the store.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/StoreLock.h"

namespace {

namespace fs = std::filesystem;

#ifdef DM_GAME_APP
TEST(GameAppTest, SecondGameOnTheSameStoreExitsAtOnceWithAMessage) {
    std::string pattern = (fs::temp_directory_path() / "game-app-XXXXXX").string();
    // mkdtemp writes the final name over the Xs inside pattern itself, so the path is taken from
    // it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path store = dir / "prefs.sqlite";
    const fs::path errors = dir / "stderr.txt";

    // The running game holds the store.
    engine::StoreLock running;
    std::string why;
    ASSERT_EQ(running.acquire(store, why), engine::StoreLock::Result::Held) << why;

    const std::string command = "DM_PREFS_PATH='" + store.string() +
                                "' '" DM_GAME_APP "' --level 1 >/dev/null 2>'" + errors.string() +
                                "'";
    const int status = std::system(command.c_str());
    // The exit status has a meaning only if the process ended by itself and not by a signal, so
    // this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(errors);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Another game is already running"), std::string::npos) << text;
    EXPECT_NE(text.find(store.string()), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(store)) << "the second game never opened the store";
    fs::remove_all(dir);
}
#endif

}  // namespace
