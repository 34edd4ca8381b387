/*
 * Links a panel's input to its animation. setIsOpen only changes the animator's bool; onUpdate
 * then switches input once the state on layer 0 is "Open". Without an animator the panel reads as
 * closed and takes no input.
 */
#include "game/frontend/Menu1.h"

void Menu1::onCreate() {
    _animator = getComponent<engine::Animator>();
    _canvasGroup = getComponent<engine::PanelGroup>();
}

bool Menu1::isOpen() const {
    const engine::Animator* a = _animator.get();
    return a && a->getBool("isOpen");
}

void Menu1::setIsOpen(bool open) {
    if (engine::Animator* a = _animator.get()) a->setBool("isOpen", open);
}

void Menu1::onUpdate() {
    const engine::Animator* a = _animator.get();
    engine::PanelGroup* group = _canvasGroup.get();
    if (!group) return;
    bool resting = a && a->currentStateName(0) == "Open";
    group->interactable = resting;
    group->blocksInput = resting;
}
