#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers what a mission's opening and briefing are made of (the opening's hand-over,
/// its clip, the guard's weapon switches, the objective and typed briefing) with their
/// scene-set fields, so mission files can name them.
void RegisterOpeningComponents(engine::ComponentRegistry& registry);
