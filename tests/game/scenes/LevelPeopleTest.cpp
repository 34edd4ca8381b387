/*
 * Opens each of Level1 to Level3 and checks that its people and banners stay at least `kClearance`
 * from the line a player drives. The fixture's constructor loads the level and fills `route` with
 * ground points, so `gap` can measure a position against it as soon as the test body starts. The
 * test measures twice: first the planned waypoint loops and standing positions, with no frames run
 * in between, then the places the walkers reach while the engine runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "game/actors/AIScript.h"
#include "game/actors/Cloth.h"
#include "game/actors/CrowdController.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// "A few metres": a car following the route passes people no closer than this.
constexpr float kClearance = 8.f;

// Projects `p` onto the segment and clamps to its ends. With a = (0, 0), b = (10, 0) and p = (13,
// 4), t is 1.3, clamped to 1, and the gap is the length of (3, 4), so 5. When both ends coincide,
// t stays 0, which avoids dividing by zero and gives the distance to `a`.
float SegmentGap(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, d) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + d * t));
}

/// The shipped Level1-3 with their walkers and crowds, and the route a player drives there:
/// from the start through each destination of the chain in turn.
class LevelPeople : public ::testing::TestWithParam<int> {
protected:
    LevelPeople() {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        eng.preferences().setInt(PrefKeys::Car, 1);
        eng.scenes().setBuild(GarageBuild());
        eng.scenes().openNow(SceneNames::Level(GetParam()));
        eng.runFrames(2);
        engine::Scene& scene = eng.scenes().activeScene();
        route.push_back(flat(engine::SceneFile::find(scene, "PlayerStart")->position()));
        // Follows the `next` links, so the order is the chain's own and not that of the names. An
        // empty `next` ends the walk.
        for (engine::SceneObject* d = engine::SceneFile::find(scene, "PlayerControl/Destination0");
             d; d = d->getComponent<DestinationScript>()->next.get())
            route.push_back(flat(d->position()));
    }
    ~LevelPeople() override { GamePlayControl::levelClear = GamePlayControl::gameOver = false; }

    // Drops the height; world z becomes the `y` of the result, also in the failure messages.
    static Vec2 flat(const Vec3& v) { return {v.x, v.z}; }

    float gap(Vec2 p) const {
        // With fewer than two route points there is no segment and the gap stays infinite, which
        // would pass every check. The test therefore asserts the route's size first.
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            best = std::min(best, SegmentGap(p, route[i], route[i + 1]));
        return best;
    }

    // Declared before `eng`, so it exists before the engine starts and the error count at the end
    // covers loading too.
    engine::LogCapture log;
    engine::Engine eng;
    std::vector<Vec2> route;
};

TEST_P(LevelPeople, WalkersCrowdsAndBannersKeepOffTheRoute) {
    ASSERT_GE(route.size(), 3u) << "the start and at least two destinations";
    const auto walkers = eng.findAll<AIScript>();
    const auto crowd = eng.findAll<CrowdController>();
    ASSERT_FALSE(walkers.empty());
    ASSERT_FALSE(crowd.empty());
    // Each walker's loop, every metre of it.
    for (AIScript* walker : walkers) {
        const auto& loop = walker->waypoints;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Vec2 a = flat(loop[i]->position());
            // The modulo joins the last waypoint back to the first.
            const Vec2 b = flat(loop[(i + 1) % loop.size()]->position());
            // A leg of 7.6 m gets 7 steps of about 1.09 m, both ends included. The minimum of 1
            // keeps a shorter leg from dividing by zero below.
            const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
            for (int s = 0; s <= steps; ++s) {
                const Vec2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
                EXPECT_GE(gap(p), kClearance)
                    << walker->object()->name() << "'s loop at " << p.x << ", " << p.y;
            }
        }
    }
    for (CrowdController* member : crowd)
        EXPECT_GE(gap(flat(member->object()->position())), kClearance) << member->object()->name();
    for (Cloth* banner : eng.findAll<Cloth>())
        EXPECT_GE(gap(flat(banner->object()->position())), kClearance) << banner->object()->name();

    // And where the walkers really go, cutting their corners, over more than one round.
    float closest = std::numeric_limits<float>::infinity();
    // Only the closest approach is kept, so a failure is one message and not one for each frame.
    std::string who;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        eng.runFrame();
        for (AIScript* walker : walkers)
            if (const float g = gap(flat(walker->object()->position())); g < closest) {
                closest = g;
                who = walker->object()->name();
            }
    }
    EXPECT_GE(closest, kClearance) << who << " came within " << closest << " m of the route";
    EXPECT_EQ(log.errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Garage, LevelPeople, ::testing::Values(1, 2, 3),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
