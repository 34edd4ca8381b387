/*
 * Converts vectors, quaternions and transforms between the engine's types and Bullet's, and
 * composes an object's world pose by recursing up to the root.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine::physics_detail {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The engine's constructor takes w first, while Bullet takes it last.
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

struct Pose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
};

/// World pose in one walk up the hierarchy (cheaper than position() and rotation() apart).
inline Pose worldPose(const SceneObject* o) {
    if (!o->parent()) return {o->localPosition(), o->localRotation(), o->localScale()};
    Pose p = worldPose(o->parent());
    Pose out;
    // The parent's scale applies first, then its rotation, then its position: local x 1 under an
    // unrotated parent at x 5 with scale 2 lands at x 7.
    out.position = p.position + p.rotation * (p.scale * o->localPosition());
    out.rotation = p.rotation * o->localRotation();
    out.scale = p.scale * o->localScale();
    return out;
}

inline btTransform toBt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// Flags kept in a collision object's user index.
inline constexpr int kMotionMask = 3;
// These bits lie above the two motion bits, so a trigger with motion 2 is stored as 6.
inline constexpr int kTriggerFlag = 4;
inline constexpr int kBodyFlag = 8;
inline constexpr int kEmptyFlag = 16;

}  // namespace engine::physics_detail
