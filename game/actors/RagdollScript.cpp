/*
 * Starts a one-second timer, then makes the bodies under its object kinematic and keeps references
 * to them.
 */
#include "game/actors/RagdollScript.h"

#include "engine/core/SceneObject.h"

void RagdollScript::onStart() {
    invoke(&RagdollScript::RagdOff, 1.f);
}

void RagdollScript::RagdOff() {
    // Clearing first keeps a repeated call from listing bodies twice.
    rigidBodies.clear();
    for (engine::RigidBody* body : object()->getComponentsInChildren<engine::RigidBody>()) {
        rigidBodies.emplace_back(body);
        body->setKinematic(true);
    }
}
