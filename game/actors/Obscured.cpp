#include "game/actors/Obscured.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace {
/// Scene data gives each renderer its own material, so the one left alone is matched by
/// instance or by name.
bool isStopped(const engine::MaterialPtr& m, const engine::MaterialPtr& stopped) {
    return stopped && (m == stopped || m->name == stopped->name);
}
}  // namespace

void Obscured::onUpdate() {
    for (engine::MeshRenderer* r : object()->getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->material || isStopped(r->material, stoppedMaterial)) continue;
        // Materials are shared and immutable; a renderer gets its own copy once.
        if (r->material->renderQueue == 2002) continue;
        engine::Material copy = *r->material;
        copy.renderQueue = 2002;
        r->material = std::make_shared<const engine::Material>(std::move(copy));
    }
}
