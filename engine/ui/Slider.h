#pragma once

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

/// A UI slider: a value kept within its range.
class Slider : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;

    float value() const { return value_; }
    void setValue(float v) { value_ = std::clamp(v, minValue, std::max(minValue, maxValue)); }

private:
    float value_ = 0.f;
};

}  // namespace engine
