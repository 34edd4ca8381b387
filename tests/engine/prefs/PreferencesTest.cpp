/*
 * Runs the preference store against real SQLite files in a temporary folder, covering persistence,
 * pending writes, lock contention, damaged files, unreadable rows and unusable locations. The
 * usual path is to write through one Preferences, let its scope end, then open the same file with
 * a second object to see what reached disk. Raw SQLite connections and byte-level helpers act
 * behind the store's back, as a competing writer or as the cause of damage. The fixture's log
 * capture counts error lines over a whole test, so the table-driven tests clear it before the step
 * they measure.
 */
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not a failure, so a caller that must tell
// missing from empty checks for existence first, as the damage test does for the -wal file.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller goes on. The parent folder must already exist.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Uses its own connection, so callers let their Preferences go out of scope first. A failed ASSERT
// here returns from this helper only; the calling test runs on with the failure recorded.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string
        // and is read back as the folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The "data" folder is not created here, so the first open() in a test also has to make
        // the missing parent.
        file = dir / "data" / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every file in the store's folder other than the live one and its companions.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            std::string name = e.path().filename().string();
            // The dot ending the prefix keeps out the live file and its -wal and -shm companions,
            // which continue with a dash. Directory order is unspecified, so callers must not rely
            // on which match comes first.
            if (name.rfind("prefs.sqlite.", 0) == 0) found.push_back(e.path());
        }
        return found;
    }

    fs::path dir;
    fs::path file;
    // Outlives every Preferences local to a test body, so lines logged by their destructors are
    // captured too.
    LogCapture log;
};

TEST_F(PreferencesTest, NeverStoredKeyReadsZeroOrTheGivenDefault) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file));
    EXPECT_EQ(prefs.getInt("Sound"), 0);
    EXPECT_EQ(prefs.getInt("Sound", 7), 7);
    EXPECT_FALSE(prefs.hasKey("Sound"));

    prefs.setInt("Sound", 0);  // stored zero is a stored key, and beats the default
    EXPECT_TRUE(prefs.hasKey("Sound"));
    EXPECT_EQ(prefs.getInt("Sound", 7), 0);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(file));
        prefs.setInt("UnlockedLevels", 4);
        prefs.setInt("Car", 2);
        prefs.setInt("Car", 3);
        prefs.setInt("min", INT_MIN);
        prefs.setInt("max", INT_MAX);
        // The explicit length of 7 keeps the embedded NUL and the three letters after it. If keys
        // were cut at the NUL anywhere on the way to disk, the hasKey("nul") check below would
        // find one.
        prefs.setInt(std::string_view("nul\0key", 7), 9);
        ASSERT_TRUE(prefs.save());
        prefs.setInt("Car", 5);  // overwrite of a saved key
        ASSERT_TRUE(prefs.save());
    }
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.path(), file);
    EXPECT_EQ(reopened.getInt("UnlockedLevels"), 4);
    EXPECT_EQ(reopened.getInt("Car"), 5);
    EXPECT_EQ(reopened.getInt("min"), INT_MIN);
    EXPECT_EQ(reopened.getInt("max"), INT_MAX);
    EXPECT_EQ(reopened.getInt(std::string_view("nul\0key", 7)), 9);
    EXPECT_FALSE(reopened.hasKey("nul"));
    EXPECT_EQ(reopened.pendingWrites(), 0u);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PreferencesTest, SaveWritesPendingKeysOnceAndOnlyWhenChanged) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file));
    EXPECT_TRUE(prefs.save());  // nothing pending: no-op

    prefs.setInt("a", 1);
    prefs.setInt("a", 2);
    prefs.setInt("b", 1);
    // Pending writes are counted by key, not by call: three setInt calls on "a", "a" and "b" leave
    // two.
    EXPECT_EQ(prefs.pendingWrites(), 2u);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(prefs.pendingWrites(), 0u);

    prefs.setInt("a", 2);  // unchanged value needs no write
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    prefs.setInt("b", 5);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
}

