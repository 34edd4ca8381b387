#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

/// Draws one of a terrain tile's three copies ("High n", "Medium n", "Low n") by the main
/// camera's horizontal distance, testing it every `UpdateInterval` seconds. The high copy
/// carries the logic; the other copies hide themselves at start and wait to be shown.
class TerrainLOD : public engine::Behaviour {
public:
    enum class LOD_LEVEL { LOD0 = 0, LOD1 = 1, LOD2 = 2 };

    float DistanceLOD1 = 750.f;
    float DistanceLOD2 = 1500.f;
    float UpdateInterval = 0.2f;

    void onStart() override;
    void onUpdate() override;

    LOD_LEVEL Level() const { return LOD; }
    engine::MeshRenderer* Renderer(LOD_LEVEL level) const;

private:
    void Show(LOD_LEVEL level);

    engine::Ref<engine::MeshRenderer> LOD0;
    engine::Ref<engine::MeshRenderer> LOD1;
    engine::Ref<engine::MeshRenderer> LOD2;
    float currentTimeToInterval = 0.f;
    LOD_LEVEL LOD = LOD_LEVEL::LOD0;
    /// False for a copy that removed itself or a high copy without a tile number.
    bool switching_ = false;
};
