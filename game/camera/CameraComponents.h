#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the camera rigs, and the camera package's bumper and props descriptor, with
/// their scene-set fields, so scene files can name them.
void RegisterCameraComponents(engine::ComponentRegistry& registry);
