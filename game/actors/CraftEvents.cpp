#include "game/actors/CraftEvents.h"

#include "engine/core/Log.h"
#include "game/actors/JetSki.h"

void CraftEvents::onUpdate() {
    const JetSki* craft = getComponent<JetSki>();
    if (!craft) return;
    // The craft's own update ran first this frame, so a landing that ends in the next
    // frame is still seen here.
    if (craft->Jumping() && !wasJumping_) engine::Log::info("JetSki take-off");
    if (craft->Landing() && !wasLanding_) engine::Log::info("JetSki landing");
    wasJumping_ = craft->Jumping();
    wasLanding_ = craft->Landing();
}
