/*
 * Draws small scenes in a real GL context and checks the pixels read back, the renderer's counts
 * and the logged errors. Tests built on a Display run frames and then capture through the engine's
 * frame source. Those that open a bare Window load a Renderer once the context exists and call
 * render before captureFrame themselves. The draw-list tests stop at collect or worldMatrix and so
 * open no window.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/window/Display.h"
#include "support/RenderPixels.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A 320 x 240 window with one box in the world and two UI elements in opposite corners, so that a
// pixel read at a fixed place belongs to a known element. The tests may change the scene, since
// gtest builds a new fixture for each.
class ReferenceScene : public ::testing::Test {
protected:
    engine::Engine eng;
    // Built on eng and so declared after it: members are destroyed in reverse order, and the
    // display goes while its engine still exists.
    engine::Display display{eng};
    // Exists before SetUp runs, so errors from opening the window and from the first frames count
    // in the tests too.
    engine::LogCapture log;

    void SetUp() override {
        engine::WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        // A fatal failure in SetUp makes gtest skip the test body, so no test reads pixels without
        // a context.
        ASSERT_TRUE(display.open(settings)) << "no GL context: " << test::RenderEnvironment();

        engine::SceneObject* camera = eng.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();

        // A red unlit box straight ahead, filling the middle of the view.
        engine::SceneObject* box = eng.createObject("Box");
        box->setPosition({0.f, 0.f, 4.f});
        auto* r = box->addComponent<engine::MeshRenderer>();
        r->mesh = engine::meshes::box();
        engine::Material m;
        m.color = {0.9f, 0.1f, 0.1f, 1.f};
        // Unlit keeps the colour free of light and angle, so the pixel can be worked out: 0.9 *
        // 255 is about 230 and 0.1 * 255 about 26.
        m.shading = engine::Shading::Unlit;
        r->material = std::make_shared<const engine::Material>(m);

        engine::SceneObject* canvas = eng.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        // A green image in the bottom-left corner, 60 x 40.
        engine::SceneObject* image = canvas->createChild("Image");
        auto* rect = image->addComponent<engine::UiRect>();
        // With both anchors and the pivot on one corner, sizeDelta is the size itself. The image
        // covers x 0..60 and the lowest 40 rows, which are rows 200..240 of a capture counted from
        // the top.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.f, 0.f};
        rect->sizeDelta = {60.f, 40.f};
        image->addComponent<engine::Image>()->color = {0.1f, 0.8f, 0.2f, 1.f};
        // A white text across the top-right corner.
        engine::SceneObject* label = canvas->createChild("Label");
        auto* labelRect = label->addComponent<engine::UiRect>();
        // The same pinning at the top right: the label covers x 200..320 and capture rows 0..40,
        // the area in which the tests count white pixels.
        labelRect->anchorMin = labelRect->anchorMax = labelRect->pivot = {1.f, 1.f};
        labelRect->sizeDelta = {120.f, 40.f};
        auto* text = label->addComponent<engine::Text>();
        text->text = "HUD 88";
        text->fontSize = 28;
        eng.runFrames(2);
    }

    engine::CapturedImage capture(int factor = 1) {
        engine::CapturedImage image;
        // The test for null comes first, so a missing frame source fails the check instead of
        // crashing. ASSERT_TRUE cannot stand here because it needs a function that returns void;
        // after a failure the image is returned all the same.
        EXPECT_TRUE(eng.frameSource() && eng.frameSource()->captureFrame(factor, image));
        return image;
    }
};

TEST_F(ReferenceScene, PixelsAtKnownPlacesHaveTheSceneColours) {
    engine::CapturedImage image = capture();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    // Rows of the capture run from the top.
    EXPECT_TRUE(test::Near(test::PixelAt(image, 160, 120), {230, 26, 26}, 6))
        << test::Describe(image, 160, 120);
    // The green image's 0.1, 0.8 and 0.2 times 255 give about 26, 204 and 51; the 6 leaves room
    // for rounding.
    EXPECT_TRUE(test::Near(test::PixelAt(image, 20, 225), {26, 204, 51}, 6))
        << test::Describe(image, 20, 225);
    // Sky above the box: blue over red, brighter at the top than at the horizon row's blue.
    test::Rgb sky = test::PixelAt(image, 160, 5);
    EXPECT_GT(sky.b, sky.r + 40) << test::Describe(image, 160, 5);
    // The text leaves white pixels inside its rectangle and none would be there without it.
    EXPECT_GT(test::CountNear(image, 200, 0, 320, 40, {255, 255, 255}, 40), 30);
    // GL keeps an error flag until it is read, so this also reports a bad call made in SetUp or
    // while drawing.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(ReferenceScene, CaptureAtTwiceTheSizeDrawsTheSameSceneLarger) {
    // Places and areas double with the factor: (20, 225) becomes (40, 450), and the label's 120 x
    // 40 area becomes 240 x 80. Four times the area holds more white, hence the higher minimum of
    // 100.
    engine::CapturedImage image = capture(2);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_TRUE(test::Near(test::PixelAt(image, 320, 240), {230, 26, 26}, 6));
    EXPECT_TRUE(test::Near(test::PixelAt(image, 40, 450), {26, 204, 51}, 6));
    EXPECT_GT(test::CountNear(image, 400, 0, 640, 80, {255, 255, 255}, 40), 100);
    // The window's own frame is untouched by the larger one.
    EXPECT_EQ(capture(1).width, 320);
}

TEST_F(ReferenceScene, ScreenAndCanvasTakeTheDrawableSize) {
    // The fixture sets neither size, so both values must have come from the window by way of the
    // display.
    EXPECT_EQ(eng.screenSize(), Vec2(320.f, 240.f));
    EXPECT_EQ(eng.findFirst<engine::Canvas>()->screenSize, Vec2(320.f, 240.f));
}

TEST_F(ReferenceScene, LitBoxIsShadedAndATexturelessMissingFileFallsBackToItsColour) {
    auto* r = eng.findObject("Box")->getComponent<engine::MeshRenderer>();
    // The shading is left at its default, unlike the fixture's unlit material. The material is
    // held as const, so the test swaps in a new one instead of editing the old.
    engine::Material m;
    m.color = {0.9f, 0.1f, 0.1f, 1.f};
    m.texture = "no-such-texture.png";
    r->material = std::make_shared<const engine::Material>(m);
    eng.runFrames(2);
    test::Rgb c = test::PixelAt(capture(), 160, 120);
    // Lit red: still red, darker than the unlit colour (the face looks away from the sun).
    EXPECT_GT(c.r, c.g + 40);
    // 230 is the red of the unlit box, so a value below it shows that light was applied.
    EXPECT_LT(c.r, 230);
    EXPECT_EQ(log.count("Texture no-such-texture.png cannot be loaded; drawn in its colour"), 1);
    // The message above is counted once after two frames, and no other error may join it: a
    // missing texture must not log again with each draw.
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(RendererFallback, AMissingFontDrawsTextWithBuiltInGlyphs) {
    engine::Engine eng;
    engine::Display display{eng};
    engine::LogCapture log;
    engine::RendererSettings settings;
    settings.fontFile = "/no/such/font.ttf";
    engine::WindowSettings window;
    window.width = 200;
    window.height = 100;
    // The font is named in the renderer's settings, so it has to be handed over as the display
    // opens, before any text is drawn.
    ASSERT_TRUE(display.open(window, settings)) << test::RenderEnvironment();
    engine::SceneObject* canvas = eng.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::SceneObject* label = canvas->createChild("Label");
    label->addComponent<engine::UiRect>()->sizeDelta = {200.f, 100.f};
    auto* text = label->addComponent<engine::Text>();
    text->text = "88";
    text->fontSize = 40;
    eng.runFrames(1);
    engine::CapturedImage image;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, image));
    EXPECT_EQ(log.count("Font /no/such/font.ttf cannot be read; texts use the built-in glyphs"), 1);
    // The log line alone would not show that the fallback works; white pixels prove that glyphs
    // were drawn.
    EXPECT_GT(test::CountNear(image, 0, 0, 200, 100, {255, 255, 255}, 40), 50);
}

// Mesa's ES compiler rejects what desktop GL lets pass; every program must build and draw
// in both.
class EveryShader : public ::testing::TestWithParam<engine::GlApi> {};

TEST_P(EveryShader, CompilesLinksAndDraws) {
    engine::Engine eng;
    engine::LogCapture log;
    engine::Window window;
    engine::WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.api = GetParam();
    ASSERT_TRUE(window.open(settings)) << test::RenderEnvironment();
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // ES contexts must begin their version string with "OpenGL ES", and desktop ones do not.
    // Without this check both runs could use the same API and still pass.
    EXPECT_EQ(version.find("OpenGL ES") != std::string::npos, GetParam() == engine::GlApi::Es30)
        << version;
    for (const engine::ShaderSource& s : engine::shaders::all()) {
        engine::ShaderProgram program;
        // Each program is loaded by itself, so a failure names its shader and the loop goes on to
        // the rest.
        EXPECT_TRUE(program.load(s.name, GetParam(), s.vertex, s.fragment)) << s.name;
    }
    // Checked here and again at the end, so a failure tells whether building or drawing logged the
    // error.
    EXPECT_EQ(log.errorCount(), 0);
    {
        // The whole renderer draws a lit, shadowed, textured-fallback frame with them.
        engine::Renderer renderer;
        // The renderer lives in this inner block, so it is destroyed while the window's context is
        // still there to free its GL objects.
        ASSERT_TRUE(renderer.load(GetParam()));
        engine::SceneObject* camera = eng.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        // The shapes stay at their default place; the camera looks along +Z and is moved back and
        // up to have them and the ground in view.
        camera->setPosition({0.f, 2.f, -6.f});
        for (auto mesh :
             {engine::meshes::box(), engine::meshes::sphere(), engine::meshes::ring()}) {
            auto* r = eng.createObject("Shape")->addComponent<engine::MeshRenderer>();
            r->mesh = mesh;
        }
        auto* ground = eng.createObject("Ground")->addComponent<engine::MeshRenderer>();
        ground->mesh = engine::meshes::plane();
        ground->object()->setLocalScale({50.f, 1.f, 50.f});
        // The values are matched to Material's fields by position, so a field added or moved there
        // shifts their meaning here.
        ground->material = std::make_shared<const engine::Material>(
            engine::Material{"ground", engine::Color::white(), "", engine::Shading::Terrain, 2000});
        eng.runFrames(1);
        // No Display is attached to this engine, so running a frame is not enough: the renderer is
        // called by hand for its picture.
        renderer.render(eng, {64.f, 64.f});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Compiling the shadow shader does not prove that it is used; at least one shadow draw
        // call does.
        EXPECT_GT(renderer.stats().shadowDrawCalls, 0);
        engine::CapturedImage image;
        EXPECT_TRUE(renderer.captureFrame(1, image));
        EXPECT_EQ(image.width, 64);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothApis, EveryShader,
                         ::testing::Values(engine::GlApi::Core33, engine::GlApi::Es30),
                         [](const auto& p) {
                             // The result becomes the end of the test's name, as in
                             // BothApis/EveryShader.CompilesLinksAndDraws/Es30. gtest accepts
                             // letters, digits and underscores here, and the names must differ.
                             return p.param == engine::GlApi::Es30 ? "Es30" : "Core33";
                         });

TEST(ShaderProgramTest, ABrokenBodyLogsOneLineAndStaysInvalid) {
    engine::Engine eng;
    engine::LogCapture log;
    engine::Window window;
    ASSERT_TRUE(window.open({"t", 32, 32, engine::GlApi::Es30, false}))
        << test::RenderEnvironment();
    // Drops whatever opening the window logged, so the counts below belong to the failed load.
    log.clear();
    engine::ShaderProgram program;
    // An int where a float belongs: desktop GL would convert it, ES refuses.
    EXPECT_FALSE(program.load("broken", engine::GlApi::Es30,
                              "void main() { gl_Position = vec4(0.0); }",
                              "out vec4 c; void main() { float x = 1; c = vec4(x); }"));
    EXPECT_FALSE(program.valid());
    EXPECT_EQ(log.errorCount(), 1);
    // Stops the test if nothing was logged, because back() on an empty list is undefined.
    ASSERT_EQ(log.errorCount(), 1);
    const std::string& line = log.lines().back().text;
    // Searching backwards from position 0 is a starts-with test: it gives 0 on a match and npos
    // otherwise. What follows the prefix is the driver's own wording, so it is not compared.
    EXPECT_EQ(line.rfind("Shader broken does not build (fragment: ", 0), 0u) << line;
}

// The UI's looks: a pressed and a disabled button, a mask clipping a child, a panel group's
// alpha and a panel resting hidden, each a white 40 x 40 square in its own column.
TEST(UiLooks, ButtonsMasksGroupsAndHiddenPanelsDrawAsTheyShould) {
    engine::Engine eng;
    engine::Window window;
    engine::Renderer renderer;
    ASSERT_TRUE(window.open({"t", 400, 100, engine::GlApi::Core33, false}))
        << test::RenderEnvironment();
    ASSERT_TRUE(renderer.load(engine::GlApi::Core33));
    engine::SceneObject* canvas = eng.createObject("Canvas");
    // No Display passes on the window's size here, so the canvas is given it by hand.
    canvas->addComponent<engine::Canvas>()->screenSize = {400.f, 100.f};
    auto square = [&](engine::SceneObject* parent, const char* name, float x) {
        engine::SceneObject* o = parent->createChild(name);
        auto* r = o->addComponent<engine::UiRect>();
        // A square at x covers x..x + 40 and y 30..70. On a canvas 100 high, row 50 is its middle
        // whether rows are counted from the top or the bottom, and the samples are taken at x +
        // 20.
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = {x, 30.f};
        r->sizeDelta = {40.f, 40.f};
        o->addComponent<engine::Image>();
        return o;
    };
    // Groups cover the canvas, so their children sit where the canvas's would.
    auto stretch = [](engine::SceneObject* o) {
        auto* r = o->addComponent<engine::UiRect>();
        // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero
        // means exactly as large as the canvas.
        r->anchorMin = {0.f, 0.f};
        r->anchorMax = {1.f, 1.f};
        r->sizeDelta = {0.f, 0.f};
    };
    square(canvas, "Pressed", 10.f)->addComponent<engine::Button>();
    engine::SceneObject* locked = square(canvas, "Locked", 90.f);
    locked->addComponent<engine::Button>()->interactable = false;
    // A 20-pixel-wide mask over the left half of its child.
    engine::SceneObject* mask = canvas->createChild("Mask");
    auto* maskRect = mask->addComponent<engine::UiRect>();
    maskRect->anchorMin = maskRect->anchorMax = maskRect->pivot = {0.f, 0.f};
    // The mask spans x 170..190 and its child 170..210. The sample at 180 must therefore show the
    // child, and the one at 200 must not.
    maskRect->anchoredPosition = {170.f, 0.f};
    maskRect->sizeDelta = {20.f, 100.f};
    mask->addComponent<engine::Mask>();
    engine::SceneObject* clipped = square(mask, "Clipped", 0.f);
    clipped->getComponent<engine::UiRect>()->anchoredPosition = {0.f, 30.f};
    engine::SceneObject* faded = canvas->createChild("Faded");
    stretch(faded);
    faded->addComponent<engine::PanelGroup>()->alpha = 0.5f;
    square(faded, "Half", 250.f);
    engine::SceneObject* hidden = canvas->createChild("Hidden");
    stretch(hidden);
    auto* anim = hidden->addComponent<engine::Animator>();
    // No state is played before the first capture, so the panel rests in the state added first and
    // must stay undrawn.
    anim->addState("Hidden");
    anim->addState("Shown");
    square(hidden, "Gone", 330.f);
    eng.runFrames(1);

    // The sky alone, to compare the places where nothing should show.
    canvas->setActive(false);
    renderer.render(eng, {400.f, 100.f});
    engine::CapturedImage sky;
    // The sky's colour changes with height, so empty places are compared with this capture at the
    // same pixel instead of with a fixed colour.
    ASSERT_TRUE(renderer.captureFrame(1, sky));
    canvas->setActive(true);
    // The last argument is the point being pressed: (30, 50) is the middle of the Pressed square
    // and lies in no other one.
    renderer.render(eng, {400.f, 100.f}, {}, engine::Vec2(30.f, 50.f));
    engine::CapturedImage image;
    ASSERT_TRUE(renderer.captureFrame(1, image));
    struct Case {
        const char* what;
        int x, y;
        int brightest, darkest;  // bounds on the red channel
    };
    // A plain white square would give 255, so the upper bounds prove that each dimmed look was
    // applied. Half of white gives about 128 for the group, and half of the sky's red must make up
    // the rest to land in 205..240.
    const Case cases[] = {
        {"pressed button", 30, 50, 200, 160},
        {"disabled button", 110, 50, 160, 120},
        {"masked child inside", 180, 50, 255, 250},
        {"half-transparent group", 270, 50, 240, 205},
    };
    for (const Case& c : cases) {
        test::Rgb p = test::PixelAt(image, c.x, c.y);
        EXPECT_LE(p.r, c.brightest) << c.what << ": " << test::Describe(image, c.x, c.y);
        EXPECT_GE(p.r, c.darkest) << c.what << ": " << test::Describe(image, c.x, c.y);
    }
    // Clipped away and hidden: the sky shows through.
    EXPECT_TRUE(test::Near(test::PixelAt(image, 200, 50), test::PixelAt(sky, 200, 50), 2))
        << "outside the mask";
    EXPECT_TRUE(test::Near(test::PixelAt(image, 350, 50), test::PixelAt(sky, 350, 50), 2))
        << "hidden panel";
    // Once shown, the panel draws.
    anim->play("Shown");
    // The frame lets the animator step after play; the render call that follows makes the picture,
    // this time with nothing pressed.
    eng.runFrames(1);
    renderer.render(eng, {400.f, 100.f});
    ASSERT_TRUE(renderer.captureFrame(1, image));
    EXPECT_TRUE(test::Near(test::PixelAt(image, 350, 50), {255, 255, 255}, 2));
}

TEST(RendererLifetime, ARendererThatOutlivesItsWindowLetsGoWithoutGl) {
    engine::Engine eng;
    // Held by pointer so that the test chooses when the destructor runs: after the window has
    // closed, the reverse of the usual order.
    auto renderer = std::make_unique<engine::Renderer>();
    {
        engine::Window window;
        ASSERT_TRUE(window.open({"t", 32, 32, engine::GlApi::Core33, false}))
            << test::RenderEnvironment();
        ASSERT_TRUE(renderer->load(engine::GlApi::Core33));
        // Drawing once, even an empty scene, puts the renderer into use before its context is
        // taken away.
        renderer->render(eng, {32.f, 32.f});
    }
    // Confirms the premise: with a context still current, the reset below would prove nothing.
    EXPECT_FALSE(engine::Window::contextCurrent());
    renderer.reset();  // would abort in the GL loader if it called GL now
}

TEST(RendererDrawList, OnlyEnabledRenderersOnActiveObjectsOfThisEnginesScenesAreGathered) {
    // Gathering needs no GL: the renderer is never loaded here.
    engine::Renderer renderer;
    // A second engine with a renderer of its own, alive throughout. If renderers were gathered
    // across engines, the first count would be 2.
    engine::Engine other;
    other.createObject("Elsewhere")->addComponent<engine::MeshRenderer>()->mesh =
        engine::meshes::box();
    engine::Engine eng;
    engine::SceneObject* parent = eng.createObject("Parent");
    engine::SceneObject* box = parent->createChild("Box");
    auto* r = box->addComponent<engine::MeshRenderer>();
    r->mesh = engine::meshes::box();
    auto count = [&] {
        // Gathers anew at each call, so the counts show whether the same renderer follows changes
        // made since the last one. The scene has no camera, and the box must still count.
        renderer.collect(eng, 1.f);
        return renderer.stats().objects;
    };
    EXPECT_EQ(count(), 1) << "the other engine's renderer is not this one's";
    r->setEnabled(false);
    EXPECT_EQ(count(), 0);
    r->setEnabled(true);
    parent->setActive(false);
    // The box itself is still active; being under an inactive parent is enough to leave it out.
    EXPECT_EQ(count(), 0);
    parent->setActive(true);
    EXPECT_EQ(count(), 1);
    eng.destroy(box);
    // The count is taken after a frame has run, so the test makes no promise that destroy takes
    // hold at once.
    eng.runFrames(1);
    EXPECT_EQ(count(), 0);
}

TEST(RendererDrawList, TheFastWorldMatrixAgreesWithTheObjectsOwn) {
    engine::Engine eng;
    engine::SceneObject* a = eng.createObject("A");
    a->setLocalPosition({3.f, -2.f, 7.f});
    a->setLocalEulerAngles({10.f, 200.f, -35.f});
    // Uneven scale above a turned child skews the result, so multiplying the chain in the wrong
    // order, or adding up turns and scales separately, would show as a difference.
    a->setLocalScale({2.f, 0.5f, 1.5f});
    engine::SceneObject* b = a->createChild("B");
    b->setLocalPosition({-1.f, 4.f, 0.25f});
    b->setLocalEulerAngles({-80.f, 15.f, 120.f});
    b->setLocalScale({0.3f, 3.f, 1.f});
    engine::SceneObject* c = b->createChild("C");
    c->setLocalPosition({0.5f, 0.f, -6.f});
    c->setLocalEulerAngles({0.f, 45.f, 0.f});
    for (engine::SceneObject* o : {a, b, c}) {
        // worldMatrix is called on the class, without a renderer, so no context is needed. All 16
        // entries are compared for each depth of the chain: one, two and three levels.
        engine::Mat4 fast = engine::Renderer::worldMatrix(*o), own = o->localToWorld();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(fast[col][row], own[col][row], 1e-4f) << o->name();
    }
}

TEST(RendererQuality, LevelZeroDrawsNoShadowsAndCutsTheDistanceLevelTwoSeesToTheFarPlane) {
    engine::Engine eng;
    engine::Window window;
    ASSERT_TRUE(window.open({"t", 64, 64, engine::GlApi::Core33, false}))
        << test::RenderEnvironment();
    engine::Renderer renderer;
    ASSERT_TRUE(renderer.load(engine::GlApi::Core33));
    engine::SceneObject* camera = eng.createObject("Main Camera");
    camera->setTag("MainCamera");
    // Puts the far plane beyond the box at 600, so when that box is missing, the quality level's
    // distance is the reason.
    camera->addComponent<engine::Camera>()->farClip = 1000.f;
    for (float z : {10.f, 600.f}) {
        engine::SceneObject* box = eng.createObject("Box");
        box->setPosition({0.f, 0.f, z});
        // Size grows with distance, 10 / 30 = 0.33 and 600 / 30 = 20, so both boxes look about
        // equally large and the far one is not dropped for being small.
        box->setLocalScale(engine::Vec3(z / 30.f));  // a few pixels across in a small window
        box->addComponent<engine::MeshRenderer>()->mesh = engine::meshes::box();
    }
    struct Case {
        int quality;
        int objects;
        bool shadows;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 2, true}}) {
        // The same renderer is kept while the level rises, so limits remembered from the last
        // level would give wrong counts here.
        eng.setQualityLevel(c.quality);
        renderer.render(eng, {64.f, 64.f});
        EXPECT_EQ(renderer.stats().objects, c.objects) << "quality " << c.quality;
        EXPECT_EQ(renderer.stats().shadowDrawCalls > 0, c.shadows) << "quality " << c.quality;
    }
}

}  // namespace
