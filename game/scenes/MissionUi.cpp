#include "game/scenes/MissionUi.h"

#include "engine/anim/Animator.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"

namespace MissionUi {

Menu1* Panel(engine::SceneObject* parent, const std::string& name, float animationSeconds,
             bool open) {
    using Compare = engine::Animator::Compare;
    engine::SceneObject* o = parent->createChild(name);
    // A panel covers the whole screen, so its controls can be placed by the screen's corners.
    auto* rect = o->addComponent<engine::UiRect>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    rect->sizeDelta = {0.f, 0.f};
    auto* anim = o->addComponent<engine::Animator>();
    // "Hidden" is the rest state the renderer leaves off screen.
    anim->addState("Hidden", 0.f);
    anim->addState("Opening", animationSeconds);
    anim->addState("Open", 0.f);
    anim->addState("Closing", animationSeconds);
    const engine::Animator::Condition opened{"isOpen", Compare::IsTrue};
    const engine::Animator::Condition closed{"isOpen", Compare::IsFalse};
    anim->addTransition({"Hidden", "Opening", {opened}});
    anim->addTransition({"Opening", "Open", {opened}, 0.f, true});
    anim->addTransition({"Opening", "Closing", {closed}});
    anim->addTransition({"Open", "Closing", {closed}});
    anim->addTransition({"Closing", "Hidden", {closed}, 0.f, true});
    anim->addTransition({"Closing", "Opening", {opened}});
    anim->setBool("isOpen", open);
    if (open) anim->play("Open");
    auto* group = o->addComponent<engine::PanelGroup>();
    group->interactable = open;
    group->blocksInput = open;
    return o->addComponent<Menu1>();
}

engine::Image* Decoration(engine::SceneObject* object, float fillAmount) {
    auto* image = object->addComponent<engine::Image>();
    image->raycastTarget = false;
    image->fillAmount = fillAmount;
    return image;
}

}  // namespace MissionUi
