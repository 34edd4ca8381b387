/*
 * Picks one of two effects every frame from two flags: onUpdate sets stopEmitting from the
 * vehicle's speed, and the trigger callbacks set terrainWater from the surface touched.
 */
#include "game/mission/WheelTriggers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "platform/vehicle/CarController.h"

void WheelTriggers::onUpdate() {
    auto* car = object()->getComponentInParent<platform::CarController>();
    // Without a CarController above this object the speed counts as 0, which hides both effects.
    const float speed = car ? car->speed() : 0.f;
    if (speed < 10.f) {
        stopEmitting = true;
        Show(dustParticles.get(), false);
        Show(waterParticles.get(), false);
        return;
    }
    stopEmitting = false;
    // Despite its name, terrainWater is true on land: true shows the dust and false the spray, so
    // the two are never on together.
    Show(dustParticles.get(), terrainWater);
    Show(waterParticles.get(), !terrainWater);
}

void WheelTriggers::onTriggerEnter(engine::Collider& other) {
    if (stopEmitting) return;
    if (other.object()->compareTag("Water")) {
        terrainWater = false;
        engine::Log::info("Water");
    } else {
        terrainWater = true;
    }
}

void WheelTriggers::onTriggerExit(engine::Collider& other) {
    if (!other.object()->compareTag("Water")) return;
    terrainWater = true;
    engine::Log::info("Water");
}

void WheelTriggers::Show(engine::SceneObject* effect, bool on) {
    if (!effect) return;
    // The sound goes with the effect: set it before the object so a hidden one stays quiet.
    if (auto* audio = effect->getComponent<engine::AudioSource>()) audio->setEnabled(on);
    effect->setActive(on);
}
