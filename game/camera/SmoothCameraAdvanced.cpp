/*
 * Runs an orbit camera that follows a target, with static accessors that act on one shared
 * instance. Each frame the input bindings change the bounded distance, height and pans, and the
 * camera then eases towards the spot those values give in the target's local space. An optional
 * bumper can correct that spot before the move, and the rotation is worked out after it. Focusing
 * on a target also parents the camera to it and, where the model's renderer is known, sizes the
 * view from the model's height.
 */
#include "game/camera/SmoothCameraAdvanced.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "platform/camera/PropsDescriptor.h"

engine::Ref<SmoothCameraAdvanced> SmoothCameraAdvanced::instance;

namespace {

// The followed model's renderer, when the target describes one.
engine::MeshRenderer* ModelRendererOf(engine::SceneObject* target) {
    if (!target) return nullptr;
    // The result is null when the target has no descriptor or the descriptor gives no renderer;
    // callers then keep their current framing.
    auto* props = target->getComponent<platform::PropsDescriptor>();
    return props ? props->ModelRenderer() : nullptr;
}

}  // namespace

// Tries the stored instance, then the first enabled one in the engine, then adds a new component
// to the main camera, so even a getter can add a component. The result is null without a current
// engine, or with neither an enabled component nor a main camera.
SmoothCameraAdvanced* SmoothCameraAdvanced::Instance() {
    if (instance) return instance.get();
    if (!engine::Engine::hasCurrent()) return nullptr;
    engine::Engine& eng = engine::engine();
    for (SmoothCameraAdvanced* found : eng.findAll<SmoothCameraAdvanced>()) {
        if (!found->enabled()) continue;
        instance = found;
        break;
    }
    if (!instance) {
        if (engine::Camera* camera = eng.mainCamera())
            instance = camera->object()->addComponent<SmoothCameraAdvanced>();
    }
    return instance.get();
}

engine::SceneObject* SmoothCameraAdvanced::Target() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->target.get() : nullptr;
}

// Changes only the target and the bumper's ignore entries; FocusOn also parents and reframes the
// camera.
void SmoothCameraAdvanced::SetTarget(engine::SceneObject* value) {
    if (SmoothCameraAdvanced* self = Instance()) self->ApplyTarget(value);
}

platform::ObstacleBumper* SmoothCameraAdvanced::Bumper() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->bumper.get() : nullptr;
}

void SmoothCameraAdvanced::SetBumper(platform::ObstacleBumper* value) {
    if (SmoothCameraAdvanced* self = Instance()) self->bumper = value;
}

// Returns a copy, so edits take effect only once passed back through SetControls.
std::vector<CameraControl> SmoothCameraAdvanced::Controls() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->controls : std::vector<CameraControl>{};
}

void SmoothCameraAdvanced::SetControls(std::vector<CameraControl> value) {
    if (SmoothCameraAdvanced* self = Instance()) self->controls = std::move(value);
}

engine::Vec3 SmoothCameraAdvanced::LookAtOffset() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->lookAtOffset : engine::Vec3(0.f);
}

void SmoothCameraAdvanced::SetLookAtOffset(const engine::Vec3& value) {
    if (SmoothCameraAdvanced* self = Instance()) self->lookAtOffset = value;
}

SmoothCameraAdvanced::MovementType SmoothCameraAdvanced::TranslationType() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->translationType : MovementType::SphericalLinearInterpolation;
}

void SmoothCameraAdvanced::SetTranslationType(MovementType value) {
    if (SmoothCameraAdvanced* self = Instance()) self->translationType = value;
}

// Without a singleton the bounded values read as a fresh camera's.
LimitedFloat SmoothCameraAdvanced::Distance() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->distance : LimitedFloat(3.f, 1.f, 10.f);
}

// Replaces the bounds along with the current value, without clamping it.
void SmoothCameraAdvanced::SetDistance(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* self = Instance()) self->distance = value;
}

LimitedFloat SmoothCameraAdvanced::Height() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->height : LimitedFloat(1.f, 1.f, 5.f);
}

