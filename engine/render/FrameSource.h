#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// An image of the finished frame: RGBA8, rows top first.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Whatever draws the frames (the window's renderer) and can hand back the last one,
/// drawn again at `factor` times the screen size when factor > 1.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool captureFrame(int factor, CapturedImage& out) = 0;
};

}  // namespace engine
