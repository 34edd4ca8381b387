#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

/// Triangle geometry in the object's local space, shared by every renderer that draws it.
/// The primitives are unit-sized about the origin (a box of side 1, a sphere of diameter 1)
/// and take their size from the object's scale, so one copy serves every object.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    /// The same shape with fewer vertices, drawn instead where the object covers only a few
    /// pixels; none for meshes that have no such copy.
    std::shared_ptr<const Mesh> coarse;
    /// Where the coarse copy takes over: the object's bounding radius under this fraction of
    /// the half screen's height. A sphere's radius is its silhouette's; a capsule's is its
    /// length, so a limb's coarse copy can take over while it is larger on screen.
    float coarseBelow = 0.02f;

    void computeBounds();
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// The shared primitives, made on first use.
namespace meshes {
MeshPtr box();
MeshPtr sphere();
/// Height 2, radius 0.5, along +Y.
MeshPtr capsule();
/// Height 1, radius 0.5, along +Y.
MeshPtr cylinder();
/// 1 x 1 in the XZ plane, facing +Y.
MeshPtr plane();
/// A torus in the XY plane (a ring to drive through): outer radius 0.5, tube radius
/// `tube` (a fraction of the outer radius).
MeshPtr ring(float tube = 0.15f);
/// A grid of `columns` x `rows` heights spaced `spacing` apart, centred on the origin;
/// heights row-major (row along +Z). Not shared: each terrain has its own.
MeshPtr heightField(const std::vector<float>& heights, int columns, int rows, Vec2 spacing);
}  // namespace meshes

}  // namespace engine
