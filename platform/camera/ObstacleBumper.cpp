/*
 * Finds where a camera may stand when something blocks the line from its target to the wanted
 * place. UpdatePosition chooses by mode between a ray alone and a trigger box that must be touched
 * before the same ray is cast. Both tests pass over the target's own hierarchy and ignored
 * objects. The box is created on first use, moved on later calls and destroyed with this
 * component.
 */
#include "platform/camera/ObstacleBumper.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "platform/camera/BumperVolume.h"

namespace platform {

namespace {

// Walks up the parents, so an object is within itself and its ancestors; a null object is within
// nothing.
bool IsWithin(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (const engine::SceneObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A ray that hits skipped colliders starts again just past them; a few passes are plenty.
constexpr int kMaxRayPasses = 8;
constexpr float kSkipPast = 1e-3f;

}  // namespace

// Duplicates are kept, so an object added twice must be removed twice before it counts as an
// obstacle again.
void ObstacleBumper::AddIgnored(engine::SceneObject* object) {
    ignoreList.emplace_back(object);
}

void ObstacleBumper::RemoveIgnored(engine::SceneObject* object) {
    auto it = std::find_if(ignoreList.begin(), ignoreList.end(),
                           [&](const engine::Ref<engine::SceneObject>& r) { return r == object; });
    if (it != ignoreList.end()) ignoreList.erase(it);
}

bool ObstacleBumper::IsIgnored(const engine::SceneObject* object) const {
    // An entry that resolves to null is passed over but stays in the list.
    for (const auto& r : ignoreList)
        if (const engine::SceneObject* o = r.get(); o && IsWithin(object, o)) return true;
    return false;
}

engine::Vec3 ObstacleBumper::UpdatePosition(engine::SceneObject* target,
                                            engine::SceneObject* /*camera*/,
                                            const engine::Vec3& wanted, float easing) {
    if (!target || mode == Mode::None) return wanted;
    // A touch only permits the ray. If the box touches something beside its centre line, the ray
    // can still miss and the wanted place is returned.
    if (mode == Mode::TriggerVolume && !VolumeTouched(target, wanted)) return wanted;
    engine::Vec3 hit{0.f};
    if (!CastRay(target, wanted, hit)) return wanted;
    // Easing 0 gives the height just above the hit, 1 the wanted height. With hit.y 2,
    // cameraHeight 0.5, wanted.y 6 and easing 0.25, y is 2.5 + 3.5 * 0.25 = 3.375.
    return {hit.x, engine::math::lerp(hit.y + cameraHeight, wanted.y, easing), hit.z};
}

bool ObstacleBumper::CastRay(engine::SceneObject* target, const engine::Vec3& wanted,
                             engine::Vec3& hitPoint) {
    engine::Vec3 origin = target->position();
    const engine::Vec3 toWanted = wanted - origin;
    const float length = glm::length(toWanted);
    // Avoids dividing by zero below when the target already stands at the wanted place.
    if (length <= 1e-6f) return false;
    const engine::Vec3 direction = toWanted / length;
    // Obstacles behind the wanted place are of no interest, and those past checkDistance are not
    // seen.
    float remaining = std::min(length, checkDistance);
    engine::PhysicsWorld& world = engine::PhysicsWorld::current();
    for (int pass = 0; pass < kMaxRayPasses && remaining > 0.f; ++pass) {
        engine::RaycastHit hit;
        if (!world.raycast(origin, direction, remaining, &hit)) return false;
        const engine::SceneObject* other = hit.collider->object();
        if (!IsWithin(other, target) && !IsIgnored(other)) {
            hitPoint = hit.point;
            return true;
        }
        // Starting just past the hit keeps the next ray off the same surface. The reach shrinks by
        // the same amount: 10 with a hit at 4 leaves 5.999.
        origin = hit.point + direction * kSkipPast;
        remaining -= hit.distance + kSkipPast;
    }
    // Also reached when the passes run out, so eight skipped hits in a row count as a free way.
    return false;
}

bool ObstacleBumper::VolumeTouched(engine::SceneObject* target, const engine::Vec3& wanted) {
    engine::SceneObject* box = volume.get();
    // Also makes a new box if the earlier one has been destroyed elsewhere.
    if (!box) {
        box = engine::engine().createObject("CameraBumperVolume");
        box->addComponent<engine::BoxCollider>()->setTrigger(true);
        box->addComponent<engine::RigidBody>(1.f, true);
        box->addComponent<BumperVolume>();
        volume = box;
    }
    // The box spans the gap from the target to the wanted place; its contacts come from the
    // last physics step.
    const engine::Vec3 from = target->position();
    const engine::Vec3 gap = wanted - from;
    const float length = std::min(glm::length(gap), checkDistance);
    // With no gap there is no direction, so the box keeps its last place and size.
    if (length > 1e-6f) {
        const engine::Vec3 direction = glm::normalize(gap);
        // The centre lies halfway along the checked length, so a gap of 10 puts it 5 from the
        // target, with the box's long side along the gap.
        box->setPositionAndRotation(from + direction * (length * 0.5f),
                                    engine::math::lookRotation(direction));
        // The world reads a collider's scale only when it joins; a new size rebuilds the
        // shape, so it is set only when the gap changed noticeably.
        auto* shape = box->getComponent<engine::BoxCollider>();
        const engine::Vec3 size{volumeWidth, volumeWidth, length};
        if (glm::length(shape->size() - size) > 0.05f) shape->setSize(size);
    }
    // A box made in this call has not been through a physics step, so it reports no contacts yet.
    for (const auto& c : box->getComponent<BumperVolume>()->Touching()) {
        const engine::Collider* other = c.get();
        if (other && !IsWithin(other->object(), target) && !IsIgnored(other->object())) return true;
    }
    return false;
}

void ObstacleBumper::onDestroy() {
    // The box is a scene object of its own and would otherwise outlive this component.
    if (engine::SceneObject* box = volume.get()) engine::engine().destroy(box);
}

}  // namespace platform
