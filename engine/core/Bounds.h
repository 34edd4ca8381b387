#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box, in whatever space its user states.
struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    void encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// The box around this one after `m` moves, turns and scales it.
    Bounds transformed(const Mat4& m) const;
};

inline Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vec3 p = Vec3(m * Vec4(corner, 1.f));
        if (first) {
            out.min = out.max = p;
            first = false;
        } else {
            out.encapsulate(p);
        }
    }
    return out;
}

}  // namespace engine
