/*
 * Converts between Euler angles, axes, directions and quaternions, and interpolates and wraps the
 * results. Radians appear only inside the functions. euler and toEuler share one rotation order,
 * so a change to either must be matched in the other. The interpolations limit t to 0..1 through
 * clamp01.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

// The axis may have any length except zero, which cannot be normalised.
Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat euler(const Vec3& d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 toEuler(const Quat& rotation) {
    // Columns of R = Ry * Rx * Rz, in double: near the poles the x-dependent terms are tiny,
    // and float rounding would turn them into a wrong y and z.
    const double len = std::sqrt(double(rotation.w) * rotation.w + double(rotation.x) * rotation.x +
                                 double(rotation.y) * rotation.y + double(rotation.z) * rotation.z);
    if (len == 0.0) return Vec3(0.f);
    const double w = rotation.w / len, x = rotation.x / len, y = rotation.y / len,
                 z = rotation.z / len;
    const double rightY = 2 * (x * y + w * z), upY = 1 - 2 * (x * x + z * z);
    const double forwardX = 2 * (x * z + w * y), forwardY = 2 * (y * z - w * x),
                 forwardZ = 1 - 2 * (x * x + y * y);
    // Never negative, so x lies in -90..90 before wrapping; -30 comes out as 330.
    const double cosX = std::hypot(forwardX, forwardZ);
    const double ax = std::atan2(-forwardY, cosX);
    double ay = 0.0, az = 0.0;
    if (cosX > 1e-9) {
        ay = std::atan2(forwardX, forwardZ);
        az = std::atan2(rightY, upY);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; fold it all into y.
        const double rightX = 1 - 2 * (y * y + z * z), rightZ = 2 * (x * z - w * y);
        // z stays 0: an exact x = 90, y = 50, z = 20 becomes y = 30, z = 0.
        ay = std::atan2(-rightZ, rightX);
    }
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    return {repeatAngle(static_cast<float>(ax * kDeg)), repeatAngle(static_cast<float>(ay * kDeg)),
            repeatAngle(static_cast<float>(az * kDeg))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return identity();
    Vec3 f = forward / len;
    // The operand order matters: +Y up and +Z forward give +X right, while swapping them would
    // give -X.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputed from the other two, so the axes stay perpendicular even when the given up is
    // tilted towards forward.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat inverse(const Quat& q) {
    return glm::inverse(q);
}

Quat lerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping the sign on a negative dot avoids the long way
    // round.
    Quat bb = glm::dot(a, b) < 0.f ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a);
    float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la;
    Vec3 nb = b / lb;
    // Rounding can push the dot just past 1, where acos returns NaN.
    float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(d) * t;
    // The part of nb perpendicular to na spans the plane of the turn. For a = (2,0,0), b =
    // (0,4,0), t = 0.5, the direction turns 45 degrees and the length is 3.
    Vec3 rel = nb - na * d;
    float rl = glm::length(rel);
    Vec3 dir = rl < 1e-6f ? na : na * std::cos(theta) + (rel / rl) * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

float angle(const Quat& a, const Quat& b) {
    // The dot is the cosine of half the angle, hence the factor 2 below; abs treats q and -q as
    // equal.
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

float repeatAngle(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above; this brings it to
    // 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10: -340 wraps to 20. From 10 to 350: 340 becomes -20.
    float d = repeatAngle(b - a);
    return d > 180.f ? d - 360.f : d;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

int roundHalfEven(float v) {
    // Relies on the default floating-point rounding mode: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace engine::math
