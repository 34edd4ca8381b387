/*
 * Finds the model's renderer on a child object and takes world bounds from it, falling back to a
 * zero-size box at the object's position without one.
 */
#include "platform/camera/PropsDescriptor.h"

#include "engine/core/SceneObject.h"

namespace platform {

engine::MeshRenderer* PropsDescriptor::ModelRenderer() const {
    engine::SceneObject* root = object()->find(kModelRoot);
    return root ? root->getComponent<engine::MeshRenderer>() : nullptr;
}

engine::Bounds PropsDescriptor::WorldBounds() const {
    if (engine::MeshRenderer* renderer = ModelRenderer()) return renderer->worldBounds();
    const engine::Vec3 p = object()->position();
    return {p, p};
}

}  // namespace platform
