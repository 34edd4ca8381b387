#pragma once

#include <vector>

#include "engine/core/Component.h"

/// The drawn surface of one terrain tile copy: a grid of heights (fewer vertices in the
/// medium and low copies) that becomes the mesh of the object's renderer, centred on the
/// object. The collider stays the whole terrain's height field.
class TerrainTileMesh : public engine::Behaviour {
public:
    /// Builds the mesh into the renderer listed before it; false when there is none or the
    /// grid does not hold columns x rows heights.
    bool SetGrid(int columns, int rows, float cellWidth, float cellDepth,
                 std::vector<float> heights);
};
