/*
 * Opens scenes of the mission build in an in-process engine and checks how missions start,
 * progress, clear and pay. The tests mostly set the player's position straight onto gates and
 * zones instead of driving, step the engine by frames or seconds, then read scene objects,
 * preferences, the log and the static flags of GamePlayControl and JoyStick. Those statics outlive
 * each test's engine, so the fixture resets them before the build is set. Missions count from 0
 * but scene names from 1, so mission 2 is Level3.
 */
#include "game/scenes/MissionBuild.h"

#include <gtest/gtest.h>

#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/actors/JetSki.h"
#include "game/actors/JoyStick.h"
#include "game/frontend/GameManager.h"
#include "game/frontend/Menu1.h"
#include "game/frontend/MenuManger.h"
#include "game/frontend/gamplaymanager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/TypeWriter.h"
#include "game/scenes/MissionData.h"
#include "game/scenes/MissionScene.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"
#include "platform/character/WeaponVisibility.h"

namespace {

class MissionBuildTest : public ::testing::Test {
protected:
    MissionBuildTest() {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        GamePlayControl::animPlaying = false;
        JoyStick::inputVector = {0.f, 0.f};
        eng.scenes().setBuild(MissionBuild());
    }
    // The two frames let the new scene's components run, so checks see a started scene and not
    // merely a loaded one.
    void Open(const std::string& scene) {
        eng.scenes().openNow(scene);
        eng.runFrames(2);
    }
    // Null when the scene has no PlayerControl; Park uses the result unchecked, so the car must
    // have spawned first.
    engine::SceneObject* Player() {
        auto* spawn = eng.findFirst<PlayerControl>();
        return spawn ? spawn->spawnedCar() : nullptr;
    }
    /// Parks the player inside a zone until it has filled.
    void Park(const engine::Vec3& at) {
        Player()->setPosition(at + engine::Vec3(0.f, 0.5f, 0.f));
        eng.runSeconds(2.5);
    }
    /// World position of an object of the active scene by path, inactive ones included.
    engine::Vec3 At(const std::string& path) {
        // SceneFile::find also reaches inactive objects, which findObject passes over. A miss is
        // recorded as a failure and yields the origin, so the test carries on.
        engine::SceneObject* o = engine::SceneFile::find(eng.scenes().activeScene(), path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->position() : engine::Vec3(0.f);
    }
    engine::SceneObject* Find(const std::string& path) {
        // Splits at the first slash: "Canvas/InPlayPanel/Objective" looks up the root "Canvas",
        // then "InPlayPanel/Objective" below it. Without a slash, npos makes substr return the
        // whole path and the root itself is the result.
        auto slash = path.find('/');
        engine::SceneObject* root = eng.findObject(path.substr(0, slash));
        return root && slash != std::string::npos ? root->find(path.substr(slash + 1)) : root;
    }

    // Declared before the engine, so it is built first and destroyed last and is there for
    // messages from the engine's start-up and teardown.
    engine::LogCapture log;
    engine::Engine eng;
};

}  // namespace

TEST_F(MissionBuildTest, BuildOrderOfTheMissionFamily) {
    const auto build = MissionBuild();
    ASSERT_EQ(build.size(), 34u);
    EXPECT_EQ(build[0].name, "Splash");
    EXPECT_EQ(build[1].name, "MainMenu");
    // Two front scenes come first, so mission m sits at index m + 2: mission 28 is build[30],
    // "Level29". With the three scenes after it that makes 34.
    for (int m = 0; m < 29; ++m) EXPECT_EQ(build[m + 2].name, "Level" + std::to_string(m + 1));
    EXPECT_EQ(build[31].name, "LoadScreen");
    EXPECT_EQ(build[32].name, "LoadScreenPressToContinue");
    EXPECT_EQ(build[33].name, "BigScene");
}

TEST_F(MissionBuildTest, EveryMissionSceneHoldsItsControllersAndBriefing) {
    for (int m = 0; m < 29; ++m) {
        const std::string name = "Level" + std::to_string(m + 1);
        Open(name);
        SCOPED_TRACE(name);
        EXPECT_NE(eng.findFirst<GamePlayControl>(), nullptr);
        EXPECT_NE(eng.findFirst<gamplaymanager>(), nullptr);
        EXPECT_NE(eng.findFirst<GameManager>(), nullptr);
        EXPECT_NE(eng.findFirst<TypeWriter>(), nullptr);
        EXPECT_NE(Find("Canvas/InPlayPanel/Objective"), nullptr);
        EXPECT_EQ(Find("Canvas/LevelClearPanel/NextButton") != nullptr, m != 28);
        // Missions 7 and 8 are the water ones; both use the JetSki component, and isBoat tells the
        // second from the first.
        const bool water = m == 7 || m == 8;
        EXPECT_EQ(Find("Canvas/InPlayPanel/JoyStick") != nullptr, water);
        JetSki* craft = eng.findFirst<JetSki>();
        EXPECT_EQ(craft != nullptr, water);
        if (craft) {
            EXPECT_EQ(craft->isBoat, m == 8);
        }
        ASSERT_NE(Player(), nullptr);
    }
    // The log is not cleared between scenes, so this covers the loading of all 29.
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(MissionBuildTest, GateMissionClearsAtTheFinishAfterTheGatesInOrder) {
    // With 3 stored, clearing mission 2 still counts as progress: the value goes to 4 and the
    // reward is paid. Compare AReplayedClearPaysNothing, where 5 is stored and mission 0 is
    // cleared.
    eng.preferences().setInt(PrefKeys::levelscleared, 3);
    Open("Level3");  // mission 2: gates, then the finish zone
    engine::SceneObject* gates = eng.findObject("Gates");
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(eng.findObject("FinishZone"), nullptr);  // inactive until the last gate
    for (std::size_t i = 0; i < gates->childCount(); ++i) {
        Player()->setPosition(gates->child(i)->position() + engine::Vec3(0.f, 0.5f, 0.f));
        eng.runFrames(5);
    }
    // At would find the zone even while inactive, so this check is what proves that the gates
    // switched it on.
    ASSERT_NE(eng.findObject("FinishZone"), nullptr);
    Park(At("FinishZone"));
    EXPECT_TRUE(GamePlayControl::levelClear);
    EXPECT_TRUE(log.contains("LevelClear"));
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), 4);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Cash), 300);
}

