/*
 * Keeps the component in the draw list while it is enabled and works out its world box; the
 * destructor's removal does nothing when onDisable() has already run.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) {
        Vec3 p = object()->position();
        return {p, p};
    }
    return mesh->bounds.transformed(object()->localToWorld());
}

MeshRenderer::~MeshRenderer() {
    DrawList<MeshRenderer>::remove(drawSlot_);
}

void MeshRenderer::onEnable() {
    DrawList<MeshRenderer>::add(this, drawSlot_);
}

void MeshRenderer::onDisable() {
    DrawList<MeshRenderer>::remove(drawSlot_);
}

}  // namespace engine