void SmoothCameraAdvanced::SetHeight(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* self = Instance()) self->height = value;
}

LimitedFloat SmoothCameraAdvanced::PanX() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->panX : LimitedFloat(0.f, -1.f, 1.f);
}

void SmoothCameraAdvanced::SetPanX(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* self = Instance()) self->panX = value;
}

LimitedFloat SmoothCameraAdvanced::PanY() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->panY : LimitedFloat(0.f, 0.f, 2.f);
}

void SmoothCameraAdvanced::SetPanY(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* self = Instance()) self->panY = value;
}

float SmoothCameraAdvanced::Damping() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->damping : 5.f;
}

void SmoothCameraAdvanced::SetDamping(float value) {
    if (SmoothCameraAdvanced* self = Instance()) self->damping = value;
}

float SmoothCameraAdvanced::RotationDamping() {
    SmoothCameraAdvanced* self = Instance();
    return self ? self->rotationDamping : 10.f;
}

void SmoothCameraAdvanced::SetRotationDamping(float value) {
    if (SmoothCameraAdvanced* self = Instance()) self->rotationDamping = value;
}

void SmoothCameraAdvanced::FocusOn(engine::SceneObject* argTarget) {
    if (SmoothCameraAdvanced* self = Instance()) self->Focus(argTarget);
}

void SmoothCameraAdvanced::ResetPosition() {
    if (SmoothCameraAdvanced* self = Instance()) self->Reset();
}

// Appends to the list, so a second call adds the same bindings again. The three wheel bindings
// change distance, height and vertical pan together in the ratio 4 : 2 : 1 until a bound stops one
// of them.
void SmoothCameraAdvanced::AppendDefaultControls() {
    controls.emplace_back(TargetEnum::Distance, MouseCodeEnum::ScrollWheel, 2.f);
    controls.emplace_back(TargetEnum::Height, MouseCodeEnum::ScrollWheel, 1.f);
    controls.emplace_back(TargetEnum::PanY, MouseCodeEnum::ScrollWheel, 0.5f);
    controls.emplace_back(TargetEnum::PanX, engine::key::Left, -1.f);
    controls.emplace_back(TargetEnum::PanX, engine::key::Right, 1.f);
}

void SmoothCameraAdvanced::onCreate() {
    // The first component created takes the shared slot; later ones leave it alone while it is
    // filled.
    if (!instance) instance = this;
    if (engine::SceneObject* t = target.get()) Focus(t);
}

void SmoothCameraAdvanced::onUpdate() {
    // Input comes first, so that this frame's change already shapes this frame's position.
    UpdateControls();
    UpdateCameraPosition();
}

engine::SceneObject* SmoothCameraAdvanced::CameraTransform() {
    // The first call caches the object and adds it to the ignore list of the bumper set at that
    // moment.
    if (!ourCameraTransform) {
        ourCameraTransform = object();
        if (platform::ObstacleBumper* b = bumper.get()) b->AddIgnored(object());
    }
    return ourCameraTransform.get();
}

engine::Vec3 SmoothCameraAdvanced::RuntimeOffset() const {
    return {panX.Current(), panY.Current(), 0.f};
}

void SmoothCameraAdvanced::ApplyTarget(engine::SceneObject* value) {
    platform::ObstacleBumper* b = bumper.get();
    // The old target must leave the ignore list before the member is overwritten, since its value
    // is needed here.
    if (b) b->RemoveIgnored(target.get());
    target = value;
    if (b && value) b->AddIgnored(value);
}

void SmoothCameraAdvanced::Focus(engine::SceneObject* argTarget) {
    ApplyTarget(argTarget);
    CameraTransform()->setParent(argTarget, true);
    engine::MeshRenderer* model = ModelRendererOf(argTarget);
    // Target and parent have changed even when no renderer is found; only the framing stays as it
    // was.
    if (!model) return;
    // A model 1.5 high puts the look-at offset at 1.5, the height at 2 and the distance at 2.5.
    // SetCurrent clamps, so with a maximum height of 5 a model 5 high gets 5, not 5.5.
    const float h = model->worldBounds().size().y;
    lookAtOffset = {0.f, h, 0.f};
    height.SetCurrent(h + 0.5f);
    distance.SetCurrent(h + 1.f);
    panY.SetCurrent(0.f);
    panX.SetCurrent(0.f);
}

