#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/window/Display.h"
#include "game/actors/JoyStick.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MissionBuild.h"
#include "game/tools/WindowedSession.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/adsview/AdTestOverlay.h"
#include "support/RenderPixels.h"
#include "support/SdlMouse.h"

// The on-screen controls and the ad simulator's overlays in windows smaller and larger than
// the layout's 1280 x 720: everything keeps its share of the screen, and a finger or a click
// lands where the thing is drawn.
namespace {

std::string Wide(const ::testing::TestParamInfo<int>& p) {
    return std::to_string(p.param) + "wide";
}

struct ScreenBox {
    engine::Vec2 min{0.f}, max{0.f};
    engine::Vec2 centre() const { return (min + max) * 0.5f; }
};

ScreenBox OnScreen(const engine::UiRect& rect) {
    const engine::UiRect::Frame f = rect.frame();
    const engine::Vec2 a = engine::Vec2(f.origin + f.axes * engine::Vec3(rect.rectMin(), 0.f));
    const engine::Vec2 b =
        engine::Vec2(f.origin + f.axes * engine::Vec3(rect.rectMin() + f.size, 0.f));
    return {glm::min(a, b), glm::max(a, b)};
}

bool Bright(test::Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// The jet ski's stick on the shipped water mission, dragged by a finger through the window.
class StickInAWindow : public ::testing::TestWithParam<int> {
protected:
    StickInAWindow() {
        // An overlay left up by another test in this process would take every press.
        platform::AdNetwork::instance().reset();
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        JoyStick::inputVector = {0.f, 0.f};
    }
    ~StickInAWindow() override {
        JoyStick::inputVector = {0.f, 0.f};
        platform::AdNetwork::instance().reset();
    }

    void Finger(Uint32 type, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = at.x / screen.x;
        e.tfinger.y = 1.f - at.y / screen.y;
        SDL_PushEvent(&e);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            display.pumpEvents();
            eng.runFrame();
        }
    }

    engine::Engine eng;
    engine::Display display{eng};
    engine::Vec2 screen{0.f};
};

TEST_P(StickInAWindow, TheKnobStaysUnderTheFingerAndTheRingsEdgeIsFullDeflection) {
    const int width = GetParam();
    screen = {static_cast<float>(width), static_cast<float>(width * 9 / 16)};
    const float scale = screen.x / 1280.f;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.scenes().setBuild(MissionBuild());
    engine::WindowSettings window;
    window.width = static_cast<int>(screen.x);
    window.height = static_cast<int>(screen.y);
    ASSERT_TRUE(display.open(window, {DM_ASSETS_DIR})) << test::RenderEnvironment();
    eng.scenes().openNow("Level8");  // mission 7: the jet ski
    Frames(60);                      // the in-play panel opens
    engine::SceneObject* stick = eng.findObject("Canvas")->find("InPlayPanel/JoyStick");
    ASSERT_NE(stick, nullptr);
    const auto* background = stick->getComponent<engine::UiRect>();
    const auto* knob = stick->child(0)->getComponent<engine::UiRect>();
    const ScreenBox ring = OnScreen(*background);
    // The layout's 220-unit stick at (40, 40), drawn at the window's scale.
    EXPECT_NEAR(ring.min.x, 40.f * scale, 0.01f);
    EXPECT_NEAR(ring.max.x - ring.min.x, 220.f * scale, 0.01f);
    const engine::Vec2 centre = ring.centre();

    Finger(SDL_FINGERDOWN, centre);
    EXPECT_NEAR(glm::length(JoyStick::inputVector), 0.f, 1e-4f);
    struct Case {
        float share;  // of the way from the centre to the right edge
        float x;      // expected deflection
    };
    for (const Case c : {Case{1.f, 1.f}, Case{0.5f, 0.5f}, Case{-0.25f, -0.25f}}) {
        SCOPED_TRACE(c.share);
        const engine::Vec2 at{centre.x + c.share * (ring.max.x - centre.x), centre.y};
        Finger(SDL_FINGERMOTION, at);
        EXPECT_NEAR(JoyStick::inputVector.x, c.x, 1e-3f);
        EXPECT_NEAR(JoyStick::inputVector.y, 0.f, 1e-3f);
        EXPECT_TRUE(knob->containsScreenPoint(at));
        // The knob sits 1 / 2.5 of the ring's width per unit of deflection from the centre.
        EXPECT_NEAR(OnScreen(*knob).centre().x - centre.x, c.x * 220.f * scale / 2.5f, 0.01f);
        // Drawn there too: the bright knob, just inside the finger's side.
        engine::CapturedImage image;
        ASSERT_TRUE(eng.frameSource()->captureFrame(1, image));
        const int x = static_cast<int>(at.x - std::copysign(1.f, c.share));
        const int y = image.height - 1 - static_cast<int>(at.y);
        EXPECT_TRUE(Bright(test::PixelAt(image, x, y))) << test::Describe(image, x, y);
    }
    // Far past the ring it stays at full deflection.
    Finger(SDL_FINGERMOTION, {ring.max.x + 100.f * scale, ring.max.y + 100.f * scale});
    EXPECT_NEAR(glm::length(JoyStick::inputVector), 1.f, 1e-4f);
    Finger(SDL_FINGERUP, {ring.max.x + 100.f * scale, ring.max.y + 100.f * scale});
    EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f));
    EXPECT_NEAR(glm::distance(OnScreen(*knob).centre(), centre), 0.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Widths, StickInAWindow, ::testing::Values(800, 1280, 1920), Wide);

