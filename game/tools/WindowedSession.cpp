#include "game/tools/WindowedSession.h"

#include <chrono>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/window/Display.h"
#include "platform/adsview/AdTestOverlay.h"

namespace {

// A slow frame (a load, a stall) counts as this much game time at most, so physics and
// timers never leap.
constexpr float kMaxFrameTime = 0.1f;
constexpr auto kFrameBudget = std::chrono::microseconds(16'667);

}  // namespace

int WindowedSession::Run(engine::Engine& eng, const std::string& firstScene,
                         const Options& options) {
    engine::Display display(eng);
    engine::RendererSettings renderer;
    renderer.assetRoot = DM_ASSETS_DIR;
    if (!display.open(options.window, renderer)) return 1;
    display.renderer()->setOverlay(platform::AdTestOverlay::Record);
    if (options.recorder) options.recorder->Watch(&display.window());
    engine::AudioSystem::instance().openDevice();
    eng.scenes().openNow(firstScene);
    std::string shown;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (int frame = 0; options.maxFrames <= 0 || frame < options.maxFrames; ++frame) {
        if (options.beforeFrame && !options.beforeFrame(eng, frame)) break;
        display.pumpEvents();
        // A close ends the session before another frame, so a recording ends where it did.
        if (eng.quitRequested()) break;
        if (auto released = display.window().releasedAt())
            platform::AdTestOverlay::Press(display.window().drawableSize(), *released);
        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        eng.runFrame(dt < kMaxFrameTime ? dt : kMaxFrameTime);
        if (eng.scenes().activeScene().name() != shown) {
            shown = eng.scenes().activeScene().name();
            engine::Log::info("Scene {}", shown);
        }
        // Leave the rest of a 60 Hz frame to the machine.
        Clock::time_point due = now + kFrameBudget;
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    if (options.recorder) options.recorder->Watch(nullptr);
    if (!eng.quitRequested()) eng.quit();
    engine::AudioSystem::instance().closeDevice();
    return 0;
}
