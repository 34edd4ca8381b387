#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::scaleFactor(Vec2 screen) const {
    const Vec2 ref = referenceResolution;
    if (!(screen.x > 0.f && screen.y > 0.f && ref.x > 0.f && ref.y > 0.f)) return 1.f;
    const float w = screen.x / ref.x, h = screen.y / ref.y;
    float scale = 1.f;
    switch (screenMatchMode) {
        case ScreenMatchMode::Shrink:
            scale = std::min(w, h);
            break;
        case ScreenMatchMode::Expand:
            scale = std::max(w, h);
            break;
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blended in log space, so a screen twice as wide and half as high stays at 1
            // halfway.
            const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            scale = std::exp2(std::lerp(std::log2(w), std::log2(h), t));
            break;
        }
    }
    return std::isfinite(scale) && scale > 0.f ? scale : 1.f;
}

float CanvasScaler::openCanvasFactor(Vec2 screen) {
    if (!Engine::hasCurrent()) return 1.f;
    const CanvasScaler* top = nullptr;
    // Later canvases draw over earlier ones, as the renderer and the pointer path walk them.
    Engine::current().scenes().forEachInDrawOrder([&](Scene& scene) {
        for (const auto& root : scene.roots()) {
            if (!root->activeSelf() || !root->getComponent<Canvas>()) continue;
            const auto* scaler = root->getComponent<CanvasScaler>();
            if (scaler && scaler->enabled()) top = scaler;
        }
    });
    return top ? top->scaleFactor(screen) : 1.f;
}

}  // namespace engine
