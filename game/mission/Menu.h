#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PanelGroup.h"

/// One UI panel, shown and hidden either by activating its object or by its animator's
/// "On" parameter together with its panel group's input flags.
class Menu : public engine::Behaviour {
public:
    /// true: shown and hidden by activating and deactivating the panel's own object.
    bool direct = false;

    void onCreate() override;

    void Enable();
    void Disable();

private:
    engine::Ref<engine::PanelGroup> thisCanvas;
    engine::Ref<engine::Animator> anim;
};
