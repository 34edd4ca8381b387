#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws its object's mesh with a material; drawn while enabled.
class MeshRenderer : public Component {
public:
    MaterialPtr material;
    /// What is drawn; none draws nothing.
    MeshPtr mesh;
    /// Whether it casts shadows where the quality level draws them.
    bool castShadows = true;

    /// The mesh's box in world space, through the object's current transform (an empty box
    /// at the object's position without a mesh).
    Bounds worldBounds() const;

    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class DrawList<MeshRenderer>;
    std::size_t drawSlot_ = DrawList<MeshRenderer>::kNone;
};

}  // namespace engine
