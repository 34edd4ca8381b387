/*
 * Polls the load slot of MenuManger each frame and writes its progress as a whole percentage.
 * While the slot has no operation, the label and the fill value stay as they were.
 */
#include "game/frontend/LoadingPercentage.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/frontend/MenuManger.h"

void LoadingPercentage::onStart() {
    Fill_Amount = 0.f;
    if (_MyText) _MyText->text = "0%";
    if (auto* image = getComponent<engine::Image>()) Fill_Amount = image->fillAmount;
}

void LoadingPercentage::onUpdate() {
    const engine::SceneLoadOperation* operation = MenuManger::async2.operation();
    if (!operation) return;
    Fill_Amount = operation->progress();
    // Rounds down, so a progress of 0.456 reads "45%" and "100%" appears only once progress
    // reaches 1.
    if (_MyText)
        _MyText->text = std::to_string(static_cast<int>(std::floor(Fill_Amount * 100.f))) + "%";
    engine::Log::info("Fill: {}", Fill_Amount);
}
