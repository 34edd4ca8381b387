/*
 * Builds camera rigs into a scene that already has its objects. Each builder looks up what its rig
 * cannot do without before it creates anything, so a scene that lacks such a part gets a log line
 * instead of half a rig. The new objects are then wired to each other through their components'
 * public fields, and the components do the moving later. Missing buttons are less serious: the
 * rest of the showroom rig stays.
 */
#include "game/scenes/CameraRigs.h"

#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraScript.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraViewCycle.h"
#include "game/camera/LookAt.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "game/mission/DestinationScript.h"
#include "game/scenes/SceneUi.h"
#include "platform/camera/ObstacleBumper.h"
#include "platform/vehicle/FollowCamera.h"

namespace {

// Found by what they are rather than by name, so scenes built from data serve as well.
template <typename T>
T* FindIn(engine::Scene& scene) {
    // Roots are searched in scene order and the first match wins, so a second component of the
    // same type is ignored.
    for (const auto& root : scene.roots())
        if (T* found = root->getComponentInChildren<T>(true)) return found;
    return nullptr;
}

engine::SceneObject* MainCameraOf(engine::Scene& scene) {
    // Goes by tag, because a scene may hold other cameras. The tag need not be unique either:
    // AddFreeRoamViews gives it to two more cameras, and the first one found in root order is
    // returned.
    for (const auto& root : scene.roots())
        for (engine::Camera* camera : root->getComponentsInChildren<engine::Camera>(true))
            if (camera->object()->compareTag("MainCamera")) return camera->object();
    return nullptr;
}

// Returns nothing, which lets the builders log and leave in a single return statement.
void LeftOut(engine::Scene& scene, std::string_view what, std::string_view rig) {
    engine::Log::error("CameraRigs: scene {} has no {}; the {} is left out", scene.name(), what,
                       rig);
}

engine::SceneObject* ViewCamera(engine::Scene& scene, const char* name) {
    engine::SceneObject* view = scene.createObject(name);
    view->setTag("MainCamera");
    view->addComponent<engine::Camera>();
    return view;
}

void AppendClick(engine::SceneObject* canvas, std::string_view path, std::function<void()> f) {
    engine::SceneObject* o = canvas->find(path);
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::error("CameraRigs: no button Canvas/{} for the showroom camera", path);
        return;
    }
    // Added behind the handlers the button already has, so its original action still runs.
    button->onClick.push_back(std::move(f));
}

}  // namespace

