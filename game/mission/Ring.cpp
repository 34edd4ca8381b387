/*
 * Lets a ring be passed once: the first player contact plays a random clip, hides the sprite and
 * reports to the shared CheckPointsControl.
 */
#include "game/mission/Ring.h"

#include <random>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/CheckPointsControl.h"

namespace {
// Fixed seed: a headless run picks the same sounds every time.
std::mt19937& soundPicker() {
    static std::mt19937 rng(20240601u);
    return rng;
}
}  // namespace

void Ring::onCreate() {
    myAudio = getComponent<engine::AudioSource>();
}

void Ring::onStart() {
    done = false;
}

void Ring::onTriggerEnter(engine::Collider& other) {
    // The tag is read from the root, so a collider on any child of the player counts.
    if (!other.object()->root()->compareTag("Player") || done) return;
    done = true;
    if (engine::AudioSource* audio = myAudio.get(); audio && !clearSFX.empty()) {
        // Both bounds are inclusive, and the emptiness check keeps size() - 1 from wrapping.
        std::uniform_int_distribution<std::size_t> pick(0, clearSFX.size() - 1);
        audio->playOneShot(clearSFX[pick(soundPicker())]);
    }
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->setEnabled(false);
    if (CheckPointsControl* control = CheckPointsControl::instance.get())
        control->CheckPointReached();
}
