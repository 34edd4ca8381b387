/*
 * Installs the garage build and the frame-end delivery of ad callbacks into an engine, and creates
 * the object that carries the ad service. With SelfClosing playback it also gives the ad network
 * the engine's unscaled clock and the delays after which the consent form and full-screen ads go
 * away.
 */
#include "game/scenes/GameServices.h"

#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdsManager.h"
#include "game/scenes/GarageBuild.h"
#include "platform/ads/AdNetwork.h"

int InstallGameServices(engine::Engine& engine, AdPlayback playback) {
    engine.scenes().setBuild(GarageBuild());
    if (playback == AdPlayback::SelfClosing) {
        platform::AdNetwork& network = platform::AdNetwork::instance();
        // The clock keeps a reference to the engine, so the engine must outlive every use of it.
        network.setClock([&engine] { return engine.time().unscaledTime(); });
        network.consentConfig().dismissAfterSeconds = 0.5;
        for (auto format : {platform::AdFormat::Interstitial, platform::AdFormat::Rewarded,
                            platform::AdFormat::RewardedInterstitial, platform::AdFormat::AppOpen})
            network.config(format).closeAfterSeconds = 3.0;
    }
    return engine.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
}

void AddAdService(engine::Scene& scene) {
    engine::SceneObject* holder = scene.createObject("AdsManager");
    holder->addComponent<AdsManager>()->ApplySettings(
        AdUnitSettings::load(AdUnitSettings::defaultPath()));
}
