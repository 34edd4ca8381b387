#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/LevelClear.h"

namespace testsupport {

/// Where a level or mission wants the player next, read from the live scene: a finish zone
/// that is showing, else the gate that accepts now, else the current destination.
inline const engine::SceneObject* NextObjective(engine::Engine& eng) {
    for (LevelClear* zone : eng.findAll<LevelClear>())
        if (zone->object()->activeInHierarchy()) return zone->object();
    for (Checkpoint* gate : eng.findAll<Checkpoint>())
        if (gate->clearCheckPoint && gate->object()->activeInHierarchy() &&
            gate->getComponent<engine::Collider>())
            return gate->object();
    for (DestinationScript* d : eng.findAll<DestinationScript>())
        if (d->object()->activeInHierarchy() && !d->object()->destroyPending()) return d->object();
    return nullptr;
}

}  // namespace testsupport
