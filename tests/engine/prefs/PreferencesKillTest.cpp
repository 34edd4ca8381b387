// A child process saves through the real store and is killed at random instants; after each
// kill the store must open intact and hold at least every value the child reported saved.
//
// DM_PREFS_KILLS sets the number of kills (default 30); the instants come from a fixed seed,
// so a run repeats its schedule.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBatchKeys[] = {"levelscleared", "UnlockedLevels", "UnlockedCars", "Car"};

int killCount() {
    const char* text = std::getenv("DM_PREFS_KILLS");
    if (!text || !*text) return 30;
    int n = std::atoi(text);
    return n > 0 ? n : 30;
}

// Child: raise every key of the batch to the next value, save, and report the value once the
// save has returned. Ends only by the kill (or after a bound, should it never come).
[[noreturn]] void saveUntilKilled(const fs::path& file, int reportFd) {
    Preferences prefs;
    prefs.open(file);
    int value = prefs.getInt("levelscleared");
    for (int i = 0; i < 1000000; ++i) {
        ++value;
        for (const char* key : kBatchKeys) prefs.setInt(key, value);
        // Rows come and go in the middle of the table too, so pages split.
        prefs.setInt("slot-" + std::to_string(value % 97), value);
        if (prefs.save() && write(reportFd, &value, sizeof value) != sizeof value) break;
    }
    _exit(0);
}

TEST(PreferencesKillTest, StoreOpensIntactAfterEveryKillWithNoReportedSaveLost) {
    std::string pattern = (fs::temp_directory_path() / "prefs-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "prefs.sqlite";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    const int kills = killCount();
    int reported = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveUntilKilled(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        int value = 0;
        while (read(pipeFds[0], &value, sizeof value) == sizeof value)
            reported = std::max(reported, value);
        close(pipeFds[0]);

        LogCapture log;
        Preferences prefs;
        EXPECT_TRUE(prefs.open(file)) << "the store opens as it is, nothing set aside";
        EXPECT_EQ(log.errorCount(), 0);
        const int stored = prefs.getInt("levelscleared");
        EXPECT_GE(stored, reported) << "a value reported saved was lost";
        // One save is one transaction: the batch is never half written.
        for (const char* key : kBatchKeys) EXPECT_EQ(prefs.getInt(key), stored) << key;
        if (stored > 0) {
            EXPECT_EQ(prefs.getInt("slot-" + std::to_string(stored % 97)), stored);
        }
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(reported, 0) << "the child saved at least once";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
