#include "engine/ui/PointerInput.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

struct Overlay {
    int id = 0;
    std::function<bool()> shown;
};

std::vector<Overlay>& overlays() {
    static std::vector<Overlay> list;
    return list;
}

bool takesPointer(const Component* c) {
    return c->isActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c) != nullptr;
}

bool hasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->engineState().destroyPending && takesPointer(c.get())) return true;
    return false;
}

bool isRaycastTarget(const SceneObject& o) {
    for (const Image* image : o.getComponents<Image>())
        if (image->raycastTarget && image->enabled()) return true;
    return hasHandler(o);
}

/// A panel group that lets input through lets it through for everything below it.
bool passesInputThrough(const SceneObject& o) {
    for (const PanelGroup* g : o.getComponents<PanelGroup>())
        if (g->enabled() && !g->blocksInput) return true;
    return false;
}

const SceneObject* nearestPanel(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<PanelGroup>()) return o;
    return nullptr;
}

bool isAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

/// Walks one canvas in draw order; `hit` ends up as the last element that takes the press.
void hitTest(SceneObject* o, Vec2 point, const SceneObject* aim, const SceneObject* aimPanel,
             SceneObject*& hit) {
    if (!o->activeSelf() || o->destroyPending() || passesInputThrough(*o)) return;
    const UiRect* rect = o->getComponent<UiRect>();
    if (rect && isRaycastTarget(*o) && rect->containsScreenPoint(point) && rect->visibleAt(point)) {
        // An aimed press passes over the aimed element's panel mates, not its own parts.
        bool skipped = aimPanel && nearestPanel(o) == aimPanel && !isAncestorOrSelf(o, aim) &&
                       !isAncestorOrSelf(aim, o);
        if (!skipped) hit = o;
    }
    for (std::size_t i = 0; i < o->childCount(); ++i)
        hitTest(o->child(i), point, aim, aimPanel, hit);
}

template <typename F>
void forEachCanvasRoot(F&& f) {
    if (!Engine::hasCurrent()) return;
    Engine::current().scenes().forEachInDrawOrder([&](Scene& scene) {
        for (const auto& root : scene.roots())
            if (root->getComponent<Canvas>()) f(root.get());
    });
}

std::vector<Ref<Component>> handlersOf(const SceneObject& o) {
    std::vector<Ref<Component>> out;
    for (const auto& c : o.components())
        if (!c->engineState().destroyPending && takesPointer(c.get())) out.emplace_back(c.get());
    return out;
}

/// Handlers may destroy or deactivate each other; each is tested alive just before its call.
template <typename F>
void deliver(const std::vector<Ref<Component>>& handlers, F&& call) {
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(c)) call(*handler);
    }
}

}  // namespace

int PointerInput::addBlockingOverlay(std::function<bool()> shown) {
    static int nextId = 1;
    overlays().push_back({nextId, std::move(shown)});
    return nextId++;
}

void PointerInput::removeBlockingOverlay(int id) {
    std::erase_if(overlays(), [id](const Overlay& o) { return o.id == id; });
}

bool PointerInput::overlayShown() {
    for (const Overlay& o : overlays())
        if (o.shown && o.shown()) return true;
    return false;
}

SceneObject* PointerInput::elementAt(Vec2 position, const SceneObject* aim) const {
    if (overlayShown()) return nullptr;
    SceneObject* hit = nullptr;
    const SceneObject* aimPanel = nearestPanel(aim);
    // Later canvases draw over earlier ones, so the last hit of all is the topmost.
    forEachCanvasRoot([&](SceneObject* root) { hitTest(root, position, aim, aimPanel, hit); });
    return hit;
}

SceneObject* PointerInput::receiverAt(Vec2 position, const SceneObject* aim) const {
    for (SceneObject* o = elementAt(position, aim); o; o = o->parent())
        if (hasHandler(*o)) return o;
    return nullptr;
}

void PointerInput::down(int pointerId, Vec2 position, const SceneObject* aim) {
    // A down without the up of the last press (a lost release) ends that press first.
    if (pressed(pointerId)) up(pointerId, presses_[pointerId].last);
    Press press;
    press.pressPosition = press.last = position;
    press.aim = const_cast<SceneObject*>(aim);
    press.aimed = aim != nullptr;
    SceneObject* receiver = receiverAt(position, aim);
    if (receiver) {
        press.receiver = receiver;
        press.handlers = handlersOf(*receiver);
    }
    // A press that reaches nothing is still tracked, so its release clicks nothing.
    std::vector<Ref<Component>> handlers = press.handlers;
    presses_[pointerId] = std::move(press);
    PointerEvent event{pointerId, position, Vec2(0.f), position, nullptr};
    deliver(handlers, [&](PointerHandler& h) { h.onPointerDown(event); });
}

void PointerInput::move(int pointerId, Vec2 position) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press& press = it->second;
    Vec2 delta = position - press.last;
    if (delta == Vec2(0.f)) return;
    press.last = position;
    PointerEvent event{pointerId, position, delta, press.pressPosition, nullptr};
    std::vector<Ref<Component>> handlers = press.handlers;
    deliver(handlers, [&](PointerHandler& h) { h.onPointerDrag(event); });
}

void PointerInput::up(int pointerId, Vec2 position) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press press = std::move(it->second);
    presses_.erase(it);
    PointerEvent event{pointerId, position, position - press.last, press.pressPosition, nullptr};
    deliver(press.handlers, [&](PointerHandler& h) { h.onPointerUp(event); });
    // A click needs the release over the element that took the press, with nothing (an ad
    // shown meanwhile, a panel opened) come between.
    SceneObject* receiver = press.receiver.get();
    if (!receiver) return;
    if (press.aimed && !press.aim) return;
    if (receiverAt(position, press.aim.get()) != receiver) return;
    deliver(press.handlers, [&](PointerHandler& h) { h.onPointerClick(event); });
}

}  // namespace engine
