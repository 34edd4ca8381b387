#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

class Engine;

/// Which OpenGL flavour the window's context speaks.
enum class GlApi { Core33, Es30 };

/// One pointer event as the window hands it to the engine's pointer path.
struct WindowPointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position{0.f};
};

struct WindowSettings {
    std::string title = "Drive Missions";
    int width = 1280;
    int height = 720;
    GlApi api = GlApi::Core33;
    bool resizable = true;
};

/// The SDL window and its GL context, and the event pump that feeds the engine: keys and
/// axes to its input, mouse buttons and touches to its pointer path, the drawable size to
/// its screen and canvases, a close to its quit path. With no display it opens offscreen.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current; false (with one error line) when
    /// neither a display nor the offscreen driver gives a context.
    bool open(const WindowSettings& settings);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    GlApi api() const { return api_; }
    SDL_Window* sdlWindow() const { return window_; }
    /// Size of the drawable area in pixels.
    Vec2 drawableSize() const;

    /// Feeds every event since the last call to `engine`, then the screen size and the
    /// driving and mouse axes of this frame.
    void pumpEvents(Engine& engine);
    /// Shows the frame drawn into the default framebuffer.
    void present();

    /// Where the mouse or the first touch is held down, in screen pixels (origin
    /// bottom-left); empty while nothing is pressed. The renderer gives buttons under it
    /// their pressed look.
    std::optional<Vec2> heldPointer() const { return held_; }
    /// Where the mouse or a touch was last released during the last pump, if it was.
    std::optional<Vec2> releasedAt() const { return released_; }

    /// Called with each pointer event as it goes to the pointer path, in the order the
    /// window delivers them (a session recorder keeps them); empty for none.
    void setPointerTap(std::function<void(const WindowPointerEvent&)> tap) {
        pointerTap_ = std::move(tap);
    }
    /// Hands one pointer event to the engine's pointer path as the window does: a replay
    /// feeds its recorded events through here.
    static void deliverPointer(Engine& engine, const WindowPointerEvent& event);

    /// The engine's key code for an SDL key code (0 for keys the engine has no code for).
    static int keyCode(int sdlKey);
    /// True while some GL context is current: GL objects can only be deleted then (once
    /// their context is gone, they are gone with it).
    static bool contextCurrent();
    /// Sets the engine's screen size and every open canvas's to `size`.
    static void applyScreenSize(Engine& engine, Vec2 size);

private:
    Vec2 toScreen(float x, float y) const;
    void sendPointer(Engine& engine, WindowPointerEvent::Kind kind, int pointerId, Vec2 position);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    GlApi api_ = GlApi::Core33;
    Vec2 mouseDelta_{0.f};
    float wheel_ = 0.f;
    std::optional<Vec2> held_;
    std::optional<Vec2> released_;
    // Keys down as the events tell it, for the driving axes of the next frame.
    std::set<int> keysDown_;
    bool ownsVideo_ = false;
    std::function<void(const WindowPointerEvent&)> pointerTap_;
};

}  // namespace engine
