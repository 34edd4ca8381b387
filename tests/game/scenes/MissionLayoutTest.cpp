#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/scenes/UiLayout.h"

// The shipped layout against the shipped scenes of the mission and simple builds: every entry
// finds its element, and every element a player can be shown has an entry that places it.
namespace {

struct Section {
    std::string name;
    std::string below;  // the element the section's paths start from, below the canvas
};

struct Placed {
    std::set<std::string> paths;     // placed by an entry, from the canvas
    std::set<std::string> grids;     // whose children a grid places
    std::set<std::string> labelled;  // whose "Label" child an entry made
};

Placed ReadSections(const std::vector<Section>& sections) {
    std::ifstream in(UiLayout::DefaultPath());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    Placed placed;
    for (const Section& s : sections) {
        EXPECT_TRUE(doc.contains(s.name)) << s.name;
        if (!doc.contains(s.name)) continue;
        for (const auto& entry : doc[s.name]) {
            const std::string path =
                (s.below.empty() ? "" : s.below + "/") + entry.value("path", std::string());
            placed.paths.insert(path);
            if (entry.contains("grid")) placed.grids.insert(path);
            if (entry.contains("label")) placed.labelled.insert(path);
        }
    }
    return placed;
}

bool Drawn(const engine::SceneObject* o) {
    return o->getComponent<engine::UiRect>() &&
           (o->getComponent<engine::Image>() || o->getComponent<engine::Text>() ||
            o->getComponent<engine::Button>());
}

// Inactive elements too: a lock, a panel or a sound switch shows later.
void Unplaced(const engine::SceneObject* o, const std::string& path, const std::string& parent,
              const Placed& placed, std::vector<std::string>& out) {
    const bool byEntry = placed.paths.count(path) || placed.grids.count(parent) ||
                         (o->name() == "Label" && placed.labelled.count(parent));
    if (Drawn(o) && !byEntry) out.push_back(path);
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        const engine::SceneObject* child = o->child(i);
        Unplaced(child, path.empty() ? child->name() : path + "/" + child->name(), path, placed,
                 out);
    }
}

struct Case {
    const char* build;
    const char* scene;
    std::vector<Section> sections;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.build << " " << c.scene;
}

class ShippedMissionLayout : public ::testing::TestWithParam<Case> {};

TEST_P(ShippedMissionLayout, EveryEntryFindsItsElementAndEveryDrawnElementHasAnEntry) {
    const Case& c = GetParam();
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.scenes().setBuild(std::string(c.build) == "simple" ? SimpleBuild() : MissionBuild());
    eng.preferences().setInt("Car", 1);
    eng.scenes().openNow(c.scene);
    eng.runFrames(2);
    ASSERT_EQ(eng.scenes().activeScene().name(), c.scene);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("UI layout"), std::string::npos) << line.text;

    const engine::SceneObject* canvas = eng.findObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> missing;
    const Placed placed = ReadSections(c.sections);
    for (std::size_t i = 0; i < canvas->childCount(); ++i)
        Unplaced(canvas->child(i), canvas->child(i)->name(), "", placed, missing);
    for (const std::string& path : missing)
        ADD_FAILURE() << c.scene << ": " << path << " is drawn but no layout entry places it";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShippedMissionLayout,
    ::testing::Values(
        Case{"missions", "Splash", {{"Splash", ""}}},
        Case{"missions", "MainMenu", {{"MissionMenu", ""}}},
        Case{"missions", "Level1", {{"Mission", ""}, {"MissionNext", ""}}},
        // Mission 7 rides a jet ski: its joystick and throttle buttons.
        Case{"missions",
             "Level8",
             {{"Mission", ""}, {"MissionNext", ""}, {"MissionWater", "InPlayPanel"}}},
        // The last mission has no next one to go on to.
        Case{"missions", "Level29", {{"Mission", ""}}},
        Case{"missions", "LoadScreen", {{"LoadScreen", ""}, {"MissionLoadScreen", ""}}},
        Case{"missions", "LoadScreenPressToContinue", {{"PressToContinue", ""}}},
        Case{"missions", "BigScene", {{"BigScene", ""}}},
        Case{"simple", "MainMenu", {{"SimpleMenu", ""}}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        return std::string(param.param.build) + "_" + param.param.scene;
    });

}  // namespace
