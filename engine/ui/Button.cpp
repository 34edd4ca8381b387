/*
 * Decides whether a button may be pressed and runs its handlers, with pointer clicks taking the
 * same checked path as click().
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

bool Button::canBeClicked() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the button's own object; one enabled group that refuses input is enough to block
    // it.
    for (const SceneObject* o = object(); o; o = o->parent()) {
        for (auto* g : o->getComponents<PanelGroup>())
            if (g->enabled() && (!g->interactable || !g->blocksInput)) return false;
    }
    return true;
}

bool Button::click() {
    if (!canBeClicked()) return false;
    invokeOnClick();
    return true;
}

void Button::onPointerClick(const PointerEvent& /*event*/) {
    click();
}

void Button::invokeOnClick() {
    auto handlers = onClick;  // a handler may rebind the list
    for (auto& h : handlers)
        if (h) h();
}

}  // namespace engine
