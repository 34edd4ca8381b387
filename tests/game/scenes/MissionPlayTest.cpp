#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiRect.h"
#include "game/actors/JetSki.h"
#include "game/actors/JoyStick.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdLoading.h"
#include "game/ads/NativeAdPause.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MissionBuild.h"
#include "game/state/PrefKeys.h"
#include "game/tools/Autopilot.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/ads/AdNetwork.h"
#include "platform/vehicle/CarController.h"
#include "support/NextObjective.h"

namespace {

/// The real mission build from its splash: the menu is worked by the runner's clicks, the
/// car by the autopilot's axes and the watercraft by drags on its on-screen stick.
class MissionPlay : public ::testing::Test {
protected:
    MissionPlay() {
        Reset();
        InstallGameServices(eng, AdPlayback::SelfClosing);
        eng.scenes().setBuild(MissionBuild());
    }
    ~MissionPlay() override { Reset(); }

    static void Reset() {
        platform::AdNetwork::instance().reset();
        AdsManager::instance.reset();
        NativeAdLoading::instance.reset();
        NativeAdPause::instance.reset();
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        GamePlayControl::animPlaying = false;
        JoyStick::inputVector = {0.f, 0.f};
    }

    std::optional<ScenarioFailure> Run(const std::string& script) {
        ScenarioScript parsed = ScenarioRunner::Parse(script);
        EXPECT_FALSE(parsed.error) << script;
        return runner.Run(parsed.steps);
    }

    /// From the splash through the mission list into mission `m`.
    void StartFromTheMenu(int m) {
        eng.scenes().openNow("Splash");
        eng.runFrame();
        ASSERT_EQ(Run("until scene MainMenu 600\nframes 30"), std::nullopt);
        eng.preferences().setInt(PrefKeys::levelscleared, std::max(m, 1));
        const std::string level = "Level" + std::to_string(m + 1);
        const auto failure =
            Run("click Canvas/MainMenuScreen/MainPanel/PlayButton\n"
                "frames 30\n"
                "click Canvas/MissionsPanel/Missions/Mission" +
                std::to_string(m) +
                "/Button\n"
                "click Canvas/MissionsPanel/AcceptBtn/StartButton\n"
                "until scene LoadScreen 400\n"
                "until scene " +
                level + " 3000\nframes 30");
        ASSERT_EQ(failure, std::nullopt) << failure->message;
        // An opening holds the controls until it has played.
        for (int i = 0; i < 600 && GamePlayControl::animPlaying; ++i) {
            auto* control = eng.findFirst<GamePlayControl>();
            if (!control || !control->animatedMission) break;
            eng.runFrame();
        }
    }

    const engine::SceneObject* NextObjective() { return testsupport::NextObjective(eng); }

    bool Decided() const { return GamePlayControl::levelClear || GamePlayControl::gameOver; }

    /// Drives the car at `target` until it is gone (a destination), reached, or the mission
    /// is decided; a zone wants the car parked.
    void Drive(const engine::SceneObject* target, bool park) {
        engine::Ref<engine::SceneObject> watched(const_cast<engine::SceneObject*>(target));
        const engine::Vec3 at = target->position();
        const double until = eng.time().time() + 60.0;
        bool arrived = false;
        while (!arrived && !Decided() && watched && !watched->destroyPending() &&
               eng.time().time() < until) {
            platform::CarController* car = Autopilot::FindPlayerCar(eng);
            ASSERT_NE(car, nullptr) << "no player car";
            arrived = Autopilot::Steer(eng, *car, at, 3.f, park);
            eng.runFrame();
        }
        eng.input().setAxis("Horizontal", 0.f);
        if (!watched || Decided()) return;
        EXPECT_TRUE(arrived) << "the car did not reach " << target->name();
    }

