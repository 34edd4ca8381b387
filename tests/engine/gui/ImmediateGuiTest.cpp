/*
 * Records GUI calls as a list of commands and checks the rectangles, the clipping and the lifetime
 * of that list. Two tests drive ImmediateGui by hand, with beginFrame first and the drawing calls
 * between beginPass and endPass, then read commands(). The third lets Engine::runFrame do this,
 * with Counter drawing from onGUI and a hook noting how many commands exist after the components
 * of each pass.
 */
#include "engine/gui/ImmediateGui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using engine::GuiCommand;
using engine::GuiRect;
using engine::ImmediateGui;
using Kind = engine::GuiCommand::Kind;

// Compares field by field with the tolerance of EXPECT_FLOAT_EQ; `what` tells which rectangle
// failed, as this helper is called many times.
void expectRect(const GuiRect& actual, const GuiRect& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST(ImmediateGuiTest, NestedGroupsOffsetAndClipWhatTheyHold) {
    ImmediateGui gui;
    gui.beginFrame({800.f, 600.f});
    gui.beginPass();
    gui.beginGroup({100.f, 50.f, 200.f, 100.f});
    // On screen this group starts at 100 + 150 = 250 and 50 + 20 = 70. Its right edge would be
    // 350, but the outer group ends at 300.
    gui.beginGroup({150.f, 20.f, 100.f, 100.f});  // sticks out of the outer group's right
    gui.box({10.f, 10.f, 80.f, 20.f}, "inner");
    gui.endGroup();
    gui.box({-10.f, 90.f, 20.f, 20.f}, "corner");  // only its top-right quarter inside
    gui.endGroup();
    gui.box({790.f, 590.f, 20.f, 20.f}, "screen");  // past the screen's corner
    gui.endPass();

    const auto& c = gui.commands();
    // Two group starts, three boxes and two group ends; the ends are recorded as commands too.
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, Kind::BeginGroup);
    expectRect(c[0].clip, {0.f, 0.f, 800.f, 600.f}, "outer group clipped by the screen");
    expectRect(c[1].screenRect, {250.f, 70.f, 100.f, 100.f}, "inner group on screen");
    // The clip of a group command is the area around the group, not the group's own rectangle,
    // which only limits what is drawn inside it.
    expectRect(c[1].clip, {100.f, 50.f, 200.f, 100.f}, "inner group clipped by the outer");
    EXPECT_EQ(c[2].text, "inner");
    expectRect(c[2].rect, {10.f, 10.f, 80.f, 20.f}, "box keeps its group-relative rect");
    expectRect(c[2].screenRect, {260.f, 80.f, 80.f, 20.f}, "inner box on screen");
    // The overlap of both groups: x from 250 to 300 and y from 70 to 150, hence 50 by 80.
    expectRect(c[2].clip, {250.f, 70.f, 50.f, 80.f}, "both groups clip the inner box");
    expectRect(ImmediateGui::visibleRect(c[2]), {260.f, 80.f, 40.f, 20.f}, "inner visible");
    EXPECT_EQ(c[3].kind, Kind::EndGroup);
    // The box covers 90 to 110 by 140 to 160 on screen, and the outer group covers 100 to 300 by
    // 50 to 150, which leaves 10 by 10.
    expectRect(ImmediateGui::visibleRect(c[4]), {100.f, 140.f, 10.f, 10.f}, "corner visible");
    EXPECT_EQ(c[5].kind, Kind::EndGroup);
    expectRect(ImmediateGui::visibleRect(c[6]), {790.f, 590.f, 10.f, 10.f}, "screen visible");
}

TEST(ImmediateGuiTest, UnbalancedGroupsAreClosedWithAnErrorLine) {
    engine::LogCapture log;
    ImmediateGui gui;
    gui.beginFrame({800.f, 600.f});
    gui.beginPass();
    gui.endGroup();  // nothing open: ignored
    gui.beginGroup({10.f, 10.f, 50.f, 50.f});
    gui.endPass();
    // One error for the endGroup with nothing open and one for the group that endPass had to
    // close.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(gui.groupDepth(), 0);
    // The stray endGroup leaves no command, while the forced close adds an EndGroup, so starts and
    // ends in the list still pair up.
    ASSERT_EQ(gui.commands().size(), 2u);
    EXPECT_EQ(gui.commands()[1].kind, Kind::EndGroup);

    // The next pass starts on the screen again, not inside the group left open.
    gui.beginPass();
    gui.box({0.f, 0.f, 5.f, 5.f}, "");
    gui.endPass();
    expectRect(gui.commands().back().screenRect, {0.f, 0.f, 5.f, 5.f}, "next pass");
}

class Counter : public engine::Behaviour {
public:
    int passes = 0;
    void onGUI() override {
        ++passes;
        // The running pass number becomes the x position, so a recorded command tells which pass
        // drew it.
        engine::engine().gui().box({static_cast<float>(passes), 0.f, 1.f, 1.f}, "counter");
    }
};

TEST(ImmediateGuiTest, EngineRunsEachPassAndKeepsOnlyTheCurrentFrame) {
    engine::EngineSettings settings;
    settings.guiPassesPerFrame = 2;
    engine::Engine eng(settings);
    auto* counter = eng.createObject("Counter")->addComponent<Counter>();
    // What a hook sees: hooks run after the components of the same pass.
    std::vector<std::size_t> seen;
    eng.addGuiHook([&] { seen.push_back(eng.gui().commands().size()); });

    eng.runFrame();
    EXPECT_EQ(counter->passes, 2);
    // Commands of both passes pile up within a frame: one after the first pass, two after the
    // second.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(eng.gui().passCount(), 2);
    eng.runFrame();
    ASSERT_EQ(eng.gui().commands().size(), 2u) << "last frame's commands are gone";
    // The second frame ran passes 3 and 4, so its first command has x = 3; a 1 here would be left
    // over from the first frame.
    EXPECT_FLOAT_EQ(eng.gui().commands()[0].rect.x, 3.f);

    counter->setEnabled(false);
    eng.runFrame();
    EXPECT_EQ(counter->passes, 4);
    EXPECT_TRUE(eng.gui().commands().empty());
    counter->setEnabled(true);
    eng.runFrame();
    EXPECT_EQ(counter->passes, 6);
    eng.destroy(counter->object());
    eng.runFrame();  // destroyed at the end of this frame, after its passes
    eng.runFrame();
    EXPECT_TRUE(eng.gui().commands().empty());
}

}  // namespace
