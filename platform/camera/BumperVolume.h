#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace platform {

/// The trigger box of an obstacle bumper: remembers the colliders that overlap it.
class BumperVolume : public engine::Behaviour {
public:
    const std::vector<engine::Ref<engine::Collider>>& Touching() const { return touching; }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    std::vector<engine::Ref<engine::Collider>> touching;
};

}  // namespace platform
