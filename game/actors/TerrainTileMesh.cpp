/*
 * Checks a height grid and, if it fits, replaces the renderer's mesh with one built from it.
 */
#include "game/actors/TerrainTileMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

bool TerrainTileMesh::SetGrid(int columns, int rows, float cellWidth, float cellDepth,
                              std::vector<float> heights) {
    auto* renderer = object()->getComponent<engine::MeshRenderer>();
    // One cell needs two columns and two rows. A 3 x 4 grid must bring exactly 12 heights; a
    // refused grid leaves the old mesh in place.
    if (!renderer || columns < 2 || rows < 2 || cellWidth <= 0.f || cellDepth <= 0.f ||
        heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return false;
    renderer->mesh =
        engine::meshes::heightField(heights, columns, rows, engine::Vec2(cellWidth, cellDepth));
    return true;
}
