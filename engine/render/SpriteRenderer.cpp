/*
 * Keeps a sprite renderer in the shared draw list while enabled, and out of it once destroyed.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() {
    DrawList<SpriteRenderer>::remove(drawSlot_);
}

void SpriteRenderer::onEnable() {
    DrawList<SpriteRenderer>::add(this, drawSlot_);
}

void SpriteRenderer::onDisable() {
    DrawList<SpriteRenderer>::remove(drawSlot_);
}

}  // namespace engine
