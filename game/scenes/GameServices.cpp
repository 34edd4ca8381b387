#include "game/scenes/GameServices.h"

#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdsManager.h"
#include "game/scenes/GarageBuild.h"
#include "platform/ads/AdNetwork.h"

int InstallGameServices(engine::Engine& engine) {
    engine.scenes().setBuild(GarageBuild());
    return engine.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
}

void AddAdService(engine::Scene& scene) {
    engine::SceneObject* holder = scene.createObject("AdsManager");
    holder->addComponent<AdsManager>()->ApplySettings(AdUnitSettings::load(AdUnitSettings::defaultPath()));
}
