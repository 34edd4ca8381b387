#include "game/scenes/LoadScreenScene.h"

#include "engine/core/Camera.h"
#include "engine/ui/UiRect.h"

void BuildLoadScreenScene(engine::Scene& scene) {
    engine::SceneObject* cameraObject = scene.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<engine::Camera>();
    engine::SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<engine::UiRect>();
    canvas->createChild("LoadingPanel")->addComponent<engine::UiRect>();
}
