#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PanelGroup.h"
#include "game/mission/Menu.h"

namespace testsupport {

/// Counts enable and disable callbacks of the object it sits on.
class ActivationProbe : public engine::Behaviour {
public:
    int enables = 0;
    int disables = 0;
    std::string log;
    void onEnable() override {
        ++enables;
        log += "E";
    }
    void onDisable() override {
        ++disables;
        log += "D";
    }
};

/// Whether the panel at `path` below the scene's "Canvas" takes input (the panel shown now).
inline bool PanelTakesInput(engine::Engine& eng, const char* path) {
    auto* group = eng.findObject("Canvas")->find(path)->getComponent<engine::PanelGroup>();
    return group && group->interactable;
}

/// A panel object with the parts a scene would give it.
inline Menu* makePanel(engine::SceneObject* parent, const std::string& name, bool animated,
                       bool grouped, bool direct = false) {
    engine::SceneObject* o = parent->createChild(name);
    if (animated) o->addComponent<engine::Animator>();
    if (grouped) o->addComponent<engine::PanelGroup>();
    o->addComponent<ActivationProbe>();
    Menu* m = o->addComponent<Menu>();
    m->direct = direct;
    return m;
}

/// Whether a panel is shown the way its kind shows it.
inline bool shown(const Menu* m) {
    const engine::SceneObject* o = m->object();
    if (m->direct) return o->activeSelf();
    if (auto* a = o->getComponent<engine::Animator>()) return a->getBool("On");
    if (auto* g = o->getComponent<engine::PanelGroup>()) return g->interactable;
    return false;
}

}  // namespace testsupport