namespace CameraRigs {

void AddFreeRoamViews(engine::Scene& scene) {
    auto* follow = FindIn<platform::FollowCamera>(scene);
    if (!follow) return LeftOut(scene, "follow camera", "camera view cycle");
    engine::SceneObject* main = follow->object();

    engine::SceneObject* orbitView = ViewCamera(scene, "OrbitCamera");
    auto* bumper = orbitView->addComponent<platform::ObstacleBumper>();
    auto* orbit = orbitView->addComponent<SmoothCameraAdvanced>();
    orbit->bumper = bumper;
    orbit->AppendDefaultControls();

    // Beside the vehicle along world -X, looking across at it.
    engine::SceneObject* sideView = ViewCamera(scene, "SideCamera");
    sideView->setEulerAngles({15.f, 90.f, 0.f});
    sideView->addComponent<CameraController>();

    // The cycle lives on an object of its own, not on one of the views, so switching a view off
    // does not switch off the cycle with it.
    auto* cycle = scene.createObject("CameraViews")->addComponent<CameraViewCycle>();
    cycle->follow = follow;
    cycle->views = {main, orbitView, sideView};
    // Inactive until the cycle shows them, so the follow camera is the main camera at first.
    orbitView->setActive(false);
    sideView->setActive(false);
}

void AddShowroomCamera(engine::Scene& scene) {
    engine::SceneObject* camera = MainCameraOf(scene);
    if (!camera) return LeftOut(scene, "main camera", "showroom camera");
    engine::SceneObject* canvas = nullptr;
    // The loop does not stop at a match: with several roots named "Canvas" the last one is used.
    for (const auto& root : scene.roots())
        if (root->name() == "Canvas") canvas = root.get();
    if (!canvas) return LeftOut(scene, "Canvas", "showroom camera");
    const engine::Vec3 vehicle{0.f, 0.6f, 0.f};

    // The two mounts carry no camera. They only mark a position and a direction for the main
    // camera to ease towards, so wobbling this one moves the goal and not the camera itself.
    engine::SceneObject* overview = scene.createObject("ShowroomOverview");
    overview->setPosition({0.f, 3.f, -9.f});
    overview->lookAt(vehicle);
    auto* wobble = overview->addComponent<CameraShake>();
    wobble->bigRadius = 0.25f;
    wobble->bigSpeed = 0.3f;
    wobble->smallRadius = 0.04f;
    wobble->smallSpeed = 1.5f;

    engine::SceneObject* side = scene.createObject("ShowroomSide");
    side->setPosition({5.f, 2.f, -6.f});
    side->lookAt(vehicle);

    auto* showroom = camera->addComponent<CameraScript>();
    showroom->camTransform1 = overview;
    showroom->camTransform2 = side;

    // Both ways into the garage bring the camera beside the vehicle.
    AppendClick(canvas, "MainPanel/FreeRoamButton",
                SceneUi::Bind(showroom, &CameraScript::ChangeToTransform2));
    AppendClick(canvas, "LevelsPanel/GarageButton",
                SceneUi::Bind(showroom, &CameraScript::ChangeToTransform2));
    engine::SceneObject* carPanel = canvas->find("CarPanel");
    // Without the garage panel only the speed button is missing; the camera and its two click
    // handlers are already in place.
    if (!carPanel) return;
    // The click handler keeps a Ref and tests it on each click, since the button may outlive the
    // camera script.
    SceneUi::Button(carPanel, "CameraSpeedButton", [script = engine::Ref<CameraScript>(showroom)] {
        if (!script) return;
        // The current speed serves as the toggle's state: above 1 the click slows the easing, at
        // exactly 1 or below it speeds it up.
        if (script->LerpSpeed() > 1.f)
            script->DecreaseLerpSpeed();
        else
            script->IncreaseLerpSpeed();
    });
}

void AddDestinationBillboards(engine::Scene& scene) {
    // Gathered before any marker is made, so the hierarchy is not changed while it is being
    // walked.
    std::vector<DestinationScript*> destinations;
    for (const auto& root : scene.roots())
        for (DestinationScript* d : root->getComponentsInChildren<DestinationScript>(true))
            destinations.push_back(d);
    if (destinations.empty()) return;  // a level won another way has no markers to face
    engine::SceneObject* camera = MainCameraOf(scene);
    if (!camera) return LeftOut(scene, "main camera", "destination billboards");
    // Static, so all markers share one material, also across later calls.
    static const engine::MaterialPtr kMarker =
        engine::makeMaterial("destination-marker", {1.f, 0.8f, 0.1f, 1.f});
    for (DestinationScript* script : destinations) {
        engine::SceneObject* destination = script->object();
        // Two nested objects keep two rotations apart: LookAt turns the marker, while the sign
        // below it keeps its fixed tilt. On a single object LookAt would overwrite the tilt.
        engine::SceneObject* marker = destination->createChild("Marker");
        marker->setLocalPosition({0.f, 4.f, 0.f});
        marker->addComponent<LookAt>()->mainCamera = camera;
        // The plane faces +Y; the sign turns it to face along the marker's forward axis.
        engine::SceneObject* sign = marker->createChild("Sign");
        sign->setLocalRotation(engine::math::angleAxis(90.f, {1.f, 0.f, 0.f}));
        sign->setLocalScale({2.f, 1.f, 2.f});
        auto* renderer = sign->addComponent<engine::MeshRenderer>();
        renderer->mesh = engine::meshes::plane();
        renderer->material = kMarker;
    }
}

}  // namespace CameraRigs
