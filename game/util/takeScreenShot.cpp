/*
 * Polls the keys in each update and names each capture after the screen size and a counter kept in
 * the preferences, so numbering continues from the stored value.
 */
#include "game/util/takeScreenShot.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/render/ScreenCapture.h"
#include "game/state/PrefKeys.h"

namespace {
constexpr int kSizeFactor = 3;
}  // namespace

void takeScreenShot::onUpdate() {
    engine::Input& in = engine::input();
    if (in.keyDown('g') || in.keyDown(engine::key::F10)) {
        const engine::Vec2 screen = engine::engine().screenSize();
        resolution = fmt::format("{}X{}", static_cast<int>(screen.x), static_cast<int>(screen.y));
        const int n = engine::prefs().getInt(PrefKeys::number, 0);
        engine::ScreenCapture::captureScreenshot(fmt::format("ScreenShot-{}-{}.png", resolution, n),
                                                 kSizeFactor);
        // Advanced after the name is built: with nothing stored, a 1920 by 1080 screen gives
        // ScreenShot-1920X1080-0.png and leaves 1 for the next.
        engine::prefs().setInt(PrefKeys::number, engine::prefs().getInt(PrefKeys::number, 0) + 1);
    }
    if (in.keyDown('r')) engine::time().setTimeScale(0.f);
    if (in.keyDown('t')) engine::time().setTimeScale(1.f);
}
