#include "game/scenes/LoadScreenScene.h"

#include "engine/core/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/ads/LoadingScreenAd.h"
#include "game/ads/NativeAdLoading.h"
#include "game/scenes/SceneUi.h"

void BuildLoadScreenScene(engine::Scene& scene) {
    engine::SceneObject* cameraObject = scene.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<engine::Camera>();
    engine::SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<engine::UiRect>();
    engine::SceneObject* panel = canvas->createChild("LoadingPanel");
    panel->addComponent<engine::UiRect>();
    SceneUi::Label(panel, "LoadingText", "Loading...");
    auto* nativeAd = panel->addComponent<NativeAdLoading>();
    SceneUi::NativeAdElements(nativeAd, panel);
    panel->addComponent<LoadingScreenAd>();
}