TEST_F(MissionBuildTest, RescueOpeningHidesTheGuardsWeaponThenThePickupLeadsToTheDropOff) {
    Open("Level5");  // mission 4: rescue with an opening
    auto* control = eng.findFirst<GamePlayControl>();
    ASSERT_TRUE(control->animatedMission);
    auto* weapon = eng.findFirst<platform::WeaponVisibility>();
    ASSERT_NE(weapon, nullptr);
    // The clip's event is logged within Open's two frames, but the weapon is still drawn after 1 s
    // and hidden by 2 s, so the hiding must come with a delay.
    EXPECT_TRUE(log.contains("hide"));
    const float time = control->levelTime;
    eng.runSeconds(1.0);
    EXPECT_EQ(control->levelTime, time) << "the opening holds the countdown";
    EXPECT_TRUE(weapon->getComponent<engine::MeshRenderer>()->enabled());
    eng.runSeconds(1.0);
    EXPECT_FALSE(weapon->enabled());
    EXPECT_FALSE(weapon->getComponent<engine::MeshRenderer>()->enabled());
    eng.runSeconds(1.5);
    EXPECT_FALSE(GamePlayControl::animPlaying);
    EXPECT_NE(eng.findObject("Main Camera"), nullptr);
    EXPECT_EQ(eng.findObject("OpeningCamera"), nullptr);
    const float running = control->levelTime;
    eng.runSeconds(1.0);
    EXPECT_LT(control->levelTime, running) << "the countdown runs once the opening ends";

    // Two waits are needed: Park fills the pickup zone, then the blackout has to pass before the
    // passenger and the drop-off zone can be found. The pickup is an intermediate zone, so it must
    // not set levelClear.
    Park(At("PickupZone"));
    eng.runSeconds(2.5);  // the blackout
    EXPECT_NE(eng.findObject("RescuedPassenger"), nullptr);
    EXPECT_FALSE(GamePlayControl::levelClear);
    ASSERT_NE(eng.findObject("DropOffZone"), nullptr);
    Park(At("DropOffZone"));
    EXPECT_TRUE(GamePlayControl::levelClear);
}

