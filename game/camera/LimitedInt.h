#pragma once

#include <cstdint>
#include <limits>

/// A 32-bit integer kept between a lower and an upper bound whenever it is set through
/// `SetCurrent`. Constructors store their arguments as given, like `LimitedFloat`.
class LimitedInt {
public:
    static constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

    explicit LimitedInt(std::int32_t argStartValue);
    LimitedInt(std::int32_t argStartValue, std::int32_t argMin, std::int32_t argMax);
    LimitedInt(const LimitedInt& argCopy) = default;
    LimitedInt& operator=(const LimitedInt&) = default;

    std::int32_t Min() const { return min; }
    void SetMin(std::int32_t value) { min = value; }
    std::int32_t Max() const { return max; }
    /// Clamped from `min` up, so the maximum never ends below the minimum when it is set.
    void SetMax(std::int32_t value);
    std::int32_t Current() const { return current; }
    void SetCurrent(std::int32_t value);

private:
    std::int32_t min;
    std::int32_t max;
    std::int32_t current;
};

LimitedInt operator+(const LimitedInt& argLHS, std::int32_t argRHS);
LimitedInt operator-(const LimitedInt& argLHS, std::int32_t argRHS);
