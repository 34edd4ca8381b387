#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Glyphs of one typeface baked into a coverage atlas (stb_truetype), with built-in
/// segment glyphs when the font file cannot be read.
class Font {
public:
    /// A glyph's screen rectangle (pixels, +y up) and its place in the atlas.
    struct Quad {
        Vec2 min{0.f}, max{0.f};
        Vec2 uvMin{0.f}, uvMax{0.f};
    };

    /// Bakes the font; a missing or unreadable file logs one error line and leaves the
    /// built-in glyphs in place. Returns whether the file was used.
    bool load(const std::filesystem::path& file);
    bool builtIn() const { return builtIn_; }

    int atlasSize() const { return atlasSize_; }
    /// One byte of coverage per texel, rows from the top.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

    /// Width of one line at `pixelSize`.
    float lineWidth(std::string_view text, float pixelSize) const;
    /// Height above the baseline and depth below it (positive), at `pixelSize`.
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;
    /// Appends the quads of one line whose baseline starts at `origin`.
    void layoutLine(std::string_view text, float pixelSize, Vec2 origin,
                    std::vector<Quad>& out) const;

private:
    struct Glyph {
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // atlas texels
        float xoff = 0.f, yoff = 0.f, advance = 0.f;   // baked pixels, y down
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;
    static constexpr float kBakedSize = 32.f;

    void useBuiltIn();

    bool builtIn_ = true;
    int atlasSize_ = 1;
    std::vector<std::uint8_t> atlas_{255};
    std::vector<Glyph> glyphs_;
    float ascent_ = 0.f, descent_ = 0.f;  // baked pixels
};

}  // namespace engine
