/*
 * Turns text into textured quads, from a baked font atlas or, when no font could be loaded, from
 * segment shapes. load() reads the file, bakes its characters at one size and keeps their metrics
 * in baked pixels; measuring and layout then scale those to the size asked for. Both modes share
 * one quad format: the segment shapes sample a single opaque texel, so a caller draws them the
 * same way.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

// The segment font ships as static functions in a header of its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Built-in glyphs are drawn on a grid about 10 units high.
constexpr float kBuiltInHeight = 10.f;

}  // namespace

bool Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves the vector empty, which the check below catches before
    // the font parser reads its first bytes.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::error("Font {} cannot be read; texts use the built-in glyphs", file.string());
        useBuiltIn();
        return false;
    }
    int size = 512;
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(size * size));
    std::vector<stbtt_bakedchar> baked(kCount);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakedSize, bitmap.data(), size, size, kFirst, kCount,
                             baked.data()) == 0) {
        Log::error("Font {} does not fit its atlas; texts use the built-in glyphs", file.string());
        useBuiltIn();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    ascent_ = static_cast<float>(ascent) * scale;
    // Font files give the descent as a negative number; the sign is turned so that descent()
    // returns a depth. A descent of -400 units at a scale of 0.01 becomes 4 pixels.
    descent_ = -static_cast<float>(descent) * scale;
    // The list follows the character codes from kFirst: 'A' is 65 and sits at index 33.
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked)
        glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0),
                           static_cast<float>(b.x1), static_cast<float>(b.y1), b.xoff, b.yoff,
                           b.xadvance});
    atlas_ = std::move(bitmap);
    atlasSize_ = size;
    builtIn_ = false;
    return true;
}

void Font::useBuiltIn() {
    builtIn_ = true;
    atlasSize_ = 1;
    atlas_.assign(1, 255);
    glyphs_.clear();
}

float Font::lineWidth(std::string_view text, float pixelSize) const {
    if (builtIn_) {
        // The segment font takes a writable, zero-terminated string, and a string_view promises
        // neither.
        std::string copy(text);
        return static_cast<float>(stb_easy_font_width(copy.data())) * pixelSize / kBuiltInHeight;
    }
    float width = 0.f;
    for (char ch : text) {
        // Going through unsigned char keeps bytes above 127 positive; they fall past the range and
        // become '?', so a two-byte UTF-8 letter measures as two question marks.
        int i = static_cast<unsigned char>(ch) - kFirst;
        if (i < 0 || i >= kCount) i = '?' - kFirst;
        width += glyphs_[static_cast<std::size_t>(i)].advance;
    }
    return width * pixelSize / kBakedSize;
}

float Font::ascent(float pixelSize) const {
    return builtIn_ ? pixelSize * 0.7f : ascent_ * pixelSize / kBakedSize;
}

float Font::descent(float pixelSize) const {
    return builtIn_ ? pixelSize * 0.2f : descent_ * pixelSize / kBakedSize;
}

void Font::layoutLine(std::string_view text, float pixelSize, Vec2 origin,
                      std::vector<Quad>& out) const {
    if (builtIn_) {
        // Segment quads, 4 vertices of 16 bytes each, y down from the top of the line.
        std::string copy(text);
        // Room for 70 quads of 16 floats a character; the extra 16 keep the buffer non-empty for
        // empty text.
        std::vector<float> buffer(copy.size() * 70 * 16 + 16);
        unsigned char white[4] = {255, 255, 255, 255};
        int quads = stb_easy_font_print(0.f, 0.f, copy.data(), white, buffer.data(),
                                        static_cast<int>(buffer.size() * sizeof(float)));
        const float s = pixelSize / kBuiltInHeight;
        const float top = origin.y + ascent(pixelSize);
        for (int q = 0; q < quads; ++q) {
            const float* v = &buffer[static_cast<std::size_t>(q) * 16];
            // Vertices 0 and 2 are opposite corners of the segment; y is turned below because the
            // segments run downwards.
            Vec2 a{v[0], v[1]}, c{v[8], v[9]};
            out.push_back({{origin.x + a.x * s, top - c.y * s},
                           {origin.x + c.x * s, top - a.y * s},
                           {0.5f, 0.5f},
                           {0.5f, 0.5f}});
        }
        return;
    }
    const float s = pixelSize / kBakedSize;
    const float inv = 1.f / static_cast<float>(atlasSize_);
    float x = origin.x;
    for (char ch : text) {
        int i = static_cast<unsigned char>(ch) - kFirst;
        if (i < 0 || i >= kCount) i = '?' - kFirst;
        const Glyph& g = glyphs_[static_cast<std::size_t>(i)];
        // A space covers no texels: it adds no quad but still moves the pen on.
        if (g.x1 > g.x0) {
            float left = x + g.xoff * s;
            // yoff is negative above the baseline: -20 at a scale of 0.5 puts the top 10 pixels
            // over the origin.
            float top = origin.y - g.yoff * s;
            float right = left + (g.x1 - g.x0) * s;
            float bottom = top - (g.y1 - g.y0) * s;
            // Atlas rows run from the top: v of the quad's top edge is y0.
            out.push_back(
                {{left, bottom}, {right, top}, {g.x0 * inv, g.y1 * inv}, {g.x1 * inv, g.y0 * inv}});
        }
        x += g.advance * s;
    }
}

}  // namespace engine
