/*
 * Polls the load slot of TaptoContinue each frame and shows its progress as a percentage, rounded
 * down: 0.456 reads "45%". Without an operation the last text stays.
 */
#include "game/frontend/LoadingPercentage1.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/frontend/TaptoContinue.h"

void LoadingPercentage1::onStart() {
    Fill_Amount = 0.f;
    if (_MyText) _MyText->text = "0%";
    if (auto* image = getComponent<engine::Image>()) Fill_Amount = image->fillAmount;
}

void LoadingPercentage1::onUpdate() {
    const engine::SceneLoadOperation* operation = TaptoContinue::async1.operation();
    if (!operation) return;
    Fill_Amount = operation->progress();
    if (_MyText)
        _MyText->text = std::to_string(static_cast<int>(std::floor(Fill_Amount * 100.f))) + "%";
}
