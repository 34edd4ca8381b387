#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's discrete dynamics world, with a body's place in the moving-body list kept on the
/// body (its third user index): Bullet finds it by a linear search, which made removing every
/// body of a large scene quadratic. The list changes exactly as Bullet's own removal changes
/// it (the last body takes the removed one's place), so runs stay bit-identical.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    void noteIndex(btRigidBody* body);
};

}  // namespace engine
