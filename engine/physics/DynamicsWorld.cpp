/*
 * Notes each moving body's slot as it is added, so removal can go straight to it.
 */
#include "engine/physics/DynamicsWorld.h"

namespace engine {

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    noteIndex(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    noteIndex(body);
}

void DynamicsWorld::noteIndex(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    // Bullet appends only non-static bodies, so a static one is not found at the end and gets -1.
    body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    const int i = body->getUserIndex3();
    const int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex3(-1);
    if (i < 0 || i > last || m_nonStaticRigidBodies[i] != body) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    // With five bodies, removing slot 1 brings the body from slot 4 there, and it then records 1.
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies[i]->setUserIndex3(i);
    m_nonStaticRigidBodies.pop_back();
    // The discrete world's own version would hand a rigid body back to removeRigidBody.
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace engine
