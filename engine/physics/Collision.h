#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Collider;
class RigidBody;

/// One side's view of a collision contact; valid only during the callback.
struct Collision {
    /// The other side: the object carrying its rigid body (its collider's own object when it
    /// has none), the collider, and the rigid body (null when static).
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    /// Velocity of the other body relative to this one, taken before the step of first contact.
    Vec3 relativeVelocity{0.f};
    /// A contact point in world space and the normal pointing from the other side to this one.
    Vec3 point{0.f};
    Vec3 normal{0.f};
};

}  // namespace engine
