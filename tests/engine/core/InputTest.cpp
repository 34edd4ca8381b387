#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct KeyState {
    bool held, down, up;
    bool operator==(const KeyState&) const = default;
};

KeyState state(const Input& in, int code) {
    return {in.key(code), in.keyDown(code), in.keyUp(code)};
}

TEST(Input, PressedKeyIsDownThenUpOverTwoFrames) {
    Engine eng;
    eng.input().pressKey(key::Escape);
    EXPECT_FALSE(eng.input().key(key::Escape));  // feeding takes effect at the next frame
    const KeyState expected[] = {{true, true, false}, {false, false, true}, {false, false, false}};
    for (const KeyState& e : expected) {
        eng.runFrame();
        EXPECT_EQ(state(eng.input(), key::Escape), e) << eng.time().frameCount();
    }
    EXPECT_FALSE(eng.input().anyKey());
}

TEST(Input, APressWhileStillDownFromTheLastOneComesAfterARelease) {
    Engine eng;
    eng.input().pressKey(key::Return);
    eng.runFrame();
    eng.input().pressKey(key::Return);  // in the frame the first press went down
    const KeyState expected[] = {
        {false, false, true}, {true, true, false}, {false, false, true}, {false, false, false}};
    for (const KeyState& e : expected) {
        eng.runFrame();
        EXPECT_EQ(state(eng.input(), key::Return), e) << eng.time().frameCount();
    }
}

TEST(Input, HeldKeysAndAnyKey) {
    Engine eng;
    eng.input().setKey('w', true);
    eng.runFrame();
    EXPECT_TRUE(eng.input().anyKeyDown());
    EXPECT_EQ(state(eng.input(), 'w'), (KeyState{true, true, false}));
    eng.input().pressKey(key::Up);  // a press while another key is held
    eng.runFrames(3);
    EXPECT_EQ(state(eng.input(), 'w'), (KeyState{true, false, false}));
    EXPECT_FALSE(eng.input().anyKeyDown());
    EXPECT_TRUE(eng.input().anyKey());
    EXPECT_FALSE(eng.input().key(key::Up));
    eng.input().setKey('w', false);
    eng.runFrame();
    EXPECT_EQ(state(eng.input(), 'w'), (KeyState{false, false, true}));
    EXPECT_FALSE(eng.input().anyKey());
}

TEST(Input, PressingAHeldKeyAgainKeepsItHeld) {
    Engine eng;
    eng.input().pressKey('e');
    eng.runFrame();
    eng.input().setKey('e', true);  // the player keeps holding it
    eng.runFrames(2);
    EXPECT_EQ(state(eng.input(), 'e'), (KeyState{true, false, false}));
}

TEST(Input, AxesTakeEffectAtTheNextFrame) {
    Engine eng;
    EXPECT_EQ(eng.input().axis("Horizontal"), 0.f);
    eng.input().setAxis("Horizontal", -0.5f);
    EXPECT_EQ(eng.input().axis("Horizontal"), 0.f);
    eng.runFrame();
    EXPECT_EQ(eng.input().axis("Horizontal"), -0.5f);
    eng.runFrames(2);
    EXPECT_EQ(eng.input().axis("Horizontal"), -0.5f);  // axes hold until set again
    EXPECT_EQ(eng.input().axis("Vertical"), 0.f);
}

TEST(Input, DrivingKeysSetTheDrivingAxesOnlyWhenTheyChange) {
    Engine eng;
    Input& in = eng.input();
    in.setKey('w', true);
    in.setKey(key::Left, true);
    eng.runFrame();
    EXPECT_EQ(in.axis("Vertical"), 1.f);
    EXPECT_EQ(in.axis("Horizontal"), -1.f);
    in.setKey('d', true);  // opposite keys cancel
    eng.runFrame();
    EXPECT_EQ(in.axis("Horizontal"), 0.f);

    // An axis a script sets is kept while the keys stay as they are, and wins in a frame
    // where both change.
    in.setAxis("Horizontal", 0.4f);
    eng.runFrame();
    eng.runFrame();
    EXPECT_EQ(in.axis("Horizontal"), 0.4f);
    in.setKey('w', false);
    in.setAxis("Vertical", -0.5f);
    eng.runFrame();
    EXPECT_EQ(in.axis("Vertical"), -0.5f);

    // A view that pans with the arrows takes them from driving.
    in.setArrowKeysDrive(false);
    eng.runFrame();
    EXPECT_EQ(in.axis("Horizontal"), 1.f);
}

}  // namespace
}  // namespace engine
