/*
 * Turns alignment names into Text's enums by exact, case-sensitive comparison; "left" or an empty
 * name gives nullopt, which leaves the fallback to the caller.
 */
#include "engine/ui/Text.h"

namespace engine {

std::optional<Text::Horizontal> Text::parseHorizontal(std::string_view name) {
    if (name == "Left") return Horizontal::Left;
    if (name == "Center") return Horizontal::Center;
    if (name == "Right") return Horizontal::Right;
    return std::nullopt;
}

std::optional<Text::Vertical> Text::parseVertical(std::string_view name) {
    if (name == "Top") return Vertical::Top;
    if (name == "Middle") return Vertical::Middle;
    if (name == "Bottom") return Vertical::Bottom;
    return std::nullopt;
}

}  // namespace engine
