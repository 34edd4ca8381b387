#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PanelGroup.h"

/// A panel of the mission-menu family: opened and closed by its animator's bool "isOpen";
/// it takes input only while the animator rests in the state "Open", so the opening and
/// closing animations ignore presses.
class Menu1 : public engine::Behaviour {
private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::PanelGroup> _canvasGroup;

public:
    bool isOpen() const;
    void setIsOpen(bool open);

    void onCreate() override;
    void onUpdate() override;
};
