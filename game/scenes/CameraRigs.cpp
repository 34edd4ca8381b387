#include "game/scenes/CameraRigs.h"

#include <string_view>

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

engine::SceneObject* Root(engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.roots())
        if (root->name() == name) return root.get();
    engine::Log::error("CameraRigs: scene {} has no object {}; its camera rig is left out",
                       scene.name(), name);
    return nullptr;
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
    button->onClick.push_back(std::move(f));
}

}  // namespace

namespace CameraRigs {

void AddFreeRoamViews(engine::Scene& scene) {
    engine::SceneObject* main = Root(scene, "Main Camera");
    if (!main) return;
    auto* follow = main->getComponent<platform::FollowCamera>();
    if (!follow) {
        engine::Log::error("CameraRigs: {} has no follow camera to cycle from", scene.name());
        return;
    }

    engine::SceneObject* orbitView = ViewCamera(scene, "OrbitCamera");
    auto* bumper = orbitView->addComponent<platform::ObstacleBumper>();
    auto* orbit = orbitView->addComponent<SmoothCameraAdvanced>();
    orbit->bumper = bumper;
    orbit->AppendDefaultControls();

    // Beside the vehicle along world -X, looking across at it.
    engine::SceneObject* sideView = ViewCamera(scene, "SideCamera");
    sideView->setEulerAngles({15.f, 90.f, 0.f});
    sideView->addComponent<CameraController>();

    auto* cycle = scene.createObject("CameraViews")->addComponent<CameraViewCycle>();
    cycle->follow = follow;
    cycle->views = {main, orbitView, sideView};
    // Inactive until the cycle shows them, so the follow camera is the main camera at first.
    orbitView->setActive(false);
    sideView->setActive(false);
}

void AddShowroomCamera(engine::Scene& scene) {
    engine::SceneObject* camera = Root(scene, "Main Camera");
    engine::SceneObject* canvas = Root(scene, "Canvas");
    if (!camera || !canvas) return;
    const engine::Vec3 vehicle{0.f, 0.6f, 0.f};

    engine::SceneObject* overview = scene.createObject("ShowroomOverview");
    overview->setPosition({0.f, 3.f, -9.f});
    overview->lookAt(vehicle);
    auto* wobble = overview->addComponent<CameraShake>();
    wobble->bigRadius = 0.25f;
    wobble->bigSpeed = 0.3f;
    wobble->smallRadius = 0.04f;
    wobble->smallSpeed = 1.5f;

    engine::SceneObject* side = scene.createObject("ShowroomSide");
    side->setPosition({3.5f, 1.3f, -3.5f});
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
    if (!carPanel) return;
    SceneUi::Button(carPanel, "CameraSpeedButton", [script = engine::Ref<CameraScript>(showroom)] {
        if (!script) return;
        if (script->LerpSpeed() > 1.f)
            script->DecreaseLerpSpeed();
        else
            script->IncreaseLerpSpeed();
    });
}

void AddDestinationBillboards(engine::Scene& scene) {
    engine::SceneObject* camera = Root(scene, "Main Camera");
    engine::SceneObject* chain = Root(scene, "PlayerControl");
    if (!camera || !chain) return;
    static const engine::MaterialPtr kMarker =
        engine::makeMaterial("destination-marker", {1.f, 0.8f, 0.1f, 1.f});
    for (std::size_t i = 0; i < chain->childCount(); ++i) {
        engine::SceneObject* destination = chain->child(i);
        if (!destination->getComponent<DestinationScript>()) continue;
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
