#include "game/scenes/OpeningSequence.h"

#include "engine/core/Log.h"
#include "game/mission/GamePlayControl.h"

void OpeningSequence::onStart() {
    if (!Complete()) {
        // The scene's loader already named what is missing; a clip without it would hold
        // the level on a wrong or empty view, so play starts at once instead (after every
        // start of this frame, so the control's own start cannot undo the hand-over).
        engine::Log::info("OpeningSequence: the opening is incomplete; play starts at once");
        invoke(&OpeningSequence::End, 0.f);
        return;
    }
    if (HiderInTime* weapon = guardWeapon.get()) weapon->hide(hideAfter);
    invoke(&OpeningSequence::End, seconds);
}

bool OpeningSequence::Complete() const {
    const AnimationControl* c = control.get();
    if (!c || !c->Camera1 || !c->Camera2 || !c->GamePlayControl || !c->gameMenuManager)
        return false;
    return !valet || (c->trafficCar && c->OriginalCar && c->valetObject);
}

void OpeningSequence::End() {
    AnimationControl* c = control.get();
    if (!c)
        GamePlayControl::animPlaying = false;  // nothing to hand over to: release the level
    else if (valet)
        c->valetMissionFunction();
    else
        c->FinishAnimation();
    // An incomplete clip takes its own objects (the opening camera among them) down with it.
    if (!Complete()) object()->setActive(false);
}
