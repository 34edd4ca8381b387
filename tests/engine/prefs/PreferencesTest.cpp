#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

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
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "data" / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every file in the store's folder other than the live one and its companions.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.sqlite.", 0) == 0) found.push_back(e.path());
        }
        return found;
    }

    fs::path dir;
    fs::path file;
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
    EXPECT_EQ(prefs.pendingWrites(), 2u);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(prefs.pendingWrites(), 0u);

    prefs.setInt("a", 2);  // unchanged value needs no write
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    prefs.setInt("b", 5);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
}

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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
    EXPECT_EQ(prefs.getInt("Car"), 3);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("Car"), 3);
}

struct DamageCase {
    const char* name;
    // Turns the healthy store at the path into a damaged one.
    void (*damage)(const fs::path& file);
};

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
    fs::resize_file(file, fs::file_size(file) / 2);
}

void foreignSchema(const fs::path& file) {
    runSql(file, "DROP TABLE prefs; CREATE TABLE prefs(name TEXT, amount REAL)");
}

void valueOutOfRange(const fs::path& file) {
    runSql(file, "INSERT INTO prefs VALUES('Cash', 5000000000)");
}

void textValue(const fs::path& file) {
    runSql(file,
           "DROP TABLE prefs; CREATE TABLE prefs(key TEXT PRIMARY KEY, value); "
           "INSERT INTO prefs VALUES('Cash', 'lots')");
}

TEST_F(PreferencesTest, UnreadableFileIsSetAsideWholeAndStoreStartsEmpty) {
    const DamageCase cases[] = {
        {"garbage", writeGarbage},         {"truncated", truncateDatabase},
        {"foreign schema", foreignSchema}, {"value beyond 32 bits", valueOutOfRange},
        {"text value", textValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        {
            Preferences healthy;
            ASSERT_TRUE(healthy.open(file));
            healthy.setInt("Car", 2);
        }
        c.damage(file);
        const std::string original = readBytes(file);
        const fs::path wal = fs::path(file) += "-wal";
        const std::optional<std::string> originalWal =
            fs::exists(wal) ? std::optional(readBytes(wal)) : std::nullopt;
        log.clear();

        Preferences prefs;
        EXPECT_FALSE(prefs.open(file));
        EXPECT_FALSE(prefs.hasKey("Car"));
        EXPECT_FALSE(prefs.hasKey("Cash"));

        ASSERT_EQ(log.errorCount(), 1);
        const std::string& line = log.lines().back().text;
        std::vector<fs::path> aside = asideFiles();
        ASSERT_FALSE(aside.empty());
        fs::path asideMain = aside.front();
        for (const auto& p : aside)
            if (p.string().size() < asideMain.string().size()) asideMain = p;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(asideMain.string()), std::string::npos) << line;
        EXPECT_EQ(readBytes(asideMain), original);
        if (originalWal) {
            EXPECT_EQ(readBytes(fs::path(asideMain) += "-wal"), *originalWal);
        }

        // The fresh file at the old path is a working store.
        EXPECT_EQ(prefs.path(), file);
        prefs.setInt("Car", 4);
        EXPECT_TRUE(prefs.save());
        Preferences reopened;
        EXPECT_TRUE(reopened.open(file));
        EXPECT_EQ(reopened.getInt("Car"), 4);
    }
}

TEST_F(PreferencesTest, SecondDamagedFileGetsItsOwnAsideName) {
    for (int round = 0; round < 2; ++round) {
        fs::create_directories(file.parent_path());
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
    std::vector<Saved> saved;
    for (const char* name : {"DM_PREFS_PATH", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }

    setenv("HOME", "/home/player", 1);
    unsetenv("DM_PREFS_PATH");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Preferences::defaultPath(), "/home/player/.local/share/drive-missions/prefs.sqlite");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/home/player/.local/share/drive-missions/prefs.sqlite");
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/data/drive-missions/prefs.sqlite");
    setenv("DM_PREFS_PATH", "/tmp/custom.sqlite", 1);
    EXPECT_EQ(Preferences::defaultPath(), "/tmp/custom.sqlite");

    for (const auto& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

}  // namespace
}  // namespace engine
