/*
 * Filters a triangle list and gives Bullet a view of it for a static mesh shape. Both the
 * constructor and setMesh filter first, so createShape can rely on whole triangles with indices in
 * range.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"

namespace engine {

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    dropInvalidTriangles();
}

// The unique_ptr member needs the complete Bullet type, which the header only declares.
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    dropInvalidTriangles();
    refresh();
}

void MeshCollider::dropInvalidTriangles() {
    // Bad index data would make Bullet read outside the vertex list.
    const int count = static_cast<int>(vertices_.size());
    std::vector<int> valid;
    valid.reserve(indices_.size());
    // Reads whole triples only: of 7 indices the last is left out and counted as dropped.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // One bad index discards its whole triangle.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        valid.insert(valid.end(), {a, b, c});
    }
    if (valid.size() != indices_.size())
        Log::error("Mesh collider: {} of {} triangle indices dropped as invalid",
                   indices_.size() - valid.size(), indices_.size());
    indices_ = std::move(valid);
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape() const {
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    // Bullet reads both vectors in place, and the shape only points at this view, so arrays_ keeps
    // it alive after the return. The next call replaces it, so an earlier shape must be gone by
    // then.
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), const_cast<int*>(indices_.data()),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices_.size()),
        const_cast<btScalar*>(reinterpret_cast<const btScalar*>(vertices_.data())),
        static_cast<int>(sizeof(Vec3)));
    return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

}  // namespace engine