TEST_F(MissionBuildTest, ValetOpeningSwapsTheCarsAndTheBayClears) {
    Open("Level7");  // mission 6: valet parking
    EXPECT_NE(eng.findObject("ValetCar"), nullptr);
    // Long enough for the opening to finish; the valet and his car must then no longer be found,
    // with the owner's car in their place.
    eng.runSeconds(3.2);
    EXPECT_EQ(eng.findObject("ValetCar"), nullptr);
    EXPECT_EQ(eng.findObject("Valet"), nullptr);
    EXPECT_NE(eng.findObject("OwnerCar"), nullptr);
    Park(At("ParkingBay"));
    EXPECT_TRUE(GamePlayControl::levelClear);
}

TEST_F(MissionBuildTest, TheLastMissionsNextWouldLeaveTheMissionsSoItIsNotOffered) {
    Open("Level29");
    EXPECT_EQ(Find("Canvas/LevelClearPanel/NextButton"), nullptr);
    // Finding the replay button shows that the panel path is right, so the null above really means
    // there is no next button.
    EXPECT_NE(Find("Canvas/LevelClearPanel/ReplayButton"), nullptr);
}

TEST_F(MissionBuildTest, TheChosenModelIsDrivenOnlyWhenOwned) {
    // Model 1 is the Sedan: unowned it falls back to the Hatchback, owned it is driven. Selection
    // 9 also falls back, even though the Sedan is owned.
    for (auto [shown, owned, spawned] : {std::tuple{1, 0, "Hatchback"}, std::tuple{1, 1, "Sedan"},
                                         std::tuple{9, 1, "Hatchback"}}) {
        eng.preferences().setInt(PrefKeys::GunSelected, shown);
        eng.preferences().setInt("Sedan", owned);
        // The preferences must be set before this, because the car is spawned as the scene starts.
        Open("Level1");
        EXPECT_EQ(Player()->name(), spawned) << shown << " " << owned;
    }
}

TEST_F(MissionBuildTest, AReplayedClearPaysNothing) {
    eng.preferences().setInt(PrefKeys::levelscleared, 5);
    eng.preferences().setInt(PrefKeys::Cash, 40);
    Open("Level1");
    engine::SceneObject* chain = eng.findObject("PlayerControl");
    // Positions are copied first because a destination disappears once reached, which would shift
    // the child indices during the drive.
    std::vector<engine::Vec3> points;
    for (std::size_t i = 0; i < chain->childCount(); ++i)
        points.push_back(chain->child(i)->position());
    for (const engine::Vec3& d : points) {
        Player()->setPosition(d + engine::Vec3(0.f, 0.5f, 0.f));
        eng.runFrames(10);
    }
    eng.runSeconds(0.5);
    EXPECT_TRUE(GamePlayControl::levelClear);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), 5);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Cash), 40);
}

