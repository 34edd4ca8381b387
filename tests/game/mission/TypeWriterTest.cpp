/*
 * Lets a typewriter effect retype a label's own text and checks the pace frame by frame. The text
 * and the pause are set before the first frame, which already shows the first letter. The effect
 * runs as a routine, so hasRoutines() tells when it has ended.
 */
#include "game/mission/TypeWriter.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace {

engine::Text* Typed(engine::Engine& eng, const std::string& text, float pause) {
    engine::SceneObject* o = eng.createObject("Briefing");
    auto* label = o->addComponent<engine::Text>();
    label->text = text;
    o->addComponent<TypeWriter>()->letterPause = pause;
    return label;
}

}  // namespace

TEST(TypeWriterTest, OneCharacterPerFramePlusThePause) {
    engine::Engine eng;  // 1/60 s frames
    engine::Text* label = Typed(eng, "Go", 0.05f);
    eng.runFrame();
    EXPECT_EQ(label->text, "G");
    // One frame, then 0.05 s: the next letter comes four frames later.
    std::vector<std::string> seen;
    // The pause of 0.05 s is three frames of 1/60 s, which with the single frame before it puts
    // "Go" in the fourth entry.
    for (int i = 0; i < 6; ++i) {
        eng.runFrame();
        seen.push_back(label->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"G", "G", "G", "Go", "Go", "Go"}));
    eng.runFrames(2);  // the waits after the last letter
    EXPECT_FALSE(label->getComponent<TypeWriter>()->hasRoutines());
}

TEST(TypeWriterTest, StandsStillWhileFrozenAndEndsAtOnceOnAnEmptyLabel) {
    engine::Engine eng;
    engine::Text* label = Typed(eng, "Rescue", 1e-4f);
    engine::Text* empty = Typed(eng, "", 1e-4f);
    eng.runFrame();
    EXPECT_EQ(label->text, "R");
    EXPECT_EQ(empty->text, "");
    EXPECT_FALSE(empty->getComponent<TypeWriter>()->hasRoutines());
    // Thirty frames now add about 5e-8 s of game time, far below even the tiny pause of 1e-4 s.
    eng.time().setTimeScale(1e-7f);
    eng.runFrames(30);
    EXPECT_EQ(label->text, "R");
    eng.time().setTimeScale(1.f);
    // Five letters are left, and at about two frames each they fit well within thirty.
    eng.runFrames(30);
    EXPECT_EQ(label->text, "Rescue");
}
