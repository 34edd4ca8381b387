#include "platform/camera/BumperVolume.h"

#include <algorithm>

namespace platform {

void BumperVolume::onTriggerEnter(engine::Collider& other) {
    touching.emplace_back(&other);
}

void BumperVolume::onTriggerExit(engine::Collider& other) {
    // Destroyed colliders resolve to null; drop them along with the one that left.
    std::erase_if(touching,
                  [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
}

}  // namespace platform
