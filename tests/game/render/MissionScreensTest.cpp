/*
 * Opens the mission and simple builds in a 1280 by 720 window and checks their menus, HUD and
 * panels by layout and by pixels. Collect turns the drawn part of the scene tree into Shown
 * records, which tests search by path suffix, check for overlaps, sample in a captured frame and
 * use as places to press. Such a list is a snapshot, so it is collected again after a press
 * changes the screen. Layout y runs up while SDL events and captured rows run down, so helpers
 * flip it. The last test checks the pictures that scripted window runs save.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/window/Display.h"
#include "game/frontend/GameManager.h"
#include "game/frontend/Menu1.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/adsview/AdTestOverlay.h"
#include "support/RenderPixels.h"
#include "support/ScratchFolder.h"
#include "support/SdlMouse.h"

// What a player sees of the mission and simple builds in a real window: the drawn elements'
// screen rectangles (from the layout, as the engine places them) keep apart, the buttons show
// their colours where they are drawn, and presses at those places open what they say.
namespace {

// min is the lower left corner and max the upper right, with y upward. object is a plain pointer
// into the scene tree, so a record is good only while that object lives.
struct Shown {
    const engine::SceneObject* object = nullptr;
    std::string path;
    engine::Vec2 min{0.f}, max{0.f};
    bool button = false;
};

bool RestsHidden(const engine::SceneObject* o) {
    const auto* anim = o->getComponent<engine::Animator>();
    return anim && anim->enabled() && anim->currentStateName() == "Hidden";
}

// Takes two opposite corners of the rectangle through the frame's axes and sorts them per
// coordinate, so min stays below max even when an axis is mirrored. The object must have a UiRect,
// which Collect checks first.
Shown Place(const engine::SceneObject* o, const std::string& path) {
    const auto* rect = o->getComponent<engine::UiRect>();
    const engine::UiRect::Frame f = rect->frame();
    const engine::Vec2 a = engine::Vec2(f.origin + f.axes * engine::Vec3(rect->rectMin(), 0.f));
    const engine::Vec2 b =
        engine::Vec2(f.origin + f.axes * engine::Vec3(rect->rectMin() + f.size, 0.f));
    return {o, path, glm::min(a, b), glm::max(a, b), o->getComponent<engine::Button>() != nullptr};
}

// Buttons and texts that are drawn below `o`, as the renderer walks them; with `images`, the
// drawn images too.
void Collect(const engine::SceneObject* o, const std::string& path, std::vector<Shown>& out,
             bool images = false) {
    // Returning here or at the alpha check drops the whole subtree, so children of an inactive,
    // hidden or fully transparent object are not reached.
    if (!o->activeSelf() || RestsHidden(o)) return;
    if (const auto* g = o->getComponent<engine::PanelGroup>(); g && g->alpha <= 0.f) return;
    if (o->getComponent<engine::UiRect>()) {
        const auto* text = o->getComponent<engine::Text>();
        const auto* image = o->getComponent<engine::Image>();
        if (o->getComponent<engine::Button>() || (text && !text->text.empty()) ||
            (images && image && image->enabled() && image->color.a > 0.f &&
             image->fillAmount > 0.f))
            out.push_back(Place(o, path));
    }
    for (std::size_t i = 0; i < o->childCount(); ++i)
        Collect(o->child(i), path + "/" + o->child(i)->name(), out, images);
}

std::vector<Shown> Elements(const engine::SceneObject* root, const std::string& path) {
    std::vector<Shown> out;
    Collect(root, path, out);
    return out;
}

bool Within(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Each side is clamped at zero before multiplying; otherwise two boxes apart in both directions
// would get a positive area from two negative sides.
float OverlapArea(const Shown& a, const Shown& b) {
    const engine::Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return std::max(0.f, hi.x - lo.x) * std::max(0.f, hi.y - lo.y);
}

bool Contains(const Shown& outer, const Shown& inner) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

// Two buttons never share a pixel; a text stays apart from other texts, and from a button
// unless it is that button's caption, wholly inside it.
std::vector<std::string> Overlaps(const std::vector<Shown>& shown) {
    std::vector<std::string> bad;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown &a = shown[i], &b = shown[j];
            // An element may lie on its own ancestor, as a caption does on the button above it in
            // the tree, so such pairs are not judged.
            if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
            // Less than one square pixel counts as touching edges: a shared strip of 200 by 0.001
            // has an area of 0.2 and passes.
            if (OverlapArea(a, b) < 1.f) continue;
            // Only a mixed pair can be a caption: for two texts or two buttons the flags are equal
            // and the pair is reported. The button's box must contain the text's, so a separate
            // label sticking out of a button is reported too.
            const bool caption =
                a.button != b.button && (a.button ? Contains(a, b) : Contains(b, a));
            if (!caption) bad.push_back(a.path + " overlaps " + b.path);
        }
    return bad;
}

// Compares the end of the path, so "Missions/Mission2" finds that tile but not
// "Missions/Mission20". The first match in walk order wins, null means no listed path ends so, and
// the pointer is good only while the vector is unchanged.
const Shown* Find(const std::vector<Shown>& shown, const std::string& suffix) {
    for (const Shown& s : shown)
        if (s.path.size() >= suffix.size() &&
            s.path.compare(s.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &s;
    return nullptr;
}

class MissionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // These flags are static and outlast a test, so a test that ends paused or with a cleared
        // level would otherwise affect the next one.
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        GameManager::GamePaused = false;
        InstallGameServices(eng, AdPlayback::SelfClosing);
    }

    void Open(std::vector<engine::SceneDefinition> build, const char* scene) {
        eng.scenes().setBuild(std::move(build));
        ASSERT_TRUE(display.open({}, {DM_ASSETS_DIR})) << test::RenderEnvironment();
        ASSERT_EQ(eng.screenSize(), engine::Vec2(1280.f, 720.f));
        eng.scenes().openNow(scene);
        // Past the consent form, which closes itself after half a second.
        Frames(60);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            display.pumpEvents();
            eng.runFrame();
        }
    }

    // A player's press and release at a screen point, through SDL's mouse events.
    void Press(engine::Vec2 at) {
        // Press and release get a frame each, so the engine sees the button held before it is let
        // go. SDL counts y from the top: a point at layout y 100 is sent as 620.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            test::PushMouseButton(type, static_cast<int>(at.x), static_cast<int>(720.f - at.y));
            Frames(1);
        }
    }
    void PressAt(const std::vector<Shown>& shown, const std::string& suffix) {
        const Shown* s = Find(shown, suffix);
        ASSERT_NE(s, nullptr) << suffix << " is not drawn";
        Press((s->min + s->max) * 0.5f);
    }

    engine::CapturedImage Capture() {
        engine::CapturedImage image;
        EXPECT_TRUE(eng.frameSource()->captureFrame(1, image));
        return image;
    }

    // Each drawn button shows its own colour inside its left edge (the caption sits in the
    // middle): nothing covers it and it is on screen.
    void ExpectButtonsDrawn(const engine::CapturedImage& image, const std::vector<Shown>& shown,
                            const std::string& skip = "\n") {
        int buttons = 0;
        for (const Shown& s : shown) {
            // The default skip is a line break, which is not expected in a path, so by default no
            // button is left out.
            if (!s.button || s.path.find(skip) != std::string::npos) continue;
            ++buttons;
            const auto* look = s.object->getComponent<engine::Image>();
            ASSERT_NE(look, nullptr) << s.path;
            // Image rows count from the top: in a 720 row image, a button from y 300 to 340 has
            // its middle at 320 and is sampled in row 719 - 320 = 399.
            const int x = static_cast<int>(s.min.x) + 4;
            const int y = image.height - 1 - static_cast<int>((s.min.y + s.max.y) * 0.5f);
            const test::Rgb want{static_cast<int>(look->color.r * 255.f),
                                 static_cast<int>(look->color.g * 255.f),
                                 static_cast<int>(look->color.b * 255.f)};
            EXPECT_TRUE(test::Near(test::PixelAt(image, x, y), want, 40))
                << s.path << ": " << test::Describe(image, x, y) << ", not its colour " << want.r
                << " " << want.g << " " << want.b;
            EXPECT_GE(s.min.x, 0.f) << s.path;
            EXPECT_GE(s.min.y, 0.f) << s.path;
            EXPECT_LE(s.max.x, 1280.f) << s.path;
            EXPECT_LE(s.max.y, 720.f) << s.path;
        }
        EXPECT_GT(buttons, 0);
    }

    void ExpectApart(const std::vector<Shown>& shown) {
        for (const std::string& line : Overlaps(shown)) ADD_FAILURE() << line;
    }

    // Needs the Menu1 to be open and the Animator to be in "Open", so a panel in another state
    // gives false, as does a missing object or one without a Menu1. An object with an open Menu1
    // must have an Animator too, since it is read without a check.
    bool PanelOpen(const char* path) {
        const engine::SceneObject* o = eng.findObject("Canvas")->find(path);
        const auto* panel = o ? o->getComponent<Menu1>() : nullptr;
        const auto* anim = o ? o->getComponent<engine::Animator>() : nullptr;
        return panel && panel->isOpen() && anim->currentStateName() == "Open";
    }

    engine::SceneObject* Canvas() { return eng.findObject("Canvas"); }

    // display is built from eng, so eng has to be declared first: it is then built before display
    // and destroyed after it.
    engine::Engine eng;
    engine::Display display{eng};
};

// Goes from the main menu through the mission list, its first tile and the start button to the
// level's HUD. Each step presses what the step before it brought up, so the order matters.
TEST_F(MissionScreens, TheMissionMenuLeadsThroughTheDrawnMissionListIntoAMission) {
    Open(MissionBuild(), "MainMenu");
    std::vector<Shown> menu = Elements(Canvas(), "Canvas");
    for (const char* name : {"PlayButton", "ModelsButton", "SettingsButton", "QuitButton"})
        EXPECT_NE(Find(menu, std::string("MainPanel/") + name), nullptr) << name;
    // The closed panels are not drawn: nothing of the mission list or the models panel.
    EXPECT_EQ(Find(menu, "Mission0/Number"), nullptr);
    EXPECT_EQ(Find(menu, "ModelsPanel/NextButton"), nullptr);
    ExpectApart(menu);
    ExpectButtonsDrawn(Capture(), menu);

    PressAt(menu, "MainPanel/PlayButton");
    Frames(30);
    ASSERT_TRUE(PanelOpen("MissionsPanel"));
    std::vector<Shown> list = Elements(Canvas(), "Canvas");
    EXPECT_EQ(Find(list, "MainPanel/PlayButton"), nullptr);
    int tiles = 0;
    for (const Shown& s : list) tiles += s.path.find("/Missions/Mission") != std::string::npos;
    // 29 tiles, each a button and its number.
    EXPECT_EQ(tiles, 58);
    ExpectApart(list);
    // The tiles of the missions still locked lie under their dark lock graphics.
    const engine::CapturedImage listFrame = Capture();
    // Both slashes in the skipped text matter: it leaves out the tiles but still checks other
    // buttons inside MissionsPanel.
    ExpectButtonsDrawn(listFrame, list, "/Missions/");
    // Samples the same spot as ExpectButtonsDrawn. A tile that is not drawn gives -1 for each
    // channel, which fails the open tile's colour check.
    auto tileLeft = [&](const char* path) {
        const Shown* tile = Find(list, path);
        return tile ? test::PixelAt(listFrame, static_cast<int>(tile->min.x) + 4,
                                    719 - static_cast<int>((tile->min.y + tile->max.y) * 0.5f))
                    : test::Rgb{-1, -1, -1};
    };
    const test::Rgb open = tileLeft("Mission0/Button"), locked = tileLeft("Mission5/Button");
    EXPECT_TRUE(test::Near(open, {33, 107, 204}, 40)) << open.r << " " << open.g << " " << open.b;
    // At the expected open blue of 204 the limit is 204 * 6 / 10 = 122, so the lock graphic must
    // take away about forty percent.
    EXPECT_LT(locked.b, open.b * 6 / 10) << locked.r << " " << locked.g << " " << locked.b;

    PressAt(list, "Missions/Mission0/Button");
    Frames(2);
    // The default of -1 tells an unset key from mission 0 being chosen.
    EXPECT_EQ(eng.preferences().getInt("MissionSelected", -1), 0);
    list = Elements(Canvas(), "Canvas");
    ASSERT_NE(Find(list, "AcceptBtn/StartButton"), nullptr);
    PressAt(list, "AcceptBtn/StartButton");
    // Steps until the level is active. The limit turns a load that hangs into a failure at the
    // assert below instead of an endless loop.
    for (int i = 0; i < 1500 && eng.scenes().activeScene().name() != "Level1"; ++i) Frames(1);
    ASSERT_EQ(eng.scenes().activeScene().name(), "Level1");
    Frames(60);

    // The HUD: timer at the top, objective under it, the briefing along the bottom edge, and
    // the middle of the screen, where the car is, left clear.
    std::vector<Shown> hud = Elements(Canvas(), "Canvas");
    const Shown* timer = Find(hud, "TimerHolder/Timer");
    const Shown* objective = Find(hud, "InPlayPanel/Objective");
    const Shown* briefing = Find(hud, "InPlayPanel/Briefing");
    ASSERT_TRUE(timer && objective && briefing);
    EXPECT_GT(timer->min.y, 540.f);
    EXPECT_LT(objective->max.y, timer->min.y + 0.5f);
    EXPECT_LT(briefing->max.y, 100.f);
    ExpectApart(hud);
    std::vector<Shown> drawn;
    // Images are collected too, because a plate or icon could cover the car just as a text or
    // button could.
    Collect(Canvas(), "Canvas", drawn, true);
    const Shown middle{nullptr, "the car's place", {440.f, 160.f}, {840.f, 480.f}};
    // Elements as wide as the screen, such as a full-screen backdrop, are passed over; a narrower
    // one must leave the box free.
    for (const Shown& s : drawn)
        if (s.max.x - s.min.x < 1280.f) {
            EXPECT_LT(OverlapArea(s, middle), 1.f) << s.path << " covers the car";
        }
    const engine::CapturedImage frame = Capture();
    ExpectButtonsDrawn(frame, hud);
    // The timer's white digits on their plate.
    EXPECT_GT(test::CountNear(frame, static_cast<int>(timer->min.x),
                              720 - static_cast<int>(timer->max.y), static_cast<int>(timer->max.x),
                              720 - static_cast<int>(timer->min.y), {255, 255, 255}, 30),
              40);
}

TEST_F(MissionScreens, ThePausePanelIsDrawnApartAndItsResumeButtonResumes) {
    Open(MissionBuild(), "Level1");
    ASSERT_EQ(eng.scenes().activeScene().name(), "Level1");
    PressAt(Elements(Canvas(), "Canvas"), "InPlayPanel/PauseButton");
    Frames(3);
    ASSERT_TRUE(PanelOpen("PausePanel"));
    EXPECT_TRUE(GameManager::GamePaused);
    // The panel's own elements; the HUD behind it stays dimmed under its backdrop.
    std::vector<Shown> pause = Elements(Canvas()->find("PausePanel"), "Canvas/PausePanel");
    for (const char* name : {"ResumeButton", "ReplayButton", "LevelSelectButton", "MainMenuButton"})
        EXPECT_NE(Find(pause, std::string("PausePanel/") + name), nullptr) << name;
    ExpectApart(pause);
    const engine::CapturedImage frame = Capture();
    ExpectButtonsDrawn(frame, pause);
    // Dimmed: the sky behind the backdrop is dark.
    test::Rgb sky = test::PixelAt(frame, 100, 60);
    EXPECT_LT(sky.b, 90) << test::Describe(frame, 100, 60);

    PressAt(pause, "PausePanel/ResumeButton");
    Frames(30);
    EXPECT_FALSE(GameManager::GamePaused);
    EXPECT_FLOAT_EQ(eng.time().timeScale(), 1.f);
    EXPECT_TRUE(PanelOpen("InPlayPanel"));
    EXPECT_FALSE(PanelOpen("PausePanel"));
}

// In this build a tile is itself the button and there is no accept step: pressing one leads
// straight to the loading panel.
TEST_F(MissionScreens, TheSimpleMenuShowsItsPanelsApartAndAMissionTileStartsThatMission) {
    Open(SimpleBuild(), "MainMenu");
    std::vector<Shown> main = Elements(Canvas(), "Canvas");
    for (const char* name : {"PlayButton", "StartButton", "QuitButton"})
        EXPECT_NE(Find(main, std::string("MainPanel/") + name), nullptr) << name;
    EXPECT_EQ(Find(main, "Missions/Mission1"), nullptr);
    ExpectApart(main);
    ExpectButtonsDrawn(Capture(), main);

    PressAt(main, "MainPanel/PlayButton");
    Frames(30);
    std::vector<Shown> play = Elements(Canvas(), "Canvas");
    EXPECT_EQ(Find(play, "MainPanel/PlayButton"), nullptr);
    int tiles = 0;
    // Adds one per button only, so a text inside a tile does not raise the count, unlike the 58 of
    // the mission build.
    for (const Shown& s : play)
        tiles += s.button && s.path.find("/Missions/Mission") != std::string::npos;
    EXPECT_EQ(tiles, 29);
    ExpectApart(play);
    ExpectButtonsDrawn(Capture(), play);

    PressAt(play, "Missions/Mission2");
    Frames(2);
    const auto* caption = Canvas()->find("LoadingPanel/Caption")->getComponent<engine::Text>();
    EXPECT_EQ(caption->text, "MISSION 2");
    std::vector<Shown> loading = Elements(Canvas()->find("LoadingPanel"), "Canvas/LoadingPanel");
    EXPECT_NE(Find(loading, "LoadingPanel/Caption"), nullptr);
    ExpectApart(loading);
}

// The closing pictures: the window scripts run through and leave every screen's picture.
struct WindowScript {
    const char* file;
    // A function rather than a ready build, because one script needs the build twice, for Main and
    // for setBuild.
    std::vector<engine::SceneDefinition> (*build)();
    std::vector<const char*> pictures;
};

TEST(MissionWindowScripts, EachScriptLeavesAPictureOfEveryScreenItVisits) {
    const WindowScript scripts[] = {
        {"missions_and_menus.txt",
         MissionBuild,
         {"splash.png", "mission_menu.png", "models.png", "settings.png", "mission_list.png",
          "loading.png", "mission_play.png", "mission_pause.png", "mission_clear.png",
          "press_to_continue.png", "big_scene.png"}},
        {"simple_menu.txt",
         SimpleBuild,
         {"simple_menu.png", "simple_missions.png", "simple_loading.png"}}};
    for (const WindowScript& script : scripts) {
        // The fixture's SetUp does not run for this test, and one script may leave these static
        // flags set for the next.
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        GameManager::GamePaused = false;
        // Its own folder: the script writes its captures where it runs.
        testsupport::ScratchFolder scratch{std::string("window-") + script.file};
        // The working directory belongs to the whole process, so it is kept here and put back
        // right after the run, before the assert on code can leave the test.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(scratch.path);
        // Starts from DM_SOURCE_DIR, since the current folder is the scratch folder by now. The
        // string has to live until Main returns, as argv points into it.
        const std::string path =
            std::string(DM_SOURCE_DIR) + "/tests/scenarios/window/" + script.file;
        const char* argv[] = {"scenario", "--window", path.c_str()};
        std::ostringstream out, err;
        const int code =
            ScenarioRunner::Main(3, argv, script.build(), out, err, [&](engine::Engine& e) {
                InstallGameServices(e, AdPlayback::SelfClosing);
                e.scenes().setBuild(script.build());
                // setOverlay is called on a Renderer, so with another kind of frame source, or
                // none, the cast gives null and the step is skipped.
                if (auto* renderer = dynamic_cast<engine::Renderer*>(e.frameSource()))
                    renderer->setOverlay(platform::AdTestOverlay::Record);
            });
        std::filesystem::current_path(previous);
        ASSERT_EQ(code, 0) << script.file << "\n" << err.str() << test::RenderEnvironment();
        for (const char* picture : script.pictures) {
            // Zeroed for each picture, so a missing file fails the size checks as well and cannot
            // pass with the sizes of the one before. stbi_info reads the sizes without decoding
            // the pixels.
            int width = 0, height = 0, channels = 0;
            EXPECT_TRUE(
                stbi_info((scratch.path / picture).string().c_str(), &width, &height, &channels))
                << picture;
            EXPECT_EQ(width, 1280) << picture;
            EXPECT_EQ(height, 720) << picture;
        }
    }
}

}  // namespace
