/*
 * Runs the game binary named by DM_GAME_APP in a child process with its missions build, then
 * checks the exit status, the scene order in its output and which store it wrote; without that
 * macro there is no test here.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef DM_GAME_APP
TEST(MissionAppTest, TheMissionBuildShowsTheSplashThenTheMenuOnItsOwnStore) {
    // mkdtemp rewrites the X's in place, so the buffer must be mutable and afterwards holds the
    // real directory name.
    std::string pattern = (fs::temp_directory_path() / "mission-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path garageStore = dir / "prefs.sqlite";
    const fs::path out = dir / "stdout.txt";
    const std::string command = "DM_PREFS_PATH='" + garageStore.string() +
                                "' '" DM_GAME_APP "' --build missions --headless >'" +
                                out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS is defined only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto splash = text.find("Scene Splash");
    const auto menu = text.find("Scene MainMenu");
    ASSERT_NE(splash, std::string::npos) << text;
    ASSERT_NE(menu, std::string::npos) << text;
    EXPECT_LT(splash, menu);
    EXPECT_TRUE(fs::exists(dir / "missions-prefs.sqlite"));
    EXPECT_FALSE(fs::exists(garageStore)) << "the garage family's store is left alone";
    fs::remove_all(dir);
}
#endif

}  // namespace