TEST_F(MissionBuildTest, TheJetSkiTakesTheThrottleButtonsAndTheJoystick) {
    Open("Level8");       // mission 7: the jet ski
    eng.runSeconds(0.5);  // the in-play panel opens
    JetSki* craft = eng.findFirst<JetSki>();
    ASSERT_NE(craft, nullptr);
    ASSERT_TRUE(Find("Canvas/InPlayPanel/ForwardButton")->getComponent<engine::Button>()->click());
    eng.runSeconds(2.0);
    EXPECT_GT(craft->CurrentSpeed(), 0.8f);
    // Without steering the craft stays at x = 0, so the sideways travel checked below can only
    // come from the stick.
    EXPECT_NEAR(craft->object()->position().x, 0.f, 0.01f);
    auto* stick = Find("Canvas/InPlayPanel/JoyStick")->getComponent<JoyStick>();
    engine::PointerEvent press;
    // The stick spans 40 to 260 on both axes, so its centre is (150, 150) and its half side 110. A
    // press at (260, 150) is 110 / 110 = 1 to the right and 0 upwards.
    press.position = {40.f + 220.f, 40.f + 110.f};  // the right edge, half way up
    stick->onPointerDown(press);
    EXPECT_FLOAT_EQ(JoyStick::inputVector.x, 1.f);
    eng.runSeconds(1.0);
    EXPECT_GT(craft->object()->position().x, 1.f) << "steered to the right";
    stick->onPointerUp(press);
    EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f));
    ASSERT_TRUE(Find("Canvas/InPlayPanel/StopButton")->getComponent<engine::Button>()->click());
    EXPECT_FALSE(craft->Forward());
}

TEST_F(MissionBuildTest, TheJoystickTakesPressesThroughThePointerPath) {
    Open("Level8");
    eng.runSeconds(0.5);
    // The stick sits at (40, 40) with a side of 220 pixels.
    eng.pointer().down(0, {150.f, 150.f});
    EXPECT_NEAR(glm::length(JoyStick::inputVector), 0.f, 1e-4f);
    eng.pointer().move(0, {260.f, 150.f});
    EXPECT_NEAR(JoyStick::inputVector.x, 1.f, 1e-4f);
    // The offset is (450, 450), about 4.1 half sides on each axis. Limiting each axis alone would
    // give (1, 1) with length 1.41, so the vector's length has to be limited.
    eng.pointer().move(0, {600.f, 600.f});  // dragged far off: still length 1
    EXPECT_NEAR(glm::length(JoyStick::inputVector), 1.f, 1e-4f);
    // The release lands far outside the stick yet must still reach it, since the press began
    // there.
    eng.pointer().up(0, {600.f, 600.f});
    EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f));
}

TEST_F(MissionBuildTest, EscapeOpensThePausePanelOnlyWhileTheRunIsOn) {
    Open("Level2");
    eng.runSeconds(0.5);
    auto* pause = Find("Canvas/PausePanel")->getComponent<Menu1>();
    auto* play = Find("Canvas/InPlayPanel")->getComponent<Menu1>();
    eng.input().pressKey(engine::key::Escape);
    eng.runFrames(3);
    EXPECT_TRUE(pause->isOpen());
    EXPECT_FALSE(play->isOpen());
    EXPECT_TRUE(Find("Canvas/PausePanel/ResumeButton")->getComponent<engine::Button>()->click());
    eng.runSeconds(0.5);
    EXPECT_FALSE(pause->isOpen());

    // Sets the flag by hand instead of playing to the end. Escape must now leave the pause panel
    // shut, and the click on the next button shows that the clear panel has taken over.
    GamePlayControl::levelClear = true;
    eng.runSeconds(0.3);
    eng.input().pressKey(engine::key::Escape);
    eng.runFrames(3);
    EXPECT_FALSE(pause->isOpen());
    EXPECT_TRUE(Find("Canvas/LevelClearPanel/NextButton")->getComponent<engine::Button>()->click());
}

