/*
 * Creates a scene's root objects and finds objects by name. The scene owns its roots through
 * unique_ptr, so the raw pointers handed out stay valid when the root list grows.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() = default;

SceneObject* Scene::createObject(std::string name) {
    auto o = std::make_unique<SceneObject>(std::move(name), this);
    SceneObject* raw = o.get();
    roots_.push_back(std::move(o));
    return raw;
}

namespace {
// Tests an object before its children; an inactive object hides its whole subtree.
SceneObject* findIn(SceneObject* o, std::string_view name) {
    if (!o->activeSelf()) return nullptr;
    if (o->name() == name) return o;
    for (std::size_t i = 0; i < o->childCount(); ++i)
        if (SceneObject* f = findIn(o->child(i), name)) return f;
    return nullptr;
}
}  // namespace

SceneObject* Scene::findActive(std::string_view name) const {
    for (const auto& r : roots_)
        if (SceneObject* f = findIn(r.get(), name)) return f;
    return nullptr;
}

}  // namespace engine
