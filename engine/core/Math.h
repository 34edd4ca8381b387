#pragma once

// Engine math on GLM with the engine's conventions: left-handed, +X right, +Y up, +Z
// forward, angles in degrees at every interface, Euler rotation = Ry * Rx * Rz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

enum class Space { Self, World };

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline Quat identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees: z first, then x, then y.
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}
/// Euler angles in degrees, each in [0, 360).
Vec3 toEuler(const Quat& rotation);
/// +Z along forward, +Y as close to up as possible; identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0.f, 1.f, 0.f));
Quat inverse(const Quat& q);
inline Vec3 rotate(const Quat& q, const Vec3& v) {
    return q * v;
}
/// Normalised component-wise lerp along the shortest way.
Quat lerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
/// Direction on the great circle, length linearly.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
float angle(const Quat& a, const Quat& b);
/// Wraps to [0, 360).
float repeatAngle(float degrees);
/// Signed difference b - a wrapped to (-180, 180].
float deltaAngle(float a, float b);
float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
/// Round half to even, as the loader's percentage wants.
int roundHalfEven(float v);

}  // namespace math
}  // namespace engine