TEST_F(MissionBuildTest, BadMissionDataLogsAndKeepsTheMenuReachable) {
    // One bad input: the text to load, a part of the error it must log, and whether the load is
    // refused, which sends the player back to the menu.
    struct Case {
        const char* text;
        const char* error;
        bool refused;
    };
    // The least a mission needs to spawn its car. It is a fragment without outer braces, so each
    // case can put its own mission block in front.
    const char* spawn = R"("objects":[{"name":"PlayerStart"},{"name":"PlayerControl",)"
                        R"("components":[{"type":"PlayerControl","playerCar":"garage",)"
                        R"("playerPosition":"PlayerStart"}]}])";
    // Kept in named strings because Case stores raw pointers, which would dangle if they came from
    // temporaries.
    const std::string unknownKind =
        std::string(R"({"mission":{"number":3,"kind":"submarine"},)") + spawn + "}";
    const std::string noBlock = std::string("{") + spawn + "}";
    const std::string wrongNumber =
        std::string(R"({"mission":{"number":9,"kind":"destinations"},)") + spawn + "}";
    for (const Case& c :
         {Case{"{", "not valid mission data", true},
          Case{R"({"mission":{"number":3,"kind":"gates"},"objects":[]})", "no PlayerControl", true},
          Case{unknownKind.c_str(), "unknown kind", false},
          Case{noBlock.c_str(), "no mission block", false},
          Case{wrongNumber.c_str(), "is not this mission's number", false}}) {
        SCOPED_TRACE(c.text);
        // Cleared before the shipped Level4 opens, so an error from that load would also break the
        // count of one below.
        log.clear();
        engine::Scene& scene = eng.scenes().openNow("Level4");
        // Empties the shipped scene so that Load fills a bare one; the frame that follows lets the
        // destroyed roots go.
        for (const auto& root : scene.roots()) eng.destroy(root.get());
        eng.runFrame();
        EXPECT_EQ(MissionScene::Load(scene, c.text, "test", 3), 1);
        EXPECT_EQ(log.errorCount(), 1);
        ASSERT_EQ(log.lines().size() > 0, true);
        bool named = false;
        for (const auto& line : log.lines())
            named = named || (line.level == engine::LogLevel::Error &&
                              line.text.find(c.error) != std::string::npos);
        EXPECT_TRUE(named) << c.error;
        eng.runFrames(2);
        // Refused data leads to MainMenu within two frames; data with a usable spawn stays in
        // Level4 despite its error.
        EXPECT_EQ(eng.scenes().activeScene().name(), c.refused ? "MainMenu" : "Level4");
    }
}

TEST_F(MissionBuildTest, AnOpeningNamingAMissingObjectIsSkippedAndTheMissionPlays) {
    std::ifstream in(MissionData::PathFor(4));  // the rescue, with the guard's opening
    ASSERT_TRUE(in);
    nlohmann::json doc = nlohmann::json::parse(in);
    for (auto& o : doc.at("objects")) {
        // Objects without components are skipped because at() throws on a missing key.
        if (!o.contains("components")) continue;
        for (auto& c : o.at("components"))
            if (c.at("type") == "AnimationControl") c["Camera1"] = "AnimationControl/NoCamera";
    }
    engine::Scene& scene = eng.scenes().openNow("Level5");
    for (const auto& root : scene.roots()) eng.destroy(root.get());
    eng.runFrame();
    // Cleared only after the shipped scene has opened and gone, so the later check for "hide" sees
    // just the edited mission's messages.
    log.clear();
    EXPECT_EQ(MissionScene::Load(scene, doc.dump(), "test", 4), 1);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError(
        "test: object 'AnimationControl', field 'AnimationControl.Camera1': no object "
        "'AnimationControl/NoCamera'; left out"));
    auto* control = eng.findFirst<GamePlayControl>();
    ASSERT_NE(control, nullptr);
    // A valid opening in this mission runs for seconds; three frames are enough here only because
    // it is skipped.
    eng.runFrames(3);
    EXPECT_FALSE(GamePlayControl::animPlaying) << "play starts at once";
    EXPECT_FALSE(log.contains("hide")) << "the clip's events do not run";
    EXPECT_NE(eng.findObject("Main Camera"), nullptr);
    EXPECT_EQ(eng.findObject("OpeningCamera"), nullptr);
    EXPECT_TRUE(Find("Canvas/HudPanel")->activeInHierarchy());
    const float running = control->levelTime;
    eng.runSeconds(1.0);
    EXPECT_LT(control->levelTime, running) << "the countdown runs";

    Park(At("PickupZone"));
    eng.runSeconds(2.5);
    ASSERT_NE(eng.findObject("DropOffZone"), nullptr);
    Park(At("DropOffZone"));
    EXPECT_TRUE(GamePlayControl::levelClear);
    // Still the one error from loading: playing on to the clear must add none.
    EXPECT_EQ(log.errorCount(), 1);
}
