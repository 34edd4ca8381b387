#pragma once

#include <string>

#include "engine/core/Component.h"

/// A marker for a waypoint in the developer view; never drawn in the game as players run it.
class WaypointGizmos : public engine::Behaviour {
public:
    std::string wayPointName;
    bool wayPointOn = true;

    void onEnable() override;
    void onDisable() override;
    /// Called in the debug-draw pass.
    void OnDrawGizmos();

private:
    int drawer_ = 0;
};
