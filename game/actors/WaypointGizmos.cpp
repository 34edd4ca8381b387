/*
 * Keeps a marker callback registered with the debug drawer while the component is enabled.
 */
#include "game/actors/WaypointGizmos.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DebugDraw.h"

void WaypointGizmos::onEnable() {
    drawer_ = engine::DebugDraw::addDrawer([this] { OnDrawGizmos(); });
}

void WaypointGizmos::onDisable() {
    // The callback captures `this`, so it must not outlive the component.
    engine::DebugDraw::removeDrawer(drawer_);
    drawer_ = 0;
}

void WaypointGizmos::OnDrawGizmos() {
    if (wayPointOn) engine::DebugDraw::icon(object()->position(), wayPointName);
}