// Nothing calls save() here; the value can reach the file only through the destructor at the end
// of the inner scope.
TEST_F(PreferencesTest, DestroyingWithoutSavePersists) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(file));
        prefs.setInt("LevelSelect", 1);
    }
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("LevelSelect"), 1);
}

TEST_F(PreferencesTest, WritesMadeBeforeOpenReachTheFileAndWinOverIt) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(file));
        prefs.setInt("Cash", 10);
        prefs.setInt("vol", 1);
    }
    // "Cash" is set to 50 while no file is attached, and open() then merges the stored 10 and 1
    // around it. The pending 50 wins over the stored 10, "vol" is taken from the file, and just
    // one write stays pending because loaded values do not count as changes.
    Preferences prefs;
    prefs.setInt("Cash", 50);
    ASSERT_TRUE(prefs.open(file));
    EXPECT_EQ(prefs.getInt("Cash"), 50);
    EXPECT_EQ(prefs.getInt("vol"), 1);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
}

TEST_F(PreferencesTest, FailedSaveKeepsValuesPendingUntilALaterSaveSucceeds) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file));
    prefs.setInt("Car", 3);

    // Another writer holds the lock, so this save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // write and leave save() free to commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Shortens the wait for the lock to 20 ms so the expected failure comes quickly.
    prefs.setBusyTimeout(20);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
    EXPECT_EQ(prefs.getInt("Car"), 3);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    // Opened while the first store is still alive, so the value must come from the committed file
    // and not from that store's destructor.
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("Car"), 3);
}

TEST_F(PreferencesTest, SaveWaitsForAnotherWritersLock) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file));
    prefs.setInt("levelscleared", 6);

    // Another process's writer holds the lock for a moment, then lets go.
    std::promise<void> locked;
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // Without this wait save() could run before the thread has the lock, and the test would pass
    // without any contention. Once signalled, the lock stays held for about 300 ms, which save()
    // has to sit out under its default timeout.
    locked.get_future().wait();
    EXPECT_TRUE(prefs.save());
    other.join();
    EXPECT_EQ(log.errorCount(), 0);
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("levelscleared"), 6);
}

TEST_F(PreferencesTest, SaveThatFailsAllSessionRetriesAndNamesTheFileAtQuit) {
    // Declared outside the inner scope because the lock must still be held when the Preferences is
    // destroyed; that makes the destructor's last save fail as well.
    sqlite3* other = nullptr;
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(file));
        prefs.setBusyTimeout(10);
        prefs.setInt("Car", 3);
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int savePoint = 0; savePoint < 5; ++savePoint) EXPECT_FALSE(prefs.save());
        EXPECT_EQ(log.errorCount(), 1) << "one line for a run of failed saves";
        EXPECT_EQ(prefs.pendingWrites(), 1u);
        log.clear();
    }
    // The log was cleared after the five failed saves, so this one line comes from the destructor.
    // It is logged even though the run of failures had already been reported, and it must name the
    // file whose values were not written.
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines().back().text.find(file.string()), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Runs `body` in a child process without root's right to write read-only files; the child's
// exit status is the result.
int runUnprivileged(const fs::path& dir, const std::function<int()>& body) {
    // Root bypasses permission bits, so a read-only file would still be writable. The tree is
    // handed to the unprivileged id first, because the child needs to create companions in the
    // folder and only an owner may change a file's mode.
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        // The recursive iterator visits what is inside the folder but not the folder itself.
        EXPECT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    pid_t child = fork();
    if (child == 0) {
        // The group has to be dropped before the user, since after setuid the process no longer
        // has the right to change its group.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips the fixture's teardown and the test runner's exit handlers, which would
        // otherwise run a second time in the child and delete the folder the parent still uses.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 200 stands for a child that did not exit normally and 100 for failed privilege dropping, so
    // a body should return small codes that collide with neither.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(PreferencesTest, ReadOnlyFileIsOpenedAgainAtTheNextSave) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(file));
        prefs.setInt("UnlockedLevels", 8);
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int result = runUnprivileged(dir, [&] {
        Preferences prefs;
        // The result is not checked, because this test is about whether a later save() recovers.
        prefs.open(file);
        prefs.setInt("Car", 2);
        // Each check owns one bit, so the exit status tells which ones failed: 6, for instance,
        // means the second save failed and the key was still pending.
        int failures = 0;
        if (prefs.save()) failures |= 1;  // cannot write yet
        // The player mends the permissions of the store and the companions made beside it.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            // The error_code overload keeps a companion that does not exist from throwing; only
            // the files that are there get the write bit.
            std::error_code ec;
            fs::permissions(fs::path(file) += suffix, fs::perms::owner_write, fs::perm_options::add,
                            ec);
        }
        if (!prefs.save()) failures |= 2;  // the next save point writes after all
        if (prefs.pendingWrites() != 0) failures |= 4;
        return failures;
    });
    EXPECT_EQ(result, 0);
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("Car"), 2);
    EXPECT_EQ(reopened.getInt("UnlockedLevels"), 8);
}

