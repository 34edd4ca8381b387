#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Clips the elements below its object to its object's rectangle while it is enabled;
/// switching it off (`setEnabled(false)`) lets them show outside again.
class Mask : public Component {
public:
    /// True unless the mask is on and the screen point lies outside its rectangle.
    bool passes(const Vec2& screenPoint) const;
};

}  // namespace engine
