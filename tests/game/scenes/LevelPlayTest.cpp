#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/actors/EnemyChaser.h"
#include "game/ads/AdsFixture.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/TriggerGameOver.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "game/tools/Autopilot.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "support/NextObjective.h"

namespace {

/// The real garage build from "MainMenu": the menus, the level files, the spawned car.
class LevelPlay : public AdsFixture {
protected:
    LevelPlay() {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        eng.scenes().setBuild(GarageBuild());
    }

    std::string active() { return eng.scenes().activeScene().name(); }

    /// Runs frames until `name` is active, closing any interstitial as a player would.
    bool runUntilActive(const std::string& name, int limit = 3000) {
        for (int i = 0; i < limit && active() != name; ++i) {
            if (network.onScreen()) network.closeFullScreen();
            eng.runFrame();
        }
        return active() == name;
    }

    engine::Button* button(const std::string& path) {
        engine::SceneObject* canvas = eng.findObject("Canvas");
        engine::SceneObject* o = canvas ? canvas->find(path) : nullptr;
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    bool press(const std::string& path) {
        engine::Button* b = button(path);
        return b && b->click();
    }

    /// From the main menu to level `k`, through the level list and the garage, where it picks
    /// vehicle `vehicle` (1 to 5).
    void startFromMainMenu(int k, int unlockedCars = 1, int vehicle = 1) {
        eng.preferences().setInt(PrefKeys::UnlockedLevels, k);
        eng.preferences().setInt(PrefKeys::UnlockedCars, unlockedCars);
        eng.preferences().setInt(PrefKeys::Car, 1);
        eng.scenes().openNow(SceneNames::MainMenu);
        makeService();
        eng.runFrames(3);
        ASSERT_TRUE(press("MainPanel/PlayButton"));
        ASSERT_TRUE(press("LevelsPanel/Levels/Level" + std::to_string(k) + "/Button"));
        ASSERT_TRUE(press("LevelsPanel/GarageButton"));
        for (int n = 1; n < vehicle; ++n) ASSERT_TRUE(press("CarPanel/NextButton"));
        ASSERT_TRUE(press("CarPanel/SelectButton"));
        ASSERT_TRUE(press("LevelsPanel/StartButton"));
        ASSERT_TRUE(runUntilActive(SceneNames::Level(k)));
        eng.runFrames(3);
    }

    engine::SceneObject* car() {
        auto* spawn = eng.findFirst<PlayerControl>();
        return spawn ? spawn->spawnedCar() : nullptr;
    }

    /// Drives the car to `point` through the input axes alone, parking it there with `stop`.
    /// The drive ends early when the level is decided: a clear or a loss freezes the clock.
    void driveTo(const engine::Vec3& point, bool stop, float within = 3.f, double seconds = 90.0) {
        const double until = eng.time().time() + seconds;
        bool arrived = false;
        while (!arrived && !GamePlayControl::levelClear && !GamePlayControl::gameOver &&
               eng.time().time() < until) {
            platform::CarController* controller = Autopilot::FindPlayerCar(eng);
            ASSERT_TRUE(controller) << "no player car in " << active();
            arrived = Autopilot::Steer(eng, *controller, point, within, stop);
            eng.runFrame();
        }
        if (GamePlayControl::levelClear) return;
        const engine::Vec3 at = car()->position();
        EXPECT_TRUE(arrived) << "the car did not reach (" << point.x << ", " << point.z << ") in "
                             << active() << "; it is at (" << at.x << ", " << at.y << ", " << at.z
                             << ") at " << eng.time().time() << " s"
                             << (GamePlayControl::gameOver ? ", the run lost" : "");
    }

    /// Drives the car at `point` without slowing until something takes the controls away.
    void driveInto(const engine::Vec3& point, double seconds = 60.0) {
        auto* controller = car()->getComponent<platform::CarController>();
        const double until = eng.time().time() + seconds;
        while (controller->enabled() && eng.time().time() < until) {
            Autopilot::Steer(eng, *controller, point, 0.1f, false);
            eng.runFrame();
        }
        eng.input().setAxis("Horizontal", 0.f);
        eng.input().setAxis("Vertical", 0.f);
        EXPECT_FALSE(controller->enabled()) << "the car was never stopped on the way";
    }

    /// Drives at `target` until `hit` holds, then backs off the way it came for a run-up.
    void driveInto(const engine::SceneObject* target, const std::function<bool()>& hit) {
        auto* controller = car()->getComponent<platform::CarController>();
        const double until = eng.time().time() + 10.0;
        while (!hit() && eng.time().time() < until) {
            Autopilot::Steer(eng, *controller, target->position(), 0.1f, false);
            eng.runFrame();
        }
        EXPECT_TRUE(hit()) << "the car never reached " << target->name();
        eng.input().setAxis("Horizontal", 0.f);
        eng.input().setAxis("Vertical", -1.f);
        eng.runSeconds(2.5);
        eng.input().setAxis("Vertical", 0.f);
        eng.runSeconds(0.5);
    }

    const engine::SceneObject* nextObjective() { return testsupport::NextObjective(eng); }

    /// Drives through the objectives in order until the level is cleared.
    void clearByDriving() {
        for (int visits = 0;
             visits < 40 && !GamePlayControl::levelClear && !GamePlayControl::gameOver; ++visits) {
            const engine::SceneObject* target = nextObjective();
            ASSERT_TRUE(target) << "nothing left to drive to in " << active();
            const bool zone = target->getComponent<LevelClear>() != nullptr;
            // Gates and destinations are driven through; a finish zone wants the car parked.
            driveTo(target->position(), zone);
            // A zone fills in about a second, and an intermediate one blacks out for 2 s.
            eng.runSeconds(zone ? 3.5 : 0.3);
        }
        EXPECT_TRUE(GamePlayControl::levelClear);
        eng.runSeconds(0.5);
    }

    /// Level `k` in garage vehicle `vehicle`, watching the level's first enemy car.
    void startNearEnemy(int k, int vehicle) {
        startFromMainMenu(k, vehicle, vehicle);
        engine::SceneObject* enemy = eng.findObject("EnemyCar0");
        ASSERT_TRUE(enemy && enemy->compareTag("Enemy"));
        chaser = enemy->getComponent<EnemyChaser>();
        ASSERT_TRUE(chaser);
        carHealth = car()->getComponent<CarHealthManager>();
        carCrashes = car()->getComponent<TriggerGameOver>();
        ASSERT_TRUE(carHealth && carCrashes);
        enemyHome = chaser->home();
    }

    /// Runs frames until `done` holds or `seconds` have passed, watching the enemy drive.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double until = eng.time().time() + seconds;
        while (!done() && eng.time().time() < until && !GamePlayControl::gameOver) {
            eng.runFrame();
            watchEnemy();
        }
        return done();
    }

