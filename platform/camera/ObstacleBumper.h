#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace platform {

/// Keeps a camera out of walls: given where the camera wants to be behind its target, it
/// returns where the camera may go. Objects on the ignore list (and their children) are never
/// obstacles; neither is the target itself.
class ObstacleBumper : public engine::Behaviour {
public:
    enum class Mode {
        /// A ray from the target towards the wanted place, up to `checkDistance`.
        RayCast,
        /// A trigger box kept between the target and the wanted place; the ray then finds
        /// the obstacle that touches it.
        TriggerVolume,
        /// No test: the wanted place is always free.
        None,
    };

    Mode mode = Mode::RayCast;
    float checkDistance = 30.f;
    /// Height of the camera above an obstacle's hit point, before easing to the wanted y.
    float cameraHeight = 0.5f;
    /// Width and height of the trigger box.
    float volumeWidth = 0.6f;

    void AddIgnored(engine::SceneObject* object);
    /// Removes the first occurrence only.
    void RemoveIgnored(engine::SceneObject* object);
    const std::vector<engine::Ref<engine::SceneObject>>& IgnoreList() const { return ignoreList; }
    /// On the list, or below an object on it.
    bool IsIgnored(const engine::SceneObject* object) const;

    /// Where the camera is to move towards: `wanted` when nothing is in the way, else the
    /// obstacle's hit point in x and z with y eased from above the hit towards `wanted.y`.
    engine::Vec3 UpdatePosition(engine::SceneObject* target, engine::SceneObject* camera,
                                const engine::Vec3& wanted, float easing);

    void onDestroy() override;

private:
    bool CastRay(engine::SceneObject* target, const engine::Vec3& wanted, engine::Vec3& hitPoint);
    bool VolumeTouched(engine::SceneObject* target, const engine::Vec3& wanted);

    std::vector<engine::Ref<engine::SceneObject>> ignoreList;
    engine::Ref<engine::SceneObject> volume;
};

}  // namespace platform