// The ad simulator's consent form and a full-screen ad over the mission build's first scene,
// in the game's window loop: the close controls drawn where the recorded commands put them,
// a click just outside one leaving it up and one at its centre closing it.
class AdOverlaysInAWindow : public ::testing::TestWithParam<int> {
protected:
    AdOverlaysInAWindow() {
        platform::AdNetwork::instance().reset();
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    }
    ~AdOverlaysInAWindow() override { platform::AdNetwork::instance().reset(); }
};

struct Recorded {
    std::vector<engine::GuiCommand> boxes;
    const engine::GuiCommand* labelled(const std::string& text) const {
        for (const engine::GuiCommand& c : boxes)
            if (c.text == text) return &c;
        return nullptr;
    }
};

void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        test::PushMouseButton(type, x, y);
    }
}

TEST_P(AdOverlaysInAWindow, CloseControlsArePressedWhereTheyAreDrawnAndTheFormKeepsItsShare) {
    const int width = GetParam(), height = width * 9 / 16;
    const engine::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    engine::Engine eng;
    InstallGameServices(eng, AdPlayback::Manual);  // nothing closes by itself
    eng.scenes().setBuild(MissionBuild());
    platform::AdNetwork& network = platform::AdNetwork::instance();
    auto consentUp = [&] { return network.consentFormOnScreen(); };
    auto adUp = [&] { return network.onScreen() != nullptr; };

    // Each overlay in turn: wait for it, check its drawn close control, then click four points
    // just outside it (each leaves it up) and its centre (which closes it).
    struct Target {
        const char* label;
        std::function<bool()> shown;
        test::Rgb colour;
    };
    const std::vector<Target> targets{{"Close", consentUp, {51, 128, 230}},
                                      {"X", adUp, {204, 51, 51}}};
    std::size_t target = 0;
    std::vector<std::pair<int, int>> clicks;  // still to make for this target
    bool centreClicked = false;
    bool drawn = false;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    bool loading = false;

    WindowedSession::Options options;
    options.window.width = width;
    options.window.height = height;
    options.maxFrames = 600;
    options.beforeFrame = [&](engine::Engine&, int) {
        if (target == targets.size()) return false;
        const Target& t = targets[target];
        if (target == 1 && !interstitial && !loading) {
            loading = true;
            platform::InterstitialAd::load(
                "unit", platform::AdRequest{},
                [&](std::shared_ptr<platform::InterstitialAd> a, auto) { interstitial = a; });
        }
        if (target == 1 && interstitial && !adUp() && !centreClicked && clicks.empty())
            interstitial->show();
        if (!centreClicked && clicks.empty()) {
            // Not up yet, or not yet in a drawn frame.
            if (!t.shown()) {
                drawn = false;
                return true;
            }
            if (!std::exchange(drawn, true)) return true;
            Recorded r;
            platform::AdTestOverlay::Record(screen, r.boxes);
            const engine::GuiCommand* close = r.labelled(t.label);
            if (!close) {
                ADD_FAILURE() << t.label << " is not recorded";
                return false;
            }
            const engine::GuiRect& b = close->screenRect;
            engine::CapturedImage image;
            EXPECT_TRUE(eng.frameSource()->captureFrame(1, image));
            const int cx = static_cast<int>(b.x + b.width * 0.5f);
            const int cy = static_cast<int>(b.y + b.height * 0.5f);
            const int left = static_cast<int>(std::floor(b.x)) - 3;
            const int right = static_cast<int>(std::ceil(b.x + b.width)) + 3;
            const int top = static_cast<int>(std::floor(b.y)) - 3;
            const int bottom = static_cast<int>(std::ceil(b.y + b.height)) + 3;
            // Drawn in its colour just inside each edge (the caption sits in the middle), and
            // not just outside them.
            for (auto [x, y, in] : {std::tuple{left + 6, cy, true},
                                    {right - 6, cy, true},
                                    {cx, top + 6, true},
                                    {cx, bottom - 6, true},
                                    {left, cy, false},
                                    {right, cy, false},
                                    {cx, top, false},
                                    {cx, bottom, false}})
                EXPECT_EQ(test::Near(test::PixelAt(image, x, y), t.colour, 16), in)
                    << t.label << ": " << test::Describe(image, x, y);
            clicks = {{left, cy}, {right, cy}, {cx, top}, {cx, bottom}, {cx, cy}};
            if (target == 0) {
                // The form keeps the share of the screen it has in the 1280 x 720 layout.
                const engine::GuiCommand& form = r.boxes.at(r.boxes.size() - 3);
                EXPECT_NEAR(form.screenRect.width / screen.x, 520.f / 1280.f, 1e-4f);
                EXPECT_NEAR(form.screenRect.height / screen.y, 240.f / 720.f, 1e-4f);
                EXPECT_NEAR(form.screenRect.x + form.screenRect.width * 0.5f, screen.x * 0.5f,
                            0.01f);
            }
        } else if (!clicks.empty()) {
            // The last click's outcome shows in this frame.
            if (clicks.size() < 5) {
                EXPECT_TRUE(t.shown()) << t.label << " closed by a miss";
            }
            if (clicks.size() == 1) centreClicked = true;
            Click(clicks.front().first, clicks.front().second);
            clicks.erase(clicks.begin());
        } else {
            EXPECT_FALSE(t.shown()) << t.label << " stays up after a press at its centre";
            ++target;
            centreClicked = drawn = false;
        }
        return true;
    };
    EXPECT_EQ(WindowedSession::Run(eng, "Splash", options), 0) << test::RenderEnvironment();
    EXPECT_EQ(target, targets.size()) << "stopped at " << targets[target % 2].label;
}

INSTANTIATE_TEST_SUITE_P(Widths, AdOverlaysInAWindow, ::testing::Values(800, 1280, 1920), Wide);

}  // namespace