    /// The enemy keeps to the ground and to its top speed, which is below a car's cruise.
    void watchEnemy() {
        const engine::Vec3 at = chaser->object()->position();
        fastest = std::max(fastest, std::fabs(chaser->forwardSpeed()));
        engine::RaycastHit ground;
        // From below: the terrain is the first thing a ray up meets.
        if (engine::PhysicsWorld::current().raycast({at.x, -100.f, at.z}, {0.f, 1.f, 0.f}, 200.f,
                                                    &ground) &&
            ground.collider->object()->name() == "Terrain") {
            worstRide = std::max(worstRide, std::fabs(at.y - ground.point.y - chaser->rideHeight));
            ++rideSamples;
        }
    }

    float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    // The watched enemy car and the car's health and crash count.
    EnemyChaser* chaser = nullptr;
    CarHealthManager* carHealth = nullptr;
    TriggerGameOver* carCrashes = nullptr;
    engine::Vec3 enemyHome{0.f};
    float fastest = 0.f;
    float worstRide = 0.f;
    int rideSamples = 0;
};

class EveryLevel : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, LoadsWithoutAnErrorLineAndIsClearedByDriving) {
    const int k = GetParam();
    startFromMainMenu(k);
    ASSERT_TRUE(car());
    EXPECT_TRUE(eng.findObject("MyRCCMainCamera"));
    clearByDriving();
    // The ground, ramps and roads are all "Terrain": the drive counted no crash.
    if (auto* crashes = car()->getComponent<TriggerGameOver>()) {
        EXPECT_EQ(crashes->Counter(), 0);
    }
    EXPECT_TRUE(log.contains("LevelClear"));
    EXPECT_TRUE(button("LevelClearPanel/NextButton")->canBeClicked());
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::UnlockedLevels), k + 1);
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) {
            ADD_FAILURE() << line.text;
        }
}

