// Sessions played by hand in the real window loop: SDL events pushed into the window go the
// whole way a player's do (window, pointer path, on-screen controls), are recorded, and the
// replay ends on the same scene and pose to the bit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiRect.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/tools/Replay.h"
#include "game/tools/ScenarioRunner.h"
#include "game/tools/WindowedSession.h"
#include "platform/ads/AdNetwork.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/RenderPixels.h"
#include "support/ScratchFolder.h"

namespace {

using platform::VehicleSettings;

// A player's hands, one step at a time: each step runs before a frame's events are pumped
// until it says it is done. The session ends after the last step, or fails at the limit.
class HandPlay {
public:
    using Step = std::function<bool()>;

    HandPlay(engine::Engine& eng, int frameLimit)
        : eng_(eng), finder_(eng, log_), limit_(frameLimit) {}

    bool operator()(engine::Engine&, int frame) {
        if (frame >= limit_) {
            ADD_FAILURE() << "step " << next_ << " still waiting after " << frame << " frames"
                          << waiting_;
            return false;
        }
        while (next_ < steps_.size() && steps_[next_]()) ++next_;
        return next_ < steps_.size();
    }

    void then(Step step) { steps_.push_back(std::move(step)); }
    void wait(int frames) {
        auto left = std::make_shared<int>(frames);
        then([left] { return (*left)-- <= 0; });
    }
    void waitForScene(std::string name) {
        then([this, name] { return eng_.scenes().activeScene().name() == name; });
    }
    // Keeps the final-pose lines of this moment, to compare the ending with.
    void rememberPose(std::string& into) {
        then([this, &into] {
            into = Replay::FinalPose(eng_);
            return true;
        });
    }
    // Waits until a press at the element's centre would reach it (no ad, form or panel over
    // it), then presses there with the mouse; `hold` frames later it lets go.
    void click(std::string path, int hold = 1) {
        auto at = std::make_shared<engine::Vec2>();
        then([this, path, at] {
            if (!Reachable(path, *at)) return false;
            Mouse(SDL_MOUSEBUTTONDOWN, *at);
            return true;
        });
        wait(hold);
        then([this, at] {
            Mouse(SDL_MOUSEBUTTONUP, *at);
            return true;
        });
    }
    // The scenario runner's click, which passes over the element's panel mates: for the
    // code-built menus whose buttons still lie on top of each other. The recorder keeps it as
    // an action.
    void scriptClick(std::string path) {
        then([this, path] {
            if (finder_.Run(ScenarioRunner::Parse("expect clickable " + path + " yes").steps))
                return false;
            const auto failure = finder_.Run(ScenarioRunner::Parse("click " + path).steps);
            EXPECT_FALSE(failure) << failure->message;
            return true;
        });
    }
    // The mouse pressed on the element, moved by `by` in `steps` motions, released.
    void drag(std::string path, engine::Vec2 by, int steps) {
        auto at = std::make_shared<engine::Vec2>();
        auto done = std::make_shared<int>(0);
        then([this, path, at] {
            if (!Reachable(path, *at)) return false;
            Mouse(SDL_MOUSEBUTTONDOWN, *at);
            return true;
        });
        then([this, at, done, by, steps] {
            const engine::Vec2 step = by / static_cast<float>(steps);
            *at += step;
            Motion(*at, step, true);
            return ++*done == steps;
        });
        then([this, at] {
            Mouse(SDL_MOUSEBUTTONUP, *at);
            return true;
        });
    }
    // A finger on the element (touch ids are not the mouse's).
    void touch(std::string path, Uint32 type, SDL_FingerID finger) {
        then([this, path, type, finger] {
            engine::Vec2 at;
            if (type == SDL_FINGERDOWN && !Reachable(path, at)) return false;
            if (type != SDL_FINGERDOWN) at = Centre(path);
            const engine::Vec2 size = eng_.screenSize();
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = finger;
            e.tfinger.x = at.x / size.x;
            e.tfinger.y = 1.f - at.y / size.y;
            SDL_PushEvent(&e);
            return true;
        });
    }
    void key(Uint32 type, SDL_Keycode sym) {
        then([type, sym] {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            return true;
        });
    }
    void window(Uint8 event) {
        then([event] {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = event;
            SDL_PushEvent(&e);
            return true;
        });
    }
    // The mouse moved with no button held (the orbit camera's axes) and a wheel notch.
    void look(engine::Vec2 by) {
        then([this, by] {
            Motion(eng_.screenSize() * 0.5f, by, false);
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = 1;
            SDL_PushEvent(&wheel);
            return true;
        });
    }

