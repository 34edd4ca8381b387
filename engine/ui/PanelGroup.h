#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Groups the controls below an object: whether they take input and block it from
/// whatever lies underneath, and the whole group's opacity.
class PanelGroup : public Component {
public:
    bool interactable = true;
    bool blocksInput = true;
    float alpha = 1.f;
};

}  // namespace engine
