#pragma once

#include <string>

#include "engine/core/SceneObject.h"

/// Where the elements of a scene's canvas sit and how they look, read from a data file
/// (assets/ui/layout.json): per scene, a list of entries naming an element by its path
/// below the canvas with its anchors, pivot, size, position, image colour, label or text,
/// and grids that place an element's children in rows. Entries may create decorative
/// elements. A bad entry or field logs one error line naming file, entry and field and is
/// left out; the rest still applies.
class UiLayout {
public:
    static void Apply(engine::SceneObject* canvas, const std::string& scene,
                      const std::string& path = DefaultPath());
    static std::string DefaultPath();
};
