#include "engine/anim/FigurePose.h"

#include <cmath>

namespace engine {

namespace {
constexpr const char* kPartNames[FigurePose::PartCount] = {"Body",     "Head",    "LeftArm",
                                                           "RightArm", "LeftLeg", "RightLeg"};

/// The shortest rotation taking direction `from` onto direction `to`.
Quat fromTo(const Vec3& from, const Vec3& to) {
    const Vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return math::identity();
    if (d < -0.99999f) return math::angleAxis(180.f, Vec3(1, 0, 0));
    return glm::normalize(Quat(1.f + d, glm::cross(a, b)));
}
}  // namespace

void FigurePose::bind(SceneObject& root) {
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
    const float cycle = std::sin(time * 2.f * math::kPi);
    float arms = 0.f, armsSide = 0.f, legs = 0.f, legsBend = 0.f, body = 0.f, head = 0.f;
    if (state == "Walk") {
        arms = 25.f * cycle;
        legs = 30.f * cycle;
    } else if (state.starts_with("Dance")) {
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
    part(Body)->setLocalRotation(math::euler(0.f, body, 0.f));
    part(Head)->setLocalRotation(math::euler(0.f, head, 0.f));
    part(LeftArm)->setLocalRotation(math::euler(arms, 0.f, -armsSide));
    part(RightArm)->setLocalRotation(math::euler(-arms, 0.f, armsSide));
    part(LeftLeg)->setLocalRotation(math::euler(legsBend - legs, 0.f, 0.f));
    part(RightLeg)->setLocalRotation(math::euler(legsBend + legs, 0.f, 0.f));
}

void FigurePose::aimLimb(Part p, const Vec3& target, float weight, const Quat& rotation,
                         float rotationWeight) {
    SceneObject* limb = part(p);
    if (!limb || (weight <= 0.f && rotationWeight <= 0.f)) return;
    const Quat posed = limb->rotation();
    const Vec3 toTarget = target - limb->position();
    Quat aimed = posed;
    if (glm::length(toTarget) > 1e-4f) aimed = fromTo(posed * Vec3(0, -1, 0), toTarget) * posed;
    aimed = math::slerp(posed, aimed, math::clamp01(weight));
    if (rotationWeight > 0.f) {
        // The hand's roll about the limb follows the goal's rotation.
        const Vec3 axis = aimed * Vec3(0, -1, 0);
        const Quat goalAligned = fromTo(rotation * Vec3(0, -1, 0), axis) * rotation;
        aimed = math::slerp(aimed, goalAligned, math::clamp01(rotationWeight));
    }
    limb->setRotation(aimed);
}

void FigurePose::lookAt(const Vec3& target, float weight) {
    SceneObject* head = part(Head);
    if (!head || weight <= 0.f) return;
    const Vec3 toTarget = target - head->position();
    if (glm::length(toTarget) < 1e-4f) return;
    const Quat posed = head->rotation();
    head->setRotation(math::slerp(posed, math::lookRotation(toTarget), math::clamp01(weight)));
}

}  // namespace engine
