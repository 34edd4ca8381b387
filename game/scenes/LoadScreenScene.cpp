/*
 * Builds the loading scene: a camera and a canvas with one panel, which carries the text, the
 * native ad's elements and both ad components.
 */
#include "game/scenes/LoadScreenScene.h"

#include "engine/ui/UiRect.h"
#include "game/ads/LoadingScreenAd.h"
#include "game/ads/NativeAdLoading.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/UiLayout.h"

void BuildLoadScreenScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene);
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    engine::SceneObject* panel = canvas->createChild("LoadingPanel");
    panel->addComponent<engine::UiRect>();
    SceneUi::Label(panel, "LoadingText", "Loading...");
    auto* nativeAd = panel->addComponent<NativeAdLoading>();
    SceneUi::NativeAdElements(nativeAd, panel);
    panel->addComponent<LoadingScreenAd>();
    // The layout is applied last, when the elements below the canvas exist.
    UiLayout::Apply(canvas, "LoadScreen");
}
