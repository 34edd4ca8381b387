/*
 * Checks how ad settings are read from JSON: the shipped file must fill its twelve identifiers
 * without an error, an unusable file must give empty identifiers and one log line, and a partly
 * usable one must keep what it can. Bad input goes to a temporary file, is loaded back, and is
 * judged by the returned fields and the captured log.
 */
#include "game/ads/AdUnitSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"

namespace {

class AdUnitSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }

    AdUnitSettings loadText(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // load opens the same path.
        std::ofstream(path) << text;
        return AdUnitSettings::load(path);
    }

    // The process id keeps test processes running side by side from overwriting or removing one
    // another's file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("ad_settings_" + std::to_string(::getpid()) + ".json"))
                           .string();
};

TEST_F(AdUnitSettingsTest, ReadsEveryIdentifierOfTheShippedFile) {
    engine::LogCapture log;
    AdUnitSettings s = AdUnitSettings::load(AdUnitSettings::defaultPath());
    EXPECT_EQ(log.errorCount(), 0);
    for (const std::string* id :
         {&s.androidEcpmAdId, &s.androidAdUnitIdBanner, &s.androidRewarded, &s.androidAppOpen,
          &s.androidNativeId, &s.androidRewardedInterstitial, &s.iOSEcpmAdId, &s.iOSAdUnitIdBanner,
          &s.iOSAdRewarded, &s.iOSAppOpen, &s.iosNativeId, &s.iOSRewardedInterstitial}) {
        EXPECT_FALSE(id->empty());
    }
}

TEST_F(AdUnitSettingsTest, BadFilesLogOneErrorAndLeaveIdentifiersEmpty) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
    };
    for (const Case& c :
         {Case{"missing", nullptr}, Case{"not json", "{\"ads\": "},
          Case{"no ads section", R"({"store": {}})"},
          Case{"ads not an object", R"({"ads": [1, 2]})"}, Case{"array root", "[]"}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        std::filesystem::remove(path);
        AdUnitSettings s = c.text ? loadText(c.text) : AdUnitSettings::load(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(s.androidEcpmAdId.empty());
        EXPECT_TRUE(s.androidNativeId.empty());
    }
}

TEST_F(AdUnitSettingsTest, MissingOrNonTextKeyIsEmptyAndTheRestIsKept) {
    engine::LogCapture log;
    AdUnitSettings s = loadText(R"({"ads": {"androidEcpmAdId": "inter", "androidAppOpen": 5}})");
    EXPECT_EQ(s.androidEcpmAdId, "inter");
    EXPECT_TRUE(s.androidAppOpen.empty());
    // One error stands for the whole load, although ten of the twelve identifiers are absent and
    // one is a number.
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
