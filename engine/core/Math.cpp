#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat euler(const Vec3& d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 toEuler(const Quat& q) {
    // Matrix columns of R = Ry * Rx * Rz; x comes from the forward column's y component.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y = 0.f;
    float z = 0.f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {repeatAngle(x * kRad2Deg), repeatAngle(y * kRad2Deg), repeatAngle(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat inverse(const Quat& q) { return glm::inverse(q); }

Quat lerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0.f ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a);
    float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la;
    Vec3 nb = b / lb;
    float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(d) * t;
    Vec3 rel = nb - na * d;
    float rl = glm::length(rel);
    Vec3 dir = rl < 1e-6f ? na : na * std::cos(theta) + (rel / rl) * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

float angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

float repeatAngle(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

float deltaAngle(float a, float b) {
    float d = repeatAngle(b - a);
    return d > 180.f ? d - 360.f : d;
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

int roundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine::math
