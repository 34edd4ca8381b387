#pragma once

#include <string_view>

#include "engine/core/Engine.h"

/// What data cannot say about the game's people: the ragdoll that replaces a person hit by
/// the player (rigid parts joined at neck, shoulders and hips), and the animator controllers
/// whose states the crowd's parameters drive ("Crowd", "Seated", "Walker").
namespace PersonTemplates {

/// The ragdoll template a scene names ("person"), or an empty template for an unknown name.
engine::ObjectTemplate Ragdoll(std::string_view name, bool* known = nullptr);
/// Registers the people's controllers with the animator.
void RegisterAnimatorControllers();

}  // namespace PersonTemplates
