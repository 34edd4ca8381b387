#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace platform {

/// Describes a followed model to the cameras: its renderer sits on the child "JNT_Root".
class PropsDescriptor : public engine::Behaviour {
public:
    static constexpr const char* kModelRoot = "JNT_Root";

    /// The renderer of the model root, or null when the object has none.
    engine::MeshRenderer* ModelRenderer() const;
    /// World-space bounds of the model (an empty box at the object without a renderer).
    engine::Bounds WorldBounds() const;
};

}  // namespace platform
