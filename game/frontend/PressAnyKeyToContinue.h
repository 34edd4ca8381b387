#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// In "LoadScreenPressToContinue": shows its prompt once the target has loaded, and the
/// first key pressed after that releases the target.
class PressAnyKeyToContinue : public engine::Behaviour {
private:
    engine::Ref<engine::Text> text;
    bool sceneIsReady = false;

public:
    void onStart() override;
    void onUpdate() override;
};
