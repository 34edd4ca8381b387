/*
 * Wraps a Bullet height field in a compound with one child, so that the grid starts at its corner
 * instead of being centred. The grid is checked when the shape is built, not when the heights are
 * set.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Bullet centres a height field on its bounds; this compound puts the corner at the origin.
class CornerHeightField final : public btCompoundShape {
public:
    // A single child needs no bounding-volume tree, hence the false. The compound keeps only a raw
    // pointer to the child, so field_ owns it.
    CornerHeightField(std::unique_ptr<btHeightfieldTerrainShape> field, const btVector3& cell,
                      const btVector3& offset)
        : btCompoundShape(false, 1), field_(std::move(field)), cell_(cell), offset_(offset) {
        // Bullet spaces samples one unit apart, so the cell size goes in as scaling; its y is 1,
        // which leaves heights as given.
        field_->setLocalScaling(cell_);
        addChildShape(btTransform(btQuaternion::getIdentity(), offset_), field_.get());
    }
    void setLocalScaling(const btVector3& scaling) override {
        // The object's scale multiplies the cell size and the corner offset alike.
        field_->setLocalScaling(cell_ * scaling);
        // Both values start from the unscaled cell_ and offset_, so a second call replaces the
        // first scale instead of multiplying it.
        updateChildTransform(0, btTransform(btQuaternion::getIdentity(), offset_ * scaling));
    }

private:
    std::unique_ptr<btHeightfieldTerrainShape> field_;
    btVector3 cell_;
    btVector3 offset_;
};
}  // namespace

HeightFieldCollider::HeightFieldCollider(int columns, int rows, std::vector<float> heights,
                                         Vec2 cellSize)
    : columns_(columns), rows_(rows), heights_(std::move(heights)), cellSize_(cellSize) {}

void HeightFieldCollider::setHeights(int columns, int rows, std::vector<float> heights,
                                     Vec2 cellSize) {
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
    cellSize_ = cellSize;
    refresh();
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::createShape() const {
    // The casts come before the product so that a large grid cannot overflow int. A bad grid
    // yields an empty shape, not null, and collides with nothing.
    if (columns_ < 2 || rows_ < 2 ||
        heights_.size() != static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
        Log::error("Height field on {}: {} heights do not fill a {}x{} grid",
                   object() ? object()->name() : "", heights_.size(), columns_, rows_);
        return std::make_unique<btEmptyShape>();
    }
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    const float minH = *lo;
    // A flat grid at height 0 gets the range 0 to 0.001 instead of an empty one.
    const float maxH = std::max(*hi, minH + 1e-3f);
    auto field = std::make_unique<btHeightfieldTerrainShape>(columns_, rows_, heights_.data(), minH,
                                                             maxH, 1, false);
    // Five columns 2 apart span 8, so x shifts by 4; heights from 1 to 3 shift up by 2, back to
    // their given values.
    const btVector3 offset((columns_ - 1) * cellSize_.x * 0.5f, (minH + maxH) * 0.5f,
                           (rows_ - 1) * cellSize_.y * 0.5f);
    return std::make_unique<CornerHeightField>(std::move(field),
                                               btVector3(cellSize_.x, 1.f, cellSize_.y), offset);
}

}  // namespace engine
