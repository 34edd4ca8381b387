#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A grid of heights: `columns` samples along X, `rows` along Z, row after row, `cellSize`
/// apart. The object's origin is the corner of sample (0, 0) at height 0.
class HeightFieldCollider : public Collider {
public:
    HeightFieldCollider() = default;
    HeightFieldCollider(int columns, int rows, std::vector<float> heights,
                        Vec2 cellSize = Vec2(1.f));
    void setHeights(int columns, int rows, std::vector<float> heights, Vec2 cellSize = Vec2(1.f));
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::vector<float>& heights() const { return heights_; }
    Vec2 cellSize() const { return cellSize_; }
    std::unique_ptr<btCollisionShape> createShape() const override;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> heights_;
    Vec2 cellSize_{1.f};
};

}  // namespace engine
