/*
 * Declares the scene's tree node, which owns its children and components through unique_ptr and
 * points back to its parent and scene without owning them. Local transform setters write through
 * the private store functions, and world getters derive their results from the parent chain on
 * each call. The component templates sit below the class, after Component.h, because they need the
 * full Component type. Adding a component works out at compile time which frame hooks its type
 * overrides and hands that mask on with the instance; lookups use dynamic_cast and pass over
 * components waiting to be destroyed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Math.h"

namespace engine {

// Declarations are enough for the class body, which holds only pointers to these types.
class Component;
class Scene;

/// An object of a scene: name, tag, activation, a transform in a hierarchy, and components.
/// The scene owns its root objects; each object owns its children and components.
class SceneObject final : public EngineObject {
public:
    // Does not enter the object in any list: the creator must place it under a parent, as
    // createChild does, or among the scene's roots.
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    bool hiddenInHierarchy() const { return hidden_; }
    // Only a flag: it is neither passed down to children nor consulted by the searches here.
    void setHiddenInHierarchy(bool hidden) { hidden_ = hidden; }
    Scene* scene() const { return scene_; }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    /// Re-parents; with `keepWorldPose` the world position, rotation and scale stay.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    SceneObject* root();
    /// Direct child by name, or a path "a/b/c" of names below this object.
    SceneObject* find(std::string_view path) const;
    /// Creates a child at the local origin.
    SceneObject* createChild(std::string name);
    std::size_t siblingIndex() const;

    // Local transform.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { storePosition(p); }
    const Quat& localRotation() const { return localRotation_; }
    // Normalised before the comparison, so writing (2, 0, 0, 0) over the identity is no change and
    // keeps the stamp.
    void setLocalRotation(const Quat& q) { storeRotation(glm::normalize(q)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { storeScale(s); }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& d) { storeRotation(math::euler(d)); }
    /// Changes whenever the local transform does (writing the same value is no change),
    /// and differs between any two objects' transforms ever made in the process: a reader
    /// that kept the stamp knows the transform is the one it saw.
    std::uint64_t transformStamp() const { return transformStamp_; }

    // World transform.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& d) { setRotation(math::euler(d)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    // The local axes turned by the world rotation: +Z is forward, +Y up and +X right. Scale plays
    // no part.
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Directions are only rotated, so position and scale do not affect them and their length is
    // kept; use transformPoint for places.
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const {
        return math::inverse(rotation()) * world;
    }
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Components.
    template <typename T, typename... Args>
    T* addComponent(Args&&... args);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    /// Searches this object and then its descendants depth-first (active ones only unless
    /// `includeInactive`).
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    // The raw list, which still includes components waiting to be destroyed, unlike getComponent.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine internals.
    std::vector<std::unique_ptr<SceneObject>>& childrenStorage() { return children_; }
    // Changes only the scene pointer, here and in all descendants; moving the object between
    // owning lists is the caller's work, as in setParent.
    void setSceneRecursive(Scene* scene);
    Component* addComponentInstance(std::unique_ptr<Component> c, std::uint8_t callbacks);
    // Hands ownership to the caller, or gives null if the component is not in this object's list.
    std::unique_ptr<Component> takeComponent(Component* c);
    bool destroyPending() const { return destroyPending_; }
    // Only sets the flag, which nothing here clears. find() and child() still return a marked
    // object.
    void markDestroyPending() { destroyPending_ = true; }
    // The caller must keep the result or put it in another list, since dropping it destroys the
    // object and its whole subtree. The scene pointer is left as it was.
    std::unique_ptr<SceneObject> detachFromParent();

private:
    static std::uint64_t newTransformStamp();
    void storePosition(const Vec3& p);
    void storeRotation(const Quat& q);
    void storeScale(const Vec3& s);

    std::string name_;
    std::string tag_ = "Untagged";
    // Not owned. Root objects reach their owning list through it, so siblingIndex and
    // detachFromParent need it when there is no parent.
    Scene* scene_ = nullptr;
    // Null for a root. It must match the list that holds the object, because detaching searches
    // the list this pointer selects.
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0.f};
    // The identity rotation, with w first.
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    // A new object takes its own stamp at once, so two untouched objects already differ. The stamp
    // covers the local transform only: moving a parent leaves its children's stamps alone, so a
    // reader that keeps a world pose must compare the stamps of the whole parent chain.
    std::uint64_t transformStamp_ = newTransformStamp();
    bool activeSelf_ = true;
    bool hidden_ = false;
    bool destroyPending_ = false;
};

namespace detail {
// Defined only after Component.h is included, as the body names Component's hooks and mask bits.
template <typename T>
constexpr std::uint8_t overriddenCallbacks();
}

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

namespace detail {
// A hook counts as overridden when the most-derived declaration of its name is not the
// base's: the member pointer's class type then differs from Component.
template <typename T>
constexpr std::uint8_t overriddenCallbacks() {
    // A type overriding onUpdate and onGUI gets kUpdate | kGui. Each hook must be accessible and
    // not overloaded in T, or taking its address does not compile.
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>)
        mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>)
        mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
        mask |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>)
        mask |= Component::kGui;
    return mask;
}
}  // namespace detail

template <typename T, typename... Args>
T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // The mask comes from T as written at the call, so it has to be computed here, before the
    // instance is passed on as a plain Component.
    addComponentInstance(std::move(c), detail::overriddenCallbacks<T>());
    return raw;
}

template <typename T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        // A component marked for destruction stays in the list until it is taken out, so lookups
        // must skip it.
        if (c->engineState().destroyPending) continue;
        // The cast lets T be a base class or an interface; the first match in the order of adding
        // wins.
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->engineState().destroyPending) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    // Tested again at each level, so an inactive child hides its whole subtree. If an ancestor of
    // the starting object is inactive, the search finds nothing at all.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_) {
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    // Own components come before those of the children, so the first element is what
    // getComponentInChildren returns.
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& ch : children_) {
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <typename T>
T* SceneObject::getComponentInParent() const {
    // Starts with this object itself and ignores activation, so inactive ancestors are searched
    // too.
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
