/*
 * Drives the in-game joystick with scripted touches and checks its output while it is dragged,
 * held, released or covered by an ad. The fixture opens the mission and adds a probe that records
 * JoyStick::inputVector each frame. Run parses script lines and plays them through one runner on
 * one engine, so a held touch or a throttle set by one call is still there in the next. The stick,
 * mission and ad-network state is static and outlives an engine, so the fixture resets it before
 * each test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/JetSki.h"
#include "game/actors/JoyStick.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/MissionBuild.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/InterstitialAd.h"

namespace {

/// Keeps the stick's output of every frame, as the craft reads it in its update.
class StickProbe : public engine::Behaviour {
public:
    std::vector<engine::Vec2> seen;
    void onUpdate() override { seen.push_back(JoyStick::inputVector); }
};

/// The shipped jet-ski mission ("Level8"), its in-play panel open, driven by script lines.
class ScenarioDrag : public ::testing::Test {
protected:
    ScenarioDrag() {
        platform::AdNetwork::instance().reset();
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        JoyStick::inputVector = {0.f, 0.f};
        eng.scenes().setBuild(MissionBuild());
        eng.scenes().openNow("Level8");
        eng.runFrame();
        probe = eng.scenes().activeScene().createObject("Probe")->addComponent<StickProbe>();
        eng.runSeconds(0.5);
        // The half second above has been recorded too, so it is dropped and a test sees only its
        // own frames.
        probe->seen.clear();
    }
    ~ScenarioDrag() override {
        JoyStick::inputVector = {0.f, 0.f};
        platform::AdNetwork::instance().reset();
    }

    // Gives nullopt when the steps pass. EXPECT is used because the ASSERT macros cannot leave a
    // function that returns a value.
    std::optional<ScenarioFailure> Run(const std::string& script) {
        ScenarioScript parsed = ScenarioRunner::Parse(script);
        EXPECT_FALSE(parsed.error) << script;
        return runner.Run(parsed.steps);
    }

    // Members are destroyed in reverse order, so the log capture outlives the engine, and the
    // runner goes before the engine and stream it was given.
    engine::LogCapture log;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner{eng, out};
    StickProbe* probe = nullptr;
};

}  // namespace

TEST(ScenarioDragParse, MalformedPointerLinesSayWhatWasExpected) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"drag 150", "expected screen pixels X Y after 'drag' but found ''"},
        {"drag 150 150 260 150", "expected 'to' after the first point but found '260'"},
        {"drag 150 150 to 260", "expected screen pixels X Y after 'drag'"},
        {"drag 150 150 to 260 nan", "expected screen pixels X Y after 'drag'"},
        {"drag 150 150 to 260 150 for 2", "expected 'seconds S' or the end of the line"},
        {"drag 150 150 to 260 150 seconds -1", "expected the drag's seconds"},
        {"drag 150 150 to 260 150 seconds 1 more", "expected the end of the line after 'drag'"},
        {"press 150", "expected screen pixels X Y after 'press'"},
        {"press 150 150 150", "expected the end of the line after 'press'"},
        {"release 150 150", "expected the end of the line after 'release'"},
    };
    for (const Case& c : cases) {
        ScenarioScript script = ScenarioRunner::Parse(std::string("frames 1\n") + c.line);
        ASSERT_TRUE(script.error) << c.line;
        EXPECT_EQ(script.error->line, 2) << c.line;
        EXPECT_NE(script.error->message.find(c.expected), std::string::npos)
            << c.line << " -> " << script.error->message;
    }
}

// The stick spans (40, 40) to (260, 260) on screen; its centre is no deflection.
TEST_F(ScenarioDrag, TheStickFollowsADragThatStartsOnItAndCentresOnRelease) {
    struct Case {
        const char* drag;
        engine::Vec2 half;  // the stick's output half way through the drag
        engine::Vec2 last;  // and in its last frame
        bool onStick = true;
    };
    // The stick is 110 pixels wide on each side of its centre, so its output is the offset from
    // (150, 150) divided by 110. Ending at 205 gives 55 / 110 = 0.5, and 0.25 half way. Starting
    // at 60 gives -90 / 110 = -0.82, which has shrunk to -0.41 half way to the centre.
    const Case cases[] = {
        {"drag 150 150 to 260 150", {0.5f, 0.f}, {1.f, 0.f}},
        {"drag 150 150 to 150 40", {0.f, -0.5f}, {0.f, -1.f}},
        {"drag 150 150 to 205 205 seconds 1", {0.25f, 0.25f}, {0.5f, 0.5f}},
        {"drag 60 150 to 150 150", {-0.41f, 0.f}, {0.f, 0.f}},
        // Dragged far past the edge: full deflection, no more.
        {"drag 150 150 to 900 150", {1.f, 0.f}, {1.f, 0.f}},
        // Starting off the stick, or on the stop button, the stick takes none of it.
        {"drag 900 100 to 260 150", {0.f, 0.f}, {0.f, 0.f}, false},
        {"drag 640 360 to 260 150", {0.f, 0.f}, {0.f, 0.f}, false},
    };
    // The throttle on, so that a stop clicked by mistake would show.
    ASSERT_EQ(Run("click Canvas/InPlayPanel/ForwardButton"), std::nullopt);
    engine::SceneObject* centre = eng.pointer().receiverAt({640.f, 360.f});
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(centre->name(), "StopButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        probe->seen.clear();
        EXPECT_EQ(Run(c.drag), std::nullopt);
        ASSERT_GT(probe->seen.size(), 2u);
        // The middle sample is only near the halfway point, hence a looser tolerance than for the
        // last frame.
        const engine::Vec2 half = probe->seen[probe->seen.size() / 2];
        EXPECT_NEAR(half.x, c.half.x, 0.05f);
        EXPECT_NEAR(half.y, c.half.y, 0.05f);
        EXPECT_NEAR(probe->seen.back().x, c.last.x, 1e-3f);
        EXPECT_NEAR(probe->seen.back().y, c.last.y, 1e-3f);
        if (!c.onStick) {
            for (const engine::Vec2& v : probe->seen) EXPECT_EQ(v, engine::Vec2(0.f));
        }
        // The probe's last sample is still the end point of the drag; the release that zeroes the
        // stick comes after it.
        EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f)) << "released at the end";
    }
    JetSki* craft = eng.findFirst<JetSki>();
    ASSERT_NE(craft, nullptr);
    EXPECT_TRUE(craft->Forward()) << "the drag that began on the stop button clicked nothing";
}

TEST_F(ScenarioDrag, APressHeldOnTheStickSteersTheCraftUntilReleased) {
    JetSki* craft = eng.findFirst<JetSki>();
    ASSERT_NE(craft, nullptr);
    // The second press line moves the held touch instead of adding another, as one release below
    // ends it. X 260 lies 110 pixels right of the centre, which is full deflection.
    EXPECT_EQ(Run("click Canvas/InPlayPanel/ForwardButton\n"
                  "seconds 1\n"
                  "press 150 150\n"
                  "press 260 150\n"
                  "seconds 1\n"),
              std::nullopt);
    EXPECT_NEAR(JoyStick::inputVector.x, 1.f, 1e-3f);
    EXPECT_GT(craft->object()->position().x, 1.f) << "steered to the right";
    // A drag fails while a press is held, and it leaves that touch in place for the release below.
    EXPECT_TRUE(Run("drag 150 150 to 260 150"));
    EXPECT_EQ(Run("release\nframes 1"), std::nullopt);
    EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f));
    auto failure = Run("release");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("no touch is held"), std::string::npos) << failure->message;
}

TEST_F(ScenarioDrag, AShownInterstitialTakesTheDrag) {
    std::shared_ptr<platform::InterstitialAd> ad;
    // The network's answers are delivered from this end-of-frame hook, so the load callback fills
    // ad during the runFrame below.
    eng.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
    platform::InterstitialAd::load("unit", platform::AdRequest{},
                                   [&ad](auto loaded, auto) { ad = std::move(loaded); });
    eng.runFrame();
    ASSERT_TRUE(ad);
    ad->show();
    probe->seen.clear();
    auto failure = Run("drag 150 150 to 260 150");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("ad on screen takes every press"), std::string::npos)
        << failure->message;
    for (const engine::Vec2& v : probe->seen) EXPECT_EQ(v, engine::Vec2(0.f));
}