    bool finished() const { return next_ == steps_.size(); }

private:
    engine::Vec2 Centre(const std::string& path) const {
        engine::SceneObject* o = finder_.FindPath(path);
        const engine::UiRect* rect = o ? o->getComponent<engine::UiRect>() : nullptr;
        return rect ? rect->screenCenter() : engine::Vec2(-1.f);
    }
    bool Reachable(const std::string& path, engine::Vec2& at) const {
        engine::SceneObject* o = finder_.FindPath(path);
        if (!o || !o->activeInHierarchy()) return false;
        at = Centre(path);
        engine::SceneObject* there = eng_.pointer().elementAt(at);
        waiting_ = ": " + path + " is under " + (there ? there->name() : std::string("nothing"));
        return eng_.pointer().receiverAt(at) == o;
    }
    // SDL's window points run from the top-left; offscreen they are the drawable's pixels.
    void Mouse(Uint32 type, engine::Vec2 at) const {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(eng_.screenSize().y - at.y);
        SDL_PushEvent(&e);
    }
    void Motion(engine::Vec2 at, engine::Vec2 by, bool held) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(eng_.screenSize().y - at.y);
        e.motion.xrel = static_cast<int>(by.x);
        e.motion.yrel = static_cast<int>(-by.y);
        SDL_PushEvent(&e);
    }

    engine::Engine& eng_;
    std::ostringstream log_;
    ScenarioRunner finder_;
    int limit_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    mutable std::string waiting_;
};

// The values an axis took over a recording.
std::vector<float> AxisValues(const Replay& replay, const std::string& axis) {
    std::vector<float> out;
    for (std::size_t i = 0; i < replay.axes.size(); ++i)
        if (replay.axes[i] == axis)
            for (const Replay::Frame& f : replay.frames)
                for (const auto& [index, value] : f.axes)
                    if (index == static_cast<int>(i)) out.push_back(value);
    return out;
}

int CountActions(const Replay& replay) {
    int n = 0;
    for (const Replay::Frame& f : replay.frames) n += static_cast<int>(f.actions.size());
    return n;
}

class HandPlayedReplay : public ::testing::Test {
protected:
    HandPlayedReplay() {
        // A replay starts the ad network as a fresh process would; so does each session here.
        platform::AdNetwork::instance().reset();
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        VehicleSettings::instance() = {};
    }
    ~HandPlayedReplay() override {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        VehicleSettings::instance() = {};
    }

    // Plays the session in the window loop, recording it; returns what the recording
    // printed as its final scene and pose.
    std::string Record(engine::Engine& eng, const std::string& buildName, HandPlay& hands,
                       Replay& recorded) {
        const auto build = Replay::BuildNamed(buildName);
        eng.scenes().setBuild(build);
        const std::string first = *eng.scenes().sceneNameAt(0);
        Replay::Recorder recorder(eng, first, build, buildName);
        WindowedSession::Options options;
        options.recorder = &recorder;
        options.beforeFrame = std::ref(hands);
        EXPECT_EQ(WindowedSession::Run(eng, first, options), 0) << test::RenderEnvironment();
        EXPECT_TRUE(hands.finished());
        recorded = recorder.replay();
        return "Final scene: " + eng.scenes().activeScene().name() + "\n" + Replay::FinalPose(eng) +
               "\n";
    }

