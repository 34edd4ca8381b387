#include "game/camera/LimitedFloat.h"

namespace {

// The lower test first: with lo > hi a value below lo gives lo and any other gives hi.
// NaN fails both tests and passes through.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

LimitedFloat::LimitedFloat(float argStartValue)
    : min(kLowest), max(kLargest), current(argStartValue) {}

LimitedFloat::LimitedFloat(float argStartValue, float argMin, float argMax)
    : min(argMin), max(argMax), current(argStartValue) {}

void LimitedFloat::SetMax(float value) {
    max = Clamp(value, min, kLargest);
}

void LimitedFloat::SetCurrent(float value) {
    current = Clamp(value, min, max);
}

LimitedFloat operator+(const LimitedFloat& argLHS, float argRHS) {
    LimitedFloat result(argLHS);
    result.SetCurrent(argLHS.Current() + argRHS);
    return result;
}

LimitedFloat operator-(const LimitedFloat& argLHS, float argRHS) {
    LimitedFloat result(argLHS);
    result.SetCurrent(argLHS.Current() - argRHS);
    return result;
}
