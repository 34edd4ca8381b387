/*
 * Draws the user interface as coloured, textured quads gathered into batches. A frame walks the
 * canvas trees first and then the immediate-mode boxes, so the boxes land on top. Both paths, and
 * the text layout they share, end in one function that appends vertices and flushes when texture,
 * coverage or clip changes. Loading must succeed before anything is drawn, and the texture cache
 * and font handed over then are kept by pointer, so they must outlive their use here.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Factors for the red, green and blue of a held or unavailable button's image; its opacity is
// untouched.
constexpr float kPressedShade = 0.72f;
constexpr float kDisabledShade = 0.55f;

unsigned spriteTexture(TextureCache& textures, const SpritePtr& sprite) {
    // A sprite's image file is optional: without one it draws as its colour.
    return sprite ? textures.sprite(sprite->name) : 0u;
}

Color tinted(Color c, float shade, float alpha) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha};
}

}  // namespace

UiRenderer::~UiRenderer() {
    unload();
}

bool UiRenderer::load(GlApi api, TextureCache& textures, const Font& font) {
    // Loading again first releases the previous objects, which would otherwise leak when their
    // names are overwritten.
    unload();
    textures_ = &textures;
    font_ = &font;
    const ShaderSource& s = shaders::kUi;
    if (!program_.load(s.name, api, s.vertex, s.fragment)) return false;
    uScreen_ = program_.uniform("uScreen");
    uCoverage_ = program_.uniform("uCoverage");
    uTexture_ = program_.uniform("uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A vertex is eight floats, 32 bytes: position at byte 0, uv at 8, colour at 16. These offsets
    // must follow any change to Vertex.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    // One white texel stands in where a quad has no image, so its colour shows unchanged without a
    // second program.
    const GLubyte white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &glyphs_);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    // The atlas has one byte per texel. At the default alignment of 4, a row of 510 bytes would be
    // read as 512 and the glyphs would shear. The default is put back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::unload() {
    program_.unload();
    if (!Window::contextCurrent()) {
        vao_ = vbo_ = white_ = glyphs_ = 0;
        return;
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    if (glyphs_) glDeleteTextures(1, &glyphs_);
    vao_ = vbo_ = white_ = glyphs_ = 0;
}

void UiRenderer::draw(Engine& engine, Vec2 screen, float pixelScale,
                      std::span<const GuiCommand> gui, std::optional<Vec2> pressed) {
    // Reset before the early return, so a frame without a program counts no calls.
    drawCalls_ = 0;
    if (!program_.valid()) return;
    screen_ = screen;
    pixelScale_ = pixelScale;
    pressed_ = pressed;
    // Elements overlap by drawing order alone, so depth must not reject them, and a mirrored
    // element must not be culled.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity is kept: a half-transparent quad over
    // an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(uScreen_, screen.x, screen.y);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    // Root canvases of every open scene, the surviving one last (it holds overlays).
    engine.scenes().forEachInDrawOrder([&](Scene& scene) {
        for (const auto& root : scene.roots())
            if (root->activeSelf() && root->getComponent<Canvas>()) drawTree(root.get(), 1.f, {});
    });

    // Immediate-mode GUI: top-left origin, +y down.
    for (const GuiCommand& c : gui) {
        if (c.kind != GuiCommand::Kind::Box) continue;
        const GuiRect& r = c.screenRect;
        // On a screen 720 high, a box at y 10 with height 40 spans 670 to 710 from the bottom.
        Vec2 min{r.x, screen.y - r.y - r.height};
        Vec2 max{r.x + r.width, screen.y - r.y};
        Clip clip;
        // An all-zero clip is one no group set.
        if (c.clip.width > 0.f || c.clip.height > 0.f || c.clip.x != 0.f || c.clip.y != 0.f) {
            clip.on = true;
            clip.min = {c.clip.x, screen.y - c.clip.y - c.clip.height};
            clip.max = {c.clip.x + c.clip.width, screen.y - c.clip.y};
        }
        const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        unsigned texture = spriteTexture(*textures_, c.style.image);
        quad(corners, {0.f, 0.f}, {1.f, 1.f}, c.style.color, texture, false, clip);
        if (!c.text.empty()) {
            // The origin is the box's bottom-left corner, so the text's rectangle starts at {0,
            // 0}. A box 50 high gets text of size 20.
            UiRect::Frame f;
            f.origin = Vec3(min, 0.f);
            f.size = max - min;
            // The box has no font size: the text grows with the box, dark on light colours.
            float size = std::clamp(r.height * 0.4f, 12.f, 32.f);
            // Weighted brightness: yellow gives 0.89 and takes dark text, red gives 0.3 and takes
            // white. A box at half opacity or less takes white too, as what lies behind it shows
            // through.
            const Color& k = c.style.color;
            bool light = k.r * 0.3f + k.g * 0.59f + k.b * 0.11f > 0.6f && k.a > 0.5f;
            drawText(c.text, f, {0.f, 0.f}, size,
                     light ? Color{0.1f, 0.1f, 0.1f, 1.f} : Color::white(), clip);
        }
    }
    // The last batch has no following quad to push it out; unflushed, it would wait for the next
    // frame.
    flush();
    glBindVertexArray(0);
    // The last batch may have left the scissor on, which would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// An object draws before its children, so they cover it. Alpha, clip and leaving are passed by
// value: what a branch changes reaches its descendants but not its siblings.
void UiRenderer::drawTree(SceneObject* object, float alpha, Clip clip, bool leaving) {
    if (!object->activeSelf()) return;
    // A panel whose animator rests in its "Hidden" state is off screen (the out-animation
    // of a panel that stays active); on its way there or out of it, its states' opacity fades it.
    if (auto* anim = object->getComponent<Animator>(); anim && anim->enabled()) {
        if (anim->currentStateName() == "Hidden") {
            if (!anim->inTransition()) return;
            leaving = true;
        }
        alpha *= std::clamp(anim->opacity(), 0.f, 1.f);
    }
    // Opacities multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25.
    if (auto* group = object->getComponent<PanelGroup>(); group && group->enabled())
        alpha *= std::clamp(group->alpha, 0.f, 1.f);
    // Factors are at most 1, so nothing below could become visible again and the whole branch is
    // skipped.
    if (alpha <= 0.f) return;

    UiRect* rect = object->getComponent<UiRect>();
    UiRect::Frame frame;
    Vec2 rectMin{0.f};
    // An object without a rectangle draws nothing itself but still passes its state to its
    // children.
    if (rect) {
        frame = rect->frame();
        rectMin = rect->rectMin();
    }
    // Local points go through the frame's axes, so rotated and scaled elements come out right.
    auto corner = [&](Vec2 local) { return Vec2(frame.origin + frame.axes * Vec3(local, 0.f)); };

    if (rect) {
        if (auto* image = object->getComponent<Image>(); image && image->enabled()) {
            float shade = 1.f;
            if (auto* button = object->getComponent<Button>(); button && button->enabled()) {
                // A panel fading out stopped taking input at once; its buttons keep their look.
                if (leaving ? !button->interactable : !button->canBeClicked())
                    shade = kDisabledShade;
                else if (pressed_ && rect->containsScreenPoint(*pressed_))
                    shade = kPressedShade;
            }
            // The uv range shrinks with the width, so the image is cut off rather than squashed:
            // 200 wide at 0.25 draws 50 wide with u from 0 to 0.25.
            float fill = std::clamp(image->fillAmount, 0.f, 1.f);
            Vec2 size{frame.size.x * fill, frame.size.y};
            const Vec2 corners[4] = {corner(rectMin), corner(rectMin + Vec2(size.x, 0.f)),
                                     corner(rectMin + size), corner(rectMin + Vec2(0.f, size.y))};
            quad(corners, {0.f, 0.f}, {fill, 1.f}, tinted(image->color, shade, alpha),
                 spriteTexture(*textures_, image->sprite), false, clip);
        }
        if (auto* text = object->getComponent<Text>();
            text && text->enabled() && !text->text.empty())
            drawText(text->text, frame, rectMin, static_cast<float>(text->fontSize),
                     tinted(text->color, 1.f, alpha), clip, text->horizontalAlign,
                     text->verticalAlign);
        // Handled after the object's own image and text, so the mask clips only what lies below
        // it.
        if (auto* mask = object->getComponent<Mask>(); mask && mask->enabled()) {
            Vec2 a = corner(rectMin), b = corner(rectMin + frame.size);
            Vec2 c = corner(rectMin + Vec2(frame.size.x, 0.f)),
                 d = corner(rectMin + Vec2(0.f, frame.size.y));
            // A scissor cannot rotate, so a turned mask clips to the upright box around its four
            // corners.
            Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d));
            Vec2 hi = glm::max(glm::max(a, b), glm::max(c, d));
            // Nested masks intersect. When they do not meet, the upper bound is raised to the
            // lower one: 0 to 100 with 150 to 200 gives 150 to 150, an empty range instead of a
            // negative one.
            if (clip.on) {
                lo = glm::max(lo, clip.min);
                hi = glm::max(glm::min(hi, clip.max), lo);
            }
            clip = {true, lo, hi};
        }
    }
    for (std::size_t i = 0; i < object->childCount(); ++i)
        drawTree(object->child(i), alpha, clip, leaving);
}

void UiRenderer::drawText(std::string_view text, const UiRect::Frame& frame, Vec2 rectMin,
                          float fontSize, Color color, const Clip& clip, Text::Horizontal across,
                          Text::Vertical down) {
    if (fontSize <= 0.f) return;
    std::vector<std::string_view> lines;
    // A trailing newline yields a last empty line, which still takes up height in the block.
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const float ascent = font_->ascent(fontSize), descent = font_->descent(fontSize);
    const float lineHeight = (ascent + descent) * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Vec2 rectMax = rectMin + frame.size;
    // The block's top edge, then each line's start by its own width.
    float top = rectMin.y + (frame.size.y + blockHeight) * 0.5f;
    // The centred default splits the spare height evenly: a block 40 high in a rectangle 100 high
    // starts at 70. Text too tall overhangs both edges equally.
    if (down == Text::Vertical::Top) top = rectMax.y;
    if (down == Text::Vertical::Bottom) top = rectMin.y + blockHeight;
    // With y pointing up, the baseline lies one ascent below the top and each further line is
    // subtracted.
    float baseline = top - ascent;
    // The built-in font's quads are filled with plain white; other fonts sample the one-channel
    // atlas and so need the coverage flag.
    unsigned texture = font_->builtIn() ? white_ : glyphs_;
    for (std::string_view line : lines) {
        glyphQuads_.clear();
        const float width = font_->lineWidth(line, fontSize);
        float start = rectMin.x + (frame.size.x - width) * 0.5f;
        if (across == Text::Horizontal::Left) start = rectMin.x;
        if (across == Text::Horizontal::Right) start = rectMax.x - width;
        font_->layoutLine(line, fontSize, {start, baseline}, glyphQuads_);
        for (const Font::Quad& g : glyphQuads_) {
            auto at = [&](Vec2 p) { return Vec2(frame.origin + frame.axes * Vec3(p, 0.f)); };
            const Vec2 corners[4] = {at(g.min), at({g.max.x, g.min.y}), at(g.max),
                                     at({g.min.x, g.max.y})};
            quad(corners, g.uvMin, g.uvMax, color, texture, !font_->builtIn(), clip);
        }
        baseline -= lineHeight;
    }
}

// Only consecutive quads with equal state share a batch, which keeps the painting order intact.
void UiRenderer::quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color, unsigned texture,
                      bool coverage, const Clip& clip) {
    if (color.a <= 0.f) return;
    // Replaced before the comparison, so images without a texture and built-in text can share a
    // batch.
    if (texture == 0) texture = white_;
    // With clipping off on both sides, the rectangles do not matter.
    bool sameClip = batchClip_.on == clip.on &&
                    (!clip.on || (batchClip_.min == clip.min && batchClip_.max == clip.max));
    // The flush reads the batch fields, so it must run before they take the new quad's values.
    if (!vertices_.empty() && (texture != batchTexture_ || coverage != batchCoverage_ || !sameClip))
        flush();
    batchTexture_ = texture;
    batchCoverage_ = coverage;
    batchClip_ = clip;
    const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    // Two triangles share the diagonal from bottom-left to top-right.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
}

// Relies on the program, vertex array and buffer that draw() bound.
void UiRenderer::flush() {
    if (vertices_.empty()) return;
    if (batchClip_.on) {
        glEnable(GL_SCISSOR_TEST);
        // Scaled to framebuffer pixels and rounded outward, so partly covered edge pixels stay:
        // 10.4 to 20.2 at scale 1.5 becomes 15 to 31. A negative size would be a GL error, hence
        // the floor of 0 below.
        Vec2 lo = glm::floor(batchClip_.min * pixelScale_);
        Vec2 hi = glm::ceil(batchClip_.max * pixelScale_);
        glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y),
                  static_cast<GLsizei>(std::max(hi.x - lo.x, 0.f)),
                  static_cast<GLsizei>(std::max(hi.y - lo.y, 0.f)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glUniform1i(uCoverage_, batchCoverage_ ? 1 : 0);
    // Fresh storage for each batch spares the driver from waiting on a draw that still reads the
    // old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace engine
