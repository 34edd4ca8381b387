/*
 * Compares quality levels at each late update, so a change made anywhere shows.
 */
#include "game/scenes/QualityMark.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

void QualityMark::onLateUpdate() {
    if (auto* image = getComponent<engine::Image>())
        image->setEnabled(engine::engine().qualityLevel() == level);
}
