#pragma once

/// A float kept between a lower and an upper bound whenever it is set through `SetCurrent`.
/// Constructors store their arguments as given: nothing orders the bounds or clamps the start.
class LimitedFloat {
public:
    static constexpr float kLowest = -3.4028235e38f;
    static constexpr float kLargest = 3.4028235e38f;

    explicit LimitedFloat(float argStartValue);
    LimitedFloat(float argStartValue, float argMin, float argMax);
    LimitedFloat(const LimitedFloat& argCopy) = default;
    LimitedFloat& operator=(const LimitedFloat&) = default;

    float Min() const { return min; }
    void SetMin(float value) { min = value; }
    float Max() const { return max; }
    /// Clamped from `min` up, so the maximum never ends below the minimum when it is set.
    void SetMax(float value);
    float Current() const { return current; }
    void SetCurrent(float value);

private:
    float min;
    float max;
    float current;
};

LimitedFloat operator+(const LimitedFloat& argLHS, float argRHS);
LimitedFloat operator-(const LimitedFloat& argLHS, float argRHS);
