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
/// assets/ui/panels.json.
std::string PanelsPath();
/// Sets up `animator` (parameters, states and their lengths, transitions) from the panels
/// file (assets/ui/panels.json): its "panels" table names the animator of an element by the
/// element's name, "Menu1" when it names none; "animators" describes each. A bad piece is
/// one error line naming file, element and field, and left out. False when the file gave
/// no animator at all.
bool AnimatorFromData(engine::Animator& animator, const std::string& name,
                      const std::string& path = PanelsPath());
/// The same with the file's animator `animator` named by the caller (the garage family's
/// "Menu"), whatever the "panels" table says of `name`; empty: as the table says.
bool NamedAnimatorFromData(engine::Animator& anim, std::string animator, const std::string& name,
                           const std::string& path = PanelsPath());
/// A `Menu1` panel whose animator comes from the panels file. One left without a state
/// "Open" opens and closes at once, so it still takes input. A panel resting in "Hidden" is
/// not drawn.
Menu1* PanelFromData(engine::SceneObject* parent, const std::string& name, bool open = false,
                     const std::string& path = PanelsPath());
/// An image that only shows (a lock, a fill, an icon): presses go through it.
engine::Image* Decoration(engine::SceneObject* object, float fillAmount = 1.f);
}  // namespace MissionUi
