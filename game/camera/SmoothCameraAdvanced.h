#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/camera/CameraControl.h"
#include "game/camera/LimitedFloat.h"
#include "platform/camera/ObstacleBumper.h"

/// The orbit camera: sits behind and above its target, eases towards that place and turns to
/// look at a point on the target. One per process, reached through static operations that
/// act on the singleton (and do nothing while there is none).
class SmoothCameraAdvanced : public engine::Behaviour {
public:
    enum class MovementType : std::int32_t {
        Instant = 0,
        LinearInterpolation = 1,
        SphericalLinearInterpolation = 2,
    };

    /// Set in the scene: the obstacle bumper that corrects the wanted place (none: the
    /// wanted place is used as it is).
    engine::Ref<platform::ObstacleBumper> bumper;

    /// The singleton: the one stored, else the first active one in the open scenes, else a
    /// new one on the main camera's object; null when there is no camera at all.
    static SmoothCameraAdvanced* Instance();

    static engine::SceneObject* Target();
    /// Keeps the bumper's ignore list on the current target only.
    static void SetTarget(engine::SceneObject* value);
    static platform::ObstacleBumper* Bumper();
    static void SetBumper(platform::ObstacleBumper* value);
    static std::vector<CameraControl> Controls();
    static void SetControls(std::vector<CameraControl> value);
    static engine::Vec3 LookAtOffset();
    static void SetLookAtOffset(const engine::Vec3& value);
    static MovementType TranslationType();
    static void SetTranslationType(MovementType value);
    static LimitedFloat Distance();
    static void SetDistance(const LimitedFloat& value);
    static LimitedFloat Height();
    static void SetHeight(const LimitedFloat& value);
    static LimitedFloat PanX();
    static void SetPanX(const LimitedFloat& value);
    static LimitedFloat PanY();
    static void SetPanY(const LimitedFloat& value);
    static float Damping();
    static void SetDamping(float value);
    static float RotationDamping();
    static void SetRotationDamping(float value);

    /// Follows `argTarget`, riding on it as a child, and fits to its model's height.
    static void FocusOn(engine::SceneObject* argTarget);
    /// Re-aims at the followed model's height and centres `panX`.
    static void ResetPosition();

    /// Set in the scene: the followed object, focused at creation.
    void SetSceneTarget(engine::SceneObject* value) { target = value; }
    /// Appends the five standard bindings (wheel: distance, height, look height; arrows:
    /// sideways), as a scene stores them; the list is not cleared first.
    void AppendDefaultControls();
    /// The instance's own bindings, for scene set-up before the singleton exists.
    std::vector<CameraControl>& SceneControls() { return controls; }

    void onCreate() override;
    void onUpdate() override;

private:
    engine::SceneObject* CameraTransform();
    engine::Vec3 RuntimeOffset() const;
    MovementType RotationType() const { return rotationType; }
    void ApplyTarget(engine::SceneObject* value);
    void Focus(engine::SceneObject* argTarget);
    void Reset();
    void UpdateControls();
    void UpdateCameraPosition();

    static engine::Ref<SmoothCameraAdvanced> instance;
    engine::Ref<engine::SceneObject> ourCameraTransform;
    engine::Ref<engine::SceneObject> target;
    std::vector<CameraControl> controls;
    engine::Vec3 lookAtOffset{0.f};
    MovementType rotationType = MovementType::SphericalLinearInterpolation;
    MovementType translationType = MovementType::SphericalLinearInterpolation;
    LimitedFloat distance{3.f, 1.f, 10.f};
    LimitedFloat height{1.f, 1.f, 5.f};
    LimitedFloat panX{0.f, -1.f, 1.f};
    LimitedFloat panY{0.f, 0.f, 2.f};
    float damping = 5.f;
    float rotationDamping = 10.f;
};
