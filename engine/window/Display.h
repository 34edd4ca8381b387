#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "engine/gui/GuiCommand.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace engine {

class Engine;

/// A window with its renderer, tied to one engine: every frame the engine runs is drawn
/// at the frame's end (its scenes, UI and immediate-mode GUI commands), and the renderer is
/// the engine's frame source.
class Display {
public:
    explicit Display(Engine& engine);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Opens the window and loads the renderer; false (logged) when there is no context.
    bool open(const WindowSettings& window = {}, RendererSettings renderer = {});
    void close();
    bool isOpen() const { return window_.isOpen() && renderer_ && renderer_->loaded(); }

    /// While off, the frames the engine runs are not drawn (a caller drawing them itself).
    void setDrawing(bool on) { drawing_ = on; }

    Window& window() { return window_; }
    Renderer* renderer() { return renderer_.get(); }
    /// Feeds the window's events to the engine (keys, axes, pointers, size, close).
    void pumpEvents() { window_.pumpEvents(engine_); }

    /// Writes the engine's current frame as a PNG file; false (one error line) without a
    /// frame source or when the file cannot be written.
    static bool capture(Engine& engine, const std::filesystem::path& file, int factor = 1);

private:
    void drawFrame();

    Engine& engine_;
    Window window_;
    std::unique_ptr<Renderer> renderer_;
    int hook_ = 0;
    bool drawing_ = true;
};

}  // namespace engine
