#pragma once

// Pixel checks for frames read back from the renderer: colours within a tolerance, never
// an exact image, so a driver update that moves a pixel or two does not break them.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/render/FrameSource.h"

namespace test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// Pixel (x, y) with y counted from the top row.
inline Rgb PixelAt(const engine::CapturedImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

/// Pixels of the box [x0, x1) x [y0, y1) within `tolerance` of `colour`.
inline int CountNear(const engine::CapturedImage& image, int x0, int y0, int x1, int y1, Rgb colour,
                     int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(PixelAt(image, x, y), colour, tolerance) ? 1 : 0;
    return n;
}

inline std::string Describe(const engine::CapturedImage& image, int x, int y) {
    Rgb c = PixelAt(image, x, y);
    std::ostringstream s;
    s << "pixel (" << x << ", " << y << ") is " << c.r << " " << c.g << " " << c.b;
    return s.str();
}

inline std::string RenderEnvironment() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::string("DISPLAY=") + (display ? display : "(unset)") +
           " SDL_VIDEODRIVER=" + (driver ? driver : "(unset)");
}

}  // namespace test
