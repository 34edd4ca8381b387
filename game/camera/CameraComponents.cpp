/*
 * Makes the camera components loadable by name, giving each a type name and, where it has any, the
 * fields that scene data can set. Plain members are bound directly, while values that need
 * checking or conversion go through setter functions. Those setters return an error message, or
 * empty text once the value is stored. A rejected value leaves the component as it was.
 */
#include "game/camera/CameraComponents.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraScript.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraViewCycle.h"
#include "game/camera/LookAt.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "platform/camera/ObstacleBumper.h"
#include "platform/camera/PropsDescriptor.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

// NaN fails the range comparisons and is rejected, so a value that passes converts to int without
// loss.
bool Whole(float v, float lo, float hi) {
    return v >= lo && v <= hi && std::floor(v) == v;
}

// Bindings as groups of four numbers: target, mouse axis, key code, step size.
std::string SetControls(SmoothCameraAdvanced& camera, const FieldValue& v) {
    if (v.numbers.size() % 4 != 0)
        return "bindings come in fours (target, mouse axis, key code, step size)";
    // Filled aside first: an error in a later group returns before the camera's own list is
    // touched.
    std::vector<CameraControl> controls;
    for (std::size_t i = 0; i < v.numbers.size(); i += 4) {
        const float target = v.numbers[i], mouse = v.numbers[i + 1], key = v.numbers[i + 2];
        // The step size is not checked. With i = 4 the message names binding 2.
        if (!Whole(target, 0.f, 4.f) || !Whole(mouse, 0.f, 3.f) || !Whole(key, 0.f, 511.f))
            return "binding " + std::to_string(i / 4 + 1) +
                   ": target 0 to 4, mouse axis 0 to 3 and key code 0 to 511, whole numbers";
        // The numbers give the mouse axis before the key, but the constructor takes the key first.
        // So 1, 1, 0, 2 becomes Distance on ScrollWheel with no key and step 2.
        controls.emplace_back(
            static_cast<TargetEnum>(static_cast<int>(target)), static_cast<int>(key),
            static_cast<MouseCodeEnum>(static_cast<int>(mouse)), v.numbers[i + 3]);
    }
    // Replaces the whole list instead of adding to it; an empty list passes the checks and leaves
    // no bindings.
    camera.SceneControls() = std::move(controls);
    return std::string();
}

std::string SetBumperMode(platform::ObstacleBumper& bumper, const FieldValue& v) {
    using Mode = platform::ObstacleBumper::Mode;
    // Matched exactly, including case; other text leaves the mode unchanged.
    if (v.text == "RayCast")
        bumper.mode = Mode::RayCast;
    else if (v.text == "TriggerVolume")
        bumper.mode = Mode::TriggerVolume;
    else if (v.text == "None")
        bumper.mode = Mode::None;
    else
        return "unknown mode '" + v.text + "' (RayCast, TriggerVolume or None)";
    return std::string();
}

}  // namespace

void RegisterCameraComponents(engine::ComponentRegistry& r) {
    r.add<SmoothCameraAdvanced>("SmoothCameraAdvanced")
        .property("target", FieldType::Object,
                  [](SmoothCameraAdvanced& c, const FieldValue& v) {
                      // Called on the component being loaded, unlike the static SetTarget, which
                      // acts on whichever component Instance returns.
                      c.SetSceneTarget(v.object);
                      return std::string();
                  })
        .field("bumper", &SmoothCameraAdvanced::bumper, "ObstacleBumper")
        .property("controls", FieldType::FloatList, SetControls);
    r.add<CameraScript>("CameraScript")
        .field("camTransform1", &CameraScript::camTransform1)
        .field("camTransform2", &CameraScript::camTransform2);
    // The range given for maximumDistance leaves out 0, because CameraController divides by it.
    r.add<CameraController>("CameraController")
        .field("player", &CameraController::player)
        .field("offsetX", &CameraController::offsetX)
        .field("offsetZ", &CameraController::offsetZ)
        .field("maximumDistance", &CameraController::maximumDistance, 1e-3, 1e6)
        .field("playerVelocity", &CameraController::playerVelocity);
    r.add<CameraShake>("CameraShake")
        .field("bigRadius", &CameraShake::bigRadius)
        .field("bigSpeed", &CameraShake::bigSpeed)
        .field("smallRadius", &CameraShake::smallRadius)
        .field("smallSpeed", &CameraShake::smallSpeed);
    r.add<LookAt>("LookAt").field("mainCamera", &LookAt::mainCamera);
    r.add<CameraViewCycle>("CameraViewCycle")
        .field("views", &CameraViewCycle::views)
        .field("follow", &CameraViewCycle::follow, "FollowCamera")
        .field("keyCode", &CameraViewCycle::keyCode, 1, 511);

    r.add<platform::ObstacleBumper>("ObstacleBumper")
        .property("mode", FieldType::String, SetBumperMode)
        .field("checkDistance", &platform::ObstacleBumper::checkDistance, 0.0, 1e4)
        .field("cameraHeight", &platform::ObstacleBumper::cameraHeight)
        .field("volumeWidth", &platform::ObstacleBumper::volumeWidth, 1e-3, 1e3);
    r.add<platform::PropsDescriptor>("PropsDescriptor");
}
