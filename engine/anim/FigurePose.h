#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Poses an articulated (unscaled) figure: children of the animator's object named "Body", "Head",
/// "LeftArm", "RightArm", "LeftLeg" and "RightLeg" (each pivoting at its joint, limbs hanging
/// along -Y). The state's name picks the motion ("Walk", "Dance0".."Dance2", "Idle",
/// "Sit0", "Sit1"); hand goals then swing the arms toward their targets and the look-at
/// turns the head. A figure without those parts is left alone.
class FigurePose {
public:
    enum Part { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, PartCount };

    /// Finds the parts once; later calls are free.
    void bind(SceneObject& root);
    bool bound() const { return bound_; }
    /// Local rotations of the parts for a state at `time` seconds into it.
    void poseState(std::string_view state, float time);
    /// Reads the figure's world pose once before the goals below are applied.
    void beginGoals();
    /// Turns a limb (world space) so that it points at `target`, blended by `weight`; with a
    /// rotation weight the hand's roll follows `rotation` too.
    void aimLimb(Part part, const Vec3& target, float weight, const Quat& rotation,
                 float rotationWeight);
    void lookAt(const Vec3& target, float weight);
    SceneObject* part(Part p) const { return parts_[p].get(); }

private:
    Ref<SceneObject> parts_[PartCount];
    Vec3 rootPosition_{0.f};
    Quat rootRotation_{1.f, 0.f, 0.f, 0.f};
    bool bound_ = false;
    bool searched_ = false;
};

}  // namespace engine
