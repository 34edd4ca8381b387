#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiCommand.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Engine;
class SceneObject;
class TextureCache;

/// The 2-D pass after the scene: every root canvas's elements in hierarchy order (images,
/// texts, buttons, masks as clip rectangles, panel groups' alpha, animated panels' opacity), then
/// the recorded immediate-mode GUI commands, as textured quads in screen pixels.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool load(GlApi api, TextureCache& textures, const Font& font);
    void unload();

    /// Draws into the bound framebuffer of `screen` x `pixelScale` pixels. `pressed` is
    /// where a pointer is held (buttons under it look pressed).
    void draw(Engine& engine, Vec2 screen, float pixelScale, std::span<const GuiCommand> gui,
              std::optional<Vec2> pressed);
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    /// A screen rectangle (min, max); empty optional: no clipping.
    struct Clip {
        bool on = false;
        Vec2 min{0.f}, max{0.f};
    };

    /// `leaving`: below a panel fading out to "Hidden".
    void drawTree(SceneObject* object, float alpha, Clip clip, bool leaving = false);
    void drawText(std::string_view text, const UiRect::Frame& frame, Vec2 rectMin, float fontSize,
                  Color color, const Clip& clip, Text::Horizontal across = Text::Horizontal::Center,
                  Text::Vertical down = Text::Vertical::Middle);
    /// A quad with corners a (bottom-left), b, c (top-right), d and uv spanning the two
    /// corners' values.
    void quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color, unsigned texture,
              bool coverage, const Clip& clip);
    void flush();

    ShaderProgram program_;
    TextureCache* textures_ = nullptr;
    const Font* font_ = nullptr;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0, glyphs_ = 0;
    int uScreen_ = -1, uCoverage_ = -1, uTexture_ = -1;

    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;
    bool batchCoverage_ = false;
    Clip batchClip_;
    Vec2 screen_{0.f};
    float pixelScale_ = 1.f;
    std::optional<Vec2> pressed_;
    int drawCalls_ = 0;
    std::vector<Font::Quad> glyphQuads_;
};

}  // namespace engine
