#include "game/scenes/OpeningSequence.h"

void OpeningSequence::onStart() {
    if (HiderInTime* weapon = guardWeapon.get()) weapon->hide(hideAfter);
    invoke(&OpeningSequence::End, seconds);
}

void OpeningSequence::End() {
    AnimationControl* c = control.get();
    if (!c) return;
    if (valet)
        c->valetMissionFunction();
    else
        c->FinishAnimation();
}