    // Plays the file back headless and returns its final scene and pose lines.
    std::string PlayBack(const Replay& recorded) {
        std::string error;
        EXPECT_TRUE(recorded.Save(scratch.path / "session.replay", &error)) << error;
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        VehicleSettings::instance() = {};
        std::ostringstream out, err;
        EXPECT_EQ(Replay::PlayFile(scratch.path / "session.replay", out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        const std::string text = out.str();
        const std::size_t at = text.rfind("Final scene: ");
        return at == std::string::npos ? text : text.substr(at);
    }

    testsupport::ScratchFolder scratch{"hand-replay"};
};

// The garage menu by mouse (Play, the level list, a level), then a drive on the on-screen
// controls: a finger on the gas pedal, the mouse on the right arrow, the mode button, a drag
// of the steering wheel, and the mouse moved and wheeled.
TEST_F(HandPlayedReplay, AGarageSessionByPointerReplaysToTheSameSceneAndPose) {
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.preferences().setInt("Car", 1);
    HandPlay hands(eng, 900);
    hands.wait(60);
    hands.click("Canvas/MainPanel/PlayButton");
    hands.wait(10);
    hands.click("Canvas/LevelsPanel/Levels/Level1/Button");
    hands.wait(10);
    hands.click("Canvas/LevelsPanel/StartButton");
    hands.waitForScene("Level1");
    hands.wait(20);
    std::string parked;
    hands.rememberPose(parked);
    hands.touch("Canvas/GameplayPanel/Pedals/ThrottlePedal", SDL_FINGERDOWN, 4);
    hands.wait(40);
    hands.click("Canvas/GameplayPanel/SteeringControls/ArrowControls/RightButton", 25);
    hands.look({30.f, -10.f});
    hands.click("Canvas/GameplayPanel/ControlsButton");
    hands.drag("Canvas/GameplayPanel/SteeringControls/WheelControls/SteeringWheel", {-60.f, 40.f},
               8);
    hands.wait(20);
    hands.touch("Canvas/GameplayPanel/Pedals/ThrottlePedal", SDL_FINGERUP, 4);
    hands.wait(10);
    Replay recorded;
    const std::string ending = Record(eng, "garage", hands, recorded);
    ASSERT_NE(ending.find("Final scene: Level1\n"), std::string::npos) << ending;
    ASSERT_EQ(ending.find("no player car"), std::string::npos) << ending;
    EXPECT_EQ(ending.find(parked), std::string::npos) << "the car did not move";

    // Every press went in as the window's pointer events, touches under their own id; the
    // on-screen controls answered them.
    int downs = 0, touches = 0;
    for (const Replay::Frame& f : recorded.frames)
        for (const engine::WindowPointerEvent& p : f.pointer) {
            downs += p.kind == engine::WindowPointerEvent::Kind::Down ? 1 : 0;
            touches += p.pointerId != 0 ? 1 : 0;
        }
    EXPECT_EQ(downs, 7);
    EXPECT_EQ(touches, 2);
    auto has = [&](const std::string& axis, auto pred) {
        for (float v : AxisValues(recorded, axis))
            if (pred(v)) return true;
        return false;
    };
    EXPECT_TRUE(has(VehicleSettings::kTouchPedalAxis, [](float v) { return v == 1.f; }));
    EXPECT_TRUE(has(VehicleSettings::kTouchSteerAxis, [](float v) { return v == 1.f; }));
    EXPECT_TRUE(has(VehicleSettings::kSteeringWheelAxis, [](float v) { return v != 0.f; }));
    EXPECT_TRUE(has("Mouse X", [](float v) { return v != 0.f; }));
    EXPECT_TRUE(has("Mouse ScrollWheel", [](float v) { return v != 0.f; }));
    EXPECT_TRUE(recorded.frames.front().screen);

    EXPECT_EQ(PlayBack(recorded), ending);
}

// The mission build from its splash: the mission menu by mouse, then a drive on the keys.
TEST_F(HandPlayedReplay, AMissionsSessionReplaysOnTheMissionsBuildToTheSamePose) {
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    HandPlay hands(eng, 3000);
    hands.waitForScene("MainMenu");
    hands.wait(30);
    // The mission menu's buttons all sit at the screen's centre, the last one on top.
    hands.scriptClick("Canvas/MainMenuScreen/MainPanel/PlayButton");
    hands.wait(30);
    hands.scriptClick("Canvas/MissionsPanel/Missions/Mission0/Button");
    hands.wait(5);
    hands.scriptClick("Canvas/MissionsPanel/AcceptBtn/StartButton");
    hands.waitForScene("Level1");
    hands.wait(30);
    std::string parked;
    hands.rememberPose(parked);
    hands.key(SDL_KEYDOWN, SDLK_w);
    hands.wait(40);
    hands.key(SDL_KEYDOWN, SDLK_a);
    hands.wait(15);
    hands.key(SDL_KEYUP, SDLK_a);
    hands.key(SDL_KEYUP, SDLK_w);
    hands.wait(10);
    Replay recorded;
    const std::string ending = Record(eng, "missions", hands, recorded);
    EXPECT_EQ(CountActions(recorded), 3);
    ASSERT_NE(ending.find("Final scene: Level1\n"), std::string::npos) << ending;
    ASSERT_EQ(ending.find("no player car"), std::string::npos) << ending;
    EXPECT_EQ(ending.find(parked), std::string::npos) << "the car did not move";
    EXPECT_EQ(recorded.buildName, "missions");
    EXPECT_EQ(recorded.scene, "Splash");

    EXPECT_EQ(PlayBack(recorded), ending);
}

// The simple build's own main menu by mouse, then the level on the on-screen pedal and arrow.
TEST_F(HandPlayedReplay, ASimpleBuildSessionReplaysOnTheSimpleBuild) {
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.preferences().setInt("Car", 1);
    HandPlay hands(eng, 900);
    hands.wait(60);
    // The menu's buttons lie on top of each other, the quit button uppermost.
    hands.scriptClick("Canvas/MainPanel/StartButton");
    hands.waitForScene("Level1");
    hands.wait(20);
    std::string parked;
    hands.rememberPose(parked);
    hands.touch("Canvas/GameplayPanel/Pedals/ThrottlePedal", SDL_FINGERDOWN, 2);
    hands.click("Canvas/GameplayPanel/SteeringControls/ArrowControls/LeftButton", 30);
    hands.touch("Canvas/GameplayPanel/Pedals/ThrottlePedal", SDL_FINGERUP, 2);
    // Minimised for a moment: the game goes to the background and comes back.
    hands.window(SDL_WINDOWEVENT_MINIMIZED);
    hands.wait(10);
    hands.window(SDL_WINDOWEVENT_RESTORED);
    hands.wait(10);
    Replay recorded;
    const std::string ending = Record(eng, "simple", hands, recorded);
    int pauses = 0;
    for (const Replay::Frame& f : recorded.frames) pauses += f.paused ? 1 : 0;
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(CountActions(recorded), 1);
    ASSERT_NE(ending.find("Final scene: Level1\n"), std::string::npos) << ending;
    EXPECT_EQ(ending.find(parked), std::string::npos) << "the car did not move";
    EXPECT_EQ(recorded.buildName, "simple");

    EXPECT_EQ(PlayBack(recorded), ending);
}

}  // namespace
