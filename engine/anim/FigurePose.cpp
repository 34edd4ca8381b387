/*
 * Poses a six-part figure by turning its parts. After a one-time search for the parts, each
 * frame's state name and time give swing angles that overwrite the local rotations. Goals may then
 * bend the arms and head: the root's world position and rotation are cached first, and each goal
 * blends from the posed rotation toward its target by weight.
 */
#include "engine/anim/FigurePose.h"

#include <cmath>

namespace engine {

namespace {
// Indexed by part number, so the order must match the Part values.
constexpr const char* kPartNames[FigurePose::PartCount] = {"Body",     "Head",    "LeftArm",
                                                           "RightArm", "LeftLeg", "RightLeg"};

Quat aboutX(float degrees) {
    if (degrees == 0.f) return math::identity();
    // A quaternion holds the half angle: 90 degrees gives cos 45 and sin 45, about (0.707, 0.707,
    // 0, 0).
    const float h = 0.5f * degrees * math::kDeg2Rad;
    return Quat(std::cos(h), std::sin(h), 0.f, 0.f);
}
Quat aboutY(float degrees) {
    if (degrees == 0.f) return math::identity();
    const float h = 0.5f * degrees * math::kDeg2Rad;
    return Quat(std::cos(h), 0.f, std::sin(h), 0.f);
}
Quat aboutZ(float degrees) {
    if (degrees == 0.f) return math::identity();
    const float h = 0.5f * degrees * math::kDeg2Rad;
    return Quat(std::cos(h), 0.f, 0.f, std::sin(h));
}

/// The shortest rotation taking direction `from` onto direction `to`.
Quat fromTo(const Vec3& from, const Vec3& to) {
    const Vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return math::identity();
    // Opposite directions have a zero cross product and so no axis; a half turn about X is used
    // instead.
    if (d < -0.99999f) return math::angleAxis(180.f, Vec3(1, 0, 0));
    // Normalizing (1 + cos, cross) yields the half-angle quaternion without trigonometry: at 90
    // degrees, (1, axis) becomes 0.707 of each.
    return glm::normalize(Quat(1.f + d, glm::cross(a, b)));
}
}  // namespace

void FigurePose::bind(SceneObject& root) {
    // The search happens once, successful or not; parts added later are not picked up.
    if (searched_) return;
    searched_ = true;
    bound_ = true;
    for (int i = 0; i < PartCount; ++i) {
        parts_[i] = root.find(kPartNames[i]);
        if (!parts_[i]) bound_ = false;
    }
}

void FigurePose::poseState(std::string_view state, float time) {
    if (!bound_) return;
    // One full swing per second: at 0.25 s the cycle is 1, so walking arms reach 25 degrees and
    // legs 30.
    const float cycle = std::sin(time * 2.f * math::kPi);
    float arms = 0.f, armsSide = 0.f, legs = 0.f, legsBend = 0.f, body = 0.f, head = 0.f;
    if (state == "Walk") {
        arms = 25.f * cycle;
        legs = 30.f * cycle;
    } else if (state.starts_with("Dance")) {
        // The sixth character picks the style: "Dance2" gives 2, plain "Dance" gives 0.
        const int style = state.size() > 5 ? state[5] - '0' : 0;
        armsSide = style == 0 ? 150.f + 20.f * cycle : 90.f * (0.5f + 0.5f * cycle);
        arms = style == 2 ? 40.f * cycle : 0.f;
        body = (style == 1 ? 20.f : 8.f) * cycle;
        legs = style == 2 ? 15.f * cycle : 0.f;
    } else if (state.starts_with("Sit")) {
        legsBend = -90.f;
        arms = state == "Sit1" ? -40.f : -15.f;
        head = state == "Sit1" ? 10.f * cycle : 0.f;
    } else {  // idle and anything unknown stand and sway a little
        body = 3.f * cycle;
        arms = 4.f * cycle;
    }
    // Single-axis turns built directly: this runs for every figure every frame.
    const Quat armL = aboutX(arms), armR(armL.w, -armL.x, 0.f, 0.f);
    part(Body)->setLocalRotation(aboutY(body));
    part(Head)->setLocalRotation(aboutY(head));
    const Quat sideR = aboutZ(armsSide), sideL(sideR.w, 0.f, 0.f, -sideR.z);
    part(LeftArm)->setLocalRotation(armL * sideL);
    part(RightArm)->setLocalRotation(armR * sideR);
    // A shared bend with opposite swings: at the walk's peak the left leg is at -30 degrees while
    // the left arm is at +25.
    part(LeftLeg)->setLocalRotation(aboutX(legsBend - legs));
    part(RightLeg)->setLocalRotation(aboutX(legsBend + legs));
}

void FigurePose::beginGoals() {
    // The parts hang straight off the figure: one walk up the hierarchy serves them all.
    SceneObject* root = part(Body) ? part(Body)->parent() : nullptr;
    rootPosition_ = root ? root->position() : Vec3(0.f);
    rootRotation_ = root ? root->rotation() : math::identity();
}

void FigurePose::aimLimb(Part p, const Vec3& target, float weight, const Quat& rotation,
                         float rotationWeight) {
    SceneObject* limb = part(p);
    if (!limb || (weight <= 0.f && rotationWeight <= 0.f)) return;
    const Quat posed = rootRotation_ * limb->localRotation();
    const Vec3 toTarget = target - (rootPosition_ + rootRotation_ * limb->localPosition());
    Quat aimed = posed;
    // A limb points down its own -Y. A target on the pivot gives no direction, so the posed
    // rotation stays.
    if (glm::length(toTarget) > 1e-4f) aimed = fromTo(posed * Vec3(0, -1, 0), toTarget) * posed;
    aimed = math::slerp(posed, aimed, math::clamp01(weight));
    if (rotationWeight > 0.f) {
        // The hand's roll about the limb follows the goal's rotation.
        const Vec3 axis = aimed * Vec3(0, -1, 0);
        // Swinging the goal's down axis onto the limb first leaves only roll between the two, so
        // the blend does not pull the limb off its aim.
        const Quat goalAligned = fromTo(rotation * Vec3(0, -1, 0), axis) * rotation;
        aimed = math::slerp(aimed, goalAligned, math::clamp01(rotationWeight));
    }
    // The work above is in world space; the inverse root rotation brings it back to local.
    limb->setLocalRotation(math::inverse(rootRotation_) * aimed);
}

// Relies on beginGoals() like the limbs do, but takes a whole look rotation, so the head's roll is
// set too.
void FigurePose::lookAt(const Vec3& target, float weight) {
    SceneObject* head = part(Head);
    if (!head || weight <= 0.f) return;
    const Vec3 toTarget = target - (rootPosition_ + rootRotation_ * head->localPosition());
    if (glm::length(toTarget) < 1e-4f) return;
    const Quat posed = rootRotation_ * head->localRotation();
    head->setLocalRotation(math::inverse(rootRotation_) *
                           math::slerp(posed, math::lookRotation(toTarget), math::clamp01(weight)));
}

}  // namespace engine
