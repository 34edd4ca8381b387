/*
 * Spawns the stored vehicle and aims the first radar target at the first destination. Destinations
 * then call ChangeDestination as they are reached, and a null one ends the level through the
 * shared levelClear flag.
 */
#include "game/mission/PlayerControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/mission/GamePlayControl.h"
#include "game/state/PrefKeys.h"

namespace {

// The icon is switched off before the clear, since the entry holds the reference used to reach it.
void HideFirstTarget(MiniMapGTA& map) {
    if (!map.targets.empty())
        if (engine::Image* icon = map.targets[0].icon.get()) icon->object()->setActive(false);
    map.targets.clear();
}

}  // namespace

void PlayerControl::onStart() {
    // Never stored (the garage was never opened) means the first vehicle, quietly.
    const bool stored = engine::prefs().hasKey(PrefKeys::Car);
    int n = stored ? engine::prefs().getInt(PrefKeys::Car) : 1;
    int count = static_cast<int>(playerCar.size());
    if (count == 0) {
        engine::Log::error("PlayerControl has no vehicle templates; no vehicle spawned");
    } else {
        // Guards the n - 1 index below: with three vehicles, 3 picks element 2, while 0 or 5 falls
        // back to vehicle 1.
        if (n < 1 || n > count) {
            engine::Log::error("Stored Car {} is not a vehicle of this level; spawning vehicle 1",
                               n);
            n = 1;
        }
        engine::Vec3 position(0.f);
        engine::Quat rotation = engine::math::identity();
        if (engine::SceneObject* start = playerPosition.get()) {
            position = start->position();
            rotation = start->rotation();
        }
        engine::SceneObject* car = engine::engine().instantiate(
            playerCar[static_cast<std::size_t>(n - 1)], position, rotation);
        spawned = car;
        if (platform::FollowCamera* camera = vehicleCamera.get()) camera->playerCar = car;
        if (MiniMapGTA* map = miniMap.get()) map->player = car;
    }

    if (MiniMapGTA* map = miniMap.get()) {
        if (object()->childCount() == 0)
            HideFirstTarget(*map);
        else if (!map->targets.empty())
            map->targets[0].transform = object()->child(0);
    }
    // Starts at 1 to leave the first destination active; each later one is activated when its
    // predecessor is reached.
    for (std::size_t i = 1; i < object()->childCount(); ++i) object()->child(i)->setActive(false);
}

void PlayerControl::ChangeDestination(engine::SceneObject* next) {
    MiniMapGTA* map = miniMap.get();
    if (next) {
        if (map && !map->targets.empty()) map->targets[0].transform = next;
        return;
    }
    if (map) HideFirstTarget(*map);
    GamePlayControl::levelClear = true;
}
