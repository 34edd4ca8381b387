/*
 * Holds the registered drawers and the icons they record in one process-wide state, and runs the
 * drawers from an engine GUI hook that is added when the view is switched on. A pass empties the
 * icon list and then calls the drawers, so icons() gives what was recorded since the latest pass
 * began. Drawers stay registered while the view is off.
 */
#include "engine/render/DebugDraw.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct DebugState {
    bool enabled = false;
    Engine* engine = nullptr;
    int hook = 0;
    int nextId = 1;
    std::map<int, std::function<void()>> drawers;
    std::vector<DebugDraw::Icon> icons;
};
DebugState& state() {
    static DebugState s;
    return s;
}
}  // namespace

bool DebugDraw::enabled() {
    return state().enabled;
}

void DebugDraw::setEnabled(bool on) {
    DebugState& s = state();
    if (s.enabled == on) return;
    s.enabled = on;
    if (on && Engine::hasCurrent()) {
        s.engine = &Engine::current();
        s.hook = s.engine->addGuiHook([] { DebugDraw::runPass(); });
    } else if (!on) {
        // The stored address is compared, not followed, until it is known to be the current
        // engine's, so no hook is removed through an engine that has been replaced.
        if (s.engine && Engine::hasCurrent() && &Engine::current() == s.engine)
            s.engine->removeGuiHook(s.hook);
        s.engine = nullptr;
        s.hook = 0;
        s.icons.clear();
    }
}

int DebugDraw::addDrawer(std::function<void()> drawer) {
    DebugState& s = state();
    const int id = s.nextId++;
    s.drawers.emplace(id, std::move(drawer));
    return id;
}

void DebugDraw::removeDrawer(int id) {
    state().drawers.erase(id);
}

void DebugDraw::icon(const Vec3& position, std::string name) {
    state().icons.push_back({position, std::move(name)});
}

const std::vector<DebugDraw::Icon>& DebugDraw::icons() {
    return state().icons;
}

void DebugDraw::runPass() {
    DebugState& s = state();
    s.icons.clear();
    if (!s.enabled) return;
    // A drawer may not add or remove drawers; copy the ids to stay safe if one does.
    std::vector<int> ids;
    ids.reserve(s.drawers.size());
    for (const auto& [id, fn] : s.drawers) ids.push_back(id);
    for (int id : ids) {
        auto it = s.drawers.find(id);
        if (it != s.drawers.end()) it->second();
    }
}

}  // namespace engine
