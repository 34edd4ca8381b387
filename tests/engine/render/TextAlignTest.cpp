/*
 * Draws short white texts in wide rectangles and finds where their ink begins and ends, to check
 * each alignment against the rectangle's edges and middle. The Ink helpers reduce a capture to its
 * first and last white column or row, and the tests compare those with positions worked out from
 * the layout. Text fields are read at each render, so a changed alignment needs a new render and
 * capture but no new frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/window/Window.h"
#include "support/RenderPixels.h"

namespace {

using engine::Text;

// Columns of the row band [y0, y1) where the text's white shows over the sky.
struct Ink {
    // Stays at -1 when no white is found, so first must be checked before either value is used.
    int first = -1, last = -1;
};

Ink InkColumns(const engine::CapturedImage& image, int y0, int y1) {
    Ink ink;
    for (int x = 0; x < image.width; ++x)
        for (int y = y0; y < y1; ++y) {
            test::Rgb c = test::PixelAt(image, x, y);
            // All three channels must be high: the sky is strong in blue but weaker in red. Faint
            // edge pixels of the glyphs fall below 200 and do not count.
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                if (ink.first < 0) ink.first = x;
                ink.last = x;
                // One white pixel settles the column, and the break leaves just the inner loop.
                // Columns come in rising order, so first is set once and last ends at the
                // rightmost.
                break;
            }
        }
    return ink;
}

// The same search with the axes swapped: it looks through columns x0 up to but not including x1
// over the full height, so another text in those columns would count too.
Ink InkRows(const engine::CapturedImage& image, int x0, int x1) {
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x) {
            test::Rgb c = test::PixelAt(image, x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                if (ink.first < 0) ink.first = y;
                ink.last = y;
                break;
            }
        }
    return ink;
}

TEST(TextAlign, LinesSitAtTheEdgesTheirAlignmentNamesInAWideRectangle) {
    engine::Engine eng;
    engine::Window window;
    engine::Renderer renderer;
    ASSERT_TRUE(window.open({"t", 600, 200, engine::GlApi::Core33, false}))
        << test::RenderEnvironment();
    ASSERT_TRUE(renderer.load(engine::GlApi::Core33));
    engine::SceneObject* canvas = eng.createObject("Canvas");
    canvas->addComponent<engine::Canvas>()->screenSize = {600.f, 200.f};
    // Two rows of the full width, 40 pixels from each side: upper row left, lower row right.
    auto row = [&](const char* name, float y, Text::Horizontal h, Text::Vertical v) {
        engine::SceneObject* o = canvas->createChild(name);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        // The rectangle covers x 40..560, with y measured from the bottom. At y 110 it reaches up
        // to 190, which is rows 10..90 of a 200-row image.
        r->anchoredPosition = {40.f, y};
        r->sizeDelta = {520.f, 80.f};
        auto* t = o->addComponent<Text>();
        t->text = "MM";
        t->fontSize = 30;
        t->horizontalAlign = h;
        t->verticalAlign = v;
        return t;
    };
    Text* upper = row("Upper", 110.f, Text::Horizontal::Left, Text::Vertical::Top);
    Text* lower = row("Lower", 10.f, Text::Horizontal::Right, Text::Vertical::Bottom);
    eng.runFrames(1);
    renderer.render(eng, {600.f, 200.f});
    engine::CapturedImage image;
    ASSERT_TRUE(renderer.captureFrame(1, image));

    // Image rows count from the top: the upper rectangle spans rows 10..90, the lower 110..190.
    Ink left = InkColumns(image, 10, 90);
    Ink right = InkColumns(image, 110, 190);
    ASSERT_GE(left.first, 0) << "no text in the upper row";
    ASSERT_GE(right.first, 0) << "no text in the lower row";
    EXPECT_GE(left.first, 40);
    EXPECT_LE(left.first, 46) << "left-aligned text starts at the rectangle's left edge";
    // The text must also end within 100 pixels of its edge, so centred text, around column 300,
    // cannot pass; the right-hand row mirrors this with 560 - 100 = 460.
    EXPECT_LT(left.last, 140);
    EXPECT_LE(right.last, 560);
    EXPECT_GE(right.last, 553) << "right-aligned text ends at the rectangle's right edge";
    EXPECT_GT(right.first, 460);
    // Columns 40..160 hold the upper text and 440..560 the lower one, so the two row searches do
    // not mix them.
    Ink top = InkRows(image, 40, 160);
    Ink bottom = InkRows(image, 440, 560);
    EXPECT_LE(top.first, 18) << "top-aligned text hangs from the rectangle's top edge";
    // The lower edge is at row 190. The slack of 18 is wider than at the top because M has no part
    // below the baseline, where a line still keeps room.
    EXPECT_GE(bottom.last, 172)
        << "bottom-aligned text sits just above the rectangle's bottom edge";

    // Centred, the default, puts the same text in the middle of the same rectangle.
    upper->horizontalAlign = Text::Horizontal::Center;
    upper->verticalAlign = Text::Vertical::Middle;
    // Leaves the upper text as the sole ink in the picture.
    lower->text.clear();
    renderer.render(eng, {600.f, 200.f});
    ASSERT_TRUE(renderer.captureFrame(1, image));
    Ink centred = InkColumns(image, 10, 90);
    ASSERT_GE(centred.first, 0);
    // The rectangle's middle is (40 + 560) / 2 = 300 across and (10 + 90) / 2 = 50 down. The
    // vertical check allows more, as a capital's ink need not sit in the middle of its line.
    EXPECT_NEAR((centred.first + centred.last) / 2, 300, 4);
    Ink middle = InkRows(image, 260, 340);
    EXPECT_NEAR((middle.first + middle.last) / 2, 50, 6);
}

TEST(TextAlign, SceneNamesParseAndOthersAreRefused) {
    EXPECT_EQ(Text::parseHorizontal("Left"), Text::Horizontal::Left);
    EXPECT_EQ(Text::parseHorizontal("Right"), Text::Horizontal::Right);
    EXPECT_EQ(Text::parseVertical("Bottom"), Text::Vertical::Bottom);
    // Names are matched with their case, and each axis has its own set: the vertical middle is
    // "Middle", so "Center" is refused there.
    EXPECT_FALSE(Text::parseHorizontal("left"));
    EXPECT_FALSE(Text::parseVertical("Center"));
    Text t;
    EXPECT_EQ(t.horizontalAlign, Text::Horizontal::Center);
    EXPECT_EQ(t.verticalAlign, Text::Vertical::Middle);
}

}  // namespace
