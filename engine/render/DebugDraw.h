#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The developer view: components register drawers that add icons; the pass runs only while
/// it is switched on (`--debug-draw`), once a frame in the GUI pass, and the renderer draws
/// what the last pass recorded. The game as players run it never switches it on.
class DebugDraw {
public:
    struct Icon {
        Vec3 position{0.f};
        std::string name;
    };

    static bool enabled();
    /// Switching on hooks the pass into the current engine; off removes it and clears.
    static void setEnabled(bool on);
    static int addDrawer(std::function<void()> drawer);
    static void removeDrawer(int id);
    /// Records an icon in the running pass.
    static void icon(const Vec3& position, std::string name);
    /// Icons of the last pass.
    static const std::vector<Icon>& icons();
    /// Runs every drawer (the engine hook calls it).
    static void runPass();
};

}  // namespace engine
