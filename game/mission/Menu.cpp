/*
 * Shows or hides a panel in the way that direct selects.
 */
#include "game/mission/Menu.h"

#include "engine/core/SceneObject.h"

void Menu::onCreate() {
    thisCanvas = getComponent<engine::PanelGroup>();
    anim = getComponent<engine::Animator>();
}

void Menu::Enable() {
    if (direct) {
        object()->setActive(true);
        return;
    }
    if (anim) anim->setBool("On", true);
    if (thisCanvas) {
        thisCanvas->interactable = true;
        thisCanvas->blocksInput = true;
    }
}

void Menu::Disable() {
    if (direct) {
        object()->setActive(false);
        return;
    }
    if (anim) anim->setBool("On", false);
    // This kind of panel stays active while hidden, so both flags must drop or it could still take
    // input.
    if (thisCanvas) {
        thisCanvas->interactable = false;
        thisCanvas->blocksInput = false;
    }
}
