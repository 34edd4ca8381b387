/*
 * Keeps a tree of objects whose transforms are stored relative to the parent; world values are
 * worked out on request by recursing through parent_. Transform setters end in one of three store
 * functions, which compare bits and take a fresh stamp only on a real change. Ownership moves as a
 * unique_ptr between a parent's child list and the scene's root list, so re-parenting detaches
 * first and inserts afterwards. The engine is told of an activation change only when the state in
 * the hierarchy flips and the scene is activated.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// Counts up from 1 for the whole process. Relaxed ordering is enough, since callers need distinct
// numbers and not an order between threads.
std::uint64_t SceneObject::newTransformStamp() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Bitwise: a NaN written again is no change, and -0 replacing 0 is one.
void SceneObject::storePosition(const Vec3& p) {
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
    localPosition_ = p;
    transformStamp_ = newTransformStamp();
}

// Stores q as given, so callers that build it by multiplication normalise it first.
void SceneObject::storeRotation(const Quat& q) {
    if (std::memcmp(&q, &localRotation_, sizeof q) == 0) return;
    localRotation_ = q;
    transformStamp_ = newTransformStamp();
}

void SceneObject::storeScale(const Vec3& s) {
    if (std::memcmp(&s, &localScale_, sizeof s) == 0) return;
    localScale_ = s;
    transformStamp_ = newTransformStamp();
}

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object is still resolvable.
    children_.clear();
    // Without these explicit clears, members would go in reverse order of declaration, components_
    // before children_.
    components_.clear();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive ancestor the flag can flip without changing the state in the hierarchy, so
    // the engine is not called. The flag is set before the calls below, where activeInHierarchy()
    // must already give the new answer.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (!parentActive || !Engine::hasCurrent() || !scene_ || !scene_->activated()) return;
    if (active)
        Engine::current().objectActivated(this);
    else
        Engine::current().objectDeactivated(this);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Takes one name per pass: "a/b" looks for a child "a", then for "b" below it. The first sibling
// of a name wins, with no backtracking into a later one of the same name. A trailing slash is
// ignored, as the rest of the path is then empty.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null, not the object itself.
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

SceneObject* SceneObject::createChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name), scene_);
    SceneObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
}

// A root object needs a scene here. Not being found also gives 0, the same as being first.
std::size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

std::unique_ptr<SceneObject> SceneObject::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->rootStorage();
    // From the back: scenes close back to front, which keeps unloading linear.
    auto rit =
        std::find_if(list.rbegin(), list.rend(), [this](const auto& p) { return p.get() == this; });
    if (rit == list.rend()) return nullptr;
    // base() of a reverse iterator points one past its element: for the last of three, base() is
    // end() and prev gives index 2. Erasing there shifts nothing.
    auto it = std::prev(rit.base());
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World pose and active state depend on parent_, so they are read before the detach clears it.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();
    // From here until the push below, this local pointer alone owns the object; returning in
    // between would destroy it.
    std::unique_ptr<SceneObject> self = detachFromParent();
    if (!self) return;
    if (parent) {
        parent_ = parent;
        if (parent->scene_ != scene_) setSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->rootStorage().push_back(std::move(self));
    }
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        // Undoes the new parent's scale per axis: a world scale of 6 under a parent scale of 3 is
        // stored as 2. On a zero parent axis the world value is stored unchanged, which avoids a
        // division by zero.
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1.f);
        storeScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                        ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && Engine::hasCurrent() && scene_ && scene_->activated()) {
        if (nowActive)
            Engine::current().objectActivated(this);
        else
            Engine::current().objectDeactivated(this);
    }
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void SceneObject::setPosition(const Vec3& p) {
    storePosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat SceneObject::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void SceneObject::setRotation(const Quat& q) {
    // Removes the parent's world rotation from the left: with the parent turned 90 degrees about Y
    // and a target of 120, the local turn is 30. Normalising keeps rounding from building up.
    storeRotation(glm::normalize(parent_ ? math::inverse(parent_->rotation()) * q : q));
}

// Multiplies scales axis by axis and ignores the rotations between levels.
Vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Mat4 SceneObject::localToWorld() const {
    // The rightmost factor acts first, so a point is scaled, rotated, then moved; the parent's
    // matrix goes on the left for the same reason.
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 SceneObject::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
    // Scale, rotate, translate, then the parent's the same way: the point through each level
    // in turn, without building and multiplying the matrices of the whole chain.
    const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    // A zero scale has no inverse; the matrix route gives what it always gave there.
    if (localScale_.x == 0.f || localScale_.y == 0.f || localScale_.z == 0.f)
        return Vec3(worldToLocal() * Vec4(world, 1.f));
    // Undoes the outermost level first, then this one in reverse order: with position 1, scale 2
    // and no rotation, 5 becomes (5 - 1) / 2 = 2.
    const Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    return (glm::inverse(localRotation_) * (p - localPosition_)) / localScale_;
}

void SceneObject::translate(const Vec3& delta, Space space) {
    // Self turns delta by the world rotation but does not scale it, so its length is in world
    // units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void SceneObject::rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = math::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes and needs no parent. The other
    // branch multiplies the world rotation on the left, which turns about world axes.
    if (space == Space::Self)
        storeRotation(glm::normalize(localRotation_ * r));
    else
        setRotation(r * rotation());
}

void SceneObject::rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = math::angleAxis(degrees, axis);
    if (space == Space::Self)
        storeRotation(glm::normalize(localRotation_ * r));
    else
        setRotation(r * rotation());
}

void SceneObject::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

Component* SceneObject::addComponentInstance(std::unique_ptr<Component> c, std::uint8_t callbacks) {
    Component* raw = c.get();
    // Attached and stored before the engine hears of it, so the component is already reachable
    // through its object during componentAdded.
    raw->attach(this, callbacks);
    components_.push_back(std::move(c));
    if (Engine::hasCurrent()) Engine::current().componentAdded(raw);
    return raw;
}

std::unique_ptr<Component> SceneObject::takeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return nullptr;
    // Moved out before the erase, which then removes an empty pointer and leaves the component
    // alive for the caller.
    std::unique_ptr<Component> out = std::move(*it);
    components_.erase(it);
    return out;
}

}  // namespace engine
