#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/render/FrameSource.h"
#include "support/ScratchFolder.h"

namespace testsupport {

/// Stands in for the renderer: hands back factor x the engine's screen size, the top half
/// red and the bottom half blue, so a test can tell size and row order from the file.
class FakeFrameSource : public engine::FrameSource {
public:
    explicit FakeFrameSource(engine::Engine& eng) : engine_(eng) {}

    bool captureFrame(int factor, engine::CapturedImage& out) override {
        ++captures;
        lastFactor = factor;
        if (fail) return false;
        const engine::Vec2 screen = engine_.screenSize();
        out.width = static_cast<int>(screen.x) * factor;
        out.height = static_cast<int>(screen.y) * factor;
        out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4u, 255);
        const std::size_t row = static_cast<std::size_t>(out.width) * 4u;
        for (int y = 0; y < out.height; ++y) {
            const bool top = y < out.height / 2;
            std::uint8_t* p = out.rgba.data() + row * static_cast<std::size_t>(y);
            for (int x = 0; x < out.width; ++x, p += 4) {
                p[0] = top ? 255 : 0;
                p[1] = 0;
                p[2] = top ? 0 : 255;
            }
        }
        return true;
    }

    int captures = 0;
    int lastFactor = 0;
    bool fail = false;

private:
    engine::Engine& engine_;
};

}  // namespace testsupport