// The damage function runs on a closed store that already holds "Car" = 2.
struct DamageCase {
    const char* name;
    // Turns the healthy store at the path into a damaged one.
    void (*damage)(const fs::path& file);
};

// The fixed seed gives the same 8192 bytes on each run. The bogus -wal file lets the test check
// that a companion is set aside along with the main file.
void writeGarbage(const fs::path& file) {
    std::mt19937 random(42);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeBytes(file, bytes);
    writeBytes(fs::path(file) += "-wal", "not a wal either");
}

void truncateDatabase(const fs::path& file) {
    // Enough rows to span many pages, then cut the file in the middle of them.
    runSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
           "INSERT INTO prefs SELECT printf('key-%06d-padding-padding', i), i FROM n");
    // The first page survives the cut, so the file still looks like a database at its start while
    // pages it refers to are gone.
    fs::resize_file(file, fs::file_size(file) / 2);
}

void damagePage(const fs::path& file) {
    runSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
           "INSERT INTO prefs SELECT printf('key-%06d-padding-padding', i), i FROM n");
    // Garbage over one page in the middle of the rows, the rest of the file intact.
    std::string bytes = readBytes(file);
    const std::size_t page = 4096;
    // Rounds the midpoint down to a page boundary so that one whole page is hit and its neighbours
    // stay intact. For a file of 100000 bytes, 50000 / 4096 gives 12, so bytes 49152 to 53247 are
    // overwritten.
    const std::size_t start = (bytes.size() / 2) / page * page;
    for (std::size_t i = start; i < start + page && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeBytes(file, bytes);
}

