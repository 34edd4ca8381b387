#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Sums the time each fixed step reports.
class StepCounter : public Behaviour {
public:
    void onFixedUpdate() override {
        ++steps;
        simulated += engine().time().deltaTime();
        EXPECT_TRUE(engine().time().inFixedStep());
    }
    void onUpdate() override { EXPECT_FALSE(engine().time().inFixedStep()); }
    int steps = 0;
    double simulated = 0.0;
};

StepCounter* startedCounter(Engine& eng) {
    auto* c = eng.createObject("steps")->addComponent<StepCounter>();
    eng.runFrame();  // start; fixed steps are registered from the next frame on
    c->steps = 0;
    c->simulated = 0.0;
    return c;
}

TEST(Time, ScaledAndUnscaledClocks) {
    Engine eng;
    eng.runFrames(60);
    EXPECT_NEAR(eng.time().time(), 1.0, 1e-5);
    eng.time().setTimeScale(0.5f);
    eng.runFrames(60);
    EXPECT_NEAR(eng.time().time(), 1.5, 1e-5);
    EXPECT_NEAR(eng.time().unscaledTime(), 2.0, 1e-5);
    EXPECT_FLOAT_EQ(eng.time().deltaTime(), 1.f / 120.f);
    EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime(), 1.f / 60.f);
    EXPECT_EQ(eng.time().frameCount(), 120u);
    eng.time().setTimeScale(-1.f);  // clamped: time never runs backwards
    eng.runFrame();
    EXPECT_EQ(eng.time().deltaTime(), 0.f);
    EXPECT_NEAR(eng.time().time(), 1.5, 1e-5);
}

TEST(Time, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        int expectedSteps;  // over 120 frames of 1/60 s
    };
    for (Case c : {Case{1.f, 100}, Case{0.5f, 50}, Case{2.f, 200}, Case{0.f, 0}}) {
        SCOPED_TRACE(c.scale);
        Engine eng;
        StepCounter* counter = startedCounter(eng);
        eng.time().setTimeScale(c.scale);
        eng.runFrames(120);
        EXPECT_NEAR(counter->steps, c.expectedSteps, 1);
        // Each step simulates one fixed step of game time, whatever the scale.
        EXPECT_NEAR(counter->simulated, 0.02 * counter->steps, 1e-5);
        EXPECT_NEAR(counter->simulated, eng.time().time() - 1.0 / 60.0, 0.021);
    }
}

TEST(Time, FixedStepsPerFrameAreCappedAndTheBacklogDropped) {
    Engine eng;
    StepCounter* counter = startedCounter(eng);
    eng.runFrame(1.f);  // 50 steps' worth
    EXPECT_EQ(counter->steps, eng.settings().maxFixedStepsPerFrame);
    counter->steps = 0;
    eng.runFrame(0.02f);
    EXPECT_EQ(counter->steps, 1);  // no catch-up storm after a long frame
}

TEST(Time, RunSecondsCountsScaledTimeAndStopsWhenFrozen) {
    Engine eng;
    eng.time().setTimeScale(0.5f);
    eng.runSeconds(1.0);
    EXPECT_NEAR(eng.time().time(), 1.0, 1.0 / 120.0);
    EXPECT_NEAR(static_cast<double>(eng.time().frameCount()), 120.0, 1.0);
    eng.time().setTimeScale(0.f);
    eng.runSeconds(1.0);  // gives up rather than spinning forever
    EXPECT_NEAR(eng.time().time(), 1.0, 1.0 / 120.0);
}

}  // namespace
}  // namespace engine
