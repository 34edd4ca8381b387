#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/frontend/Menu1.h"

/// UI builders of the mission-menu family's scenes.
namespace MissionUi {
/// A `Menu1` panel whose animator opens through "Opening" and closes through "Closing",
/// each lasting `animationSeconds`, and rests in "Open" or "Hidden" (not drawn). A panel opened
/// while the game is frozen should animate in no time (0), or it would never take input.
Menu1* Panel(engine::SceneObject* parent, const std::string& name, float animationSeconds,
             bool open = false);
/// An image that only shows (a lock, a fill, an icon): presses go through it.
engine::Image* Decoration(engine::SceneObject* object, float fillAmount = 1.f);
}  // namespace MissionUi
