#pragma once

#include <cstdint>

namespace engine {

/// The game clock. Scaled values follow the global time scale; unscaled ones do not.
/// Inside a fixed step, `deltaTime` is the fixed step.
class Time {
public:
    double time() const { return time_; }
    // A fixed step already stands for fixedStep_ of scaled time (the accumulator is fed
    // scaled time), so it is not scaled again.
    float deltaTime() const { return inFixedStep_ ? fixedStep_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float step) {
        if (step > 0.f) fixedStep_ = step;
    }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine.
    void beginFrame(float unscaledDelta) {
        ++frameCount_;
        unscaledDeltaTime_ = unscaledDelta;
        unscaledTime_ += unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        smoothDeltaTime_ =
            frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
    }
    void setInFixedStep(bool in) { inFixedStep_ = in; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float smoothDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    float fixedStep_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
