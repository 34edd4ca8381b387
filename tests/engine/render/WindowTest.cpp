/*
 * Feeds hand-made SDL events through a real window into the engine and checks the resulting input,
 * pointer, screen size and quit state. Events wait in SDL's queue until frame() pumps them into
 * the engine and then runs one frame, so a pushed event has no effect before that call. The key
 * code table needs no window, while the fixture's tests open one of 320 x 200 and start from an
 * emptied queue.
 */
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "support/RenderPixels.h"

namespace {

using engine::Vec2;

TEST(WindowKeys, SdlKeysMapToTheEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // Printable keys use their character code and function keys count up from 282, so F10 is 282 +
    // 9 = 291. Keys without an engine code, here left Ctrl and Caps Lock, give 0.
    const Case cases[] = {
        {SDLK_a, 'a'},      {SDLK_z, 'z'},     {SDLK_0, '0'},   {SDLK_SPACE, ' '},
        {SDLK_ESCAPE, 27},  {SDLK_RETURN, 13}, {SDLK_UP, 273},  {SDLK_DOWN, 274},
        {SDLK_RIGHT, 275},  {SDLK_LEFT, 276},  {SDLK_F1, 282},  {SDLK_F10, 291},
        {SDLK_F12, 293},    {SDLK_F13, 294},   {SDLK_F15, 296}, {SDLK_LCTRL, 0},
        {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Window::keyCode(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
}

class WindowEvents : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Window window;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // window.
        ASSERT_TRUE(window.open({"t", 320, 200, engine::GlApi::Core33, true}))
            << test::RenderEnvironment();
        // Opening a window can queue events of its own, such as a focus change. Pumping first
        // brings in those still waiting in the system, so that the flush drops them too and a test
        // sees just what it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Fields not set here stay zero. SDL_PushEvent copies the event into the queue, so the local
    // may go out of scope at once.
    static void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // The pump must come first: the frame run after it then already sees the new events.
    void frame() {
        window.pumpEvents(eng);
        eng.runFrame();
    }
};

TEST_F(WindowEvents, KeysDriveTheEngineInputAndTheDrivingAxes) {
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_LEFT);
    frame();
    EXPECT_TRUE(eng.input().keyDown('w'));
    EXPECT_TRUE(eng.input().key(engine::key::Left));
    EXPECT_EQ(eng.input().axis("Vertical"), 1.f);
    EXPECT_EQ(eng.input().axis("Horizontal"), -1.f);

    // Opposite keys cancel; releasing gives the other way.
    key(SDL_KEYDOWN, SDLK_d);
    key(SDL_KEYUP, SDLK_w);
    key(SDL_KEYDOWN, SDLK_DOWN);
    frame();
    // Left is still held from the first frame, so D adds +1 to its -1.
    EXPECT_EQ(eng.input().axis("Horizontal"), 0.f);
    EXPECT_EQ(eng.input().axis("Vertical"), -1.f);
    EXPECT_TRUE(eng.input().keyUp('w'));

    // Losing focus lets go of every key.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    frame();
    EXPECT_FALSE(eng.input().anyKey());
    EXPECT_EQ(eng.input().axis("Vertical"), 0.f);
}

TEST_F(WindowEvents, HeldKeysLeaveAScriptsAxesAloneAndArrowsStopDrivingWhenAViewTakesThem) {
    // A script's autopilot sets the axes itself; keys that did not change do not undo it.
    eng.input().setAxis("Horizontal", 0.25f);
    frame();
    frame();
    EXPECT_EQ(eng.input().axis("Horizontal"), 0.25f);

    // While a view pans with the arrows, only WASD drives.
    eng.input().setArrowKeysDrive(false);
    key(SDL_KEYDOWN, SDLK_RIGHT);
    frame();
    EXPECT_TRUE(eng.input().key(engine::key::Right));
    // The arrow is recorded as held, yet the script's value survives because no driving key
    // changed.
    EXPECT_EQ(eng.input().axis("Horizontal"), 0.25f);
    key(SDL_KEYDOWN, SDLK_a);
    frame();
    EXPECT_EQ(eng.input().axis("Horizontal"), -1.f);
    key(SDL_KEYUP, SDLK_a);
    eng.input().setArrowKeysDrive(true);
    frame();
    // Right has been held since before, so with A released it drives again without a new press.
    EXPECT_EQ(eng.input().axis("Horizontal"), 1.f);
}

TEST_F(WindowEvents, APressAndReleaseBetweenTwoFramesIsStillOnePress) {
    key(SDL_KEYDOWN, SDLK_g);
    key(SDL_KEYUP, SDLK_g);
    // Both events arrive in one pump. The press shows in this frame and the release is kept for
    // the next, otherwise a quick tap would be lost.
    frame();
    EXPECT_TRUE(eng.input().keyDown('g'));
    frame();
    EXPECT_TRUE(eng.input().keyUp('g'));
    EXPECT_FALSE(eng.input().key('g'));
}

TEST_F(WindowEvents, MouseMotionAndWheelFeedTheMouseAxesForOneFrame) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 30;
    motion.motion.yrel = -10;  // SDL's y runs down: this is up
    SDL_PushEvent(&motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    frame();
    // Motion and wheel steps are scaled by 0.1: 30 becomes 3, -10 becomes 1 after the flip of y,
    // and 2 wheel steps become 0.2.
    EXPECT_FLOAT_EQ(eng.input().axis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(eng.input().axis("Mouse Y"), 1.f);
    EXPECT_FLOAT_EQ(eng.input().axis("Mouse ScrollWheel"), 0.2f);
    frame();
    EXPECT_EQ(eng.input().axis("Mouse X"), 0.f);
    EXPECT_EQ(eng.input().axis("Mouse ScrollWheel"), 0.f);
}

TEST_F(WindowEvents, MouseButtonsAreHeldPointersInScreenPixelsFromTheBottom) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 50;
    SDL_PushEvent(&down);
    frame();
    ASSERT_TRUE(window.heldPointer());
    // SDL counts y from the top, so 50 in a window 200 high becomes 200 - 50 = 150.
    EXPECT_EQ(*window.heldPointer(), Vec2(40.f, 150.f));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    frame();
    EXPECT_FALSE(window.heldPointer());
    ASSERT_TRUE(window.releasedAt());
    EXPECT_EQ(*window.releasedAt(), Vec2(40.f, 150.f));
    // The release position lasts for one frame, then it is empty again.
    frame();
    EXPECT_FALSE(window.releasedAt());
}

TEST_F(WindowEvents, ResizingGivesTheScreenAndRootCanvasesTheNewSize) {
    engine::SceneObject* canvas = eng.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    frame();
    EXPECT_EQ(eng.screenSize(), Vec2(320.f, 200.f));
    SDL_SetWindowSize(window.sdlWindow(), 640, 400);
    frame();
    EXPECT_EQ(eng.screenSize(), Vec2(640.f, 400.f));
    EXPECT_EQ(canvas->getComponent<engine::Canvas>()->screenSize, Vec2(640.f, 400.f));
}

TEST_F(WindowEvents, ClosingTheWindowQuitsThroughTheEngine) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // No frame is run here: the request must be set as soon as the pump returns.
    window.pumpEvents(eng);
    EXPECT_TRUE(eng.quitRequested());
}

}  // namespace
