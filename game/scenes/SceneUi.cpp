/*
 * Creates the camera, canvas, panels, buttons and labels that scene builders put together. Each
 * builder returns the part its caller goes on to wire up, and a panel's own object serves as the
 * parent for its controls. Panel shows and hides through an animator, while DirectPanel switches
 * its whole object on and off. Rects keep their default placement here, so positions have to be
 * set elsewhere.
 */
#include "game/scenes/SceneUi.h"

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"
#include "game/scenes/MissionUi.h"

namespace SceneUi {

engine::SceneObject* MainCamera(engine::Scene& scene, const engine::Vec3& position) {
    engine::SceneObject* camera = scene.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->setPosition(position);
    return camera;
}

engine::SceneObject* Canvas(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<engine::UiRect>();
    canvas->addComponent<engine::Canvas>();
    return canvas;
}

Menu* Panel(engine::SceneObject* parent, const std::string& name, bool shown,
            const std::string& panelsPath) {
    const std::string path = panelsPath.empty() ? MissionUi::PanelsPath() : panelsPath;
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    auto* anim = o->addComponent<engine::Animator>();
    // The fade is data: the panels file's "Menu".
    const bool described = MissionUi::NamedAnimatorFromData(*anim, "Menu", name, path);
    // Both states are needed, so this also covers a file that gave no animator. States that did
    // arrive are kept and only the absent ones are added.
    if (!anim->hasState("Hidden") || !anim->hasState("Shown")) {
        // Without both states "On" would show or hide nothing.
        if (described)
            engine::Log::error(
                "{}: panel '{}', field 'animators.Menu.states': no states "
                "\"Hidden\" and \"Shown\"; it shows and hides at once",
                path, name);
        using Compare = engine::Animator::Compare;
        if (!anim->hasState("Hidden")) anim->addState(engine::Animator::State{"Hidden", 0.f, 0.f});
        if (!anim->hasState("Shown")) anim->addState(engine::Animator::State{"Shown", 0.f, 1.f});
        // The empty source name lets the change start from any state, so the panel follows "On"
        // whatever else the file defined.
        anim->addTransition({"", "Shown", {{"On", Compare::IsTrue}}});
        anim->addTransition({"", "Hidden", {{"On", Compare::IsFalse}}});
    }
    anim->setBool("On", shown);
    // A panel that starts shown goes straight to its end state without fading in. The states must
    // exist by now.
    if (shown) anim->play("Shown");
    auto* group = o->addComponent<engine::PanelGroup>();
    group->interactable = shown;
    group->blocksInput = shown;
    return o->addComponent<Menu>();
}

// Has no animator or panel group, so `direct` is set for the Menu to work by activation. Children
// can still be added while the object is inactive.
Menu* DirectPanel(engine::SceneObject* parent, const std::string& name, bool shown) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    Menu* m = o->addComponent<Menu>();
    m->direct = true;
    o->setActive(shown);
    return m;
}

engine::Button* Button(engine::SceneObject* parent, const std::string& name,
                       std::function<void()> onClick) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    auto* image = o->addComponent<engine::Image>();
    auto* b = o->addComponent<engine::Button>();
    b->image = image;
    // Calling an empty std::function throws, so a button without an action gets no entry in its
    // click list.
    if (onClick) b->onClick.push_back(std::move(onClick));
    return b;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, std::string text) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    auto* t = o->addComponent<engine::Text>();
    t->text = std::move(text);
    return t;
}

}  // namespace SceneUi
