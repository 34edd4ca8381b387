#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A UI text label.
class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 14;
};

}  // namespace engine
