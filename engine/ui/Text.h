#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A UI text label, laid out inside its rectangle by its alignment.
class Text : public Component {
public:
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };

    std::string text;
    Color color = Color::white();
    int fontSize = 14;
    /// Where the lines sit across the rectangle and where the block of lines sits in its
    /// height; centred both ways unless a scene says otherwise.
    Horizontal horizontalAlign = Horizontal::Center;
    Vertical verticalAlign = Vertical::Middle;

    /// "Left", "Center", "Right" / "Top", "Middle", "Bottom"; empty for anything else.
    static std::optional<Horizontal> parseHorizontal(std::string_view name);
    static std::optional<Vertical> parseVertical(std::string_view name);
};

}  // namespace engine
