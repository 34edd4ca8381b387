#include "game/camera/LimitedInt.h"

#include <cstdint>

namespace {

// The lower test first: with lo > hi a value below lo gives lo and any other gives hi.
std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

LimitedInt::LimitedInt(std::int32_t argStartValue)
    : min(kLowest), max(kLargest), current(argStartValue) {}

LimitedInt::LimitedInt(std::int32_t argStartValue, std::int32_t argMin, std::int32_t argMax)
    : min(argMin), max(argMax), current(argStartValue) {}

void LimitedInt::SetMax(std::int32_t value) {
    max = static_cast<std::int32_t>(Clamp(value, min, kLargest));
}

void LimitedInt::SetCurrent(std::int32_t value) {
    current = static_cast<std::int32_t>(Clamp(value, min, max));
}

namespace {

// A sum outside 32 bits would overflow; it saturates to the type's range before the clamp.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(Clamp(v, LimitedInt::kLowest, LimitedInt::kLargest));
}

}  // namespace

LimitedInt operator+(const LimitedInt& argLHS, std::int32_t argRHS) {
    LimitedInt result(argLHS);
    result.SetCurrent(Saturate(std::int64_t{argLHS.Current()} + argRHS));
    return result;
}

LimitedInt operator-(const LimitedInt& argLHS, std::int32_t argRHS) {
    LimitedInt result(argLHS);
    result.SetCurrent(Saturate(std::int64_t{argLHS.Current()} - argRHS));
    return result;
}
