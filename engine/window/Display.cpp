/*
 * Ties a window and its renderer to one engine's frame loop. open() creates the GL context, loads
 * the renderer, then registers it as frame source and hooks drawFrame() to the frame's end;
 * close() undoes this in reverse. Both use engine_, so the engine must outlive the Display.
 */
#include "engine/window/Display.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

Display::Display(Engine& engine) : engine_(engine) {}

Display::~Display() {
    close();
}

bool Display::open(const WindowSettings& window, RendererSettings renderer) {
    close();
    if (!window_.open(window)) return false;
    renderer_ = std::make_unique<Renderer>(std::move(renderer));
    if (!renderer_->load(window_.api())) {
        close();
        return false;
    }
    Window::applyScreenSize(engine_, window_.drawableSize());
    engine_.setFrameSource(renderer_.get());
    hook_ = engine_.addFrameEndHook([this] { drawFrame(); });
    return true;
}

void Display::close() {
    if (hook_) engine_.removeFrameEndHook(hook_);
    hook_ = 0;
    // A source set by someone else stays in place; only this renderer is withdrawn, before it is
    // freed below.
    if (engine_.frameSource() == renderer_.get()) engine_.setFrameSource(nullptr);
    // GL objects go while their context is still current.
    renderer_.reset();
    window_.close();
}

void Display::drawFrame() {
    if (!drawing_ || !isOpen()) return;
    // Canvases made since the last frame take the window's size before they are drawn.
    Vec2 size = window_.drawableSize();
    Window::applyScreenSize(engine_, size);
    renderer_->render(engine_, size, engine_.gui().commands(), window_.heldPointer());
    renderer_->present(size);
    window_.present();
}

// Works through whatever frame source the engine has, so it needs no Display; a missing source, a
// failed capture and an empty image share one error line.
bool Display::capture(Engine& engine, const std::filesystem::path& file, int factor) {
    FrameSource* source = engine.frameSource();
    CapturedImage image;
    if (!source || !source->captureFrame(factor, image) || image.rgba.empty()) {
        Log::error("No frame to capture into {}", file.string());
        return false;
    }
    if (!ScreenCapture::writeImage(image, file)) return false;
    Log::info("Captured {}x{} into {}", image.width, image.height, file.string());
    return true;
}

}  // namespace engine
