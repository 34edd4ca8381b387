/*
 * Owns an SDL window with its OpenGL context and turns SDL events into engine input. pumpEvents()
 * drains the queue: keys go to the engine's Input, pointers through sendPointer() and
 * deliverPointer() to PointerInput, while mouse motion and wheel add up in members that become
 * axis values at the end. Pointer positions are converted to drawable pixels with a bottom-left
 * origin before they are sent. open() closes first, so a Window can be reopened.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Mouse axes move by this much per pixel, the wheel by this much per notch.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int pointerIdOf(SDL_FingerID finger) {
    // Pointer 0 is the mouse; touches count from 1.
    return static_cast<int>(static_cast<unsigned long long>(finger) % 1000u) + 1;
}

}  // namespace

Window::~Window() {
    close();
}

bool Window::open(const WindowSettings& settings) {
    close();
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!displayAvailable() && !(driver && *driver)) {
        // SDL picks its driver when video starts, so the hint must come before SDL_InitSubSystem;
        // a driver named in SDL_VIDEODRIVER is left to win.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        Log::info("No display: the window opens offscreen");
    }
    // Video already started elsewhere is shared; ownsVideo_ then stays false, and close() leaves
    // it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error("Window: no video ({})", SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
    api_ = settings.api;
    const bool es = api_ == GlApi::Es30;
    // SDL reads these attributes when it creates the window and the context, so they precede both.
    // Es30 asks for an ES 3.0 context, anything else for core 3.3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window_) {
        Log::error("Window: cannot open ({})", SDL_GetError());
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::error("Window: no {} context ({})", es ? "OpenGL ES 3.0" : "OpenGL 3.3",
                   SDL_GetError());
        close();
        return false;
    }
    // Interval 0 makes swaps not wait for the display's refresh, so present() is not meant to pace
    // the loop.
    SDL_GL_SetSwapInterval(0);
    offscreen_ = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
    Vec2 size = drawableSize();
    Log::info("Window {}x{} on the {} video driver", static_cast<int>(size.x),
              static_cast<int>(size.y), SDL_GetCurrentVideoDriver());
    return true;
}

// Context, window and video go in that order, each depending on the next. Every handle is cleared
// after its release, so a second call, or one after a half-finished open(), releases nothing
// twice.
void Window::close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
    held_.reset();
    keysDown_.clear();
}

Vec2 Window::drawableSize() const {
    if (!window_) return {0.f, 0.f};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::toScreen(float x, float y) const {
    // SDL gives window points from the top-left; the screen is drawable pixels from the
    // bottom-left.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 size = drawableSize();
    // Window points and drawable pixels differ on high-DPI screens. With an 800x600 window and a
    // 1600x1200 drawable both factors are 2, and point (100, 50) lands at (200, 1100). The
    // fallback to 1 avoids dividing by zero.
    float sx = size.x / static_cast<float>(ww > 0 ? ww : 1);
    float sy = size.y / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, size.y - y * sy};
}

void Window::pumpEvents(Engine& engine) {
    if (!window_) return;
    Input& input = engine.input();
    using Kind = WindowPointerEvent::Kind;
    // Codes pressed during this call only. A key whose down came in an earlier call takes the
    // plain setKey(code, false) path on release.
    std::set<int> downNow;
    released_.reset();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key-up events of keys held now go to another window.
                    for (int code : keysDown_) input.setKey(code, false);
                    keysDown_.clear();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    engine.setApplicationPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED &&
                           engine.applicationPaused()) {
                    // SDL also reports a restore when a maximized window shrinks back, so the
                    // branch first asks whether the engine is paused.
                    engine.setApplicationPaused(false);
                }
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                engine.setApplicationPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.setApplicationPaused(false);
                break;
            case SDL_KEYDOWN: {
                int code = keyCode(e.key.keysym.sym);
                // Keys without a mapping and the system's auto-repeat are dropped, so holding a
                // key counts as one press.
                if (code == 0 || e.key.repeat) break;
                input.setKey(code, true);
                downNow.insert(code);
                keysDown_.insert(code);
                break;
            }
            case SDL_KEYUP: {
                int code = keyCode(e.key.keysym.sym);
                if (code == 0) break;
                keysDown_.erase(code);
                // Down and up between two frames still counts as one press.
                if (downNow.count(code))
                    input.pressKey(code);
                else
                    input.setKey(code, false);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL can synthesise mouse events from touches. The finger cases below already
                // handle those, so letting them through would send one touch twice, as pointer 0
                // and under its own id.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                mouseDelta_ +=
                    Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
                // The axes follow motion with or without a button, but pointer 0 moves only while
                // the left button is held, since PointerInput tracks presses, not hovering.
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    Vec2 p =
                        toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    sendPointer(engine, Kind::Move, 0, p);
                    held_ = p;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    sendPointer(engine, Kind::Down, 0, p);
                    held_ = p;
                } else {
                    sendPointer(engine, Kind::Up, 0, p);
                    held_.reset();
                    released_ = p;
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                wheel_ += static_cast<float>(e.wheel.y) * kWheelPerNotch;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 size = drawableSize();
                // Finger coordinates are fractions of the window from the top-left, so they scale
                // by the drawable size directly: y 0.25 on a height of 1200 gives 900.
                Vec2 p{e.tfinger.x * size.x, (1.f - e.tfinger.y) * size.y};
                int id = pointerIdOf(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    sendPointer(engine, Kind::Down, id, p);
                    held_ = p;
                } else if (e.type == SDL_FINGERMOTION) {
                    sendPointer(engine, Kind::Move, id, p);
                    held_ = p;
                } else {
                    sendPointer(engine, Kind::Up, id, p);
                    held_.reset();
                    released_ = p;
                }
                break;
            }
            default:
                break;
        }
    }
    applyScreenSize(engine, drawableSize());

    // Set even when nothing moved, so the axes fall back to zero. Motion of 30 pixels to the
    // right, over however many events, gives Mouse X 3; two wheel notches give 0.2.
    input.setAxis("Mouse X", mouseDelta_.x * kMouseAxisPerPixel);
    input.setAxis("Mouse Y", mouseDelta_.y * kMouseAxisPerPixel);
    input.setAxis("Mouse ScrollWheel", wheel_);
    mouseDelta_ = Vec2(0.f);
    wheel_ = 0.f;
}

void Window::sendPointer(Engine& engine, WindowPointerEvent::Kind kind, int pointerId,
                         Vec2 position) {
    const WindowPointerEvent event{kind, pointerId, position};
    if (pointerTap_) pointerTap_(event);
    deliverPointer(engine, event);
}

void Window::deliverPointer(Engine& engine, const WindowPointerEvent& event) {
    PointerInput& pointer = engine.pointer();
    switch (event.kind) {
        case WindowPointerEvent::Kind::Down:
            pointer.down(event.pointerId, event.position);
            break;
        case WindowPointerEvent::Kind::Move:
            pointer.move(event.pointerId, event.position);
            break;
        case WindowPointerEvent::Kind::Up:
            pointer.up(event.pointerId, event.position);
            break;
    }
}

void Window::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::keyCode(int sdlKey) {
    switch (sdlKey) {
        case SDLK_ESCAPE:
            return key::Escape;
        case SDLK_UP:
            return key::Up;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::Return;
        default:
            break;
    }
    // SDL's codes for F1 to F12 and for F13 to F15 form two separate runs, so the second adds 12:
    // F14 gives F1 + 13.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return key::F1 + (sdlKey - SDLK_F1);
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) return key::F1 + 12 + (sdlKey - SDLK_F13);
    // SDL's printable key codes are their (lower-case) character.
    if (sdlKey >= 32 && sdlKey < 127) {
        if (sdlKey >= 'A' && sdlKey <= 'Z') return sdlKey - 'A' + 'a';
        return sdlKey;
    }
    // Zero means no mapping; pumpEvents() skips such keys.
    return 0;
}

bool Window::contextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void Window::applyScreenSize(Engine& engine, Vec2 size) {
    // Without a window drawableSize() is zero; the last real size then stays in force.
    if (size.x <= 0.f || size.y <= 0.f) return;
    engine.setScreenSize(size);
    // Only canvases on root objects follow the screen; nested ones keep their own screenSize.
    for (Canvas* canvas : engine.findAll<Canvas>())
        if (!canvas->object()->parent()) canvas->screenSize = size;
}

}  // namespace engine