    /// Rides the craft at `target` by holding its stick over to the side it must turn to.
    void Ride(const engine::SceneObject* target) {
        JetSki* craft = eng.findFirst<JetSki>();
        ASSERT_NE(craft, nullptr);
        auto* stick = eng.findObject("Canvas")->find("InPlayPanel/JoyStick");
        ASSERT_NE(stick, nullptr);
        const auto* rect = stick->getComponent<engine::UiRect>();
        const engine::Vec2 centre = rect->screenCenter();
        const float reach = rect->size().x * 0.5f;
        engine::Ref<engine::SceneObject> watched(const_cast<engine::SceneObject*>(target));
        const engine::Vec3 at = target->position();
        const double until = eng.time().time() + 60.0;
        while (!Decided() && watched && !watched->destroyPending() && eng.time().time() < until) {
            const engine::Vec3 p = craft->object()->position();
            const engine::Vec3 ahead = craft->object()->forward();
            const float dx = at.x - p.x, dz = at.z - p.z;
            const float bearing =
                std::atan2(ahead.z * dx - ahead.x * dz, ahead.x * dx + ahead.z * dz) *
                engine::math::kRad2Deg;
            float steer = std::clamp(bearing / 20.f, -1.f, 1.f);
            // The craft turns through a fixed circle at any speed (its turn, like its travel,
            // scales with the throttle): a buoy inside that circle is ridden away from in a
            // straight line until the turn can reach it.
            const float radius = craft->maxSpeed * 0.01f / engine::math::kDeg2Rad * 1.2f;
            const engine::Vec3 right(ahead.z, 0.f, -ahead.x);
            const engine::Vec3 pivot = p + right * (bearing >= 0.f ? radius : -radius);
            if (glm::length(engine::Vec2(at.x - pivot.x, at.z - pivot.z)) < radius) steer = 0.f;
            const int x = static_cast<int>(std::lround(centre.x + steer * reach * 0.95f));
            ASSERT_EQ(Run("press " + std::to_string(x) + " " +
                          std::to_string(static_cast<int>(centre.y)) + "\nframes 1"),
                      std::nullopt);
        }
        if (!watched || Decided()) return;
        ADD_FAILURE() << "the craft did not reach " << target->name() << "; it is at "
                      << craft->object()->position().x << ", " << craft->object()->position().z;
    }

    /// Goes through the objectives in order until the mission is cleared.
    void ClearByDriving(bool water) {
        if (water) {
            ASSERT_EQ(Run("click Canvas/InPlayPanel/ForwardButton"), std::nullopt);
        }
        for (int visits = 0; visits < 40 && !Decided(); ++visits) {
            const engine::SceneObject* target = NextObjective();
            ASSERT_NE(target, nullptr) << "nothing left to drive to";
            const bool zone = target->getComponent<LevelClear>() != nullptr;
            if (water)
                Ride(target);
            else
                Drive(target, zone);
            // A zone fills in about a second, and an intermediate one blacks out for 2 s.
            eng.runSeconds(zone ? 3.5 : 0.1);
        }
        if (water) Run("release");
        eng.runSeconds(0.5);
    }

    engine::LogCapture log;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner{eng, out};
};

class EveryMission : public MissionPlay, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMission, IsStartedFromTheMenuAndClearedByDriving) {
    const int m = GetParam();
    StartFromTheMenu(m);
    const bool water = eng.findFirst<JetSki>() != nullptr;
    EXPECT_EQ(water, m == 7 || m == 8);
    ClearByDriving(water);
    EXPECT_TRUE(GamePlayControl::levelClear);
    EXPECT_FALSE(GamePlayControl::gameOver) << "the countdown ran out";
    EXPECT_TRUE(log.contains("LevelClear"));
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), std::max(m, 1) + 1);
    EXPECT_GT(eng.preferences().getInt(PrefKeys::Cash), 0);
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) {
            ADD_FAILURE() << line.text;
        }
}

INSTANTIATE_TEST_SUITE_P(Missions, EveryMission, ::testing::Range(0, 29),
                         [](const auto& p) { return "Mission" + std::to_string(p.param); });

}  // namespace
