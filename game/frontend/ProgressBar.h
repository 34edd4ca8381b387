#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

/// The loading scene's bar: mirrors the scene loader's percentage on its own slider.
class ProgressBar : public engine::Behaviour {
private:
    engine::Ref<engine::Slider> slider;

public:
    void onStart() override;
    void onUpdate() override;
};