INSTANTIATE_TEST_SUITE_P(Garage, EveryLevel, ::testing::Range(1, SceneNames::kLevelCount + 1),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

struct Unlock {
    int level;
    int carsBefore;
};

class CarUnlock : public LevelPlay, public ::testing::WithParamInterface<Unlock> {};

TEST_P(CarUnlock, TheNextVehicleCanBeChosenInTheGarage) {
    const Unlock u = GetParam();
    startFromMainMenu(u.level, u.carsBefore);
    clearByDriving();
    ASSERT_TRUE(press("LevelClearPanel/MainMenuButton"));
    ASSERT_TRUE(runUntilActive(SceneNames::MainMenu));
    eng.runFrames(2);
    ASSERT_TRUE(press("MainPanel/PlayButton"));
    ASSERT_TRUE(press("LevelsPanel/GarageButton"));
    for (int n = 1; n <= u.carsBefore; ++n) ASSERT_TRUE(press("CarPanel/NextButton"));
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Car), u.carsBefore + 1);
    EXPECT_TRUE(button("CarPanel/SelectButton")->canBeClicked());
    ASSERT_TRUE(press("CarPanel/NextButton"));
    if (u.carsBefore + 2 <= 5) {
        EXPECT_FALSE(button("CarPanel/SelectButton")->canBeClicked());
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, CarUnlock,
                         ::testing::Values(Unlock{1, 1}, Unlock{3, 2}, Unlock{7, 3}, Unlock{10, 4}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST_F(LevelPlay, LostWhenTheCountdownRunsOut) {
    startFromMainMenu(1);
    eng.runSeconds(60.0);
    EXPECT_FALSE(GamePlayControl::gameOver);
    eng.runSeconds(10.0);  // Level1 gives 62 s
    EXPECT_TRUE(GamePlayControl::gameOver);
    EXPECT_TRUE(button("GameOverPanel/RestartButton")->canBeClicked());
}

TEST_F(LevelPlay, LostWhenTheCarCrossesABoundary) {
    startFromMainMenu(2);
    engine::SceneObject* edge = eng.findObject("BoundaryEast");
    ASSERT_TRUE(edge);
    driveInto(edge->position());
    eng.runSeconds(2.0);
    EXPECT_FALSE(GamePlayControl::gameOver) << "the boundary waits 3 s";
    EXPECT_FALSE(
        eng.findObject("MyRCCMainCamera")->getComponent<platform::FollowCamera>()->enabled());
    EXPECT_FALSE(car()->getComponent<platform::CarController>()->enabled());
    eng.runSeconds(1.5);
    EXPECT_TRUE(GamePlayControl::gameOver);
    EXPECT_TRUE(button("GameOverPanel/MainMenuButton")->canBeClicked());
}

TEST_F(LevelPlay, LostOnTheFourthCrash) {
    startFromMainMenu(5);
    engine::SceneObject* c = car();
    if (!c->getComponent<TriggerGameOver>())
        GTEST_SKIP() << "the vehicle templates do not carry the crash counter yet";
    // The crate ahead of the start: the car faces it and backs off from it in a line.
    engine::SceneObject* crate = eng.findObject("Crate2");
    ASSERT_TRUE(crate);
    auto* crashes = c->getComponent<TriggerGameOver>();
    for (int i = 1; i <= 3; ++i) driveInto(crate, [&] { return crashes->Counter() >= i; });
    eng.runSeconds(3.0);
    EXPECT_EQ(crashes->Counter(), 3);
    EXPECT_FALSE(GamePlayControl::gameOver) << "three crashes are free";
    driveInto(crate, [&] { return crashes->Counter() >= 4; });
    eng.runSeconds(2.5);
    EXPECT_TRUE(GamePlayControl::gameOver);
    EXPECT_TRUE(button("GameOverPanel/RestartButton")->canBeClicked());
}

TEST_F(LevelPlay, RamsACarStoppedNearItAgainAfterACooldownAndGoesHomeWhenItLeaves) {
    startNearEnemy(19, 1);
    EXPECT_LT(chaser->speed * 3.6f, Autopilot::kCruise) << "a car must be able to get away";
    // Stop 9 m from the enemy's post, well inside its reach.
    driveTo(enemyHome - engine::Vec3(0.f, 0.f, 9.f), true);
    eng.input().setAxis("Horizontal", 0.f);
    eng.input().setAxis("Vertical", 0.f);
    std::vector<double> hitTimes;
    std::vector<int> healthAfter;
    for (int hit = 1; hit <= 2; ++hit) {
        ASSERT_TRUE(runUntil([&] { return chaser->hits() >= hit; }, 15.0))
            << "hit " << hit << " never came; the enemy is at " << chaser->object()->position().x
            << ", " << chaser->object()->position().z;
        hitTimes.push_back(eng.time().time());
        eng.runFrames(2);
        healthAfter.push_back(carHealth->Health());
    }
    EXPECT_LT(healthAfter[0], 100) << "a ram at the enemy's speed hurts";
    EXPECT_LT(healthAfter[1], healthAfter[0]);
    EXPECT_GE(hitTimes[1] - hitTimes[0], chaser->cooldown) << "it backs off before it comes again";
    EXPECT_EQ(carCrashes->Counter(), 2);

    // Away from its post and out of its reach: it gives up and drives home.
    driveTo(enemyHome - engine::Vec3(0.f, 0.f, 40.f), true, 4.f);
    EXPECT_GT(flatDistance(car()->position(), enemyHome), chaser->aggroRadius);
    EXPECT_TRUE(runUntil([&] { return chaser->state() == EnemyChaser::State::Waiting; }, 20.0));
    EXPECT_LT(flatDistance(chaser->object()->position(), enemyHome), 1.5f);
    EXPECT_LE(carCrashes->Counter(), 3);
    EXPECT_FALSE(GamePlayControl::gameOver);
    EXPECT_LE(fastest, chaser->speed + 1e-3f);
    EXPECT_GT(rideSamples, 0);
    EXPECT_LT(worstRide, 0.3f) << "it drives on the height field";
}

TEST_F(LevelPlay, LostWhenEnemyHitsTakeTheHealthToZero) {
    // The untimed level, in the quickest car. A ram at the enemy's own speed costs 7, and the
    // fourth crash of any kind ends the run 2 s later, so a parked car is never wrecked. Head-on
    // runs at full throttle from south of the post, which the enemy faces, close at both
    // speeds together: about 27 a ram, and the fourth wrecks the car.
    startNearEnemy(24, 4);
    const engine::Vec3 runUp = enemyHome - engine::Vec3(0.f, 0.f, 45.f);
    const engine::Vec3 turn = runUp + engine::Vec3(12.f, 0.f, -8.f);
    auto* controller = car()->getComponent<platform::CarController>();
    for (int run = 0; run < 6 && carHealth->Health() > 0 && !GamePlayControl::gameOver; ++run) {
        driveTo(turn, false, 4.f);
        driveTo(runUp, true);
        runUntil([&] { return chaser->state() == EnemyChaser::State::Waiting; }, 20.0);
        const int before = chaser->hits();
        const double until = eng.time().time() + 20.0;
        while (chaser->hits() == before && eng.time().time() < until &&
               !GamePlayControl::gameOver) {
            Autopilot::Steer(eng, *controller, chaser->object()->position(), 0.1f, false);
            eng.input().setAxis("Vertical", 1.f);
            eng.runFrame();
        }
        ASSERT_GT(chaser->hits(), before) << "run " << run << " never met the enemy";
        EXPECT_EQ(carCrashes->Counter(), chaser->hits()) << "every crash was a ram";
        if (carHealth->Health() == 0) {
            EXPECT_TRUE(GamePlayControl::gameOver) << "a wreck ends the run at once";
            break;
        }
        // Back away while the enemy backs off, then round to the run-up again.
        eng.input().setAxis("Horizontal", 0.f);
        eng.input().setAxis("Vertical", -1.f);
        eng.runSeconds(3.0);
    }
    EXPECT_EQ(carHealth->Health(), 0);
    eng.runFrames(2);
    EXPECT_TRUE(GamePlayControl::gameOver);
    EXPECT_TRUE(button("GameOverPanel/RestartButton")->canBeClicked());
}

}  // namespace
