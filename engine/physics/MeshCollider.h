#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

/// A static triangle mesh (terrain pieces, buildings). Bullet's mesh shape is for objects that
/// do not move; on a dynamic body it would not collide with other meshes.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices);
    ~MeshCollider() override;
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    std::unique_ptr<btCollisionShape> createShape() const override;

private:
    void dropInvalidTriangles();

    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
};

}  // namespace engine
