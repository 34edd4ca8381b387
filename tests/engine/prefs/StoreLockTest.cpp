/*
 * Checks that one store has one lock holder at a time, and that a store in use is reported
 * differently from a lock file that cannot be created. Both tests work in a temporary folder and
 * read the explanation that acquire() leaves in a shared string.
 */
#include "engine/prefs/StoreLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class StoreLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "store-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        store = dir / "data" / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path store;
    std::string why;
};

TEST_F(StoreLockTest, SecondHolderOfOneStoreIsRefusedUntilTheFirstLetsGo) {
    StoreLock first;
    ASSERT_EQ(first.acquire(store, why), StoreLock::Result::Held) << why;
    EXPECT_TRUE(fs::exists(StoreLock::lockPathFor(store)));

    // Two opens in one process conflict as two processes would.
    StoreLock second;
    // A refused lock object stays usable: the same one succeeds below once the first holder
    // releases.
    EXPECT_EQ(second.acquire(store, why), StoreLock::Result::Busy);
    EXPECT_FALSE(second.held());
    EXPECT_NE(why.find(StoreLock::lockPathFor(store).string()), std::string::npos) << why;

    StoreLock other;
    EXPECT_EQ(other.acquire(dir / "other.sqlite", why), StoreLock::Result::Held)
        << "another store is free";

    first.release();
    EXPECT_EQ(second.acquire(store, why), StoreLock::Result::Held) << why;
}

TEST_F(StoreLockTest, LockFileThatCannotBeMadeIsUnavailableNotBusy) {
    // A plain file stands where the parent folder should be, so creating the lock file fails
    // although nobody holds it.
    std::ofstream(dir / "plain-file") << "x";
    StoreLock lock;
    EXPECT_EQ(lock.acquire(dir / "plain-file" / "prefs.sqlite", why),
              StoreLock::Result::Unavailable);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace engine