// Restores the look-at offset and centres the sideways pan; height, distance and vertical pan keep
// their values.
void SmoothCameraAdvanced::Reset() {
    engine::MeshRenderer* model = ModelRendererOf(target.get());
    if (!model) return;
    lookAtOffset = {0.f, model->worldBounds().size().y, 0.f};
    panX.SetCurrent(0.f);
}

void SmoothCameraAdvanced::UpdateControls() {
    for (const CameraControl& control : controls) {
        const float value = control.Value();
        // An idle binding is skipped, so it does not re-clamp a value that was stored outside its
        // bounds.
        if (value == 0.f) continue;
        switch (control.Target()) {
            case TargetEnum::Height:
                height = height + value;
                break;
            case TargetEnum::Distance:
                // The sum is clamped: 9.9 + 0.4 ends at 10 when the maximum is 10.
                distance = distance + value;
                break;
            case TargetEnum::PanX:
                panX = panX + value;
                break;
            case TargetEnum::PanY:
                panY = panY + value;
                break;
            default:
                break;
        }
    }
}

void SmoothCameraAdvanced::UpdateCameraPosition() {
    engine::SceneObject* followed = target.get();
    if (!followed) return;
    engine::SceneObject* camera = CameraTransform();
    const float dt = engine::time().deltaTime();

    // The spot lies panX sideways, height up and distance along negative Z in the target's local
    // space, so it turns with the target.
    const engine::Vec3 wanted =
        followed->transformPoint({panX.Current(), height.Current(), -distance.Current()});
    const engine::Vec3 from = camera->position();
    // Compared below as a squared length: 1e-10 means closer than 0.00001 units.
    const engine::Vec3 gap = wanted - from;
    // Already there: neither move nor turn this frame.
    if (glm::dot(gap, gap) < 1e-10f) return;

    // A 0.02 s frame with damping 5 gives 0.1, a tenth of the remaining way. The bumper gets this
    // value unclamped, while the interpolation uses one held to 0 .. 1 so that a long frame cannot
    // overshoot.
    const float easing = dt * damping;
    platform::ObstacleBumper* b = bumper.get();
    const engine::Vec3 corrected = b ? b->UpdatePosition(followed, camera, wanted, easing) : wanted;
    const float t = engine::math::clamp01(easing);
    switch (translationType) {
        case MovementType::Instant:
            camera->setPosition(corrected);
            break;
        case MovementType::LinearInterpolation:
            camera->setPosition(from + (corrected - from) * t);
            break;
        case MovementType::SphericalLinearInterpolation:
            camera->setPosition(engine::math::slerp(from, corrected, t));
            break;
        default:
            break;
    }

    // panX shifts the look point as well as the camera, so it slides the view sideways, while panY
    // moves only the look point and so tilts the view.
    const engine::Vec3 lookPoint = followed->transformPoint(lookAtOffset + RuntimeOffset());
    // Reads the position just set, so the move has to come first. Using the target's up makes the
    // camera roll with it.
    const engine::Quat wantedRotation =
        engine::math::lookRotation(lookPoint - camera->position(), followed->up());
    // Rotation has its own damping and type: 0.02 s at 10 gives 0.2, a fifth of the remaining
    // turn.
    const float turn = engine::math::clamp01(dt * rotationDamping);
    switch (RotationType()) {
        case MovementType::Instant:
            camera->setRotation(wantedRotation);
            break;
        case MovementType::LinearInterpolation:
            camera->setRotation(engine::math::lerp(camera->rotation(), wantedRotation, turn));
            break;
        case MovementType::SphericalLinearInterpolation:
            camera->setRotation(engine::math::slerp(camera->rotation(), wantedRotation, turn));
            break;
        default:
            break;
    }
}