// The result is a sound SQLite file whose table has the right name but other columns. Dropping the
// table also removes the "Car" row, so nothing is left to salvage.
void foreignSchema(const fs::path& file) {
    runSql(file, "DROP TABLE prefs; CREATE TABLE prefs(name TEXT, amount REAL)");
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideWholeAndWhatItYieldsIsSalvaged) {
    const DamageCase cases[] = {
        {"garbage", writeGarbage},
        {"truncated", truncateDatabase},
        {"damaged page", damagePage},
        {"foreign schema", foreignSchema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder; set-aside files from the previous case would
        // otherwise show up in asideFiles().
        fs::remove_all(file.parent_path());
        {
            Preferences healthy;
            ASSERT_TRUE(healthy.open(file));
            healthy.setInt("Car", 2);
        }
        c.damage(file);
        // Taken after the damage and before open(), so the comparison below proves that the
        // set-aside copy was not altered by the salvage.
        const std::string original = readBytes(file);
        // The += changes a temporary copy, so the fixture's path stays as it was.
        const fs::path wal = fs::path(file) += "-wal";
        const std::optional<std::string> originalWal =
            fs::exists(wal) ? std::optional(readBytes(wal)) : std::nullopt;
        log.clear();

        Preferences prefs;
        // False here reports the damage, not an unusable store: the same object is expected to
        // save to the original path further down.
        EXPECT_FALSE(prefs.open(file));
        EXPECT_FALSE(prefs.hasKey("Cash"));
        // Every salvaged row is one the file held, with its value.
        std::size_t salvaged = 0;
        for (int i = 1; i <= 2000; ++i) {
            std::string key = fmt::format("key-{:06d}-padding-padding", i);
            if (!prefs.hasKey(key)) continue;
            ++salvaged;
            EXPECT_EQ(prefs.getInt(key), i) << key;
        }
        if (prefs.hasKey("Car")) {
            ++salvaged;
            EXPECT_EQ(prefs.getInt("Car"), 2);
        }
        const std::string_view name = c.name;
        // The store held 2001 rows, the 2000 numbered ones plus "Car", so the upper bound demands
        // that at least one was lost. For the truncated file no count is asserted, since how much
        // survives depends on where the cut falls; only the values found are checked.
        if (name == "damaged page") {
            EXPECT_GT(salvaged, 1000u) << "the rows on either side of the bad page";
            EXPECT_LT(salvaged, 2001u);
        } else if (name != "truncated") {
            EXPECT_EQ(salvaged, 0u);
        }

        ASSERT_EQ(log.errorCount(), 1);
        const std::string& line = log.lines().back().text;
        std::vector<fs::path> aside = asideFiles();
        ASSERT_FALSE(aside.empty());
        // A companion's name is the main file's name plus a suffix, so the shortest path is the
        // main file whatever order the folder was listed in.
        fs::path asideMain = aside.front();
        for (const auto& p : aside)
            if (p.string().size() < asideMain.string().size()) asideMain = p;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(asideMain.string()), std::string::npos) << line;
        EXPECT_NE(line.find(fmt::format("salvaged {} values", salvaged)), std::string::npos)
            << line;
        EXPECT_EQ(readBytes(asideMain), original);
        if (originalWal) {
            EXPECT_EQ(readBytes(fs::path(asideMain) += "-wal"), *originalWal);
        }

        // The fresh file at the old path is a working store that already holds the rows.
        EXPECT_EQ(prefs.path(), file);
        // Zero pending means the salvaged rows were already written to the fresh file during
        // open().
        EXPECT_EQ(prefs.pendingWrites(), 0u);
        prefs.setInt("Cash", 4);
        EXPECT_TRUE(prefs.save());
        Preferences reopened;
        EXPECT_TRUE(reopened.open(file));
        EXPECT_EQ(reopened.getInt("Cash"), 4);
        // Compared with the live store, not with fixed values, because what is salvaged differs
        // from case to case.
        EXPECT_EQ(reopened.hasKey("Car"), prefs.hasKey("Car"));
        EXPECT_EQ(reopened.getInt("key-000001-padding-padding"),
                  prefs.getInt("key-000001-padding-padding"));
    }
}

TEST_F(PreferencesTest, UnreadableRowIsSkippedAndEveryOtherRowKept) {
    struct Case {
        const char* name;
        const char* sql;  // run on a store holding twelve cleared levels
    };
    // A table made elsewhere may lack STRICT typing or the NOT NULL constraint.
    const char* loose =
        "CREATE TABLE prefs2(key TEXT PRIMARY KEY, value); INSERT INTO prefs2 SELECT * FROM "
        "prefs; DROP TABLE prefs; ALTER TABLE prefs2 RENAME TO prefs; ";
    // These strings must outlive the case table, which keeps only their c_str() pointers.
    const std::string text = std::string(loose) + "INSERT INTO prefs VALUES('Cash', 'lots')";
    const std::string null = std::string(loose) + "INSERT INTO prefs VALUES('Cash', NULL)";
    const std::string real = std::string(loose) + "INSERT INTO prefs VALUES('Cash', 2.5)";
    // The first two cases need no loosened table, since SQLite integers have 64 bits. Plain
    // narrowing of 5000000000 to 32 bits would give 705032704, a believable but wrong amount, so
    // the row has to be rejected by range.
    const Case cases[] = {
        {"beyond 32 bits", "INSERT INTO prefs VALUES('Cash', 5000000000)"},
        {"below 32 bits", "INSERT INTO prefs VALUES('Cash', -5000000000)"},
        {"text", text.c_str()},
        {"null", null.c_str()},
        {"real", real.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        {
            Preferences healthy;
            ASSERT_TRUE(healthy.open(file));
            healthy.setInt("levelscleared", 13);
            healthy.setInt("UnlockedLevels", 13);
            healthy.setInt("UnlockedCars", 5);
        }
        runSql(file, c.sql);
        log.clear();

        Preferences prefs;
        // Unlike damage to the file, one bad row leaves open() successful; it costs a single log
        // line naming the key.
        EXPECT_TRUE(prefs.open(file));
        EXPECT_EQ(prefs.getInt("levelscleared"), 13);
        EXPECT_EQ(prefs.getInt("UnlockedLevels"), 13);
        EXPECT_EQ(prefs.getInt("UnlockedCars"), 5);
        EXPECT_FALSE(prefs.hasKey("Cash"));
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find("'Cash'"), std::string::npos)
            << log.lines().back().text;
        EXPECT_TRUE(asideFiles().empty()) << "nothing is set aside for one row";

        // Saving works on, and the bad row is still there for whoever wrote it.
        prefs.setInt("Car", 3);
        EXPECT_TRUE(prefs.save());
        Preferences reopened;
        EXPECT_TRUE(reopened.open(file));
        EXPECT_EQ(reopened.getInt("Car"), 3);
        // The second open logs the same line again, which shows that saving "Car" left the bad row
        // in the file.
        EXPECT_EQ(log.count(log.lines().back().text), 2);
    }
}

TEST_F(PreferencesTest, SecondDamagedFileGetsItsOwnAsideName) {
    for (int round = 0; round < 2; ++round) {
        fs::create_directories(file.parent_path());
        // The round number makes the two contents differ, so the comparison at the end can tell
        // whether the second file overwrote the first.
        writeBytes(file, "round " + std::to_string(round) + std::string(600, 'x'));
        Preferences prefs;
        EXPECT_FALSE(prefs.open(file));
    }
    std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readBytes(aside[0]), readBytes(aside[1]));
}

TEST_F(PreferencesTest, UnusableLocationKeepsStoreInMemoryOnly) {
    struct Case {
        const char* name;
        fs::path target;
    };
    writeBytes(dir / "plain-file", "x");
    fs::create_directories(dir / "a-folder");
    // In the first case the parent folder cannot be created, in the second a folder stands where
    // the database should be. Neither counts as a damaged store, so nothing may be moved aside.
    const Case cases[] = {
        {"parent is a file", dir / "plain-file" / "prefs.sqlite"},
        {"path is a folder", dir / "a-folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Preferences prefs;
        EXPECT_FALSE(prefs.open(c.target));
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(prefs.path().empty());

        prefs.setInt("Sound", 1);
        EXPECT_EQ(prefs.getInt("Sound"), 1);
        EXPECT_FALSE(prefs.save());
        EXPECT_EQ(prefs.pendingWrites(), 1u);
        // Still one line, the one from open(): a failing save() adds none when there is no file
        // behind the store.
        EXPECT_EQ(log.errorCount(), 1);
    }
    // Nothing was moved or replaced.
    EXPECT_EQ(readBytes(dir / "plain-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
}

TEST(PreferencesDefaultPath, FollowsOverrideThenDataHomeThenHome) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The values are copied into strings because a pointer from getenv may become invalid once
    // setenv changes the variable.
    std::vector<Saved> saved;
    for (const char* name : {"DM_PREFS_PATH", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }

    setenv("HOME", "/home/player", 1);
    unsetenv("DM_PREFS_PATH");
    unsetenv("XDG_DATA_HOME");
    // The expectations run from lowest priority to highest, each step adding a variable that
    // should beat those before it; a relative XDG_DATA_HOME is passed over in favour of HOME. They
    // are EXPECTs, so a mismatch still reaches the loop that restores the environment.
    EXPECT_EQ(Preferences::defaultPath(), "/home/player/.local/share/drive-missions/prefs.sqlite");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/home/player/.local/share/drive-missions/prefs.sqlite");
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/data/drive-missions/prefs.sqlite");
    setenv("DM_PREFS_PATH", "/tmp/custom.sqlite", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/tmp/custom.sqlite");

    for (const auto& s : saved) {
        // A variable that was unset is removed again, not set to an empty string.
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

}  // namespace
}  // namespace engine
